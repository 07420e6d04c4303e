/*
 * Checks how a user's changes to one generated node combine with what its generator made. The
 * tests set node properties by name or slot, bring them in through Compute, Update or
 * UpdateIfPending, and compare the resulting values, the edited flag and the neighbouring nodes.
 * Trunks carry limbs and limbs carry twigs, so a change to limb 0 shows in the first twigs while
 * limb 1 stays as it was. The later tests cover snapshots, which nodes a save may omit, and the
 * force entries that a node keeps beside its generator's.
 */
#include "generation/ForceObject.h"
#include "tests/vevozev/nodes/StickTree.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using NodeEdits = StickTree;

TEST_F(NodeEdits, SelectingChangesNothingButCreatesTheProperties)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    // Reads plain values, curves and choices into one tuple, so that a single comparison covers
    // them all. It runs once before the node has properties and once after, and both readings must
    // agree.
    const auto read = [&]
    {
        std::vector<float> samples;
        limb.Value(SStickSlot::Width).GetCurveSamples(5, samples);
        return std::tuple(samples, limb.Value(SStickSlot::Length).GetFloat(),
                          limb.Value(SStickSlot::Length).GetCurveValue(0.3f),
                          limb.Value(SStickSlot::Width).GetCurveValue(0.3f),
                          limb.Value(SStickSlot::Style).GetInt(),
                          limb.Value(SStickSlot::Bent).GetBool(),
                          limb.Value(SStickSlot::Materials).GetEnum(),
                          limb.Value(SStickSlot::Displacement).GetIndex());
    };
    const auto before = read();
    EXPECT_FALSE(limb.HasProperties());

    limb.SetSelected(true);
    EXPECT_TRUE(limb.HasProperties());
    EXPECT_EQ(read(), before);
    // Creating the properties must count neither as an edit nor as a reason to compute, or merely
    // selecting a node would change the model's state.
    EXPECT_FALSE(limb.IsEdited());
    EXPECT_FALSE(m_cModel.NeedsCompute());
    EXPECT_THAT(m_cApp.Messages(), testing::IsEmpty());
}

TEST_F(NodeEdits, OutsideNodeEditingTheGeneratorIsSelected)
{
    // The selection is redirected rather than dropped: with node editing off, asking for the node
    // selects the generator that made it.
    m_cModel.SetNodeEditing(false);
    Stick(m_pLimbs, 0).SetSelected(true);
    EXPECT_FALSE(Stick(m_pLimbs, 0).IsSelected());
    EXPECT_TRUE(m_pLimbs->IsSelected());
}

TEST_F(NodeEdits, NumbersAndCurvesAddWhileChoicesReplace)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    Edit(limb, "Stick:Length").SetReal(0.5);
    // Entry 0 of the choice is "Generated", so the node's own styles are shifted by one: entry 2
    // is "B", which the node reads as style 1.
    Edit(limb, "Stick:Style").SetInt(2);
    Edit(limb, "Stick:Bent").SetInt(2);
    Curve(limb, "Stick:Width").SetValue(2.0f);
    Curve(limb, "Stick:Width").SetProfileSpline(KivCurvePreset::Max);
    Compute();

    EXPECT_THAT(Edit(limb, "Stick:Style").GetEnumeration().m_vNames,
                ElementsAre("Generated", "A", "B", "C"));
    EXPECT_EQ(limb.GetLength(), 10.5f);
    EXPECT_EQ(limb.Value(SStickSlot::Style).GetInt(), 1);
    EXPECT_FALSE(limb.Value(SStickSlot::Bent).GetBool());
    EXPECT_EQ(limb.Value(SStickSlot::Width).GetFloat(), 3.0f);
    // The profile is added apart from the value: the generated curve gives 0.25 here and the Max
    // preset adds 1, which makes 1.25 whatever the value of 3 is.
    EXPECT_EQ(limb.Value(SStickSlot::Width).GetCurveValue(0.25f), 1.25f);
    EXPECT_EQ(limb.Value(SStickSlot::Spread).GetSecondaryValue(), 0.25f);
    EXPECT_TRUE(limb.IsEdited());
    EXPECT_EQ(Stick(m_pLimbs, 1).GetLength(), 10.0f);

    // Deleting the limb takes its twigs out of play too. Clearing the node edits has to undo the
    // deletion along with the offsets, so the twig is active again below.
    limb.MarkDeleted();
    EXPECT_FALSE(Stick(m_pTwigs, 0).IsActive());
    Press(limb, "Common:Clear node edits");
    Compute();
    EXPECT_EQ(m_cApp.m_vUndoSteps.back().m_strLabel, "node reset");
    EXPECT_EQ(limb.GetLength(), 10.0f);
    EXPECT_EQ(limb.Value(SStickSlot::Width).GetCurveValue(0.25f), 0.25f);
    EXPECT_FALSE(limb.IsEdited());
    EXPECT_TRUE(Stick(m_pTwigs, 0).IsActive());
}

TEST_F(NodeEdits, AssetChoicesFallBackWhenTheirAssetGoes)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    limb.SetNodePropertyMember(7, SStickSlot::Materials);
    limb.SetNodePropertyPrimaryMember(c_iSimpleLeafMesh, SStickSlot::Materials);
    EXPECT_EQ(limb.Value(SStickSlot::Displacement).GetIndex(), c_iNoiseDisplacement);
    // The displacement choice is read from the integer stored under the record index of Materials,
    // which is why writing 4 there changes what the Displacement slot returns.
    limb.SetNodePropertyInt(4, limb.GetRecordValueIndex(SStickSlot::Materials));

    // The stored 7 survives because the list still names an asset with that number. The listed
    // names follow the two fixed entries.
    limb.UpdateMaterialChoices({{"Bark", 7}}, false);
    EXPECT_THAT(limb.Value(SStickSlot::Materials).GetMaterialEdit()->GetEnumeration().m_vNames,
                ElementsAre("Generated", "Inherit", "Bark"));
    EXPECT_EQ(limb.Value(SStickSlot::Materials).GetAssetChoice(), 7);
    EXPECT_EQ(limb.Value(SStickSlot::Displacement).GetIndex(), 4);

    // Now 7 and 4 no longer stand for an asset. The material reads as none and the displacement as
    // unassigned, while the simple leaf mesh stays, since it needs no asset.
    Root().UpdateAssetChoices(true);
    EXPECT_EQ(limb.Value(SStickSlot::Materials).GetAssetChoice(), c_iNoAsset);
    EXPECT_EQ(limb.Value(SStickSlot::Materials).GetEnum(), c_iSimpleLeafMesh);
    EXPECT_FALSE(limb.IsPropertyValueAssigned(SStickSlot::Displacement));

    // A stored choice that no list names is no asset either: materials keep only "Generated" and
    // "Inherit", meshes down to "Simple leaf", displacement every source below the maps.
    limb.SetNodePropertyMember(-5, SStickSlot::Materials);
    limb.SetNodePropertyPrimaryMember(-4, SStickSlot::Materials);
    limb.SetNodePropertyInt(-7, limb.GetRecordValueIndex(SStickSlot::Materials));
    Root().UpdateAssetChoices(true);
    EXPECT_EQ(limb.Value(SStickSlot::Materials).GetMaterialEdit()->GetInt(), 0);
    EXPECT_EQ(limb.Value(SStickSlot::Materials).GetMeshEdit()->GetInt(), 0);
    EXPECT_EQ(limb.Value(SStickSlot::Displacement).GetIndex(), -7);
}

TEST_F(NodeEdits, AButtonRunsAtOnceAndIsNoEdit)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    limb.SetSelected(true);
    Press(limb, "Stick:Button");
    // The press has already run the button, so this update must not run it a second time.
    limb.Update();

    // While an undo is being applied a press is ignored, which leaves the count at the one press
    // made before.
    m_cApp.m_bApplyingUndo = true;
    Press(limb, "Stick:Button");
    EXPECT_EQ(limb.m_iButtonPresses, 1);
    EXPECT_FALSE(limb.IsEdited());
}

TEST_F(NodeEdits, CommonEditsMoveTurnAndResize)
{
    const CStickNode& trunk = Stick(m_pTrunks, 0);
    CStickNode& limb = Stick(m_pLimbs, 0);
    // Taken before the edits, because the rotation turns the frame that it is read from.
    const KivVec3 direction = limb.GetFrame()[2];

    Edit(limb, "Common:Position").SetReal(1.5);
    Edit(limb, "Common:Rotation").SetReal(0.25);
    Edit(limb, "Common:Z").SetReal(2.0);
    Edit(limb, "Common:Size scalar").SetReal(0.5);
    Edit(limb, "Common:Sink").SetReal(2.0);
    Edit(limb, "Common:Number of children").SetInt(3);
    Compute();

    // A rotation of 0.25 is a quarter turn, and for a direction at right angles to Z the cross
    // product gives just that. The Z offset of 2 then runs along the turned direction, not along
    // the world's Z axis.
    const KivVec3 turned = Cross(c_vecUnitZ, direction);
    EXPECT_LT(Distance(limb.GetOrigin(), trunk.GetOrigin() + c_vecUnitZ * 10.0f + turned * 2.0f),
              1e-4f);
    // The size scalar adds to 1, so the sink of 2 becomes 2 * 1.5 = 3, and the twigs below grow
    // from 10 to 15.
    EXPECT_EQ(limb.GetScaledSink(), 3.0f);
    // Three children come on top of the generated two. Twigs 0 to 4 therefore belong to this limb,
    // and index 5 is the first to keep the length of 10.
    EXPECT_EQ(limb.GetChildNodes().size(), 5u);
    EXPECT_EQ(Stick(m_pTwigs, 0).GetLength(), 15.0f);
    EXPECT_EQ(Stick(m_pTwigs, 4).GetLength(), 15.0f);
    EXPECT_EQ(Stick(m_pTwigs, 5).GetLength(), 10.0f);
}

TEST_F(NodeEdits, AnEditStaysUntilClearedAndTheForceSwitchIsNoEdit)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    Edit(limb, "Forces:Allow forces").SetBool(false);
    limb.UpdateIfPending();
    // The switch changes the result, so a compute is due, although the node still counts as
    // unedited.
    EXPECT_TRUE(m_cModel.NeedsCompute());
    EXPECT_FALSE(limb.IsEdited());
    Compute();

    // Setting an offset back to nothing does not make the node plain again.
    Edit(limb, "Common:X").SetReal(2.0);
    limb.UpdateIfPending();
    Edit(limb, "Common:X").SetReal(0.0);
    limb.UpdateIfPending();
    EXPECT_TRUE(limb.IsEdited());

    Edit(limb, "Common:Y").SetReal(3.0);
    // Clearing sets the offset back to 0 but leaves the force switch off, because the switch is
    // not one of the edits.
    Press(limb, "Common:Clear node edits");
    EXPECT_FALSE(limb.IsEdited());
    EXPECT_EQ(Property(limb, "Common:Y").GetReal(), 0.0);
    EXPECT_FALSE(Property(limb, "Forces:Allow forces").GetBool());

    // Both one past the last record and -1 must give -1 instead of an index that a caller could
    // use.
    EXPECT_EQ(limb.GetRecordValueIndex(std::ssize(limb.GetPropertyRecords())), -1);
    EXPECT_EQ(limb.GetRecordValueIndex(-1), -1);
}

TEST_F(NodeEdits, ReadingASnapshotTakesBackLaterEdits)
{
    CStickNode& limb = Stick(m_pLimbs, 0);
    KivMasterXMLInterface snapshot;
    snapshot.New("Extra");
    // The snapshot is written while the node is still plain, so reading it later has to remove the
    // size edit and not just leave it alone.
    limb.WriteXml(snapshot);

    Edit(limb, "Common:Size scalar").SetReal(1.0);
    Compute();
    limb.ReadXml(snapshot);
    Compute();

    EXPECT_FALSE(limb.IsEdited());
    EXPECT_EQ(Stick(m_pTwigs, 0).GetLength(), 10.0f);
}

TEST_F(NodeEdits, ASmartSaveKeepsThePathToAnythingOfTheUsers)
{
    // Each entry is one kind of change that has to keep its node in the file. A stroke counts as
    // soon as it is begun, even with no points given.
    const std::function<void(CNode&)> changes[] = {
        [](CNode& node) { Edit(node, "Common:X").SetReal(1.0); },
        [](CNode& node) { Edit(node, "Forces:Allow forces").SetBool(false); },
        [](CNode& node) { node.SetHidden(true); },
        [](CNode& node) { node.MarkDeleted(); },
        [](CNode& node) { node.BeginStroke({}); },
    };

    for (const auto& change : changes)
    {
        // Every round starts from regenerated nodes. A change left over from the round before
        // would hold the trunk in the file and fail the check that it is omitted.
        m_pLimbs->ClearAndRegenerate();
        Compute();
        // Selecting gives the twig properties, but that alone must not keep anything in the file.
        Stick(m_pTwigs, 1).SetSelected(true);
        EXPECT_FALSE(Root().UpdateOmitFromSave());
        EXPECT_TRUE(Stick(m_pTrunks, 0).IsOmittedFromSave());

        change(Stick(m_pTwigs, 0));
        Root().UpdateOmitFromSave();
        // Limb 0 is on the path to the changed twig and has to be written, while limb 1 leads to
        // nothing of the user's.
        EXPECT_FALSE(Stick(m_pLimbs, 0).IsOmittedFromSave());
        EXPECT_TRUE(Stick(m_pLimbs, 1).IsOmittedFromSave());
    }
}

TEST_F(NodeEdits, ANodeOverridesItsGeneratorsForces)
{
    CForceObject* const first = CreateForceObject(&m_cModel);
    CreateForceObject(&m_cModel);
    m_cModel.RebuildForceGroups();
    // The second group is the one switched on, because its force outlives the deletion below and
    // then moves to index 0.
    m_pLimbs->GetForceGroups()[1].GetProperty()->SetSwitchedOn(true);
    Compute();

    CStickNode& limb = Stick(m_pLimbs, 0);
    limb.SetSelected(true);
    m_cModel.DeleteObjects({first}, false);
    m_cModel.RebuildForceGroups();
    ASSERT_EQ(limb.GetForceProperties().size(), 1u);

    // The generator's strength is 0.25, rising from nothing at the base.
    const SForceProperty& force = limb.GetForceProperties()[0];
    EXPECT_TRUE(force.IsEnabled());
    // The generated profile is 0.5 at the middle, so 0.25 * 0.5 = 0.125.
    EXPECT_EQ(force.Evaluate(0.5f), 0.125f);

    // A force's edit that comes in one update with a common edit is not looked at.
    Edit(limb, "Forces:Allow forces").SetBool(false);
    force.m_pProperty->SetValue(0.5f);
    limb.UpdateIfPending();
    EXPECT_FALSE(limb.IsEdited());

    force.m_pProperty->SetProfileSpline(KivCurvePreset::Max);
    EXPECT_FALSE(force.IsEnabled());
    // Both parts add before they are multiplied: the profile is 0.5 + 1 = 1.5 and the strength
    // 0.25 + 0.5 = 0.75. The strength counts here although it did not mark the node as edited.
    EXPECT_EQ(force.Evaluate(0.5f), 1.5f * 0.75f);
    EXPECT_TRUE(limb.IsEdited());

    // The entry's own state wins over the node's switch, which is still off.
    force.m_pProperty->SetEnabledCombo(EEnabledCombo::On);
    EXPECT_TRUE(force.IsEnabled());
}

TEST_F(NodeEdits, AForceEntryStaysOnlyWhileItsForceKeepsItsPlace)
{
    CForceObject* const forces[] = {CreateForceObject(&m_cModel), CreateForceObject(&m_cModel),
                                    CreateForceObject(&m_cModel)};
    m_cModel.RebuildForceGroups();
    CStickNode& limb = Stick(m_pLimbs, 0);
    ASSERT_EQ(limb.GetForceProperties().size(), 3u);
    // The entries exist from the start, but their properties are made only when the node is
    // selected, so the pointer is null until then.
    EXPECT_EQ(limb.GetForceProperties()[0].m_pProperty, nullptr);
    limb.SetSelected(true);
    const std::string secondName = "Forces:" + forces[1]->GetName();
    CSplineProperty* const third = limb.GetForceProperties()[2].m_pProperty;
    ASSERT_NE(third, nullptr);
    third->SetValue(0.5f);

    CForceObject* const kept[] = {forces[0], forces[2]};
    // Leaving out the middle force moves the third entry from index 2 to 1. It must keep the same
    // property object and its value of 0.5, while the property of the dropped force disappears.
    limb.SyncForceProperties(kept);
    ASSERT_EQ(limb.GetForceProperties().size(), 2u);
    EXPECT_EQ(limb.GetForceProperties()[1].m_pForce, forces[2]);
    EXPECT_EQ(limb.GetForceProperties()[1].m_pProperty, third);
    EXPECT_EQ(third->GetValue(), 0.5f);
    EXPECT_EQ(limb.FindProperty(secondName), nullptr);
}

TEST_F(NodeEdits, AReadSwitchSaysHowTheNodeDiffersFromItsGenerator)
{
    CForceObject* const force = CreateForceObject(&m_cModel);
    m_cModel.RebuildForceGroups();
    Compute();
    CStickNode& limb = Stick(m_pLimbs, 0);
    limb.SetSelected(true);
    const SForceProperty& entry = limb.GetForceProperties().at(0);
    ASSERT_EQ(entry.m_pForce, force);
    ASSERT_NE(entry.m_pProperty, nullptr);

    struct SCase
    {
        bool m_bGenerated;
        bool m_bSwitch;
        EEnabledCombo m_eExpected;
    };
    // Only a difference becomes a state of its own: a switch equal to the generator's reads as
    // Generated, and otherwise the switch decides between On and Off.
    const SCase cases[] = {{true, true, EEnabledCombo::Generated},
                           {true, false, EEnabledCombo::Off},
                           {false, true, EEnabledCombo::On},
                           {false, false, EEnabledCombo::Generated}};
    for (const SCase& c : cases)
    {
        // The state has to be unset first, because SetForceEntry derives it from the switch only
        // then. Without this each case would keep the result of the one before.
        entry.m_pProperty->SetEnabledCombo(EEnabledCombo::Unset);
        entry.m_pProperty->SetSwitchedOn(c.m_bSwitch);
        limb.SetForceEntry(0, c.m_bGenerated, 0.25f, nullptr);
        EXPECT_EQ(entry.m_pProperty->GetEnabledCombo(), c.m_eExpected)
            << c.m_bGenerated << " " << c.m_bSwitch;
    }

    // A state once set stays, and an index past the entries changes nothing.
    limb.SetForceEntry(0, true, 0.5f, nullptr);
    // The switch is still off from the last case and the generator is now on, so an unset state
    // would have become Off.
    EXPECT_EQ(entry.m_pProperty->GetEnabledCombo(), EEnabledCombo::Generated);
    limb.SetForceEntry(1, false, 2.0f, nullptr);
    // There is one entry, so index 1 is past the end and these are still the values set for index
    // 0.
    EXPECT_TRUE(entry.m_bEnabled);
    EXPECT_EQ(entry.m_fValue, 0.5f);
}

} // namespace
