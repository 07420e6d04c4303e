#include "math/KivMatrix4.h"

#include "math/LuDecomposition.h"
#include "math/Scalar.h"

namespace
{
/// The coordinate axes get their own forms, which leave that axis exactly as it is.
KivMatrix3 RotationAbout(const KivVec3& axis, float degrees)
{
    KivMatrix3 rotation;
    if (axis == c_vecUnitX)
    {
        rotation.RotateX(degrees);
    }
    else if (axis == c_vecUnitY)
    {
        rotation.RotateY(degrees);
    }
    else if (axis == c_vecUnitZ)
    {
        rotation.RotateZ(degrees);
    }
    else
    {
        rotation = KivMatrix3::Rotation(axis, degrees);
    }
    return rotation;
}

/// Works from whichever component is large, because dividing by a small one magnifies rounding.
KivVec4 QuaternionOf(const KivMatrix4& m)
{
    const KivVec3 skew(m(1, 2) - m(2, 1), m(2, 0) - m(0, 2), m(0, 1) - m(1, 0));
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    // Near a half turn the trace comes close to -1, and its root has few digits left; the diagonal
    // branch is then more precise, and taken with the sign that the trace branch would give.
    if (trace > 0.0f)
    {
        const float scale = 0.5f / std::sqrt(trace + 1.0f);
        return {skew * scale, 0.25f / scale};
    }

    const bool xLeads = m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2);
    const int lead = xLeads ? 0 : (m(1, 1) > m(2, 2) ? 1 : 2);
    const int next = (lead + 1) % 3;
    const int last = (lead + 2) % 3;
    const float divisor = 2.0f * std::sqrt(1.0f + m(lead, lead) - m(next, next) - m(last, last));

    KivVec4 quaternion;
    quaternion[lead] = divisor / 4.0f;
    quaternion[next] = (m(lead, next) + m(next, lead)) / divisor;
    quaternion[last] = (m(lead, last) + m(last, lead)) / divisor;
    quaternion.w = skew[lead] / divisor;
    if (trace + 1.0f > 0.0f && quaternion.w < 0.0f)
    {
        quaternion = quaternion * -1.0f;
    }
    return quaternion;
}
} // namespace

KivMatrix4 KivMatrix4::Multiply(const KivMatrix4& first) const
{
    KivMatrix4 product;
    for (int row = 0; row < 4; ++row)
    {
        const KivVec4 values = KivVec4(first.GetRow(row), first(row, 3)) * *this;
        product.SetRow(row, values.Xyz());
        if (m_bProjective)
        {
            product(row, 3) = values.w;
        }
    }
    return product;
}

void KivMatrix4::Translate(const KivVec3& offset)
{
    *this = Multiply(Translation(offset));
}

void KivMatrix4::Scale(const KivVec3& factors)
{
    const KivMatrix3 axes(c_vecUnitX * factors.x, c_vecUnitY * factors.y, c_vecUnitZ * factors.z);
    *this = Multiply(KivMatrix4(axes));
}

void KivMatrix4::Rotate(const KivVec3& axis, float degrees)
{
    *this = Multiply(KivMatrix4(RotationAbout(axis, degrees)));
}

void KivMatrix4::LookAt(const KivVec3& viewpoint, const KivVec3& target, const KivVec3& up)
{
    const KivVec3 forward = (target - viewpoint).Normalized();
    const KivVec3 side = Cross(forward, up.Normalized());
    const KivMatrix3 camera(side, Cross(side, forward), -forward);
    *this = Multiply(KivMatrix4(camera.Transposed()));
    Translate(-viewpoint);
}

void KivMatrix4::Orthonormalize()
{
    KivMatrix3 axes = GetAxes();
    axes.Orthonormalize();
    SetAxes(axes);
}

bool KivMatrix4::Invert()
{
    return InvertSquareMatrix<4>(m_afValues);
}

KivVec4 KivMatrix4::ToQuaternion() const
{
    const KivVec4 quaternion = QuaternionOf(*this);
    const float length = quaternion.Length();
    return length > 0.0f ? quaternion / length : quaternion;
}

KivVec4 KivMatrix4::ToAxisAngle() const
{
    // The sine comes from the vector part: taken from w it has no digits left for small angles.
    const KivVec4 quaternion = ToQuaternion();
    const float halfSine = quaternion.Xyz().Length();
    if (halfSine < 1e-6f)
    {
        return {};
    }
    const float degrees = ToDegrees(2.0f * std::atan2(halfSine, quaternion.w));
    return {quaternion.Xyz() / halfSine, degrees > 180.0f ? degrees - 360.0f : degrees};
}
