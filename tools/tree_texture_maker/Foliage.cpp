/*
 * Builds foliage pictures by laying out lines and handing them to a CFoliageCanvas as stems or as
 * midribs of blades. The sprigs share one path: PaintTwigs draws the wood and returns its lines,
 * then PaintBlades sets blades along each of them. The palm frond places its leaflets along a
 * single rib instead. Drawing order decides what covers what, and each random draw advances the
 * canvas's stream, so reordering calls changes the picture.
 */
#include "tools/tree_texture_maker/FoliageCanvas.h"

#include <vector>

namespace
{
constexpr int c_iSize = 512;
constexpr KivVec3 c_vecTwigColor{0.30f, 0.23f, 0.15f};

/// 0 at both ends and 1 between; a larger `skew` moves the peak towards the tip.
float Bulge(float along, float skew, float pointedness)
{
    // The peak sits where along to the power of skew is 0.5: about 0.34 for a skew of 0.65 and 0.6
    // for 1.35. The max matters at the tip, where rounding can make the sine slightly negative and
    // a fractional power would then give NaN.
    return std::pow(std::max(std::sin(c_fPi * std::pow(along, skew)), 0.0f), pointedness);
}

float LobedOutline(float along)
{
    // The cosine is at full size at 0, 0.2, 0.4 and so on, and zero at 0.1, 0.3 and so on. The
    // latter become notches cut to half the width.
    const float lobes = std::pow(std::abs(std::cos(c_fPi * 5.0f * along)), 0.7f);
    return 0.33f * Bulge(along, 1.35f, 0.7f) * (0.5f + 0.5f * lobes);
}

float OvalOutline(float along)
{
    return 0.27f * Bulge(along, 0.85f, 0.9f);
}

float NeedleOutline(float along)
{
    return 0.035f * Bulge(along, 0.9f, 0.4f);
}

float LeafletOutline(float along)
{
    return 0.036f * Bulge(along, 0.65f, 0.7f);
}

/// A line that leaves `parent` at `along`, turned to the left by `degrees`.
QLineF Sprout(const QLineF& parent, float along, float degrees, float length)
{
    // QLineF counts angles counter-clockwise, so adding degrees turns left: a parent pointing up
    // has 90, and 45 more points up and to the left.
    return QLineF::fromPolar(length, parent.angle() + degrees).translated(parent.pointAt(along));
}

float SideOf(int index)
{
    return index % 2 == 0 ? 1.0f : -1.0f;
}

/// An upright twig with side shoots that grow shorter towards its tip, all painted.
std::vector<QLineF> PaintTwigs(CFoliageCanvas& canvas, float length, int shootCount,
                               float shootLength)
{
    const QLineF stem(c_iSize / 2, c_iSize, c_iSize / 2, c_iSize - length);
    std::vector<QLineF> twigs;
    for (int shoot = 0; shoot < shootCount; ++shoot)
    {
        // Four shoots leave the stem at 0.15, 0.3125, 0.475 and 0.6375 of its length, so the foot
        // stays bare and the top is left to the stem's own blades.
        const float along = 0.15f + 0.65f * shoot / shootCount;
        twigs.push_back(Sprout(stem, along, SideOf(shoot) * canvas.Random(42.0f, 52.0f),
                               shootLength * (1.1f - 0.6f * along)));
        canvas.PaintStem(twigs.back(), 3.0f, c_vecTwigColor);
    }
    // Painted after the shoots to cover their round ends, and returned last so that its blades lie
    // over those of the shoots.
    canvas.PaintStem(stem, 5.0f, c_vecTwigColor);
    twigs.push_back(stem);
    return twigs;
}

/// Blades on alternate sides of a twig, and one at its tip.
void PaintBlades(CFoliageCanvas& canvas, const QLineF& twig, const SBladeStyle& style, float length,
                 float spacing)
{
    const float start = 0.5f * length;
    // The twig must be longer than half a blade. A twig of 180 with blades of 112 and a spacing of
    // 42 has 124 left after the bare 56, so count is 3 and four blades are painted, at even steps
    // that end exactly at the tip.
    const int count = static_cast<int>((twig.length() - start) / spacing) + 1;
    for (int blade = 0; blade <= count; ++blade)
    {
        const float along = Lerp(start / twig.length(), 1.0f, static_cast<float>(blade) / count);
        // The last blade continues the twig straight on.
        const float angle = blade < count ? SideOf(blade) * canvas.Random(32.0f, 62.0f) : 0.0f;
        canvas.PaintBlade(Sprout(twig, along, angle, length * canvas.Random(0.8f, 1.05f)), style);
    }
}

struct SSprig
{
    SBladeStyle m_sBlade;
    float m_fBladeLength;
    float m_fBladeSpacing;
    int m_iShootCount;
    float m_fShootLength;
};

SMaps MakeSprig(const SSprig& sprig)
{
    CFoliageCanvas canvas(c_iSize, c_iSize);
    // Leaves room above the stem for the tip blade, which grows to at most 1.05 times the blade
    // length. For 112 the stem ends 128.8 pixels below the top edge and the blade reaches 117.6.
    const float length = c_iSize - 1.15f * sprig.m_fBladeLength;
    // PaintTwigs runs once, before the loop body, so all the wood is down before the first blade.
    for (const QLineF& twig : PaintTwigs(canvas, length, sprig.m_iShootCount, sprig.m_fShootLength))
    {
        PaintBlades(canvas, twig, sprig.m_sBlade, sprig.m_fBladeLength, sprig.m_fBladeSpacing);
    }
    return canvas.Finish();
}
} // namespace

SMaps MakeOakLeaves()
{
    // Four vein pairs end at 0.2, 0.4, 0.6 and 0.8 of the blade, which is where LobedOutline is
    // widest between its notches.
    return MakeSprig({.m_sBlade = {LobedOutline, {0.22f, 0.36f, 0.11f}, {0.42f, 0.55f, 0.18f}, 4},
                      .m_fBladeLength = 112.0f,
                      .m_fBladeSpacing = 42.0f,
                      .m_iShootCount = 4,
                      .m_fShootLength = 178.0f});
}

SMaps MakeBushLeaves()
{
    return MakeSprig({.m_sBlade = {OvalOutline, {0.17f, 0.36f, 0.14f}, {0.40f, 0.58f, 0.22f}, 5},
                      .m_fBladeLength = 84.0f,
                      .m_fBladeSpacing = 30.0f,
                      .m_iShootCount = 6,
                      .m_fShootLength = 205.0f});
}

SMaps MakePineNeedles()
{
    // The vein count stays at its default of 0, so needles get no veins.
    return MakeSprig({.m_sBlade = {NeedleOutline, {0.11f, 0.26f, 0.14f}, {0.29f, 0.45f, 0.21f}},
                      .m_fBladeLength = 50.0f,
                      .m_fBladeSpacing = 1.8f,
                      .m_iShootCount = 10,
                      .m_fShootLength = 250.0f});
}

SMaps MakePalmFrond()
{
    constexpr int leafletCount = 72;
    constexpr SBladeStyle style = {LeafletOutline, {0.20f, 0.37f, 0.11f}, {0.41f, 0.55f, 0.17f}};

    CFoliageCanvas canvas(c_iSize, 2 * c_iSize);
    const QLineF rib(c_iSize / 2, 2 * c_iSize, c_iSize / 2, 130.0);
    // From tip to foot, so each leaflet overlaps the ones above it.
    for (int leaflet = leafletCount - 1; leaflet >= 0; --leaflet)
    {
        const float along = static_cast<float>(leaflet) / (leafletCount - 1);
        // The cube keeps the leaflets spread for most of the rib and closes them near the tip:
        // halfway up the angle is still about 55 degrees.
        const float angle = Lerp(62.0f, 8.0f, along * along * along) + canvas.Random(-3.0f, 3.0f);
        const float length =
            Lerp(120.0f, 280.0f, Bulge(along, 0.7f, 0.6f)) * canvas.Random(0.9f, 1.0f);
        canvas.PaintBlade(Sprout(rib, Lerp(0.06f, 1.0f, along), SideOf(leaflet) * angle, length),
                          style);
    }

    // A pen has one width per line, so the taper is made of short pieces, from 13 pixels down to
    // about 2.7. They come last to cover the feet of the leaflets.
    constexpr int ribSteps = 16;
    for (int step = 0; step < ribSteps; ++step)
    {
        const float along = static_cast<float>(step) / ribSteps;
        canvas.PaintStem(Sprout(rib, along, 0.0f, rib.length() / ribSteps),
                         Lerp(13.0f, 2.0f, along), {0.50f, 0.55f, 0.22f});
    }
    return canvas.Finish();
}
