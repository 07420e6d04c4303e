#pragma once

#include "c4d_exporter/document/transform/Transforms.h"

namespace c4d
{
/// The tag whose presence freezes an object's transform.
constexpr int32_t c_iTransformLockTag = 5629;

/// The parameter under which an object keeps the checksum of its geometry.
constexpr int32_t c_iGeometryChecksumId = 1020800;

// The transform operations on an object. While the object carries a transform lock tag they
// change nothing.

void SetRelPos(BaseObject& object, const Vector& position);
void SetRelRot(BaseObject& object, const Vector& rotation);
void SetRelScale(BaseObject& object, const Vector& scale);
void SetBasePos(BaseObject& object, const Vector& position);
void SetBaseRot(BaseObject& object, const Vector& rotation);
void SetBaseScale(BaseObject& object, const Vector& scale);
void SetLocalPos(BaseObject& object, const Vector& position);
void SetLocalRot(BaseObject& object, const Vector& rotation);
void SetLocalScale(BaseObject& object, const Vector& scale);
void SetRelMatrix(BaseObject& object, const Matrix& matrix);
void SetLocalMatrix(BaseObject& object, const Matrix& matrix);

/// Takes the global matrix of the object's parent out, if it has one.
void SetGlobalMatrix(BaseObject& object, const Matrix& matrix);

void SetRotationOrder(BaseObject& object, int32_t order);

/// Stores the checksum of a polygon object's points and polygons, 0 for any other object. An
/// object's writer calls it after its parameters, so a file holds that of the write before.
void UpdateGeometryCrc(BaseObject& object);
} // namespace c4d
