/*
 * Keeps an object's position, rotation and scale in three forms: relative values, a base placed
 * beneath them, and the local result of combining both. Setters for relative or base values
 * recompute the local ones; setters for local values or whole matrices work backwards to the
 * relative ones and leave the base alone. Flags tell which parts of the base are in effect, and
 * rotations are also cached as matrices that must stay in step with their angles. Changes mark the
 * local matrix as stale, and GetLocalMatrix rebuilds it on the next request.
 */
#include "c4d_exporter/document/base/ObjectTransform.h"

#include <utility>

namespace c4d
{
namespace
{
const Vector c_cUnitScale = {1.0, 1.0, 1.0};

/// Component by component, with 0 where the divisor is 0.
Vector DivideWhereNonZero(const Vector& value, const Vector& divisor)
{
    return {divisor.x != 0.0 ? value.x / divisor.x : 0.0,
            divisor.y != 0.0 ? value.y / divisor.y : 0.0,
            divisor.z != 0.0 ? value.z / divisor.z : 0.0};
}
} // namespace

ObjectTransform::ObjectTransform(const STransformRecord& record)
    : m_sRelative(record.m_sRelative), m_uFlags(record.m_uFlags),
      m_iRotationOrder(record.m_iRotationOrder),
      m_cRelativeRotation(MatrixFromRotation(record.m_sRelative.m_cRotation, m_iRotationOrder))
{
    // Without an active base, the record's base and local values are ignored and the local values
    // are taken from the relative ones.
    if (IsBaseActive())
    {
        m_sBase = record.m_sBase;
        m_sLocal = record.m_sLocal;
        m_cBaseRotation = MatrixFromRotation(m_sBase.m_cRotation, m_iRotationOrder);
        m_cInverseBaseRotation =
            m_cBaseRotation == Matrix() ? Matrix() : MatrixInverse(m_cBaseRotation);
    }
    else
    {
        m_sLocal = m_sRelative;
    }
}

STransformRecord ObjectTransform::GetRecord() const
{
    return {.m_sRelative = m_sRelative,
            .m_sBase = m_sBase,
            .m_sLocal = m_sLocal,
            .m_uFlags = m_uFlags,
            .m_iRotationOrder = m_iRotationOrder};
}

const Matrix& ObjectTransform::GetLocalMatrix()
{
    if (m_bDirty)
    {
        // The rotation comes from the cached matrices, not from the local angles. Scaling each
        // axis by its own factor applies the scale before the rotation, along the object's own
        // axes.
        const Matrix rotation = GetCombinedRotation();
        m_cLocalMatrix = {.m_cOffset = m_sLocal.m_cPosition,
                          .m_cX = rotation.m_cX * m_sLocal.m_cScale.x,
                          .m_cY = rotation.m_cY * m_sLocal.m_cScale.y,
                          .m_cZ = rotation.m_cZ * m_sLocal.m_cScale.z};
        m_bDirty = false;
    }
    return m_cLocalMatrix;
}

void ObjectTransform::SetRelPos(const Vector& position)
{
    if (position == m_sRelative.m_cPosition)
    {
        return;
    }
    m_sRelative.m_cPosition = position;
    m_bDirty = true;
    UpdateLocalPosition();
}

void ObjectTransform::SetRelRot(const Vector& rotation)
{
    if (rotation == m_sRelative.m_cRotation)
    {
        return;
    }
    m_sRelative.m_cRotation = rotation;
    // UpdateLocalRotation reads this matrix, so it has to be renewed first.
    m_cRelativeRotation = MatrixFromRotation(rotation, m_iRotationOrder);
    m_bDirty = true;
    UpdateLocalRotation();
}

void ObjectTransform::SetRelScale(const Vector& scale)
{
    // Unlike the others, this marks the matrix even when nothing changes.
    m_sRelative.m_cScale = scale;
    m_bDirty = true;
    UpdateLocalScale();
}

void ObjectTransform::SetBasePos(const Vector& position)
{
    if (position == m_sBase.m_cPosition)
    {
        return;
    }
    m_sBase.m_cPosition = position;
    SetFlag(BasePositionSet, position != Vector());
    m_bDirty = true;
    UpdateLocalPosition();
}

void ObjectTransform::SetBaseRot(const Vector& rotation)
{
    if (rotation == m_sBase.m_cRotation)
    {
        return;
    }
    m_sBase.m_cRotation = rotation;
    // Renews the base matrices and the rotation flag before anything below reads them.
    UpdateBaseRotationMatrices();
    m_bDirty = true;
    if (IsBaseActive())
    {
        // The base rotation also turns the relative position, so the local position changes along
        // with the angles.
        UpdateLocalPosition();
        m_sLocal.m_cRotation =
            NearestRotation(m_cBaseRotation * m_cRelativeRotation, m_sRelative.m_cRotation);
    }
    else
    {
        m_sLocal.m_cPosition = m_sRelative.m_cPosition;
        m_sLocal.m_cRotation = m_sRelative.m_cRotation;
    }
}

void ObjectTransform::SetBaseScale(const Vector& scale)
{
    if (scale == m_sBase.m_cScale)
    {
        return;
    }
    m_sBase.m_cScale = scale;
    // UpdateLocalScale reads this flag, so it is settled first. Going back to a scale of (1, 1, 1)
    // clears it, and the local scale equals the relative one again.
    SetFlag(BaseScaleSet, scale != c_cUnitScale);
    m_bDirty = true;
    UpdateLocalScale();
}

void ObjectTransform::SetLocalPos(const Vector& position)
{
    if (position == m_sLocal.m_cPosition)
    {
        return;
    }
    if (!IsBaseActive())
    {
        SetRelPos(position);
        return;
    }
    // Reverses UpdateLocalPosition: with an unrotated base at (10, 0, 0), a local position of (12,
    // 0, 0) gives a relative one of (2, 0, 0).
    SetRelPos(TransformDirection(m_cInverseBaseRotation, position - m_sBase.m_cPosition));
    // SetRelPos has recomputed the local position with rounding, or returned early without
    // touching it, so the requested value is stored once more and the matrix marked here too.
    m_sLocal.m_cPosition = position;
    m_bDirty = true;
}

void ObjectTransform::SetLocalRot(const Vector& rotation)
{
    if (rotation == m_sLocal.m_cRotation)
    {
        return;
    }
    if (!IsBaseActive())
    {
        SetRelRot(rotation);
        return;
    }
    // The local rotation is base times relative, so the inverse base goes on the left to leave the
    // relative part.
    SetRelRot(NearestRotation(
        m_cInverseBaseRotation * MatrixFromRotation(rotation, m_iRotationOrder), rotation));
    m_sLocal.m_cRotation = rotation;
    m_bDirty = true;
}

void ObjectTransform::SetLocalScale(const Vector& scale)
{
    if ((m_uFlags & BaseScaleSet) == 0)
    {
        SetRelScale(scale);
        return;
    }
    // A local scale of (6, 4, 1) over a base scale of (2, 1, 1) gives a relative scale of (3, 4,
    // 1).
    SetRelScale(DivideWhereNonZero(scale, m_sBase.m_cScale));
    m_sLocal.m_cScale = scale;
    m_bDirty = true;
}

// Splits a matrix into position, rotation and scale. Axis lengths give only the size of the scale,
// so the signs of X and Z are carried over from the old relative scale, and Y takes whatever sign
// leaves a proper rotation.
void ObjectTransform::SetRelMatrix(const Matrix& matrix)
{
    m_sRelative.m_cPosition = matrix.m_cOffset;
    Vector axisX = matrix.m_cX;
    Vector axisY = matrix.m_cY;
    Vector axisZ = matrix.m_cZ;
    Vector lengths = {Length(axisX), Length(axisY), Length(axisZ)};

    Vector rotation;
    // The old scale and rotation serve as hints here, so they must not be overwritten until the
    // new values are found.
    if (m_sRelative.m_cScale != Vector())
    {
        if (m_sRelative.m_cScale.z < 0.0)
        {
            axisZ = -axisZ;
            lengths.z = -lengths.z;
        }
        if (m_sRelative.m_cScale.x < 0.0)
        {
            axisX = -axisX;
            lengths.x = -lengths.x;
        }
        // A negative determinant means the axes are still mirrored, which no rotation can express.
        // With old scales of 1 and only the Y axis reversed, the result is a scale of (1, -1, 1)
        // and no mirroring in the rotation.
        if (Dot(Cross(axisX, axisY), axisZ) < 0.0)
        {
            axisY = -axisY;
            lengths.y = -lengths.y;
        }
        const Matrix axes = {
            .m_cX = Normalize(axisX), .m_cY = Normalize(axisY), .m_cZ = Normalize(axisZ)};
        rotation = NearestRotation(axes, m_sRelative.m_cRotation);
    }

    m_sRelative.m_cRotation = rotation;
    m_sRelative.m_cScale = lengths;
    m_cRelativeRotation =
        lengths != Vector() ? MatrixFromRotation(rotation, m_iRotationOrder) : Matrix();
    m_bDirty = true;

    if (IsBaseActive())
    {
        UpdateLocalPosition();
        m_sLocal.m_cRotation =
            NearestRotation(m_cBaseRotation * m_cRelativeRotation, m_sRelative.m_cRotation);
        m_sLocal.m_cScale = MultiplyComponents(m_sBase.m_cScale, m_sRelative.m_cScale);
    }
    else
    {
        m_sLocal = m_sRelative;
    }
}

void ObjectTransform::SetLocalMatrix(const Matrix& matrix)
{
    if (!IsBaseActive())
    {
        SetRelMatrix(matrix);
        return;
    }
    // Takes the base off in steps: its position, then its rotation, then its scale. The scale is
    // divided out of the axes but not the offset, because the base scale never affects the local
    // position.
    Matrix withoutBase = matrix;
    withoutBase.m_cOffset = withoutBase.m_cOffset - m_sBase.m_cPosition;
    withoutBase = m_cInverseBaseRotation * withoutBase;

    const Vector& scale = m_sBase.m_cScale;
    for (auto [axis, divisor] :
         {std::pair{&withoutBase.m_cX, scale.x}, std::pair{&withoutBase.m_cY, scale.y},
          std::pair{&withoutBase.m_cZ, scale.z}})
    {
        // An axis whose base scale is 0 cannot be divided and is passed on as it is.
        if (divisor != 0.0)
        {
            *axis = *axis * (1.0 / divisor);
        }
    }
    SetRelMatrix(withoutBase);
}

void ObjectTransform::SetGlobalMatrix(const Matrix& matrix, const Matrix* parentGlobal)
{
    // A global matrix is parent times local, so the parent's inverse goes on the left. Without a
    // parent, global and local are the same; a parent with a determinant of 0 inverts to the
    // identity and so has no effect.
    SetLocalMatrix(parentGlobal ? MatrixInverse(*parentGlobal) * matrix : matrix);
}

void ObjectTransform::SetRotationOrder(int32_t order)
{
    if (order == m_iRotationOrder)
    {
        return;
    }
    m_iRotationOrder = order;
    // The same angles mean another orientation in the new order, so they are derived anew from the
    // cached matrix, which still holds the old orientation. The matrix is then rebuilt to match
    // the new angles exactly.
    m_sRelative.m_cRotation = RotationFromMatrix(m_cRelativeRotation, order);
    m_cRelativeRotation = MatrixFromRotation(m_sRelative.m_cRotation, order);
    m_bDirty = true;
    UpdateLocalRotation();
}

void ObjectTransform::SetFlag(BaseTransformFlag flag, bool set)
{
    m_uFlags = set ? m_uFlags | flag : m_uFlags & ~flag;
}

Matrix ObjectTransform::GetCombinedRotation() const
{
    return (m_uFlags & BaseRotationSet) != 0 ? m_cBaseRotation * m_cRelativeRotation
                                             : m_cRelativeRotation;
}

Vector ObjectTransform::NearestRotation(const Matrix& rotation, const Vector& previous) const
{
    // Several sets of angles describe one orientation and the matrix cannot tell them apart, so
    // the previous angles go along to choose between them.
    return NearestEquivalentRotation(RotationFromMatrix(rotation, m_iRotationOrder), previous,
                                     m_iRotationOrder);
}

void ObjectTransform::UpdateLocalPosition()
{
    m_sLocal.m_cPosition =
        IsBaseActive()
            ? TransformDirection(m_cBaseRotation, m_sRelative.m_cPosition) + m_sBase.m_cPosition
            : m_sRelative.m_cPosition;
}

void ObjectTransform::UpdateLocalRotation()
{
    m_sLocal.m_cRotation = (m_uFlags & BaseRotationSet) != 0
                               ? NearestRotation(GetCombinedRotation(), m_sRelative.m_cRotation)
                               : m_sRelative.m_cRotation;
}

void ObjectTransform::UpdateLocalScale()
{
    m_sLocal.m_cScale = (m_uFlags & BaseScaleSet) != 0
                            ? MultiplyComponents(m_sRelative.m_cScale, m_sBase.m_cScale)
                            : m_sRelative.m_cScale;
}

void ObjectTransform::UpdateBaseRotationMatrices()
{
    m_cBaseRotation = MatrixFromRotation(m_sBase.m_cRotation, m_iRotationOrder);
    // The comparison is exact, so a base rotation that rounding leaves just off the identity still
    // sets the flag and is inverted.
    const bool neutral = m_cBaseRotation == Matrix();
    SetFlag(BaseRotationSet, !neutral);
    m_cInverseBaseRotation = neutral ? Matrix() : MatrixInverse(m_cBaseRotation);
}
} // namespace c4d
