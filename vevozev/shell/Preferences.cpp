/*
 * Loads the preferences from QSettings and writes them back, one key per field in the
 * "preferences" group. Load starts from a default-constructed SPreferences, so a missing key
 * yields the default written in the struct, and it brings several numbers into range before anyone
 * uses them. Save must use the same keys as Load, because a key that differs on one side is not
 * reported: the field just returns to its default at the next start.
 */
#include "shell/Preferences.h"

#include <QSettings>

#include <algorithm>
#include <array>

namespace
{

// Indexed by m_iShadowQuality. The preferences dialog lists the same counts in the same order in
// its labels, so a change here needs one there.
constexpr std::array<int, 5> c_aShadowSamples = {1, 5, 9, 17, 25};

// Checks the number before the cast, so that a stored value outside 0 to count - 1 cannot become
// an enumerator: with a count of 3, a stored 3 gives the fallback. The enumerators must therefore
// run from 0 without gaps. Text that is not a number converts to 0 and so gives the first
// enumerator, not the fallback.
template <typename TEnum>
TEnum ReadEnum(const QSettings& settings, const char* key, TEnum fallback, int count)
{
    const int value = settings.value(key, static_cast<int>(fallback)).toInt();
    return value >= 0 && value < count ? static_cast<TEnum>(value) : fallback;
}

} // namespace

SPreferences SPreferences::Load()
{
    QSettings settings;
    settings.beginGroup("preferences");
    const SPreferences defaults;
    SPreferences preferences;
    // The type of the fallback decides what the stored value is converted to, so a float setting
    // needs a float default.
    auto read = [&settings](const char* key, auto fallback)
    { return settings.value(key, fallback).template value<decltype(fallback)>(); };
    preferences.m_eControlScheme =
        ReadEnum(settings, "m_iControlScheme", defaults.m_eControlScheme, 3);
    preferences.m_bReversePanning = read("m_bReversePanning", defaults.m_bReversePanning);
    preferences.m_bReverseRotating = read("m_bReverseRotating", defaults.m_bReverseRotating);
    preferences.m_bReverseZooming = read("m_bReverseZooming", defaults.m_bReverseZooming);
    preferences.m_bMultithreading = read("m_bMultithreading", defaults.m_bMultithreading);
    // The lower bound equals that of the dialog's spin box. Both arguments of std::max must have
    // the same type, hence the f suffix.
    preferences.m_fSizeIndicator =
        std::max(read("m_fSizeIndicator", defaults.m_fSizeIndicator), 0.01f);
    // Kept as stored, even when out of range; GetShadowSampleCount and the dialog each deal with
    // an unknown index themselves.
    preferences.m_iShadowQuality = read("m_iShadowQuality", defaults.m_iShadowQuality);
    preferences.m_bWarnAboutNodeEditLosses =
        read("m_bWarnAboutNodeEditLosses", defaults.m_bWarnAboutNodeEditLosses);
    preferences.m_bHighlightSelectedGeneratorsNodes =
        read("m_bHighlightSelectedGeneratorsNodes", defaults.m_bHighlightSelectedGeneratorsNodes);
    preferences.m_eFanVisibility =
        ReadEnum(settings, "m_iFanVisibility", defaults.m_eFanVisibility, 3);
    preferences.m_bMultisampling = read("m_bMultisampling", defaults.m_bMultisampling);
    // A negative interval becomes 0, which turns backups off.
    preferences.m_iAutosaveSeconds =
        std::max(read("m_iAutosaveSeconds", defaults.m_iAutosaveSeconds), 0);
    preferences.m_bUseSliders = read("m_bUseSliders", defaults.m_bUseSliders);
    preferences.m_bGroupStacking = read("m_bGroupStacking", defaults.m_bGroupStacking);
    preferences.m_bSmoothScrolling = read("m_bSmoothScrolling", defaults.m_bSmoothScrolling);
    preferences.m_iGroupClick = std::clamp(read("m_iGroupClick", defaults.m_iGroupClick), 0, 1);
    preferences.m_eColorTheme =
        ReadEnum(settings, "m_iColorTheme", defaults.m_eColorTheme, c_iColorThemeCount);
    // No fallback is passed: a missing key gives an empty string, which is also the default of
    // these fields.
    auto readText = [&settings](const char* key)
    { return settings.value(key).toString().trimmed().toStdString(); };
    preferences.m_strDocumentationAddress = readText("documentation_address");
    preferences.m_strStoreAddress = readText("store_address");
    preferences.m_strVideoAddress = readText("video_address");
    preferences.m_strDocumentAreaPicture = readText("document_area_picture");
    // A missing key or text that is not a number reads as 0, and 0 selects the default limit, so a
    // limit of 0 cannot be set.
    const qulonglong pixelLimit = settings.value("picture_pixel_limit").toULongLong();
    preferences.m_uiPicturePixelLimit =
        pixelLimit > 0 ? pixelLimit : defaults.m_uiPicturePixelLimit;
    return preferences;
}

// Writes defaults as well as changed values, so after one save a new default in the struct no
// longer reaches this user.
void SPreferences::Save() const
{
    QSettings settings;
    settings.beginGroup("preferences");
    settings.setValue("m_iControlScheme", static_cast<int>(m_eControlScheme));
    settings.setValue("m_bReversePanning", m_bReversePanning);
    settings.setValue("m_bReverseRotating", m_bReverseRotating);
    settings.setValue("m_bReverseZooming", m_bReverseZooming);
    settings.setValue("m_bMultithreading", m_bMultithreading);
    settings.setValue("m_fSizeIndicator", m_fSizeIndicator);
    settings.setValue("m_iShadowQuality", m_iShadowQuality);
    settings.setValue("m_bWarnAboutNodeEditLosses", m_bWarnAboutNodeEditLosses);
    settings.setValue("m_bHighlightSelectedGeneratorsNodes", m_bHighlightSelectedGeneratorsNodes);
    settings.setValue("m_iFanVisibility", static_cast<int>(m_eFanVisibility));
    settings.setValue("m_bMultisampling", m_bMultisampling);
    settings.setValue("m_iAutosaveSeconds", m_iAutosaveSeconds);
    settings.setValue("m_bUseSliders", m_bUseSliders);
    settings.setValue("m_bGroupStacking", m_bGroupStacking);
    settings.setValue("m_bSmoothScrolling", m_bSmoothScrolling);
    settings.setValue("m_iGroupClick", m_iGroupClick);
    settings.setValue("m_iColorTheme", static_cast<int>(m_eColorTheme));
    settings.setValue("document_area_picture", QString::fromStdString(m_strDocumentAreaPicture));
    settings.setValue("documentation_address", QString::fromStdString(m_strDocumentationAddress));
    settings.setValue("store_address", QString::fromStdString(m_strStoreAddress));
    settings.setValue("video_address", QString::fromStdString(m_strVideoAddress));
    settings.setValue("picture_pixel_limit", qulonglong{m_uiPicturePixelLimit});
}

int SPreferences::GetShadowSampleCount() const
{
    // An index outside the table falls back to one sample: 3 gives 17, while 5 or -1 gives 1. The
    // size is cast to int so that the comparison with a signed index stays signed.
    const bool known = m_iShadowQuality >= 0 && m_iShadowQuality < int(c_aShadowSamples.size());
    return known ? c_aShadowSamples[m_iShadowQuality] : 1;
}
