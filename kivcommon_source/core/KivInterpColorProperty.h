#pragma once

#include "core/KivProperty.h"

#include <array>

/// A colour that lies between two others. It adds three properties to its container, named after
/// itself: the high colour, the low colour and the interpolation between them.
///
/// They are renamed and deleted with it. Keeping its colour in step with them is left to the
/// object that uses it.
class KivInterpColorProperty : public KivProperty
{
public:
    KivInterpColorProperty(const std::string& name, KivPropertyContainer* container,
                           KivPropertyFlags flags);

    bool IsInterpolatedColor() const override { return true; }

    /// False when any of the four names is taken.
    bool SetName(const std::string& name) override;

    /// The interpolation.
    float GetReal() const override { return m_pInterpolation->GetReal(); }

    /// Whether any of the four changed.
    bool IsChanged() const override;

    /// High colour, low colour, interpolation.
    std::array<KivProperty*, 3> GetSubProperties() const
    {
        return {m_pHighColor, m_pLowColor, m_pInterpolation};
    }

private:
    KivProperty* m_pHighColor;
    KivProperty* m_pLowColor;
    KivProperty* m_pInterpolation;
};
