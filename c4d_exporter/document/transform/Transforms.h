#pragma once

#include "c4d_exporter/document/base/Rotation.h"
#include "c4d_exporter/document/objects/BaseObject.h"

namespace c4d
{
// The operations that change an object's transform. They keep these rules: the local position is
// the base rotation applied to the relative position, plus the base position; the local scale is
// the base scale times the relative scale; the local rotation is the angles of the base rotation
// matrix times the relative one, nearest to the relative rotation. Each holds only while the base
// part it needs is set, and the relative value stands for the local one otherwise. All angles
// follow the transform's rotation order, and every comparison is exact. A setter that stores a
// value marks the local matrix dirty.

/// The rotation and local position, the axes scaled by the local scale; rebuilt when dirty.
const Matrix& GetLocalMatrix(ObjectTransform& transform);

/// Rebuilds what follows from the stored values after a reader filled them: the rotation matrices,
/// and without base flags the local values and a neutral base.
void RebuildMatrices(ObjectTransform& transform);

void SetRelPos(ObjectTransform& transform, const Vector& position);
void SetRelRot(ObjectTransform& transform, const Vector& rotation);

/// Marks the matrix dirty even when nothing changes.
void SetRelScale(ObjectTransform& transform, const Vector& scale);

void SetBasePos(ObjectTransform& transform, const Vector& position);
void SetBaseRot(ObjectTransform& transform, const Vector& rotation);
void SetBaseScale(ObjectTransform& transform, const Vector& scale);

// These derive the relative values, and then keep the given one exactly.

void SetLocalPos(ObjectTransform& transform, const Vector& position);
void SetLocalRot(ObjectTransform& transform, const Vector& rotation);

/// Where a base scale component is 0, the relative one becomes 0.
void SetLocalScale(ObjectTransform& transform, const Vector& scale);

/// Decomposes the matrix into the relative values, as if there were no base transform. A mirrored
/// axis keeps the sign that the scale had before: Z first, then X, and Y takes whatever handedness
/// remains. A scale of (0, 0, 0) leaves no rotation.
void SetRelMatrix(ObjectTransform& transform, const Matrix& matrix);

/// Takes the base transform out first; a base scale component of 0 leaves its axis undivided.
void SetLocalMatrix(ObjectTransform& transform, const Matrix& matrix);

/// Takes the parent's global matrix out first, or nothing without a parent. A singular parent
/// matrix counts as the identity.
void SetGlobalMatrix(ObjectTransform& transform, const Matrix& matrix, const Matrix* parentGlobal);

/// Expresses the relative rotation in the new order. The base rotation stays as it is.
void SetRotationOrder(ObjectTransform& transform, int32_t order);
} // namespace c4d
