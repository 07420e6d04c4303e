#pragma once

#include <QString>

#include <array>

/// What a picture of a tree window is made for: the tree itself, a material drawn from it, or the
/// frames of the timeline.
enum class EScreenshotKind
{
    TreeImage,
    Material,
    Sequence
};

/// Pixels on either side of a tree window's picture.
inline constexpr int c_iMinScreenshotSize = 16;
inline constexpr int c_iMaxScreenshotSize = 4096;

/// The choices of the screenshot dialog, as the tree window renders them.
struct SScreenshotOptions
{
    int m_iWidth = 1024;
    int m_iHeight = 1024;
    bool m_bKeepAspect = true;
    bool m_bAntialiasing = true;
    bool m_bAlpha = false;
    bool m_bStreakColors = false; ///< Colours bleed outwards into the transparent pixels.
    bool m_bGround = true;
    std::array<float, 4> m_aBackground{0.5f, 0.5f, 0.5f, 1.0f};
    double m_dTransmissionScalar = 1.0;
    bool m_bToClipboard = false;

    double m_dFrameRate = 30.0; ///< Frames per second of a sequence.
    bool m_bIncludeWind = false;
};

/// The dialog that a tree window shows for its pictures. The shell makes it, as it needs widgets
/// that the window cannot know; there is one for the whole program run.
class IScreenshotDialog
{
public:
    virtual ~IScreenshotDialog() = default;

    /// Shows the options for one run, titled after `kind`, with the sequence's frame count fixed
    /// when `frameCount` is above 0. `options` comes in with the view's size and goes out as
    /// chosen. False when cancelled.
    virtual bool Run(EScreenshotKind kind, int frameCount, SScreenshotOptions& options) = 0;

    /// Asks where the picture goes; empty when cancelled.
    virtual QString AskSavePath(const QString& defaultPath) = 0;
};
