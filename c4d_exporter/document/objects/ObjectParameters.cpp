/*
 * Answers and changes an object's parameters by id, taking the first level of the path as the
 * parameter and leaving deeper levels to the vector helpers. Both directions ask the node data
 * first, then the object's own fields and transform, and last BaseList2D. Plain fields are
 * assigned directly, while rotation order and transform values go through placement functions that
 * take the whole object. Global values are derived from matrices on reading and are turned back
 * into local ones on writing, so they have no field of their own.
 */
#include "c4d_exporter/document/objects/BaseObject.h"

#include "c4d_exporter/document/nodes/VectorParameters.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"

namespace c4d
{
namespace
{
/// The whole vector, or `current` with the component replaced; another second level gives the
/// zero vector.
Vector ComposeVector(const ParamPath& path, const Vector& current, const GeVariant& value)
{
    // Working on a copy lets one component change while the others keep their value: with current
    // (1, 2, 3), a path to y and the value 9, the result is (1, 9, 3).
    Vector composed = current;
    return SetVectorParameter(path, composed, value) ? composed : Vector{};
}
} // namespace

bool BaseObject::GetParameter(const ParamPath& path, GeVariant& value) const
{
    // The node data comes first, so an id that it answers hides the object's own parameter of the
    // same number.
    if (m_pData && m_pData->GetParameter(path, value))
    {
        return true;
    }

    const ObjectTransform& transform = m_sTransform;
    switch (path.GetLevel(0).m_iId)
    {
    case c_iParam901:
        value = m_iParam901;
        return true;
    case c_iParam902:
        value = m_iParam902;
        return true;
    case c_iParam906:
        // The parameter has the opposite sense of the field: a stored 0 is answered as 1, a stored
        // 1 or 5 as 0. SetParameter inverts in the same way, so both have to change together.
        value = int32_t{m_iParam906 == 0};
        return true;
    case c_iParam907:
        value = m_iParam907;
        return true;
    case c_iParam909:
        value = m_iParam909;
        return true;
    case c_iParam913:
        value = m_iParam913;
        return true;
    case c_iRotationOrder:
        value = transform.m_iRotationOrder;
        return true;
    case c_iColor:
        // Reading answers the colour as it stands, then settles it into its range.
        GetVectorParameter(path, m_cColor, value);
        // This assigns to a member from a const method, so a plain read can change the object: a
        // red of 1.5 is answered as 1.5 once and as 1.0 from then on.
        m_cColor = VectorClamp01(m_cColor);
        return true;
    case c_iParam912:
        GetVectorParameter(path, m_cParam912, value);
        return true;
    case c_iRelativePosition:
        GetVectorParameter(path, transform.m_cRelativePosition, value);
        return true;
    case c_iRelativeRotation:
        GetVectorParameter(path, transform.m_cRelativeRotation, value);
        return true;
    case c_iRelativeScale:
        GetVectorParameter(path, transform.m_cRelativeScale, value);
        return true;
    case c_iBasePosition:
        GetVectorParameter(path, transform.m_cBasePosition, value);
        return true;
    case c_iBaseRotation:
        GetVectorParameter(path, transform.m_cBaseRotation, value);
        return true;
    case c_iBaseScale:
        GetVectorParameter(path, transform.m_cBaseScale, value);
        return true;
    case c_iLocalPosition:
        GetVectorParameter(path, transform.m_cLocalPosition, value);
        return true;
    case c_iLocalRotation:
        GetVectorParameter(path, transform.m_cLocalRotation, value);
        return true;
    case c_iLocalScale:
        GetVectorParameter(path, transform.m_cLocalScale, value);
        return true;
    case c_iGlobalPosition:
        // Taken from the matrix, which includes the parents; the local position alone would equal
        // it just for an object without a parent.
        GetVectorParameter(path, GetGlobalMatrix().m_cOffset, value);
        return true;
    case c_iGlobalRotation:
        GetVectorParameter(path, GetGlobalRotation(), value);
        return true;
    default:
        return BaseList2D::GetParameter(path, value);
    }
}

bool BaseObject::SetParameter(const ParamPath& path, const GeVariant& value)
{
    if (m_pData && m_pData->SetParameter(path, value))
    {
        return true;
    }

    switch (path.GetLevel(0).m_iId)
    {
    case c_iParam901:
        m_iParam901 = value.GetInt32();
        return true;
    case c_iParam902:
        m_iParam902 = value.GetInt32();
        return true;
    case c_iParam906:
        // Setting 0 stores 1 and setting 7 stores 0, so what is stored is always 0 or 1 after
        // this, whatever number came in.
        m_iParam906 = value.GetInt32() == 0;
        return true;
    case c_iParam907:
        m_iParam907 = value.GetInt32();
        return true;
    case c_iParam909:
        m_iParam909 = value.GetInt32();
        return true;
    case c_iParam913:
        m_iParam913 = value.GetInt32();
        return true;
    case c_iColor:
        SetVectorParameter(path, m_cColor, value);
        return true;
    case c_iParam912:
        SetVectorParameter(path, m_cParam912, value);
        return true;
    case c_iRotationOrder:
        // Unlike the fields above, the order isn't assigned here but handed to a placement
        // function with the whole object, because rotations are angles that mean something only
        // together with their order.
        SetRotationOrder(*this, value.GetInt32());
        return true;
    default:
        // SetTransformParameter returns false just for ids it doesn't handle, and the base class
        // is asked only then.
        return SetTransformParameter(path, value) || BaseList2D::SetParameter(path, value);
    }
}

// One orientation matches many sets of angles, since full turns leave the matrix unchanged. The
// relative rotation serves as the reference for choosing among them: an angle of 370 degrees
// leaves the same matrix as 10, and the matrix alone couldn't tell which was meant.
Vector BaseObject::GetGlobalRotation() const
{
    const ObjectTransform& transform = m_sTransform;
    return NearestEquivalentRotation(
        RotationFromMatrix(GetGlobalMatrix(), transform.m_iRotationOrder),
        transform.m_cRelativeRotation, transform.m_iRotationOrder);
}

bool BaseObject::SetTransformParameter(const ParamPath& path, const GeVariant& value)
{
    using Setter = void (*)(BaseObject&, const Vector&);
    const ObjectTransform& transform = m_sTransform;
    // ComposeVector returns a new vector before the setter runs. That matters because `current`
    // refers into the transform that the setter is about to change.
    const auto set = [&](Setter setter, const Vector& current)
    {
        setter(*this, ComposeVector(path, current, value));
        return true;
    };

    switch (path.GetLevel(0).m_iId)
    {
    case c_iRelativePosition:
        return set(SetRelPos, transform.m_cRelativePosition);
    case c_iRelativeRotation:
        return set(SetRelRot, transform.m_cRelativeRotation);
    case c_iRelativeScale:
        return set(SetRelScale, transform.m_cRelativeScale);
    case c_iBasePosition:
        return set(SetBasePos, transform.m_cBasePosition);
    case c_iBaseRotation:
        return set(SetBaseRot, transform.m_cBaseRotation);
    case c_iBaseScale:
        return set(SetBaseScale, transform.m_cBaseScale);
    case c_iLocalPosition:
        return set(SetLocalPos, transform.m_cLocalPosition);
    case c_iLocalRotation:
        return set(SetLocalRot, transform.m_cLocalRotation);
    case c_iLocalScale:
        return set(SetLocalScale, transform.m_cLocalScale);
    case c_iGlobalPosition:
    {
        const BaseObject* const parent = GetUp();
        if (!parent)
        {
            // With no parent, local and global space are the same, so the local setter takes the
            // value as it is.
            return set(SetLocalPos, transform.m_cLocalPosition);
        }
        const Matrix parentGlobal = parent->GetGlobalMatrix();
        // The component is replaced in world space, and only then is the point brought back into
        // the parent's space. With a parent that merely shifts x by 10 and a local x of 5, the
        // world x is 15; setting it to 12 stores a local x of 2.
        const Vector world = ComposeVector(path, parentGlobal * transform.m_cLocalPosition, value);
        SetLocalPos(*this, MatrixInverse(parentGlobal) * world);
        return true;
    }
    case c_iGlobalRotation:
    {
        const BaseObject* const parent = GetUp();
        if (!parent)
        {
            return set(SetLocalRot, transform.m_cLocalRotation);
        }
        const int32_t order = transform.m_iRotationOrder;
        const Matrix parentGlobal = parent->GetGlobalMatrix();
        const Vector world = ComposeVector(path, GetGlobalRotation(), value);
        // Angles can't be subtracted axis by axis once several axes turn, so the parent is taken
        // out as a matrix. The same order has to serve for building the matrix and for reading the
        // angles back from it.
        const Matrix local = MatrixInverse(parentGlobal) * MatrixFromRotation(world, order);
        SetLocalRot(*this, RotationFromMatrix(local, order));
        return true;
    }
    default:
        return false;
    }
}
} // namespace c4d
