#pragma once

#include "assets/AssetName.h"

class KivProperty;

/// The options of a property that chooses an asset: some built-in ones, then the library's. A
/// choice whose asset is gone falls back to the first option.
class CAssetChoices
{
public:
    /// Which values a property may keep.
    enum class EKept
    {
        Listed,
        Negative ///< Those too, since they never stand for an asset.
    };

    CAssetChoices(const AssetNames& builtIn, const AssetNames& assets, EKept kept = EKept::Listed);

    const std::vector<std::string>& GetNames() const { return m_vNames; }
    const std::vector<int>& GetIds() const { return m_vIds; }

    /// Sets the property's options, and then drops a stale choice.
    void OfferIn(KivProperty& property) const;
    void DropStaleChoice(KivProperty& property) const;

private:
    std::vector<std::string> m_vNames;
    std::vector<int> m_vIds;
    EKept m_eKept;
};
