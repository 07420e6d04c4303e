/*
 * Flattens two lists of named assets into parallel name and id arrays, offers them to a property,
 * and resets a choice that is no longer among them.
 */
#include "assets/AssetChoices.h"

#include "core/KivProperty.h"

#include <algorithm>

CAssetChoices::CAssetChoices(const AssetNames& builtIn, const AssetNames& assets, EKept kept)
    : m_eKept(kept)
{
    for (const AssetNames* options : {&builtIn, &assets})
    {
        for (const SAssetName& option : *options)
        {
            // Name and id are pushed together, so one position in both arrays means one option.
            m_vNames.push_back(option.m_strName);
            m_vIds.push_back(option.m_iId);
        }
    }
}

void CAssetChoices::OfferIn(KivProperty& property) const
{
    property.SetEnumeration(m_vNames, m_vIds);
    DropStaleChoice(property);
}

void CAssetChoices::DropStaleChoice(KivProperty& property) const
{
    const int choice = property.GetInt();
    const bool kept = (m_eKept == EKept::Negative && choice < 0) ||
                      std::ranges::find(m_vIds, choice) != m_vIds.end();
    if (!kept)
    {
        property.SetInt(m_vIds.front());
    }
}
