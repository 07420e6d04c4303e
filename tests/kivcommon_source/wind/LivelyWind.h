#pragma once

#include "wind/WindSection.h"

/// Settings in which every effect has something to do and no two numbers are alike, so that a
/// mix-up shows. The numbers count up in file order; all options are off.
inline SWindSettings MakeLivelyWind()
{
    class CCounter : public CWindSectionVisitor
    {
        void Enter(const char*) override {}
        void Leave() override {}
        void Attribute(const char*, bool&) override {}
        void Attribute(const char*, float& value) override { value = Next(); }

        void Curve(const char*, WindCurve& curve) override
        {
            const float atFullStrength = Next();
            for (size_t i = 0; i < curve.size(); ++i)
            {
                curve[i] = atFullStrength * static_cast<float>(i) / 9.0f;
            }
        }

        float Next() { return static_cast<float>(++m_iHundredths) / 100.0f; }

        int m_iHundredths = 20;
    } counter;

    SWindSettings settings;
    VisitWindSection(counter, settings);
    settings.globalHeight = 20.0f;
    settings.leafGroups[1].twitchSharpness = 0.05f;
    settings.vevozevDirection = {0.6f, 0.8f, 0.0f};
    return settings;
}
