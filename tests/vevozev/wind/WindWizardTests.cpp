/*
 * Grows small trees of stick nodes, runs the wind wizard or a plant preset on the fan, and reads
 * back the settings, wind parameters and curves that come out. The stick types route the wind
 * hooks into ordinary stick properties, so a weight, flag or group can be checked like any other
 * value. Plant sizes come from the computed nodes, so a tree has to be grown and computed before a
 * preset is applied to it. The last test calls the preset functions directly and needs no model.
 */
#include "tests/support/TempFolder.h"
#include "tests/vevozev/support/StickNode.h"
#include "tests/vevozev/wind/FanTest.h"
#include "wind/PlantPresets.h"

#include <gmock/gmock.h>

namespace
{

/// "Stick:Width" is its wind weight.
struct CWindyStick : CStickNode
{
    int GetWindPropertyIndex() const override { return SStickSlot::Width; }
};

/// "Stick:Bent" is its wind flag.
struct CBranchStick : CWindyStick
{
    bool IsBranchType() const override { return true; }
    void SetWindFlag(CGenerator& generator, bool on) const override
    {
        generator.GetProperty(SStickSlot::Bent)->SetBool(on);
    }
};

/// "Stick:Style" is its wind group.
struct CLeafStick : CWindyStick
{
    bool UsesWind(const CGenerator&) const override { return true; }
    void ApplyWindWizard(CGenerator& generator, int group, bool) const override
    {
        generator.GetProperty(SStickSlot::Style)->SetInt(group);
    }
};

class WindWizard : public CFanTest
{
protected:
    // Gives the generator one node and no variances, so that lengths are exact. The width starts
    // at 0.125 because it doubles as the wind weight: a weight of 0 afterwards must have been
    // written by the wizard or the preset.
    template <typename TNode>
    CGenerator& Grow(CGenerator& parent, float length, const std::string& name = "Sticks")
    {
        CGenerator& generator = SetCount(Add<TNode>(parent), 1);
        RemoveVariances(generator);
        SetConstant(generator, "Stick:Length", length);
        SetConstant(generator, "Stick:Width", 0.125f);
        generator.SetName(name);
        return generator;
    }

    static bool Bends(const CGenerator& generator)
    {
        return Property(generator, "Stick:Bent").GetBool();
    }
};

/// The last value that the settings give a property, or -1.
float Find(const FanSettings& settings, SFanSlot::E slot)
{
    // Searching from the back finds the latest entry when a slot is set twice. The -1 for an
    // absent slot differs from 0, which is a value that was really set.
    const auto found =
        std::ranges::find(settings.rbegin(), settings.rend(), slot, &SFanSetting::m_eSlot);
    return found != settings.rend() ? found->m_fValue : -1.0f;
}

TEST_F(WindWizard, AStormyShadeTreeSwaysByItsHeight)
{
    CGenerator& trunk = Grow<CBranchStick>(Tree(), 16);
    CGenerator& leaves = Grow<CLeafStick>(trunk, 2, "Leaves");
    CGenerator& blossom = Grow<CLeafStick>(trunk, 1, "Cherry_Blossom");
    CGenerator& thorns = Grow<CLeafStick>(trunk, 1, "ThornBush");
    SetWind("Presets:Style", STYLE_PALM);
    Compute();

    m_cApp.m_vUndoSteps.clear();
    // No answer function is set yet, so the wizard counts as cancelled and may not leave an undo
    // step.
    Fan().RunWindWizard();
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty()) << "cancelled";

    // Takes the place of the dialog: it changes the offered answers in place, and true accepts
    // them. Everything except the conditions stays as offered.
    m_cApp.m_fnWindWizard = [](SWindWizardAnswers& answers)
    {
        answers.m_eConditions = EGustConditions::Stormy;
        return true;
    };
    Fan().RunWindWizard();

    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 6u);
    EXPECT_EQ(m_cApp.m_vUndoSteps.back(), (CTestApp::SUndoStep{&Fan(), "Wind wizard"}));
    EXPECT_TRUE(m_cModel.IsWindOn());
    // The palm style chosen above has to give way once the wizard has written its own values.
    EXPECT_EQ(Int("Presets:Style"), STYLE_CUSTOM);
    EXPECT_THAT(Options(),
                testing::IsSupersetOf({"GLOBAL_WIND", "BRANCH_2_SIMPLE", "LEAF_TUMBLE_2"}));

    // At a height of 1 the root would equal the height itself, and the next check would prove
    // little. For a height of 16 it asks for 0.2475 * 4 = 0.99.
    ASSERT_GT(Params().globalHeight, 1.0f);
    EXPECT_NEAR(Params().globalDistance[9], 0.2475f * std::sqrt(Params().globalHeight), 1e-3f);
    EXPECT_EQ(Params().strengthResponse, 14.0f);
    EXPECT_EQ(State().GetStrengths().m_fTarget, 0.65f);
    EXPECT_EQ(Params().gustingStrengthMin, 0.0f);
    EXPECT_EQ(Params().gustingStrengthMax, 0.5f);

    EXPECT_FLOAT_EQ(Real("Leaf Motion:Ripple 1:Distance"),
                    0.075f * Node(leaves).GetBoundingBox().GetLongestSide());
    // Both generators use the same leaf type, yet the blossom lands in wind group 1 and the plain
    // leaves in group 0.
    EXPECT_EQ(Property(leaves, "Stick:Style").GetInt(), 0);
    EXPECT_EQ(Property(blossom, "Stick:Style").GetInt(), 1);
    EXPECT_EQ(Int("Leaf Motion:Ripple 2:Style"), LEAF_RIPPLE_NONE) << "cherries are fruit";
    // The thorns are held still: their weight falls from 0.125 to 0.
    EXPECT_EQ(Curve(thorns, "Stick:Width").GetValue(), 0.0f);
}

TEST_F(WindWizard, AnImportedStormKeepsTheTargetsStrengthDirectionAndSwitch)
{
    Grow<CBranchStick>(Tree(), 16);
    Compute();
    m_cApp.m_fnWindWizard = [](SWindWizardAnswers& answers)
    {
        answers.m_eConditions = EGustConditions::Stormy;
        return true;
    };
    Fan().RunWindWizard();
    const WindCurve distance = Params().globalDistance;

    CTempFolder folder;
    // Export and import both use this path, so the second model reads what the first one wrote.
    m_cApp.m_strChosenFile = folder.Path("storm.qwd");
    Fan().ExportWind();

    CTreeModel target;
    CFan& fan = *target.GetFan();
    // Differs from the storm's strength of 0.65, so that an import that overwrote it would show.
    Set(fan, "Settings:Strength", 0.1f);
    fan.SetRotation({c_vecUnitZ, 40.0f});
    fan.ImportWind();
    fan.UpdateIfPending();

    const SWindParams& params = target.GetWindState().GetParams();
    EXPECT_EQ(params.strengthResponse, 14.0f);
    EXPECT_EQ(params.gustingStrengthMax, 0.5f);
    // The curve has passed through a file, hence the small tolerance.
    EXPECT_THAT(params.globalDistance, testing::Pointwise(testing::FloatNear(1e-5f), distance));
    EXPECT_EQ(Property(fan, "Settings:Strength").GetReal(), 0.1f);
    EXPECT_EQ(target.GetWindState().GetStrengths().m_fTarget, 0.1f);
    EXPECT_EQ(fan.GetRotation(), KivVec4(c_vecUnitZ, 40.0f));
    EXPECT_FALSE(fan.IsWindEnabled());
}

TEST_F(WindWizard, TheFirstAndTheLeafBearingBranchesBend)
{
    // Two branches leave the trunk: stubs that end bare, and limbs that lead over "between" and
    // "twigs" to the one leaf generator.
    CGenerator& trunk = Grow<CBranchStick>(Tree(), 1000);
    CGenerator& stubs = Grow<CBranchStick>(trunk, 10);
    CGenerator& limbs = Grow<CBranchStick>(trunk, 200);
    CGenerator& between = Grow<CBranchStick>(limbs, 40);
    CGenerator& twigs = Grow<CBranchStick>(between, 10);
    Grow<CLeafStick>(twigs, 1);
    Compute();
    // Reads the flags anew at each call, in the order trunk, stubs, limbs, between, twigs.
    const auto flags = [&] {
        return std::vector{Bends(trunk), Bends(stubs), Bends(limbs), Bends(between), Bends(twigs)};
    };

    Fan().ApplyPlantPreset({.m_ePlant = EPlantType::Ornamental});
    EXPECT_EQ(flags(), (std::vector{false, false, true, false, true}));
    EXPECT_NEAR(Curve(limbs, "Stick:Width").Evaluate(0.2f, nullptr, true), 0.0f, 0.01f);

    // A new box for the twigs and another plant move the second bend from the twigs to the branch
    // they grow on, while the limbs keep theirs.
    Node(twigs).SetBoundingBox({{0, 0, -1}, {1, 1, 1}});
    Fan().ApplyPlantPreset({.m_ePlant = EPlantType::Palm});
    EXPECT_EQ(flags(), (std::vector{false, false, true, true, false}));
    EXPECT_EQ(*Curve(limbs, "Stick:Width").GetProfileSpline(),
              KivBezierSpline(KivCurvePreset::ExpGrowth));

    // With weights and levels left alone, the flag that the palm gave this branch has to survive.
    Fan().ApplyPlantPreset({.m_ePlant = EPlantType::Bush, .m_bSetWeightsAndLevels = false});
    EXPECT_TRUE(Bends(between));
}

TEST_F(WindWizard, WithoutATreeOrLeavesThatMoveNothingSways)
{
    // An empty scene has no height, so the palm's global motion covers no distance.
    Fan().ApplyPlantPreset({.m_ePlant = EPlantType::Palm});
    EXPECT_EQ(Real("Global Motion:Distance"), 0.0f);

    // Leaves that are all held still give no leaf size to ripple by.
    CGenerator& trunk = Grow<CBranchStick>(Tree(), 16);
    CGenerator& clips = Grow<CLeafStick>(trunk, 2, "Clips");
    CGenerator& thorns = Grow<CLeafStick>(trunk, 1, "Thorns");
    Compute();
    // Roles go by generator name. Both leaf generators are listed, so none is left to move.
    Fan().ApplyPlantPreset(
        {.m_ePlant = EPlantType::ShadeTree,
         .m_vRoles = {{"Clips", ELeafRole::Stationary}, {"Thorns", ELeafRole::Stationary}}});
    EXPECT_EQ(Real("Leaf Motion:Ripple 1:Distance"), 0.0f);
    EXPECT_EQ(Real("Leaf Motion:Ripple 2:Distance"), 0.0f);
    EXPECT_EQ(Curve(clips, "Stick:Width").GetValue(), 0.0f);
    EXPECT_EQ(Curve(thorns, "Stick:Width").GetValue(), 0.0f);
}

TEST(PlantPresets, DistancesGoByTheSizeOfThePlant)
{
    using enum EPlantType;
    // The expected values are written as products to show their factors. The pine's 4 is the
    // square root of the height 16, and the palm's distance falls from 0.06 to 0.012 when its
    // leaves are individual. The bush expects -1, which is what Find reports for an absent slot,
    // whereas the grass must carry an explicit 0.
    const struct
    {
        SWindWizardAnswers m_sAnswers;
        SFanSlot::E m_eSlot;
        float m_fExpected;
    } cases[] = {
        {{.m_ePlant = ShadeTree}, SFanSlot::BranchDistance, 0.55f * 2.6f * 0.25f},
        {{.m_ePlant = TallPine}, SFanSlot::GlobalDistance, 0.45f * 4},
        {{.m_ePlant = Ornamental},
         SFanSlot::OfLevel(SFanSlot::BranchDistance, 1),
         0.75f * 2.4f * 0.625f},
        {{.m_ePlant = Palm}, SFanSlot::FrondDistance, 0.025f * 2.4f},
        {{.m_ePlant = Palm, .m_bIndividualLeaves = true}, SFanSlot::FrondDistance, 0.005f * 2.4f},
        {{.m_ePlant = Bush}, SFanSlot::Rolling, -1},
        {{.m_ePlant = Grass}, SFanSlot::GlobalEnabled, 0},
        {{.m_ePlant = Fern}, SFanSlot::BranchAdherence, 0.15f},
        {{.m_ePlant = Fern, .m_eLeaves = ELeafDescription::LongAndNarrow},
         SFanSlot::BranchAdherence,
         0.3f},
    };
    for (const auto& [answers, slot, expected] : cases)
    {
        const FanSettings settings =
            GetPlantSettings(answers, {.m_fHeight = 16, .m_fBranchLength = 4});
        EXPECT_NEAR(Find(settings, slot), expected, 1e-5f) << static_cast<int>(answers.m_ePlant);
    }

    // The ripple distance of 0.4 is a fifth of the leaf size 2.
    const SFoliage flowers = {.m_fLeafSize = 2, .m_bFlowers = true};
    EXPECT_FLOAT_EQ(Find(GetFruitSettings(Bush, flowers), SFanSlot::RippleDistance), 0.4f);
    EXPECT_FLOAT_EQ(Find(GetFruitSettings(Palm, flowers), SFanSlot::TumbleFlip), 1.5f);
}

} // namespace
