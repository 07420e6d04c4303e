#pragma once

#include "core/KivSysApp.h"
#include "pictures/checks/PictureClaim.h"
#include "shell/ColorTheme.h"

#include <string>

/// The user's preferences, kept in the settings under "preferences/".
struct SPreferences
{
    KivControlScheme m_eControlScheme = KivControlScheme::Default;
    bool m_bReversePanning = false;
    bool m_bReverseRotating = false;
    bool m_bReverseZooming = false;
    bool m_bMultithreading = true;
    float m_fSizeIndicator = 6.0f;
    int m_iShadowQuality = 0; ///< An index into the shadow sample counts.
    bool m_bWarnAboutNodeEditLosses = true;
    bool m_bHighlightSelectedGeneratorsNodes = true;
    KivFanVisibility m_eFanVisibility = KivFanVisibility::WhenWindIsOn;
    bool m_bMultisampling = true;
    int m_iAutosaveSeconds = 300; ///< 0 never saves a backup.

    /// The most pixels that a texture, mask, displacement map or picture may have. Only the
    /// settings file changes it, for the rare user whose pictures are larger.
    uint64_t m_uiPicturePixelLimit = c_uiDefaultPicturePixelLimit;

    // The property bar
    bool m_bUseSliders = true;      ///< The bar's basic mode; no row depends on it.
    bool m_bGroupStacking = true;   ///< The titles of the groups above stay in sight.
    bool m_bSmoothScrolling = true; ///< A click on a group title glides to it.
    int m_iGroupClick = 0;          ///< 0 reveals the group, 1 brings it to the top.

    /// The look of the windows, and a picture shown behind the documents, in the middle of the
    /// area; none when empty.
    EColorTheme m_eColorTheme = EColorTheme::Dark;
    std::string m_strDocumentAreaPicture;

    // Pages in the browser. An empty documentation address is the guide that comes with the
    // program; the store and the videos have no address until one is given.
    std::string m_strDocumentationAddress;
    std::string m_strStoreAddress;
    std::string m_strVideoAddress;

    bool operator==(const SPreferences&) const = default;

    static SPreferences Load();
    void Save() const;

    /// 1, 5, 9, 17 or 25.
    int GetShadowSampleCount() const;
};
