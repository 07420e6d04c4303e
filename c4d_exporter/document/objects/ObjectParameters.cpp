#include "c4d_exporter/document/objects/BaseObject.h"

#include "c4d_exporter/document/nodes/VectorParameters.h"

namespace c4d
{
bool BaseObject::GetParameter(const ParamPath& path, GeVariant& value) const
{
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
        GetVectorParameter(path, m_cColor, value);
        // Reading settles the colour into its range.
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
        GetVectorParameter(path, GetGlobalMatrix().m_cOffset, value);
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
    default:
        return BaseList2D::SetParameter(path, value);
    }
}
} // namespace c4d
