#pragma once

#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/ParamPath.h"

namespace c4d
{
/// The whole vector, or the component as a Float, that the path's second level names; a second
/// level that names neither leaves the value as it is.
void GetVectorParameter(const ParamPath& path, const Vector& vector, GeVariant& value);

/// Stores the whole vector, or one component, as the second level names; false when it names
/// neither, and the vector stays.
bool SetVectorParameter(const ParamPath& path, Vector& vector, const GeVariant& value);
} // namespace c4d
