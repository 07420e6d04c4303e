/*
 * Turns the mapping properties of a branch into texture coordinate settings for its base and
 * detail layers. Each getter hands ReadLayer a table of property slots, so both layers follow the
 * same rules for style, scale and twist. The detail layer then adds its clamping. Nothing is
 * stored on the node, so each call reads the properties anew.
 */
#include "branch/SpineNode.h"

namespace
{
// The getters fill this by designated initialisers, which must follow the order of the fields. A
// field left out would silently become slot 0.
struct SLayerSlots
{
    int m_iStyle;
    int m_iUTile;
    int m_iVTile;
    int m_iUOffset;
    int m_iVOffset;
    int m_iTwist;
    int m_iFlipTwist;
};

STexCoordSettings ReadLayer(const CSpineNode& node, const SLayerSlots& slots)
{
    const auto style = node.GetChoice<ETexCoordStyle>(slots.m_iStyle);

    STexCoordSettings layer;
    // The style names the relative axis, so VRelative makes U absolute and URelative makes V
    // absolute. Absolute sets both flags, and any other style sets neither.
    layer.m_bUAbsolute = style == ETexCoordStyle::VRelative || style == ETexCoordStyle::Absolute;
    layer.m_bVAbsolute = style == ETexCoordStyle::URelative || style == ETexCoordStyle::Absolute;
    layer.m_fUTile = node.Value(slots.m_iUTile).GetFloat();
    layer.m_fVTile = node.Value(slots.m_iVTile).GetFloat();
    layer.m_fUOffset = node.Value(slots.m_iUOffset).GetFloat();
    // The sign turns here: an offset of 0.25 starts V at -0.25.
    layer.m_fVStart = -node.Value(slots.m_iVOffset).GetFloat();
    layer.m_fTwist = node.Value(slots.m_iTwist).GetFloat();

    // A relative V tile is divided by the node's scale, so a tile of 4 at scale 2 becomes 2. This
    // has to follow the style flags above.
    if (!layer.m_bVAbsolute)
    {
        layer.m_fVTile = SafeRatio(layer.m_fVTile, node.GetScale());
    }
    // Only even-numbered nodes are flipped: with a twist of 3, node 4 gets -3 and node 5 keeps 3.
    if (node.Value(slots.m_iFlipTwist).GetBool() && node.GetNumber() % 2 == 0)
    {
        layer.m_fTwist = -layer.m_fTwist;
    }
    return layer;
}
} // namespace

STexCoordSettings CSpineNode::GetBaseTexCoordSettings() const
{
    return ReadLayer(*this, {.m_iStyle = SSpineSlot::BaseStyle,
                             .m_iUTile = SSpineSlot::BaseUTile,
                             .m_iVTile = SSpineSlot::BaseVTile,
                             .m_iUOffset = SSpineSlot::BaseUOffset,
                             .m_iVOffset = SSpineSlot::BaseVOffset,
                             .m_iTwist = SSpineSlot::BaseTwist,
                             .m_iFlipTwist = SSpineSlot::BaseFlipTwist});
}

STexCoordSettings CSpineNode::GetDetailTexCoordSettings() const
{
    STexCoordSettings layer = ReadLayer(*this, {.m_iStyle = SSpineSlot::DetailStyle,
                                                .m_iUTile = SSpineSlot::DetailUTile,
                                                .m_iVTile = SSpineSlot::DetailVTile,
                                                .m_iUOffset = SSpineSlot::DetailUOffset,
                                                .m_iVOffset = SSpineSlot::DetailVOffset,
                                                .m_iTwist = SSpineSlot::DetailTwist,
                                                .m_iFlipTwist = SSpineSlot::DetailFlipTwist});

    const auto clamp = GetChoice<EDetailClampStyle>(SSpineSlot::DetailClampStyle);
    // Both sets the two flags, U or V just its own, and any other style leaves both off. The four
    // edges below are read whatever the style.
    layer.m_bClampU = clamp == EDetailClampStyle::Both || clamp == EDetailClampStyle::U;
    layer.m_bClampV = clamp == EDetailClampStyle::Both || clamp == EDetailClampStyle::V;
    layer.m_fClampLeft = Value(SSpineSlot::DetailClampLeft).GetFloat();
    layer.m_fClampRight = Value(SSpineSlot::DetailClampRight).GetFloat();
    layer.m_fClampBottom = Value(SSpineSlot::DetailClampBottom).GetFloat();
    layer.m_fClampTop = Value(SSpineSlot::DetailClampTop).GetFloat();
    return layer;
}
