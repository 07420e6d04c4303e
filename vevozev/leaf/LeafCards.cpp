// A leaf as one quad that is turned to the camera, and lit as if it faced out of the crown.

#include "leaf/LeafWind.h"
#include "model/TreeModel.h"

using enum SLeafSlot::E;

namespace
{

struct SCardCorner
{
    float m_fRight; ///< 1 or -1, as is the next.
    float m_fUp;
    int m_iDepthSlot;
};

constexpr SCardCorner c_aCorners[] = {
    {1, 1, CardOffsetA}, {-1, 1, CardOffsetB}, {-1, -1, CardOffsetC}, {1, -1, CardOffsetD}};
constexpr int c_aQuad[] = {0, 1, 2, 3};

/// A vector shorter than the root of this gives no reliable direction.
constexpr float c_fMinLengthSquared = 0.1f;

/// The rows are right, up and the normal.
KivMatrix3 ComputeCardFrame(const CLeafNode& leaf, const KivVec3& out)
{
    const KivVec3& position = leaf.GetLeafPosition();
    const KivVec3 fromParent = (position - leaf.GetOrigin()).Normalized();
    KivVec3 normal = LerpVec3(out, fromParent, leaf.Value(LocalSmoothing).GetFloat()).Normalized();
    if (const std::optional<KivVec3> reference = leaf.GetGlobalLightingReference())
    {
        normal = LerpVec3(normal, (position - *reference).Normalized(),
                          leaf.Value(GlobalSmoothing).GetFloat());
    }
    if (normal.LengthSquared() < c_fMinLengthSquared)
    {
        normal = c_vecUnitZ;
    }

    const KivVec3 level = Cross(normal, c_vecUnitZ);
    const KivVec3 right =
        (level.LengthSquared() < c_fMinLengthSquared ? Cross(normal, c_vecUnitY) : level)
            .Normalized();
    return {right, Cross(right, normal).Normalized(), normal};
}

/// Leans the frame towards a corner, so that the flat card is lit like a ball.
KivMatrix3 TiltToCorner(const CLeafNode& leaf, const KivMatrix3& frame, const SCardCorner& corner,
                        float degrees)
{
    const KivVec3 axis = (frame[0] * corner.m_fUp - frame[1] * corner.m_fRight).Normalized();
    const KivMatrix3 tilted = frame * KivMatrix3::Rotation(axis, degrees);
    return {leaf.RemapNormal(tilted[0]), leaf.RemapNormal(tilted[1]), leaf.RemapNormal(tilted[2])};
}

void BuildCard(const CLeafNode& leaf, KivMatrix3 frame, float height, CSkin& skin)
{
    const float tilt = leaf.Value(CardSmoothing).GetFloat() * 90.0f;
    if (tilt == 0.0f)
    {
        frame[2] = leaf.RemapNormal(frame[2]);
    }

    const float width = leaf.GetWidth();
    const float mirror = leaf.IsFlipped() ? -1.0f : 1.0f;
    const float pivotX = mirror * leaf.Value(CardPivotX).GetFloat();
    const float pivotY = leaf.Value(CardPivotY).GetFloat();
    const float depth = leaf.Value(CardJitter).GetFloat() * width;
    CLeafWindWriter wind(leaf, leaf.GetFrame()[2]);

    skin.ReserveVertices(std::size(c_aCorners));
    skin.SetQuads(c_aQuad, leaf.GetModel()->GetLeafQuads());
    for (int i = 0; const SCardCorner& corner : c_aCorners)
    {
        const KivMatrix3 lit = tilt == 0.0f ? frame : TiltToCorner(leaf, frame, corner, tilt);
        SSkinVertex& vertex = skin.GetVertex(i);
        vertex.m_vPosition = {(0.5f * corner.m_fRight - pivotX) * width,
                              (0.5f * corner.m_fUp - pivotY) * height,
                              leaf.Value(corner.m_iDepthSlot).GetFloat() * depth};
        // A tilted corner takes its rotated right axis as it stands, even on a mirrored card.
        vertex.m_vTangent = tilt == 0.0f ? lit[0] * mirror : lit[0];
        vertex.m_vBinormal = lit[1];
        vertex.m_vNormal = lit[2];
        vertex.m_vTexcoord = {0.5f + 0.5f * mirror * corner.m_fRight, 0.5f + 0.5f * corner.m_fUp};
        vertex.m_vDetailTexcoord = vertex.m_vTexcoord;
        wind.Write(vertex, leaf.Value(WindScalar).GetFloat(), frame[2]);
        skin.GetExtra(i++).m_sOcclusion.m_fVisibility = leaf.GetUndimmedShare();
    }
}

} // namespace

void CLeafNode::BuildCards()
{
    m_bCameraFacing = true;
    m_fHeight = Value(Size).GetFloat() * GetScale();
    m_fWidth = Value(CardAspectRatio).GetFloat() * m_fHeight;

    const KivMatrix3 frame = ComputeCardFrame(*this, m_vOutDirection);
    BuildLevels([&](CSkin& skin, float) { BuildCard(*this, frame, m_fHeight, skin); });
}
