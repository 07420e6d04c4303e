#pragma once

#include "c4d_exporter/document/base/Rotation.h"

#include <cstdint>

namespace c4d
{
/// What of the base transform differs from the neutral one. The values are those of files.
enum BaseTransformFlag : uint32_t
{
    BasePositionSet = 0x2,
    BaseRotationSet = 0x4, ///< The base rotation matrix is not exactly the identity.
    BaseScaleSet = 0x8,
    AnyBaseSet = BasePositionSet | BaseRotationSet | BaseScaleSet,
};

/// A position, a rotation in Euler angles and a scale.
struct STransformValues
{
    Vector m_cPosition;
    Vector m_cRotation;
    Vector m_cScale = {1.0, 1.0, 1.0};

    bool operator==(const STransformValues&) const = default;
};

/// The transform as a file keeps it: the base and local values count only while `m_uFlags` holds
/// a bit of `AnyBaseSet`.
struct STransformRecord
{
    STransformValues m_sRelative;
    STransformValues m_sBase;
    STransformValues m_sLocal;
    uint32_t m_uFlags = 0;
    int32_t m_iRotationOrder = RotateHeadingPitchBank;
};

/// How an object lies in its parent's space. The values the user edits (the relative transform)
/// are applied on a fixed base transform, neutral by default; the two combined are the local
/// transform, also held as the local matrix.
///
/// Every setter keeps these rules: the local position is the base rotation applied to the relative
/// position, plus the base position; the local scale is the base scale times the relative scale;
/// the local rotation is the angles of the base rotation matrix times the relative one, nearest to
/// the relative rotation. Each holds only while the base part it needs is set, and the relative
/// value stands for the local one otherwise. All angles follow the rotation order, and every
/// comparison is exact.
class ObjectTransform
{
public:
    ObjectTransform() = default;

    /// Takes stored values as they are, and rebuilds the matrices from the rotations.
    explicit ObjectTransform(const STransformRecord& record);
    STransformRecord GetRecord() const;

    const Vector& GetRelPos() const { return m_sRelative.m_cPosition; }
    const Vector& GetRelRot() const { return m_sRelative.m_cRotation; }
    const Vector& GetRelScale() const { return m_sRelative.m_cScale; }
    const Vector& GetBasePos() const { return m_sBase.m_cPosition; }
    const Vector& GetBaseRot() const { return m_sBase.m_cRotation; }
    const Vector& GetBaseScale() const { return m_sBase.m_cScale; }
    const Vector& GetLocalPos() const { return m_sLocal.m_cPosition; }
    const Vector& GetLocalRot() const { return m_sLocal.m_cRotation; }
    const Vector& GetLocalScale() const { return m_sLocal.m_cScale; }

    const Matrix& GetRelRotationMatrix() const { return m_cRelativeRotation; }
    const Matrix& GetBaseRotationMatrix() const { return m_cBaseRotation; }
    const Matrix& GetInverseBaseRotationMatrix() const { return m_cInverseBaseRotation; }

    uint32_t GetFlags() const { return m_uFlags; }
    int32_t GetRotationOrder() const { return m_iRotationOrder; }

    /// Whether a value changed since the local matrix was last built.
    bool IsDirty() const { return m_bDirty; }
    void MarkDirty() { m_bDirty = true; }

    /// The rotation and local position, the axes scaled by the local scale; rebuilt when dirty.
    const Matrix& GetLocalMatrix();

    void SetRelPos(const Vector& position);
    void SetRelRot(const Vector& rotation);
    void SetRelScale(const Vector& scale);

    void SetBasePos(const Vector& position);
    void SetBaseRot(const Vector& rotation);
    void SetBaseScale(const Vector& scale);

    /// These derive the relative values, and then keep the given one exactly.
    void SetLocalPos(const Vector& position);
    void SetLocalRot(const Vector& rotation);
    void SetLocalScale(const Vector& scale);

    /// Decomposes the matrix into the relative values, as if there were no base transform. A
    /// mirrored axis keeps the sign that the scale had before: Z first, then X, and Y takes
    /// whatever handedness remains. A scale of (0, 0, 0) leaves no rotation.
    void SetRelMatrix(const Matrix& matrix);

    /// Takes the base transform out first.
    void SetLocalMatrix(const Matrix& matrix);

    /// Takes the parent's global matrix out first, or nothing without a parent. A singular parent
    /// matrix counts as the identity.
    void SetGlobalMatrix(const Matrix& matrix, const Matrix* parentGlobal);

    /// Expresses the relative rotation in the new order. The base rotation stays as it is.
    void SetRotationOrder(int32_t order);

private:
    bool IsBaseActive() const { return (m_uFlags & AnyBaseSet) != 0; }
    void SetFlag(BaseTransformFlag flag, bool set);

    /// The base rotation matrix times the relative one, or the relative one alone while the base
    /// rotation is neutral.
    Matrix GetCombinedRotation() const;

    Vector NearestRotation(const Matrix& rotation, const Vector& previous) const;

    void UpdateLocalPosition();
    void UpdateLocalRotation();
    void UpdateLocalScale();
    void UpdateBaseRotationMatrices();

    Matrix m_cLocalMatrix;
    bool m_bDirty = true;
    STransformValues m_sRelative;
    STransformValues m_sBase;
    STransformValues m_sLocal;
    Matrix m_cBaseRotation;
    Matrix m_cInverseBaseRotation;
    uint32_t m_uFlags = 0;
    int32_t m_iRotationOrder = RotateHeadingPitchBank;
    Matrix m_cRelativeRotation;
};
} // namespace c4d
