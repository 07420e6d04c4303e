/*
 * Checks the bars of the wind overlay: which row lies under a point, how a drag changes a gust
 * setting, and which levels the rows show. A press on a setting's bar sets the value and starts a
 * drag, which follows the mouse until Release. Tests give positions as a share of a bar's width,
 * and At turns them into pixels. The fixture switches the wind on first, because the overlay is
 * not shown and takes no press without it.
 */
#include "tests/vevozev/wind/FanTest.h"
#include "wind/WindOverlay.h"

namespace
{

using ERow = CWindOverlay::ERow;

class WindOverlay : public CFanTest
{
protected:
    WindOverlay() { SetWind("Settings:Enabled", true); }

    /// The point that far along the row's bar, halfway up.
    static std::array<int, 2> At(ERow row, float share)
    {
        // For a bar from 100 to 300, a share of 0.75 gives x 250. The cast drops fractions of a
        // pixel, so values set this way are compared with some tolerance.
        const auto [left, bottom, right, top] = CWindOverlay::GetBarRect(row);
        return {left + static_cast<int>(share * static_cast<float>(right - left)),
                (bottom + top) / 2};
    }

    bool Press(ERow row, float share)
    {
        const auto [x, y] = At(row, share);
        return m_cOverlay.Press(x, y);
    }

    CWindOverlay m_cOverlay{m_cModel};
};

TEST_F(WindOverlay, EachRowIsFoundUnderItsBarAndItsLabel)
{
    for (const ERow row :
         {ERow::Wind, ERow::Gust, ERow::GustStrength, ERow::GustVariance, ERow::GustFrequency})
    {
        const auto [left, bottom, right, top] = CWindOverlay::GetBarRect(row);
        // A point left of the bar still belongs to the row, because its label is there. On the
        // right, the bar's edge itself counts and the next pixel does not.
        EXPECT_EQ(CWindOverlay::HitTest(left - 1, bottom), row);
        EXPECT_EQ(CWindOverlay::HitTest(right, top - 1), row);
        EXPECT_EQ(CWindOverlay::HitTest(right + 1, top - 1), std::nullopt);
    }
    EXPECT_EQ(CWindOverlay::HitTest(0, 0), std::nullopt);
}

TEST_F(WindOverlay, ADragSetsAGustSettingWithOneUndoStep)
{
    const struct
    {
        ERow m_eRow;
        float (CFan::*m_pfnGet)() const;
    } settings[] = {
        {ERow::GustStrength, &CFan::GetGustingStrength},
        {ERow::GustVariance, &CFan::GetGustingStrengthVariance},
        {ERow::GustFrequency, &CFan::GetGustingFrequency},
    };
    for (const auto& setting : settings)
    {
        SCOPED_TRACE(std::string(GetWindOverlayLabel(setting.m_eRow)));
        m_cApp.m_vUndoSteps.clear();
        ASSERT_TRUE(Press(setting.m_eRow, 0.75f));
        EXPECT_NEAR((Fan().*setting.m_pfnGet)(), 0.75f, 0.01f);

        // Past either end of the bar the value stops at the end.
        m_cOverlay.Drag(At(setting.m_eRow, 0.2f)[0]);
        EXPECT_NEAR((Fan().*setting.m_pfnGet)(), 0.2f, 0.01f);
        m_cOverlay.Drag(-500);
        EXPECT_EQ((Fan().*setting.m_pfnGet)(), 0.0f);
        m_cOverlay.Release();
        // After Release this movement must have no effect; if the drag were still running, the
        // value would become about 0.5.
        m_cOverlay.Drag(At(setting.m_eRow, 0.5f)[0]);
        EXPECT_EQ((Fan().*setting.m_pfnGet)(), 0.0f) << "the drag is over";

        // The press and the two drags before the release together leave a single undo step,
        // recorded for the fan.
        EXPECT_EQ(m_cApp.m_vUndoSteps, (std::vector<CTestApp::SUndoStep>{{&Fan(), "gust change"}}));
    }
    // The gust frequency was the last setting dragged, down to 0, and that value has reached the
    // computed parameters.
    EXPECT_EQ(Params().gustingFrequency, 0.0f) << "the running wind follows";
}

TEST_F(WindOverlay, TheMetersAndAStillWindTakeNoPress)
{
    const float strength = Fan().GetGustingStrength();
    // The wind and gust rows only display levels, so they refuse a press even while the overlay is
    // shown.
    EXPECT_FALSE(Press(ERow::Wind, 0.9f));
    EXPECT_FALSE(Press(ERow::Gust, 0.9f));

    SetWind("Settings:Enabled", false);
    EXPECT_FALSE(m_cOverlay.IsShown());
    EXPECT_FALSE(Press(ERow::GustStrength, 0.9f));
    EXPECT_FALSE(m_cOverlay.IsDragging());
    EXPECT_EQ(Fan().GetGustingStrength(), strength);
    EXPECT_TRUE(m_cApp.m_vUndoSteps.empty());
}

TEST_F(WindOverlay, TheMetersShowWhereTheWindAndTheGustAreGoing)
{
    SetWind("Settings:Strength", 0.6f);
    m_cModel.GetWindState().TriggerGust();
    SWindShaderValues values;
    m_cModel.GetWindState().Advance(true, 0.0f, values);
    // After this short advance neither the wind nor the gust has arrived, so the level aimed at
    // and the current one differ.
    m_cModel.GetWindState().Advance(true, 0.5f, values);

    const auto [target, current] = m_cOverlay.GetLevels(ERow::Wind);
    EXPECT_EQ(target, 0.6f);
    EXPECT_LT(current, target) << "the wind takes its time";
    const auto [approached, now] = m_cOverlay.GetLevels(ERow::Gust);
    EXPECT_GT(approached, now) << "the gust is still rising";
    // The gust comes on top of the wind and may only use the room left up to 1: with the wind at
    // 0.2, it can aim for 0.8 at most.
    EXPECT_LE(approached, 1.0f - current);

    const auto [upper, strength] = m_cOverlay.GetLevels(ERow::GustStrength);
    EXPECT_EQ(strength, Fan().GetGustingStrength());
    // For the gust strength the first level is the upper end of its range, for example 0.5 + 0.25
    // = 0.75, and the second is the setting itself.
    EXPECT_EQ(upper, strength + Fan().GetGustingStrengthVariance());
}

} // namespace
