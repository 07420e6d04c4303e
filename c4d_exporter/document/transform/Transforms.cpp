/*
 * Maintains a transform in which relative values sit on top of base values and combine with them
 * into local ones. Setters for relative and base values store the input, refresh the local values
 * it affects and mark the local matrix dirty; GetLocalMatrix rebuilds that matrix when next asked.
 * Setters for local values and whole matrices work backwards, taking the base out to find the
 * relative values and leaving the base alone. The flags record which base parts differ from
 * neutral, and they and the rotation matrices must be current before local values are combined.
 */
#include "c4d_exporter/document/transform/Transforms.h"

#include <utility>

namespace c4d
{
namespace
{
constexpr uint32_t c_uAnyBase = ObjectTransform::c_uBasePosition |
                                ObjectTransform::c_uBaseRotation | ObjectTransform::c_uBaseScale;

const Vector c_cUnitScale = {1.0, 1.0, 1.0};

bool IsBaseActive(const ObjectTransform& transform)
{
    return (transform.m_uFlags & c_uAnyBase) != 0;
}

bool HasFlag(const ObjectTransform& transform, uint32_t flag)
{
    return (transform.m_uFlags & flag) != 0;
}

void SetFlag(ObjectTransform& transform, uint32_t flag, bool set)
{
    transform.m_uFlags = set ? transform.m_uFlags | flag : transform.m_uFlags & ~flag;
}

/// Component by component, with 0 where the divisor is 0.
Vector DivideWhereNonZero(const Vector& value, const Vector& divisor)
{
    return {divisor.x != 0.0 ? value.x / divisor.x : 0.0,
            divisor.y != 0.0 ? value.y / divisor.y : 0.0,
            divisor.z != 0.0 ? value.z / divisor.z : 0.0};
}

/// The base rotation matrix times the relative one, or the relative one alone while the base
/// rotation is neutral.
Matrix CombinedRotation(const ObjectTransform& transform)
{
    return HasFlag(transform, ObjectTransform::c_uBaseRotation)
               ? transform.m_cBaseRotationMatrix * transform.m_cRelativeRotationMatrix
               : transform.m_cRelativeRotationMatrix;
}

/// The angles of a rotation matrix, nearest to `previous`.
Vector NearestRotation(const ObjectTransform& transform, const Matrix& rotation,
                       const Vector& previous)
{
    // One rotation can be written with many sets of angles, for instance a full turn apart.
    // Choosing the set nearest to `previous` keeps the angles from jumping between edits.
    const int32_t order = transform.m_iRotationOrder;
    return NearestEquivalentRotation(RotationFromMatrix(rotation, order), previous, order);
}

Vector CombinedLocalRotation(const ObjectTransform& transform)
{
    return NearestRotation(transform,
                           transform.m_cBaseRotationMatrix * transform.m_cRelativeRotationMatrix,
                           transform.m_cRelativeRotation);
}

// The base rotation turns the relative position before the base position is added. The base scale
// has no part in it: relative (10, 0, 0) with base position (0, 5, 0) and no base rotation gives
// (10, 5, 0), whatever the base scale.
Vector CombinedLocalPosition(const ObjectTransform& transform)
{
    return TransformVector(transform.m_cBaseRotationMatrix, transform.m_cRelativePosition) +
           transform.m_cBasePosition;
}

void UpdateLocalPosition(ObjectTransform& transform)
{
    transform.m_cLocalPosition =
        IsBaseActive(transform) ? CombinedLocalPosition(transform) : transform.m_cRelativePosition;
}

void UpdateLocalRotation(ObjectTransform& transform)
{
    transform.m_cLocalRotation = HasFlag(transform, ObjectTransform::c_uBaseRotation)
                                     ? CombinedLocalRotation(transform)
                                     : transform.m_cRelativeRotation;
}

// Looks at the scale flag alone, as the other base parts don't affect scale. Relative (2, 1, 1) on
// base (3, 1, 1) gives (6, 1, 1).
void UpdateLocalScale(ObjectTransform& transform)
{
    transform.m_cLocalScale =
        HasFlag(transform, ObjectTransform::c_uBaseScale)
            ? MultiplyComponents(transform.m_cRelativeScale, transform.m_cBaseScale)
            : transform.m_cRelativeScale;
}

void UpdateBaseRotationMatrices(ObjectTransform& transform)
{
    transform.m_cBaseRotationMatrix =
        MatrixFromRotation(transform.m_cBaseRotation, transform.m_iRotationOrder);
    // Neutral is judged by the matrix and not by the angles, so angles that are not zero also
    // count as neutral if their matrix equals the default one.
    const bool neutral = transform.m_cBaseRotationMatrix == Matrix();
    transform.m_cInverseBaseRotationMatrix =
        neutral ? Matrix() : MatrixInverse(transform.m_cBaseRotationMatrix);
    SetFlag(transform, ObjectTransform::c_uBaseRotation, !neutral);
}
} // namespace

// The reference is to the cached matrix, whose contents change when a later call rebuilds it.
const Matrix& GetLocalMatrix(ObjectTransform& transform)
{
    if (transform.m_bLocalDirty)
    {
        // The rotation comes from the stored matrices and not from the local angles, which spares
        // a conversion. Position and scale are read from the local values, so a setter must have
        // refreshed those.
        const Matrix rotation = CombinedRotation(transform);
        const Vector& scale = transform.m_cLocalScale;
        // Each axis is lengthened by its own component: a scale of (2, 1, 1) doubles the X axis
        // only.
        transform.m_cLocalMatrix = {.m_cOffset = transform.m_cLocalPosition,
                                    .m_cX = rotation.m_cX * scale.x,
                                    .m_cY = rotation.m_cY * scale.y,
                                    .m_cZ = rotation.m_cZ * scale.z};
        transform.m_bLocalDirty = false;
    }
    return transform.m_cLocalMatrix;
}

// Derives the matrices from the stored angles, so the angles, the rotation order and the flags
// must be set first. With an active base the local values are kept as they stand; without one they
// are copied from the relative values.
void RebuildMatrices(ObjectTransform& transform)
{
    transform.m_cRelativeRotationMatrix =
        MatrixFromRotation(transform.m_cRelativeRotation, transform.m_iRotationOrder);
    if (IsBaseActive(transform))
    {
        transform.m_cBaseRotationMatrix =
            MatrixFromRotation(transform.m_cBaseRotation, transform.m_iRotationOrder);
        transform.m_cInverseBaseRotationMatrix =
            transform.m_cBaseRotationMatrix == Matrix()
                ? Matrix()
                : MatrixInverse(transform.m_cBaseRotationMatrix);
    }
    else
    {
        // Base values left over here would mislead the setters: SetBasePos, given the same
        // position again, would return early and leave its flag clear.
        transform.m_cBasePosition = {};
        transform.m_cBaseRotation = {};
        transform.m_cBaseScale = c_cUnitScale;
        transform.m_cBaseRotationMatrix = {};
        transform.m_cInverseBaseRotationMatrix = {};
        transform.m_cLocalPosition = transform.m_cRelativePosition;
        transform.m_cLocalRotation = transform.m_cRelativeRotation;
        transform.m_cLocalScale = transform.m_cRelativeScale;
    }
    transform.m_bLocalDirty = true;
}

void SetRelPos(ObjectTransform& transform, const Vector& position)
{
    if (position == transform.m_cRelativePosition)
    {
        return;
    }
    transform.m_cRelativePosition = position;
    transform.m_bLocalDirty = true;
    UpdateLocalPosition(transform);
}

void SetRelRot(ObjectTransform& transform, const Vector& rotation)
{
    if (rotation == transform.m_cRelativeRotation)
    {
        return;
    }
    transform.m_cRelativeRotation = rotation;
    // The matrix has to be renewed before UpdateLocalRotation, which combines matrices and not
    // angles.
    transform.m_cRelativeRotationMatrix = MatrixFromRotation(rotation, transform.m_iRotationOrder);
    transform.m_bLocalDirty = true;
    UpdateLocalRotation(transform);
}

void SetRelScale(ObjectTransform& transform, const Vector& scale)
{
    transform.m_cRelativeScale = scale;
    transform.m_bLocalDirty = true;
    UpdateLocalScale(transform);
}

void SetBasePos(ObjectTransform& transform, const Vector& position)
{
    if (position == transform.m_cBasePosition)
    {
        return;
    }
    transform.m_cBasePosition = position;
    // Going back to zero clears the flag. If no other base part is set, the local position is then
    // simply the relative one.
    SetFlag(transform, ObjectTransform::c_uBasePosition, position != Vector());
    transform.m_bLocalDirty = true;
    UpdateLocalPosition(transform);
}

void SetBaseRot(ObjectTransform& transform, const Vector& rotation)
{
    if (rotation == transform.m_cBaseRotation)
    {
        return;
    }
    transform.m_cBaseRotation = rotation;
    // This may switch the rotation flag on or off, so it has to come before the test for an active
    // base.
    UpdateBaseRotationMatrices(transform);
    transform.m_bLocalDirty = true;
    if (IsBaseActive(transform))
    {
        // Turning the base also swings the relative position around, so the position is refreshed
        // along with the angles.
        transform.m_cLocalPosition = CombinedLocalPosition(transform);
        transform.m_cLocalRotation = CombinedLocalRotation(transform);
    }
    else
    {
        transform.m_cLocalPosition = transform.m_cRelativePosition;
        transform.m_cLocalRotation = transform.m_cRelativeRotation;
    }
}

void SetBaseScale(ObjectTransform& transform, const Vector& scale)
{
    if (scale == transform.m_cBaseScale)
    {
        return;
    }
    transform.m_cBaseScale = scale;
    // Neutral for a scale is (1, 1, 1), not zero. The flag must be right before UpdateLocalScale
    // reads it.
    SetFlag(transform, ObjectTransform::c_uBaseScale, scale != c_cUnitScale);
    transform.m_bLocalDirty = true;
    UpdateLocalScale(transform);
}

void SetLocalPos(ObjectTransform& transform, const Vector& position)
{
    if (position == transform.m_cLocalPosition)
    {
        return;
    }
    if (!IsBaseActive(transform))
    {
        SetRelPos(transform, position);
        return;
    }
    // Undoes CombinedLocalPosition in reverse order: the base position comes off first, then the
    // base rotation. A wanted (10, 5, 0) over base position (0, 5, 0) without base rotation gives
    // relative (10, 0, 0).
    SetRelPos(transform, TransformVector(transform.m_cInverseBaseRotationMatrix,
                                         position - transform.m_cBasePosition));
    // SetRelPos may have recomputed this from the relative position, with rounding. Storing the
    // requested value lets the caller read back exactly what was set.
    transform.m_cLocalPosition = position;
    // SetRelPos returns early when the relative position comes out unchanged, and then it hasn't
    // marked the matrix.
    transform.m_bLocalDirty = true;
}

void SetLocalRot(ObjectTransform& transform, const Vector& rotation)
{
    if (rotation == transform.m_cLocalRotation)
    {
        return;
    }
    if (!IsBaseActive(transform))
    {
        SetRelRot(transform, rotation);
        return;
    }
    const Matrix wanted = MatrixFromRotation(rotation, transform.m_iRotationOrder);
    // The local rotation is base times relative, so the inverse base on the left leaves the
    // relative one. Its angles are chosen nearest to the requested ones.
    SetRelRot(transform, NearestRotation(transform, transform.m_cInverseBaseRotationMatrix * wanted,
                                         rotation));
    transform.m_cLocalRotation = rotation;
    transform.m_bLocalDirty = true;
}

void SetLocalScale(ObjectTransform& transform, const Vector& scale)
{
    if (!HasFlag(transform, ObjectTransform::c_uBaseScale))
    {
        SetRelScale(transform, scale);
        return;
    }
    // With base scale (2, 1, 1), a wanted (6, 3, 5) becomes relative (3, 3, 5).
    SetRelScale(transform, DivideWhereNonZero(scale, transform.m_cBaseScale));
    transform.m_cLocalScale = scale;
    transform.m_bLocalDirty = true;
}

// Splits the matrix into position, scale and rotation. The scale is the lengths of the axes, and
// the rotation comes from the axes at unit length. Lengths carry no sign, so negative scales are
// recovered from the scale before and from the handedness of the axes.
void SetRelMatrix(ObjectTransform& transform, const Matrix& matrix)
{
    transform.m_cRelativePosition = matrix.m_cOffset;
    Vector axisX = matrix.m_cX;
    Vector axisY = matrix.m_cY;
    Vector axisZ = matrix.m_cZ;
    Vector lengths = {Length(axisX), Length(axisY), Length(axisZ)};

    Vector rotation;
    // A reference to the member that is overwritten further down, so the old signs must be read
    // before that.
    const Vector& scaleBefore = transform.m_cRelativeScale;
    if (scaleBefore != Vector())
    {
        // A component that was negative stays negative, with its axis reversed to match. If X was
        // mirrored before, the mirroring stays on X and doesn't turn up as a rotation.
        if (scaleBefore.z < 0.0)
        {
            axisZ = -axisZ;
            lengths.z = -lengths.z;
        }
        if (scaleBefore.x < 0.0)
        {
            axisX = -axisX;
            lengths.x = -lengths.x;
        }
        // A negative triple product means the axes are still mirrored, which no rotation can
        // express, so the Y scale takes the sign. With earlier scale (1, 1, 1) and axes (-2, 0,
        // 0), (0, 1, 0), (0, 0, 1) the product is -2. The result is scale (2, -1, 1) and a half
        // turn about Z.
        if (Dot(Cross(axisX, axisY), axisZ) < 0.0)
        {
            axisY = -axisY;
            lengths.y = -lengths.y;
        }
        const Matrix axes = {.m_cX = VectorNormalize(axisX),
                             .m_cY = VectorNormalize(axisY),
                             .m_cZ = VectorNormalize(axisZ)};
        rotation = NearestRotation(transform, axes, transform.m_cRelativeRotation);
    }

    transform.m_cRelativeRotation = rotation;
    transform.m_cRelativeScale = lengths;
    transform.m_cRelativeRotationMatrix =
        lengths != Vector() ? MatrixFromRotation(rotation, transform.m_iRotationOrder) : Matrix();
    transform.m_bLocalDirty = true;

    // Position, rotation and scale may all have changed, so all three local values are renewed
    // here.
    if (IsBaseActive(transform))
    {
        transform.m_cLocalPosition = CombinedLocalPosition(transform);
        transform.m_cLocalRotation = CombinedLocalRotation(transform);
        transform.m_cLocalScale = MultiplyComponents(transform.m_cBaseScale, lengths);
    }
    else
    {
        transform.m_cLocalPosition = transform.m_cRelativePosition;
        transform.m_cLocalRotation = rotation;
        transform.m_cLocalScale = lengths;
    }
}

void SetLocalMatrix(ObjectTransform& transform, const Matrix& matrix)
{
    if (!IsBaseActive(transform))
    {
        SetRelMatrix(transform, matrix);
        return;
    }
    // Takes the base out of a copy: first its position, then its rotation, then its scale. What is
    // left is the relative matrix.
    Matrix withoutBase = matrix;
    withoutBase.m_cOffset = withoutBase.m_cOffset - transform.m_cBasePosition;
    withoutBase = transform.m_cInverseBaseRotationMatrix * withoutBase;

    const Vector& scale = transform.m_cBaseScale;
    // The pairs hold pointers to the axes, so the loop changes `withoutBase` itself. With a base
    // scale of (2, 1, 1), an X axis of (6, 0, 0) becomes (3, 0, 0). An axis whose divisor is 0 is
    // left undivided.
    for (auto [axis, divisor] :
         {std::pair{&withoutBase.m_cX, scale.x}, std::pair{&withoutBase.m_cY, scale.y},
          std::pair{&withoutBase.m_cZ, scale.z}})
    {
        if (divisor != 0.0)
        {
            *axis = {axis->x / divisor, axis->y / divisor, axis->z / divisor};
        }
    }
    SetRelMatrix(transform, withoutBase);
}

void SetGlobalMatrix(ObjectTransform& transform, const Matrix& matrix, const Matrix* parentGlobal)
{
    // A global matrix is the parent's times the local one, so the parent's inverse goes on the
    // left. Under an unrotated, unscaled parent at (10, 0, 0), a global offset of (15, 0, 0)
    // becomes a local (5, 0, 0).
    SetLocalMatrix(transform, parentGlobal ? MatrixInverse(*parentGlobal) * matrix : matrix);
}

void SetRotationOrder(ObjectTransform& transform, int32_t order)
{
    if (order == transform.m_iRotationOrder)
    {
        return;
    }
    transform.m_iRotationOrder = order;
    // The relative matrix still holds the orientation, so reading it in the new order changes the
    // angles while the object keeps its relative rotation. This must happen before the matrix is
    // rebuilt.
    transform.m_cRelativeRotation = RotationFromMatrix(transform.m_cRelativeRotationMatrix, order);
    // Rebuilt from the new angles, so that the matrix is the one RebuildMatrices would derive from
    // them.
    transform.m_cRelativeRotationMatrix = MatrixFromRotation(transform.m_cRelativeRotation, order);
    transform.m_bLocalDirty = true;
    UpdateLocalRotation(transform);
}
} // namespace c4d
