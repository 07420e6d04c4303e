/*
 * Checks how the fan's properties turn into wind parameters and shader options, which of them the
 * property page shows, and what styles, resets, scaling and older properties do to them. Tests
 * mostly set a property by name and read the outcome through Params, Options or State, which apply
 * pending updates first. Changes add up within a test, so the order of its steps matters.
 * FinishShaderLoad stands for a frame that has loaded the shaders, and its answer tells whether a
 * reload was due.
 */
#include "math/Scalar.h"
#include "tests/vevozev/wind/FanTest.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

using testing::Contains;
using testing::FloatNear;
using testing::Not;
using testing::Pointwise;
using testing::UnorderedElementsAre;

TEST_F(CFanTest, ANewModelHasAGentleWindThatIsSwitchedOff)
{
    EXPECT_FALSE(m_cModel.IsWindOn());
    EXPECT_EQ(Fan().GetProperties().size(), 98 + 61 + 5u) << "current, older, rotation";
    EXPECT_EQ(Options().size(), 14u);

    const WindCurve distance = {0,       0.1691f, 0.4663f, 0.4963f, 0.4318f,
                                0.3203f, 0.2182f, 0.1488f, 0.1113f, 0.1f};
    // The curve is compared at its ten samples with a slack of 0.002, while the plain settings
    // below have to match as numbers.
    EXPECT_THAT(Params().globalDistance, Pointwise(FloatNear(0.002f), distance));
    EXPECT_FLOAT_EQ(Params().leafGroups[1].rollSeparation, 5e-5f);
    EXPECT_EQ(Params().gustingStrengthMin, 0.25f);
    EXPECT_EQ(Params().gustingStrengthMax, 0.75f);
    EXPECT_EQ(Params().globalHeight, 50.0f);
    // The target strength is already set although the wind is off, so the switch does not work by
    // setting it to zero.
    EXPECT_EQ(State().GetStrengths().m_fTarget, 0.25f);
}

TEST_F(CFanTest, EveryNumberReachesTheRunningWind)
{
    for (KivProperty* property : Fan().GetProperties())
    {
        const std::string name = property->GetName();
        // Unsaved properties are left out, which removes the older ones. Settings:Strength goes to
        // the strength target, which is read through GetStrengths and not through Params, and the
        // Transform properties place the fan.
        if (property->GetType() == KPT_REAL && property->IsSaved() && name != "Settings:Strength" &&
            !name.starts_with("Transform"))
        {
            // This has to be a copy. Params answers a reference to the running state, which would
            // change along with the property and then compare equal to itself.
            const SWindParams before = Params();
            // The value must differ from what each property holds at the start, or a working
            // property would seem to have no effect. 0.8125 is 13/16, which a float holds exactly.
            SetWind(name, 0.8125f);
            EXPECT_NE(Params(), before) << name;
        }
    }
}

TEST_F(CFanTest, TheScalarsMultiplyTheirOwnKindOfValue)
{
    SetWind("Leaf Motion:Tumble 2:Flip", 90.0f);
    Curve(Fan(), "Leaf Motion:Tumble 2:Flip").SetProfileSpline(KivCurvePreset::LinearGrowth);
    const SWindParams plain = Params();
    // Under linear growth, sample 3 of the ten, counted from 0, lies at 3/9 of the curve. A third
    // of 90 degrees is 30 degrees, or a third of half pi in radians.
    EXPECT_NEAR(plain.leafGroups[1].tumbleFlip[3], c_fHalfPi / 3.0f, 1e-3f);

    // The three scalars differ, so a value multiplied by the wrong one is noticed. The flip is an
    // angle but follows the distance scalar and doubles, while the whip follows none of them and
    // stays as it was.
    SetWind("Settings:Scalars:Distance", 2.0f);
    SetWind("Settings:Scalars:Frequency", 3.0f);
    SetWind("Settings:Scalars:Direction adherence", 4.0f);
    EXPECT_FLOAT_EQ(Params().leafGroups[1].tumbleFlip[3], 2 * plain.leafGroups[1].tumbleFlip[3]);
    EXPECT_FLOAT_EQ(Params().branchLevels[1].twitch, 1.5f);
    EXPECT_FLOAT_EQ(Params().rollingSpeed, 0.9f);
    EXPECT_FLOAT_EQ(Params().oscillation[WIND_OSC_LEAF_TWITCH_2][9], 0.9f);
    EXPECT_FLOAT_EQ(Params().globalDirectionAdherence[9], 0.2f);
    EXPECT_EQ(Params().branchLevels[0].whip, plain.branchLevels[0].whip);
}

TEST_F(CFanTest, TheWindFollowsTheFanAndTheHeightOfTheTree)
{
    m_cModel.SetBoundingBox({{-1, -1, -3}, {1, 1, 12}});
    Fan().SetRotation({c_vecUnitZ, 90.0f});
    // The height is measured from z 0 and not from the bottom of the box: the box reaches from -3
    // to 12, and the result is 12, not 15.
    EXPECT_EQ(Params().globalHeight, 12.0f);

    KivMasterXMLInterface xml;
    xml.New("Root");
    State().WriteXml(xml);
    ASSERT_TRUE(xml.FindChild("Wind") && xml.FindChild("Vevozev"));
    // A quarter turn about z makes the wind blow along positive y, so the direction follows the
    // fan's rotation.
    EXPECT_NEAR(xml.ReadFloatAttribute("DirY"), 1.0f, 1e-5f);
}

TEST_F(CFanTest, ShadersReloadOnlyForAnotherEffectAndNotDuringADrag)
{
    SetWind("Settings:Strength", 0.9f);
    SetWind("Branch Motion:Level 1:Whip", 0.9f);
    // New numbers for the strength or for a whip that is not switched on change no shader option,
    // so no reload is requested.
    EXPECT_FALSE(FinishShaderLoad());

    m_cApp.m_setButtonsDown = {KivMouseButton::Left};
    Curve(Fan(), "Branch Motion:Level 2:Whip").SetSwitchedOn(true);
    // While a mouse button is down, the newly switched whip is held back from the options, so a
    // drag does not set off reloads.
    EXPECT_THAT(Options(), Not(Contains("BRANCH_2_WHIP")));

    m_cApp.m_setButtonsDown = {};
    // After the button is released, this unrelated edit gives the fan an update, and that update
    // also picks up the whip held back before.
    SetWind("Settings:Strength", 0.5f);
    EXPECT_THAT(Options(), Contains("BRANCH_2_WHIP"));
    EXPECT_TRUE(FinishShaderLoad());
}

TEST_F(CFanTest, StylesChooseTheEffectsAndTheCustomOnesComeBack)
{
    // Both choices are ones that the Standard style does not make, so a later return to Custom can
    // be told apart from staying with Standard's options.
    SetWind("Leaf Motion:Tumble 2:Roll:Enabled", true);
    SetWind("Branch Motion:Rolling:Enabled", ROLLING_BOTH);
    const auto custom = Options();
    const auto withStyle = [this](int style)
    {
        SetWind("Presets:Style", style);
        auto options = Options();
        for (const char* always : {"GLOBAL_PRESERVE_SHAPE", "BRANCH_1_OSC_COMPLEX",
                                   "BRANCH_2_OSC_COMPLEX", "FROND_RIPPLE_ADJUST_LIGHTING"})
        {
            // These options are taken out of the result, so the expectations below name only what
            // distinguishes one style from another.
            options.erase(always);
        }
        return options;
    };

    const auto standard = withStyle(STYLE_STANDARD);
    EXPECT_THAT(standard,
                UnorderedElementsAre("GLOBAL_WIND", "BRANCH_1_SIMPLE",
                                     "LEAF_RIPPLE_VERTEX_NORMAL_1", "LEAF_RIPPLE_VERTEX_NORMAL_2"));
    SetWind("Settings:Strength", 0.5f); // an edit under a fixed style keeps the custom choices
    SetWind("Presets:Style", STYLE_CUSTOM);
    // Going from Standard straight to Custom restores the choices made before Standard was picked.
    EXPECT_EQ(Options(), custom);

    // Leaving a fixed style makes its choices the custom ones.
    withStyle(STYLE_STANDARD);
    EXPECT_EQ(withStyle(STYLE_HERO).size(), 8u);
    // Here Hero came between Standard and Custom. The step from one fixed style to another
    // replaced the kept choices with Standard's, so these come back and not the set in custom.
    EXPECT_EQ(withStyle(STYLE_CUSTOM), standard);
    EXPECT_THAT(withStyle(STYLE_PALM),
                UnorderedElementsAre("GLOBAL_WIND", "BRANCH_1_DIRECTIONAL_FROND",
                                     "FROND_RIPPLE_ONE_SIDED"));
    EXPECT_THAT(withStyle(STYLE_GLOBAL_ONLY), UnorderedElementsAre("GLOBAL_WIND"));
    EXPECT_TRUE(withStyle(STYLE_NO_WIND).empty());
}

TEST_F(CFanTest, ChoicesThatAreReadWithTheCustomStyleStayAndTheKeptOnesToo)
{
    // A new fan is under Custom with the reset's choices; leaving it keeps them.
    const int kept = Int("Frond Motion:Ripple:Style");
    // The test needs a first choice other than the one written below, or it could not tell whether
    // the kept or the newly read value came back.
    ASSERT_NE(kept, FROND_RIPPLE_TWO_SIDED);
    SetWind("Presets:Style", STYLE_STANDARD);

    m_cApp.m_bReadingDocument = true;
    Property(Fan(), "Frond Motion:Ripple:Style").SetInt(FROND_RIPPLE_TWO_SIDED);
    SetWind("Presets:Style", STYLE_CUSTOM);
    // While a document is being read, switching to Custom does not bring back the kept choice, so
    // the value just read stands.
    EXPECT_EQ(Int("Frond Motion:Ripple:Style"), FROND_RIPPLE_TWO_SIDED);

    // Neither a Custom document nor another style that is read, as a redo does, replaces the
    // custom choices kept from before.
    Property(Fan(), "Frond Motion:Ripple:Style").SetInt(FROND_RIPPLE_NONE);
    SetWind("Presets:Style", STYLE_STANDARD);
    m_cApp.m_bReadingDocument = false;
    SetWind("Presets:Style", STYLE_CUSTOM);
    // Two-sided and none were both current during the reading. Getting the first choice back shows
    // that neither took its place among the kept ones.
    EXPECT_EQ(Int("Frond Motion:Ripple:Style"), kept);
}

TEST_F(CFanTest, ThePageShowsWhatMatters)
{
    enum EState
    {
        Hidden,
        Disabled,
        Editable
    };
    // Each row sets the first property to the value and then gives the state expected of the
    // second. The rows run in order on one fan and build on each other: the roll speed that one
    // row makes editable is hidden by the next, which disables the whole tumble.
    const struct
    {
        const char* m_pChanged;
        KivVariant m_cValue;
        const char* m_pProperty;
        EState m_eState;
    } steps[] = {
        {"Settings:Strength", 0.5f, "Gust:Unison", Hidden},
        {"Settings:Strength", 0.5f, "Settings:Enabled", Editable},
        {"Settings:Strength", 0.5f, "Branch Motion:Level 2:Distance", Hidden},
        {"Branch Motion:Level 2:Style", 1, "Branch Motion:Level 2:Turbulence", Disabled},
        {"Branch Motion:Level 2:Style", 2, "Branch Motion:Level 2:Turbulence", Editable},
        {"Branch Motion:Rolling:Enabled", 0, "Branch Motion:Rolling:Speed", Hidden},
        {"Leaf Motion:Group", 1, "Leaf Motion:Ripple 1:Style", Hidden},
        {"Leaf Motion:Tumble 2:Roll:Enabled", true, "Leaf Motion:Tumble 2:Roll:Speed", Editable},
        {"Leaf Motion:Tumble 2:Enabled", false, "Leaf Motion:Tumble 2:Roll:Speed", Hidden},
        {"Leaf Motion:Group", 2, "Leaf Motion:Occlusion 2:Leeward dampening", Hidden},
        {"Leaf Motion:Group", 2, "Leaf Motion:Occlusion 1:Leeward dampening", Disabled},
        {"Gusting:Enabled", false, "Gusting:Duration", Hidden},
        {"Presets:Style", 2, "Leaf Motion:Ripple 2:Distance", Editable},
        {"Presets:Style", 2, "Leaf Motion:Tumble 2:Flip", Hidden},
        {"Presets:Style", 4, "Leaf Motion:Tumble 1:Flip", Editable},
        {"Presets:Style", 4, "Branch Motion:Level 1:Whip", Hidden},
        {"Presets:Style", 8, "Frond Motion:Ripple:Tile", Editable},
        {"Presets:Style", 8, "Frond Motion:Ripple:Style", Hidden},
        {"Presets:Style", 1, "Settings:Strength", Hidden},
    };
    for (const auto& [changed, value, name, state] : steps)
    {
        SetWind(changed, value);
        // The shaders have to count as loaded before the page is checked, because missing shaders
        // can disable a property too, as WindNeedsShaders shows.
        FinishShaderLoad();
        const KivProperty& property = Property(Fan(), name);
        const bool visible = Fan().IsPropertyVisible(&property);
        // Hidden takes precedence, so whether a property is enabled matters only for one that is
        // visible.
        EXPECT_EQ(visible ? (property.IsEnabled() ? Editable : Disabled) : Hidden, state)
            << name << " after " << changed;
    }
}

TEST_F(CFanTest, WindNeedsShaders)
{
    // Applying a gust condition also switches the wind on. Calm sets the gust frequency to 0 and
    // the strength to 0.15, but leaves the gusting strength at 0.5, halfway between the default
    // limits 0.25 and 0.75.
    Fan().ApplyGustConditions(EGustConditions::Calm);
    EXPECT_TRUE(m_cModel.IsWindOn());
    EXPECT_EQ(Params().gustingFrequency, 0.0f);
    EXPECT_EQ(Fan().GetGustingStrength(), 0.5f);
    EXPECT_EQ(Real("Settings:Strength"), 0.15f);

    m_cModel.SetShadersEnabled(false);
    // Two presses cover both directions of the toggle: without shaders, neither may switch the
    // wind on.
    for (int press = 0; press < 2; ++press)
    {
        Fan().ToggleWind();
        EXPECT_FALSE(m_cModel.IsWindOn());
    }
    const KivProperty& duration = Property(Fan(), "Gusting:Duration");
    EXPECT_TRUE(Fan().IsPropertyVisible(&duration));
    // Without shaders the setting stays on the page but cannot be edited.
    EXPECT_FALSE(duration.IsEnabled());
}

TEST_F(CFanTest, OlderPropertiesComeInTheirOrderAndStartUnread)
{
    std::vector<std::string> older;
    std::vector<std::string> unread;
    for (const KivProperty* property : Fan().GetProperties())
    {
        // Older properties are recognised by not being saved. Settings:Enabled is not saved either
        // but does not belong to them, so it is skipped by name.
        if (property->IsSaved() || property->GetName() == "Settings:Enabled")
        {
            continue;
        }
        older.push_back(property->GetName());
        // A value of -1 marks an older number that no document has supplied yet.
        if (property->GetType() == KPT_REAL && property->GetReal() == -1.0f)
        {
            unread.push_back(property->GetName());
        }
    }
    ASSERT_EQ(older.size(), 61u);
    // A few fixed positions pin the order: a property added or removed before one of them shifts
    // it and fails the test.
    EXPECT_EQ(older[4], "Effects:Rolling");
    EXPECT_EQ(older[9], "Primary:Height exponent");
    EXPECT_EQ(older[40], "Leaves:Tumble:Enabled");
    EXPECT_EQ(older[42], "Leaves:Tumble:Y amount");
    EXPECT_EQ(older.back(), "Gust:Unison");
    EXPECT_EQ(unread.size(), 17u);
    EXPECT_THAT(unread, Contains("Leaves:Tumble:Y amount"));
}

TEST_F(CFanTest, OlderEffectSwitchesCountAsEffectChanges)
{
    struct SCase
    {
        const char* m_szName;
        KivVariant m_vValue;
        bool m_bEffect;
    };
    for (const SCase& row :
         {SCase{"Effects:Rolling", true, true}, SCase{"Effects:Twitching", true, true},
          SCase{"Effects:Leaf tumbling", true, true}, SCase{"Leaves:Tumble:Enabled", true, true},
          SCase{"Global:Enabled", true, false}, SCase{"Leaves:Tumble:Y amount", 0.5f, false}})
    {
        // The count starts again for each row, and a refresh of the property bar is the sign of an
        // effect change. Global:Enabled is a switch as well but must not cause one.
        m_cApp.m_iPropertyBarRefreshes = 0;
        SetWind(row.m_szName, row.m_vValue);
        EXPECT_EQ(m_cApp.m_iPropertyBarRefreshes > 0, row.m_bEffect) << row.m_szName;
    }
}

TEST_F(CFanTest, OlderPropertiesPassTheirValuesOn)
{
    SetWind("Gust:Strength:Min", 0.2f);
    // The lower limit alone changes nothing yet. With both limits known, the strength becomes
    // their middle, (0.2 + 0.6) / 2 = 0.4, and the variance half their distance, (0.6 - 0.2) / 2 =
    // 0.2.
    EXPECT_EQ(Fan().GetGustingStrength(), 0.5f);
    SetWind("Gust:Strength:Max", 0.6f);
    SetWind("Leaves:Tumble:Z amount", 0.25f);

    EXPECT_FLOAT_EQ(Fan().GetGustingStrength(), 0.4f);
    EXPECT_FLOAT_EQ(Fan().GetGustingStrengthVariance(), 0.2f);
    // The older amount is converted on the way: 0.25 arrives as a twist of 5.
    EXPECT_EQ(Real("Leaf Motion:Tumble 1:Twist"), 5.0f);

    // The newer property can still be edited after the older one has supplied its value, and it
    // keeps the edit.
    SetWind("Leaf Motion:Tumble 1:Twist", 7.0f);
    EXPECT_EQ(Real("Leaf Motion:Tumble 1:Twist"), 7.0f);
}

TEST_F(CFanTest, ResetTurnsEachWhipOffAndLeavesEachTurbulenceAsTheUserSwitchedIt)
{
    for (const char* level : {"1", "2"})
    {
        Curve(Fan(), std::string("Branch Motion:Level ") + level + ":Turbulence")
            .SetSwitchedOn(true);
        Curve(Fan(), std::string("Branch Motion:Level ") + level + ":Whip").SetSwitchedOn(true);
    }
    // Commands are boolean properties, and setting one to true acts like pressing its button.
    SetWind("Wind Commands:Reset to defaults", true);

    for (const char* level : {"1", "2"})
    {
        EXPECT_TRUE(Curve(Fan(), std::string("Branch Motion:Level ") + level + ":Turbulence")
                        .IsSwitchedOn())
            << level;
        EXPECT_FALSE(
            Curve(Fan(), std::string("Branch Motion:Level ") + level + ":Whip").IsSwitchedOn())
            << level;
    }
    // The switches of the curves also decide shader options, so these must agree with what the
    // reset has left behind.
    EXPECT_THAT(Options(), Contains("BRANCH_1_TURBULENCE"));
    EXPECT_THAT(Options(), Not(Contains("BRANCH_1_WHIP")));
}

TEST_F(CFanTest, ScalingTheSceneScalesDistancesAndResetUndoesAll)
{
    const SWindParams defaults = Params();
    const auto defaultOptions = Options();

    m_cModel.ScaleScene(2.0f, "scale");
    // Doubling the scene doubles lengths, here from 4 to 8, and the roll separation from 0.00125
    // to 0.0025.
    EXPECT_EQ(Real("Branch Motion:Level 2:Distance"), 8.0f);
    EXPECT_EQ(Real("Leaf Motion:Tumble 2:Roll:Separation"), 0.0025f);
    Fan().ScaleProperties(0.0f);
    EXPECT_EQ(Real("Frond Motion:Ripple:Distance"), 0.0f);
    // The rolling ripple is not treated as a length: it keeps its value even under a factor of 0,
    // which wipes out the distance above.
    EXPECT_EQ(Real("Branch Motion:Rolling:Ripple"), 0.005f);

    SetWind("Presets:Style", STYLE_PALM);
    // Earlier steps are dropped here, before the first button, so the empty list at the end speaks
    // for both resets.
    m_cApp.m_vUndoSteps.clear();
    SetWind("Wind Commands:Reset to defaults", true);
    EXPECT_EQ(Int("Presets:Style"), STYLE_CUSTOM);
    EXPECT_EQ(Params(), defaults);
    EXPECT_EQ(Options(), defaultOptions);

    // The buttons leave the undo step to whoever pressed them.
    Add("Spine", Tree());
    SetWind("Wind Commands:Reset wind weights", true);
    EXPECT_THAT(m_cApp.m_vUndoSteps, testing::IsEmpty());
}
