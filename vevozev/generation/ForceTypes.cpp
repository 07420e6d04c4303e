/*
 * Names the force types and computes how much of a force is left at a distance.
 */
#include "generation/ForceTypes.h"

#include "math/Scalar.h"

const char* GetForceTypeName(int type)
{
    // The order must follow EForceType, whose value is the index.
    constexpr const char* names[c_iForceTypeCount] = {"Direction", "Magnet", "Gnarl",
                                                      "Twist",     "Curl",   "Planar",
                                                      "Mesh",      "Return", "Season light"};
    return type >= 0 && type < c_iForceTypeCount ? names[type] : "";
}

float SAttenuation::Attenuate(float distance) const
{
    if (m_eType == EAttenuationType::Hard)
    {
        // The start plays no part here, and the end itself still gets full force.
        return distance > m_fEnd ? 0.0f : 1.0f;
    }
    if (!HasFalloff() || distance <= m_fStart)
    {
        return 1.0f;
    }
    if (distance >= m_fEnd)
    {
        return 0.0f;
    }

    // Start and end differ here, as the earlier returns cover equal ones. From 2 to 10, a distance
    // of 4 leaves 0.75, or 0.5625 when quadratic.
    const float left = 1.0f - (distance - m_fStart) / (m_fEnd - m_fStart);
    return m_eType == EAttenuationType::Linear ? left : Square(left);
}
