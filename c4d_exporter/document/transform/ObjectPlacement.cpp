/*
 * Applies transform operations to objects instead of bare transforms. The setters look for the
 * lock tag and, when there is none, hand the object's transform to the ObjectTransform overload of
 * the same name, which does the arithmetic. The geometry checksum is separate from this and
 * ignores the lock.
 */
#include "c4d_exporter/document/transform/ObjectPlacement.h"

#include "c4d_exporter/document/base/GeometryChecksum.h"
#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
namespace
{
// The parameter type of `set` selects the ObjectTransform overload, so a setter that passes its
// own name doesn't call itself again.
template <class TValue>
void SetUnlessLocked(BaseObject& object, void (*set)(ObjectTransform&, const TValue&),
                     const TValue& value)
{
    if (!object.GetTag(c_iTransformLockTag))
    {
        set(object.GetTransform(), value);
    }
}
} // namespace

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
    // Checked before the parent's global matrix is worked out, which a locked object has no use
    // for.
    if (object.GetTag(c_iTransformLockTag))
    {
        return;
    }
    const BaseObject* const parent = object.GetUp();
    // A local copy, so that the pointer passed below stays valid for the whole call. A null
    // pointer stands for an object without a parent.
    const Matrix parentGlobal = parent ? parent->GetGlobalMatrix() : Matrix();
    SetGlobalMatrix(object.GetTransform(), matrix, parent ? &parentGlobal : nullptr);
}

void SetRotationOrder(BaseObject& object, int32_t order)
{
    // The order is passed by value, which doesn't fit the function type SetUnlessLocked takes, so
    // the check is written out.
    if (!object.GetTag(c_iTransformLockTag))
    {
        SetRotationOrder(object.GetTransform(), order);
    }
}

void UpdateGeometryCrc(BaseObject& object)
{
    uint32_t checksum = 0;
    // The cast also accepts classes derived from PolygonObject; the type comparison limits the
    // checksum to objects of exactly that type id.
    if (const auto* const mesh = dynamic_cast<const PolygonObject*>(&object);
        mesh && object.GetType() == PolygonObject::c_iType)
    {
        const Vector* const points = mesh->GetPointW();
        const PolygonCorners* const polygons = mesh->GetPolygonW();
        // A null array becomes an empty span, and its count isn't used.
        checksum = GeometryChecksum(points ? std::span(points, mesh->GetPointCount())
                                           : std::span<const Vector>(),
                                    polygons ? std::span(polygons, mesh->GetPolygonCount())
                                             : std::span<const PolygonCorners>());
    }
    // The container holds signed integers, so the cast keeps the bits and not the number:
    // 0xFFFFFFFF is stored as -1.
    object.GetDataInstance().SetInt32(c_iGeometryChecksumId, static_cast<int32_t>(checksum));
}
} // namespace c4d
