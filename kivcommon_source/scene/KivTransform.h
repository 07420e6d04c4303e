#pragma once

#include "core/KivPropertyContainer.h"
#include "math/KivMatrix4.h"

/// An object with a placement relative to its parent: scale, then rotation, then translation.
///
/// The placement lives in ordinary properties, in whichever of the three groups the class adds,
/// and the matrix is built from them on demand. A missing group reads as neutral and ignores its
/// setter. An object without any keeps a matrix just as it is given, and until then allocates
/// nothing. Once `GetMatrix` has run, further calls only read, so workers may share the object.
class KivTransform : public KivPropertyContainer
{
public:
    enum ETransformProperty
    {
        TRANS_X,
        TRANS_Y,
        TRANS_Z,
        TRANS_RESET,
        ROTATE_X,
        ROTATE_Y,
        ROTATE_Z,
        ROTATE_ANGLE,
        ROTATE_RESET,
        SCALE_X,
        SCALE_Y,
        SCALE_Z,
        SCALE_UNIFORM,
        SCALE_RESET,
        TRANSFORM_PROPERTY_COUNT
    };

    KivTransform();
    ~KivTransform() override;

    /// Null when the property's group was not added.
    KivProperty* GetTransformProperty(ETransformProperty which) const;

    KivVec3 GetTranslation() const;
    void SetTranslation(const KivVec3& translation);

    /// A unit axis, and the angle in degrees in `w`.
    KivVec4 GetRotation() const;
    void SetRotation(const KivVec4& rotation);

    /// The scale of each axis times the uniform scale, which the setter puts back to 1.
    KivVec3 GetScale() const;
    void SetScale(const KivVec3& scale);
    float GetMaxScale() const;

    /// The identity for an object that is not transformable.
    KivMatrix4 GetMatrix() const;

    /// Takes the matrix apart into the properties; shear and mirroring are lost.
    void SetMatrix(const KivMatrix4& matrix);

    void MarkMatrixDirty();

    /// False for objects that place their own geometry and never have a matrix.
    virtual bool IsTransformable() const { return true; }

    /// The placement changed: the object's own, or with `fromParent` that of an ancestor.
    virtual void OnTransformChanged(bool /*fromParent*/) {}

    bool IsActionProperty(const KivProperty* property) const override;
    std::string GetPropertyTooltip(const KivProperty* property) const override;

protected:
    /// For a constructor to call once.
    void AddTransformProperties(bool translation, bool rotation, bool scale);

    /// Takes the numbers out of the property bar's basic view; the reset buttons stay.
    void MakeTransformAdvanced();

    void OnUpdate() override;
    void OnAction(KivProperty* property) override;

private:
    struct SPlacement;

    bool HasGroup(ETransformProperty first) const { return GetTransformProperty(first) != nullptr; }
    void AddGroup(ETransformProperty first, ETransformProperty reset);
    KivVec3 ReadVector(ETransformProperty first) const;
    void WriteVector(ETransformProperty first, const KivVec3& values, float fourth = 0.0f);
    void WriteRotation(const KivVec4& rotation);
    void AnnounceChange();
    void RefreshMatrix();

    std::unique_ptr<SPlacement> m_pPlacement;
};
