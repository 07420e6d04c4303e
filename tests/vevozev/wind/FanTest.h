/*
 * Gives the fan's tests a model whose shaders count as loaded, with short ways to set the fan's
 * properties and to read the wind computed from them. Params and Options read through State, which
 * first lets the fan carry out a pending update, so a test sees the effect of what it has just
 * set.
 */
#pragma once

#include "nodes/RenderPass.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <gtest/gtest.h>
#include <utility>

class CFanTest : public CModelFixture, public testing::Test
{
protected:
    // A reload requested while the model was built is cleared here, so a later true answer comes
    // from the test's own changes.
    CFanTest() { FinishShaderLoad(); }

    CFan& Fan() const { return *m_cModel.GetFan(); }
    void SetWind(const std::string& name, const KivVariant& value) { Set(Fan(), name, value); }
    float Real(const std::string& name) const { return Property(Fan(), name).GetReal(); }
    int Int(const std::string& name) const { return Property(Fan(), name).GetInt(); }

    const CWindState& State() const
    {
        Fan().UpdateIfPending();
        return m_cModel.GetWindState();
    }

    const SWindParams& Params() const { return State().GetParams(); }

    /// The shader names of the options that are on.
    std::set<std::string> Options() const
    {
        std::set<std::string> names;
        for (int option = 0; option < NUM_WIND_OPTIONS; ++option)
        {
            if (State().GetEffectOptions()[option])
            {
                names.insert(CWindState::GetEffectOptionName(option));
            }
        }
        return names;
    }

    /// Leaves the model as the next frame would, and says whether that had to reload its shaders.
    bool FinishShaderLoad()
    {
        m_cModel.GetDrawState().m_bShadersOff = false;
        m_cModel.GetDrawState().m_uiDrawFlags |= DRAW_SHADERS;
        // The request is read and cleared in one step; a second call in a row answers false unless
        // something has asked again.
        return std::exchange(m_cModel.GetDrawState().m_bReloadShaders, false);
    }
};
