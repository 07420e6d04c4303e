/*
 * Checks the property sheet of the spine class: which properties a generator or a node shows,
 * which are greyed out, how their types and values follow a change of style, and how much work an
 * edit sets off. A generator holds the settings and their chances, while a node has properties of
 * its own once CreateNodeProperties has been called, so the tests of nodes grow the trunk and make
 * that call before looking a property up. The tests near the end deal with commands, which are
 * properties that act when their value is flipped.
 */
#include "core/KivMultiProperty.h"
#include "scene/ViewRecord.h"
#include "tests/vevozev/branch/SpineFixture.h"
#include "wind/Fan.h"

#include <set>

namespace
{

class SpineProperties : public CSpineTest
{
protected:
    bool IsShown(const KivPropertyContainer& object, const std::string& name)
    {
        // The container decides, since whether a property is shown depends on the other settings
        // of the same object.
        return object.IsPropertyVisible(&Property(object, name));
    }

    CGenerator& m_cTrunk = AddPlain(Tree());
};

TEST(SpineClass, HasUniquelyNamedRecordsInContiguousGroups)
{
    const CNodeClass& kind = CSpineNode::GetSpineClass();
    std::set<std::string> names;
    std::vector<std::string> groups;
    int basic = 0;
    // The order lists slots, which index the records, so the loop visits the records in the order
    // of the sheet and not in that of the table.
    for (const int slot : kind.GetOrder())
    {
        const SPropertyRecord& record = kind.GetRecords()[slot];
        names.insert(record.m_strName);
        basic += record.m_bAdvanced ? 0 : 1;
        // The group is the text before the first colon. A name without a colon is a group by
        // itself, as substr then takes the whole of it.
        const std::string group = record.m_strName.substr(0, record.m_strName.find(':'));
        // A name is added whenever the group changes, so a group that is split in two adds its
        // name twice and pushes the count above 15.
        if (groups.empty() || groups.back() != group)
        {
            groups.push_back(group);
        }
    }
    // The set drops repeated names, so a duplicate would bring the count below 208.
    EXPECT_EQ(names.size(), 208u);
    EXPECT_EQ(basic, 50);
    EXPECT_EQ(groups.size(), 15u);
}

TEST_F(SpineProperties, FollowTheSettingsThatTheyDependOn)
{
    const struct
    {
        const char* m_pSetting;
        KivVariant m_cValue;
        std::vector<const char*> m_vHidden;
        std::vector<const char*> m_vShown;
    } steps[] = {
        {"Geometry Types:Frond",
         false,
         {"Frond:Count", "Materials:Frond:0:Material", "Materials:Cap", "Segments:Weld",
          "Texture Coordinates:Detail:U tile", "Physics:APEX Factors:Joint damping",
          "Spine:Length %", "Materials:Sync index"},
         {"Texture Coordinates:Base:U tile", "Spine:Length", "Generation:Mode"}},
        {"Geometry Types:Cap", true, {}, {"Materials:Cap", "Branch:Cap:Slope"}},
        {"Texture Coordinates:Layer",
         1,
         {"Texture Coordinates:Base:Twist"},
         {"Texture Coordinates:Detail:Clamp:Top"}},
        {"Spine:Length style", 1, {"Spine:Length"}, {"Spine:Length %", "Spine:Limit length"}},
        {"Branch:Welding:Style", 1, {"Branch:Welding:Distance"}, {"Branch:Welding:Ratio"}},
        {"Geometry Types:Frond", true, {"Wind:Group"}, {"Frond:Count", "Wind:Fronds:Ripple scale"}},
        {"Geometry Types:Leaf style fronds",
         true,
         {"Wind:Apply", "Wind:Fronds:Ripple scale"},
         {"Wind:Group"}},
        {"Geometry Types:Branch",
         false,
         {"Texture Coordinates:Layer", "Texture Coordinates:Base:U tile",
          "Texture Coordinates:Detail:U tile", "Materials:Branch:0:Material",
          "Materials:Branch:0:Weight", "Materials:Cap", "Branch:Radius"},
         {"Level of Detail:Length segments"}},
    };

    for (const auto& step : steps)
    {
        Set(m_cTrunk, step.m_pSetting, step.m_cValue);
        for (const char* name : step.m_vHidden)
        {
            EXPECT_FALSE(IsShown(m_cTrunk, name)) << name << " after " << step.m_pSetting;
        }
        for (const char* name : step.m_vShown)
        {
            EXPECT_TRUE(IsShown(m_cTrunk, name)) << name << " after " << step.m_pSetting;
        }
        // This runs after each step, since a change of setting must not bring one of these
        // properties into view.
        for (const SPropertyRecord& record : CSpineNode::GetSpineClass().GetRecords())
        {
            EXPECT_TRUE(record.m_strName.find("APEX") == std::string::npos ||
                        !IsShown(m_cTrunk, record.m_strName))
                << record.m_strName << " after " << step.m_pSetting;
        }
    }
}

TEST_F(SpineProperties, ANodeOffersOutcomesWhereItsGeneratorOffersChances)
{
    CSpineNode& node = Grow(m_cTrunk);
    // Without this call the node has no properties of its own to look up below.
    node.CreateNodeProperties();
    for (const char* name : {"Bifurcation:Bifurcated", "Spine:Broken", "Spine:Disturbance seed"})
    {
        EXPECT_TRUE(IsShown(node, name)) << name;
        EXPECT_FALSE(IsShown(m_cTrunk, name)) << name;
    }
    for (const char* name : {"Bifurcation:Chance", "Hand Drawn:Resample:Curve fit scalar"})
    {
        EXPECT_FALSE(IsShown(node, name)) << name;
        EXPECT_TRUE(IsShown(m_cTrunk, name)) << name;
    }
    EXPECT_TRUE(node.IsKeyProperty(&Property(node, "Spine:Disturbance seed")));

    // The layer takes the bare value of the enumeration, unlike the styles of a node, whose
    // choices begin with an extra entry and are set with 1 added.
    Set(node, "Texture Coordinates:Layer", static_cast<int>(EMappingLayer::Detail));
    EXPECT_FALSE(IsShown(node, "Texture Coordinates:Base:Twist"));
    EXPECT_TRUE(IsShown(node, "Texture Coordinates:Detail:Twist"));
}

TEST_F(SpineProperties, SwitchesGreyOutWhatTheyGovern)
{
    for (const bool on : {true, false})
    {
        Set(m_cTrunk, "Spine:Perturbance", on);
        Set(m_cTrunk, "Branch:Welding:Enabled", on);
        for (const char* name : {"Spine:Jink amount", "Branch:Welding:Upper spread"})
        {
            // The switch greys the property but does not hide it, so it must be shown in both
            // passes.
            EXPECT_TRUE(IsShown(m_cTrunk, name));
            EXPECT_EQ(Property(m_cTrunk, name).IsEnabled(), on) << name;
        }
    }
}

TEST_F(SpineProperties, ANodeGreysOutItsWeldSegmentsWithTheWeldAndLeavesTheOtherStylesAlone)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    Set(node, "Branch:Welding:Style", 1 + static_cast<int>(EWeldStyle::GrowthFriendly));
    KivProperty& distance = Property(node, "Branch:Welding:Distance");
    for (const bool on : {false, true})
    {
        // The distance is hidden under this style. It is enabled again before each edit, so that
        // an edit which greyed it out would be noticed.
        distance.SetEnabled(true);
        Set(node, "Branch:Welding:Enabled", on);
        EXPECT_EQ(IsShown(node, "Segments:Weld"), on);
        EXPECT_EQ(Property(node, "Segments:Weld").IsEnabled(), on);
        EXPECT_FALSE(IsShown(node, "Branch:Welding:Distance"));
        EXPECT_TRUE(distance.IsEnabled());
    }
}

TEST_F(SpineProperties, MaterialsAreInStepOnceTwoListsHaveRowsToChooseFrom)
{
    // One list with a choice has nothing to keep in step with. The cap list then makes the second,
    // although AddPlain left caps switched off.
    m_cTrunk.GetListProperty(SSpineSlot::MaterialsBranch)->AddInstance();
    EXPECT_FALSE(m_cTrunk.GetTemplate()->HasCustomProfile(m_cTrunk));

    m_cTrunk.GetListProperty(SSpineSlot::MaterialsCap)->AddInstance();
    EXPECT_TRUE(m_cTrunk.GetTemplate()->HasCustomProfile(m_cTrunk));

    Set(m_cTrunk, "Materials:Sync index", false);
    EXPECT_FALSE(m_cTrunk.GetTemplate()->HasCustomProfile(m_cTrunk));
    // The switch stays visible after it is turned off, so that it can be turned on again.
    EXPECT_TRUE(IsShown(m_cTrunk, "Materials:Sync index"));
}

TEST_F(SpineProperties, RelativeSegmentsAreRealNumbers)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    EXPECT_EQ(Property(node, "Segments:Cap").GetType(), KPT_INTEGER);

    Set(m_cTrunk, "Segments:Style", static_cast<int>(ESegmentStyle::Relative));
    Compute();
    // The change of style keeps the number: 4 segments become a relative value of 4.0, not a
    // converted one.
    EXPECT_EQ(node.Value(SSpineSlot::SegmentsLength).GetFloat(), 4.0f);
    Set(m_cTrunk, "Segments:Radial", 0.25f);
    // The node has no value of its own here and gives that of the generator, without another
    // Compute.
    EXPECT_EQ(node.Value(SSpineSlot::SegmentsRadial).GetFloat(), 0.25f);

    Set(m_cTrunk, "Segments:Style", static_cast<int>(ESegmentStyle::Absolute));
    // A fraction cannot remain in a whole-number property. 0.25 comes out as 1 rather than 0,
    // which leaves a segment to build with.
    EXPECT_EQ(Curve(m_cTrunk, "Segments:Radial").GetValue(), 1.0f);

    // A node's choices begin with "Generated".
    Set(node, "Segments:Style", 1 + static_cast<int>(ESegmentStyle::Relative));
    EXPECT_EQ(Property(node, "Segments:Cap").GetType(), KPT_REAL);
    EXPECT_FALSE(Curve(node, "Segments:Length").GetFeatures().m_bInteger);
}

TEST_F(SpineProperties, AnEditCostsWhatItMust)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    // The later checks look for flags that an edit raises, so whatever is pending from the growth
    // has to be worked off first.
    Settle();

    m_cModel.UpdateFrame({});
    const int refreshes = m_cApp.m_iPropertyBarRefreshes;
    // The edits run from the cheapest to the dearest, because the flags stay up: a radius set
    // first would spoil the checks that placement is still untouched.
    Set(node, "Texture Coordinates:Layer", 1);
    EXPECT_GT(m_cApp.m_iPropertyBarRefreshes, refreshes);
    EXPECT_FALSE(m_cModel.IsBatchRebuildRequested());
    Set(node, "Ambient Occlusion:Contrast", 1.0f);
    EXPECT_TRUE(m_cModel.IsBatchRebuildRequested());
    EXPECT_FALSE(node.IsGeometryDirty());
    EXPECT_FALSE(node.IsPlacementDirty());

    // More segments change the surface but not the path, so the children keep their places. The
    // radius below does move them.
    Set(node, "Segments:Radial", 2.0f);
    EXPECT_TRUE(node.IsGeometryDirty());
    EXPECT_FALSE(node.IsPlacementDirty());

    Set(node, "Branch:Radius", 0.5f);
    EXPECT_TRUE(node.IsPlacementDirty());
}

TEST_F(SpineProperties, FilterGroupsFollowTheGeometryTypesOfTheGenerator)
{
    CSpineNode& node = Grow(m_cTrunk);
    const auto expressionOf = [](const std::vector<SToolbarGroup>& groups, const char* label)
    {
        const auto group =
            std::ranges::find(groups, std::string(label), &SToolbarGroup::m_strLabel);
        // A missing group gives an empty text, which fails the comparison instead of reading past
        // the end.
        return group == groups.end() ? std::string() : group->m_strFilter;
    };

    const std::vector<SToolbarGroup> own = node.GetPropertyGroups(nullptr);
    std::vector<std::string> labels(own.size());
    std::ranges::transform(own, labels.begin(), &SToolbarGroup::m_strLabel);
    EXPECT_EQ(labels, std::vector<std::string>({"Gen", "Spine", "Branch", "Frond", "Cap",
                                                "Material", "Animation", "LOD"}));
    EXPECT_EQ(expressionOf(own, "Frond"), "Geometry Types:Frond|Geometry Types:Leaf|Frond:|"
                                          "Materials:Frond|Segments:Frond|Segments:Length|"
                                          "Segments:Optimization");

    Set(m_cTrunk, "Geometry Types:Frond", false);
    // Without fronds the group remains, so that they can be switched on from it, but it no longer
    // lists the three segment filters.
    EXPECT_EQ(expressionOf(node.GetPropertyGroups(&m_cTrunk), "Frond"),
              "Geometry Types:Frond|Geometry Types:Leaf|Frond:|Materials:Frond");
}

TEST_F(SpineProperties, ACommandReplayedByUndoDoesNothing)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    m_cApp.m_bApplyingUndo = true;
    KivProperty& wind = Property(node, "Wind:Edit global wind");
    // The value has no meaning by itself; it is flipped so that it is sure to change.
    wind.SetBool(!wind.GetBool());
    node.UpdateIfPending();
    EXPECT_FALSE(m_cModel.GetFan()->IsSelected());
    EXPECT_EQ(m_cApp.m_iSelectionChanges, 0);

    m_cApp.m_bApplyingUndo = false;
    // The same flip outside an undo selects the fan, which shows that the flag alone held it back
    // before.
    wind.SetBool(!wind.GetBool());
    node.UpdateIfPending();
    EXPECT_TRUE(m_cModel.GetFan()->IsSelected());
}

TEST_F(SpineProperties, ACommandRecomputesTheNodeWhenItsChangesAreTaken)
{
    CSpineNode& node = Grow(m_cTrunk);
    node.CreateNodeProperties();
    KivProperty& wind = Property(node, "Wind:Edit global wind");
    wind.SetBool(!wind.GetBool());
    // A change that recomputes nothing of its own has the node take every change.
    Property(node, "Texture Coordinates:Layer").SetInt(1);
    // Both changes are taken in one go. A layer edit alone leaves the placement as it is, so the
    // flag checked below comes from the command.
    node.UpdateIfPending();
    EXPECT_TRUE(node.IsPlacementDirty());
}

} // namespace
