#pragma once

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
// The parameters that new scene nodes start with, in the order in which they are stored and so
// written.

/// Those of a document, before the entries on its creation.
const GeContainer& GetDocumentDefaults();

/// Those of the first of a document's settings containers; the others start empty.
const GeContainer& GetDocumentSettingsDefaults();

const GeContainer& GetRenderDataDefaults();

/// Those of a view of a view panel.
const GeContainer& GetViewDefaults();
} // namespace c4d
