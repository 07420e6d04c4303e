#include "c4d_exporter/document/transform/ObjectPlacement.h"

#include "c4d_exporter/document/base/GeometryChecksum.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
namespace
{
template <class TValue>
void SetUnlessLocked(BaseObject& object, void (*set)(ObjectTransform&, const TValue&),
                     const TValue& value)
{
    if (!object.GetTag(c_iTransformLockTag))
    {
        set(object.GetTransform(), value);
    }
}

/// The vector that a value at the path makes of `current`.
Vector ChangedVector(const ParamPath& path, const Vector& current, const GeVariant& value)
{
    if (path.GetDepth() < 2)
    {
        return value.GetVector();
    }
    Vector changed = current;
    double* const component = SelectComponent(changed, path.GetLevel(1).m_iId);
    if (!component)
    {
        return {};
    }
    *component = value.GetFloat();
    return changed;
}

/// The object's rotation in the document's space, nearest to its relative rotation.
Vector GlobalRotation(const BaseObject& object)
{
    const ObjectTransform& transform = object.GetTransform();
    const int32_t order = transform.m_iRotationOrder;
    return NearestEquivalentRotation(RotationFromMatrix(object.GetGlobalMatrix(), order),
                                     transform.m_cRelativeRotation, order);
}

void SetGlobalRotation(BaseObject& object, const ParamPath& path, const GeVariant& value)
{
    const ObjectTransform& transform = object.GetTransform();
    const int32_t order = transform.m_iRotationOrder;
    const BaseObject* const parent = object.GetUp();
    if (!parent)
    {
        SetLocalRot(object, ChangedVector(path, transform.m_cLocalRotation, value));
        return;
    }
    const Matrix parentGlobal = parent->GetGlobalMatrix();
    const Vector current =
        NearestEquivalentRotation(RotationFromMatrix(parentGlobal * object.GetLocalMatrix(), order),
                                  transform.m_cRelativeRotation, order);
    const Matrix wanted = MatrixFromRotation(ChangedVector(path, current, value), order);
    SetLocalRot(object, RotationFromMatrix(MatrixInverse(parentGlobal) * wanted, order));
}
} // namespace

bool SetTransformParameter(BaseObject& object, const ParamPath& path, const GeVariant& value)
{
    const ObjectTransform& transform = object.GetTransform();
    const auto set = [&](void (*setter)(BaseObject&, const Vector&), const Vector& current)
    {
        setter(object, ChangedVector(path, current, value));
        return true;
    };
    switch (path.GetLevel(0).m_iId)
    {
    case BaseObject::c_iRelativePosition:
        return set(SetRelPos, transform.m_cRelativePosition);
    case BaseObject::c_iRelativeRotation:
        return set(SetRelRot, transform.m_cRelativeRotation);
    case BaseObject::c_iRelativeScale:
        return set(SetRelScale, transform.m_cRelativeScale);
    case BaseObject::c_iBasePosition:
        return set(SetBasePos, transform.m_cBasePosition);
    case BaseObject::c_iBaseRotation:
        return set(SetBaseRot, transform.m_cBaseRotation);
    case BaseObject::c_iBaseScale:
        return set(SetBaseScale, transform.m_cBaseScale);
    case BaseObject::c_iLocalPosition:
        return set(SetLocalPos, transform.m_cLocalPosition);
    case BaseObject::c_iLocalRotation:
        return set(SetLocalRot, transform.m_cLocalRotation);
    case BaseObject::c_iLocalScale:
        return set(SetLocalScale, transform.m_cLocalScale);
    case BaseObject::c_iGlobalRotation:
        SetGlobalRotation(object, path, value);
        return true;
    case BaseObject::c_iRotationOrder:
        SetRotationOrder(object, value.GetInt32());
        return true;
    default:
        return false;
    }
}

bool GetGlobalRotationParameter(const BaseObject& object, const ParamPath& path, GeVariant& value)
{
    if (path.GetLevel(0).m_iId != BaseObject::c_iGlobalRotation)
    {
        return false;
    }
    Vector rotation = GlobalRotation(object);
    if (path.GetDepth() < 2)
    {
        value = rotation;
    }
    else if (const double* const component = SelectComponent(rotation, path.GetLevel(1).m_iId))
    {
        value = *component;
    }
    return true;
}

void SetRelPos(BaseObject& object, const Vector& position)
{
    SetUnlessLocked<Vector>(object, SetRelPos, position);
}

void SetRelRot(BaseObject& object, const Vector& rotation)
{
    SetUnlessLocked<Vector>(object, SetRelRot, rotation);
}

void SetRelScale(BaseObject& object, const Vector& scale)
{
    SetUnlessLocked<Vector>(object, SetRelScale, scale);
}

void SetBasePos(BaseObject& object, const Vector& position)
{
    SetUnlessLocked<Vector>(object, SetBasePos, position);
}

void SetBaseRot(BaseObject& object, const Vector& rotation)
{
    SetUnlessLocked<Vector>(object, SetBaseRot, rotation);
}

void SetBaseScale(BaseObject& object, const Vector& scale)
{
    SetUnlessLocked<Vector>(object, SetBaseScale, scale);
}

void SetLocalPos(BaseObject& object, const Vector& position)
{
    SetUnlessLocked<Vector>(object, SetLocalPos, position);
}

void SetLocalRot(BaseObject& object, const Vector& rotation)
{
    SetUnlessLocked<Vector>(object, SetLocalRot, rotation);
}

void SetLocalScale(BaseObject& object, const Vector& scale)
{
    SetUnlessLocked<Vector>(object, SetLocalScale, scale);
}

void SetRelMatrix(BaseObject& object, const Matrix& matrix)
{
    SetUnlessLocked<Matrix>(object, SetRelMatrix, matrix);
}

void SetLocalMatrix(BaseObject& object, const Matrix& matrix)
{
    SetUnlessLocked<Matrix>(object, SetLocalMatrix, matrix);
}

void SetGlobalMatrix(BaseObject& object, const Matrix& matrix)
{
    if (object.GetTag(c_iTransformLockTag))
    {
        return;
    }
    const BaseObject* const parent = object.GetUp();
    const Matrix parentGlobal = parent ? parent->GetGlobalMatrix() : Matrix();
    SetGlobalMatrix(object.GetTransform(), matrix, parent ? &parentGlobal : nullptr);
}

void SetRotationOrder(BaseObject& object, int32_t order)
{
    if (!object.GetTag(c_iTransformLockTag))
    {
        SetRotationOrder(object.GetTransform(), order);
    }
}

void UpdateGeometryCrc(BaseObject& object)
{
    uint32_t checksum = 0;
    if (const auto* const mesh = dynamic_cast<const PolygonObject*>(&object);
        mesh && object.GetType() == PolygonObject::c_iType)
    {
        const Vector* const points = mesh->GetPointW();
        const PolygonCorners* const polygons = mesh->GetPolygonW();
        checksum = GeometryChecksum(points ? std::span(points, mesh->GetPointCount())
                                           : std::span<const Vector>(),
                                    polygons ? std::span(polygons, mesh->GetPolygonCount())
                                             : std::span<const PolygonCorners>());
    }
    object.GetDataInstance().SetInt32(c_iGeometryChecksumId, static_cast<int32_t>(checksum));
}
} // namespace c4d
