/*
 * Walks the wind settings in one fixed order and hands each field, under its file name, to a
 * visitor by mutable reference, so the same walk can either save the values or fill them in.
 * VisitWindSection opens the outer element and calls one helper per child element. Each helper
 * opens its own element through a scoped guard, visits its fields, and steps back out when it
 * returns. The names passed here are the file format: changing one changes what is written and
 * what is looked up.
 */
#include "wind/WindSection.h"

namespace
{
/// Keeps the visitor inside an element for as long as it lives.
class CElement
{
public:
    // Enters at construction, so a visitor call made after this line in the same scope lands
    // inside the element. Only the visitor is kept, by reference, so it must outlive the guard.
    CElement(CWindSectionVisitor& visitor, const char* name) : m_cVisitor(visitor)
    {
        m_cVisitor.Enter(name);
    }
    // Leaving in the destructor keeps Enter and Leave paired on every way out of a scope,
    // including an exception thrown by a visitor call.
    ~CElement() { m_cVisitor.Leave(); }

    // A copy would call Leave a second time for a single Enter and move the cursor one level too
    // far up.
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;

private:
    CWindSectionVisitor& m_cVisitor;
};

// One index serves both the name table and the flags, so entry i of the table has to describe flag
// i. The file identifies a flag by its key text rather than by its position.
void VisitEffectOptions(CWindSectionVisitor& visitor, WindOptions& options)
{
    const CElement element(visitor, "EffectOptions");
    for (int option = 0; option < NUM_WIND_OPTIONS; ++option)
    {
        visitor.Attribute(c_asWindOptionNames[option].m_szKey, options[option]);
    }
}

void VisitResponse(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Settings");
    visitor.Attribute("StrengthResponse", params.strengthResponse);
    visitor.Attribute("DirectionResponse", params.directionResponse);
    visitor.Attribute("AnchorOffset", params.anchorOffset);
    visitor.Attribute("AnchorDistanceScale", params.anchorDistanceScale);
}

// Each curve pairs a literal file name with an enumerator, so renumbering the enumeration leaves
// the file layout as it is. A new oscillation needs its own line here, or it is neither written
// nor read.
void VisitOscillation(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Oscillation");
    visitor.Curve("Global", params.oscillation[WIND_OSC_GLOBAL]);
    visitor.Curve("Branch1", params.oscillation[WIND_OSC_BRANCH_1]);
    visitor.Curve("Branch2", params.oscillation[WIND_OSC_BRANCH_2]);
    visitor.Curve("FrondRipple", params.oscillation[WIND_OSC_FROND_RIPPLE]);
    visitor.Curve("LeafRipple1", params.oscillation[WIND_OSC_LEAF_RIPPLE_1]);
    visitor.Curve("LeafTumble1", params.oscillation[WIND_OSC_LEAF_TUMBLE_1]);
    visitor.Curve("LeafTwitch1", params.oscillation[WIND_OSC_LEAF_TWITCH_1]);
    visitor.Curve("LeafRipple2", params.oscillation[WIND_OSC_LEAF_RIPPLE_2]);
    visitor.Curve("LeafTumble2", params.oscillation[WIND_OSC_LEAF_TUMBLE_2]);
    visitor.Curve("LeafTwitch2", params.oscillation[WIND_OSC_LEAF_TWITCH_2]);
}

void VisitGlobal(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Global");
    visitor.Attribute("Height", params.globalHeight);
    visitor.Attribute("HeightExponent", params.globalHeightExponent);
    visitor.Curve("Distance", params.globalDistance);
    visitor.Curve("DirectionAdherence", params.globalDirectionAdherence);
}

// Shared by both levels, which differ only in the element name and in the record passed. The type
// of the field picks the visitor call: curves become child elements, single floats become
// attributes of this element.
void VisitBranchLevel(CWindSectionVisitor& visitor, const char* name, SWindBranchLevel& level)
{
    const CElement element(visitor, name);
    visitor.Curve("Distance", level.distance);
    visitor.Curve("DirectionAdherence", level.directionAdherence);
    visitor.Curve("Whip", level.whip);
    visitor.Attribute("Turbulence", level.turbulence);
    visitor.Attribute("Twitch", level.twitch);
    visitor.Attribute("TwitchFrequencyScale", level.twitchFrequencyScale);
}

// Takes the full settings rather than the parameters alone, because the longest level 1 length and
// the anchor belong to SWindSettings. The anchor is split into three float attributes, as the
// visitor has no call for a vector.
void VisitBranches(CWindSectionVisitor& visitor, SWindSettings& settings)
{
    const CElement element(visitor, "Branch");
    visitor.Attribute("RollingMaxScale", settings.rollingMaxScale);
    visitor.Attribute("RollingMinScale", settings.rollingMinScale);
    visitor.Attribute("RollingSpeed", settings.rollingSpeed);
    visitor.Attribute("RollingRipple", settings.rollingRipple);
    visitor.Attribute("MaxLevel1Length", settings.maxLevel1Length);
    visitor.Attribute("WindAnchorX", settings.windAnchor.x);
    visitor.Attribute("WindAnchorY", settings.windAnchor.y);
    visitor.Attribute("WindAnchorZ", settings.windAnchor.z);
    // The level elements open while "Branch" is still open, so they nest inside it: Wind, Branch,
    // Level0.
    VisitBranchLevel(visitor, "Level0", settings.branchLevels[0]);
    VisitBranchLevel(visitor, "Level1", settings.branchLevels[1]);
}

void VisitLeafGroup(CWindSectionVisitor& visitor, const char* name, SWindLeafGroup& group)
{
    const CElement element(visitor, name);
    visitor.Curve("RippleDistance", group.rippleDistance);
    visitor.Curve("TumbleFlip", group.tumbleFlip);
    visitor.Curve("TumbleTwist", group.tumbleTwist);
    visitor.Curve("TumbleDirectionAdherence", group.tumbleDirectionAdherence);
    visitor.Curve("TwitchThrow", group.twitchThrow);
    visitor.Attribute("TwitchSharpness", group.twitchSharpness);
    visitor.Attribute("RollMaxScale", group.rollMaxScale);
    visitor.Attribute("RollMinScale", group.rollMinScale);
    visitor.Attribute("RollSpeed", group.rollSpeed);
    visitor.Attribute("RollSeparation", group.rollSeparation);
    visitor.Attribute("LeewardScalar", group.leewardScalar);
}

// Both groups go through one helper and so have the same layout, told apart only by their element
// names.
void VisitLeaves(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Leaf");
    VisitLeafGroup(visitor, "Group0", params.leafGroups[0]);
    VisitLeafGroup(visitor, "Group1", params.leafGroups[1]);
}

void VisitFronds(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Frond");
    visitor.Curve("RippleDistance", params.frondRippleDistance);
    visitor.Attribute("RippleTile", params.frondRippleTile);
    visitor.Attribute("RippleLightingScalar", params.frondRippleLightingScalar);
}

void VisitGusting(CWindSectionVisitor& visitor, SWindParams& params)
{
    const CElement element(visitor, "Gusting");
    visitor.Attribute("Frequency", params.gustingFrequency);
    visitor.Attribute("StrengthMin", params.gustingStrengthMin);
    visitor.Attribute("StrengthMax", params.gustingStrengthMax);
    visitor.Attribute("DurationMin", params.gustingDurationMin);
    visitor.Attribute("DurationMax", params.gustingDurationMax);
    visitor.Attribute("RiseScalar", params.gustingRiseScalar);
    visitor.Attribute("FallScalar", params.gustingFallScalar);
}

// Strength and direction are fields of SWindSettings outside the parameters, so they pass through
// the visitor unchanged by anything in the parameter record.
void VisitSource(CWindSectionVisitor& visitor, SWindSettings& settings)
{
    const CElement element(visitor, "Vevozev");
    visitor.Attribute("Strength", settings.vevozevStrength);
    visitor.Attribute("DirX", settings.vevozevDirection.x);
    visitor.Attribute("DirY", settings.vevozevDirection.y);
    visitor.Attribute("DirZ", settings.vevozevDirection.z);
}
} // namespace

void VisitWindSection(CWindSectionVisitor& visitor, SWindSettings& settings)
{
    // This guard lives until the function returns, while each helper closes its own element before
    // the next one starts. The sections therefore end up as siblings inside "Wind", not nested in
    // one another.
    const CElement element(visitor, "Wind");
    VisitEffectOptions(visitor, settings.effectOptions);
    VisitResponse(visitor, settings);
    VisitOscillation(visitor, settings);
    VisitGlobal(visitor, settings);
    VisitBranches(visitor, settings);
    VisitLeaves(visitor, settings);
    VisitFronds(visitor, settings);
    VisitGusting(visitor, settings);
    VisitSource(visitor, settings);
}
