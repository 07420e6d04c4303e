#pragma once

#include <string>

/// What rendering the frames to an image sequence needs of the window that shows the tree: its
/// screenshot settings, its wind switch, its renderer and a progress display. The main window
/// gives one to the timeline; the timeline walks the frames and names the files.
class ISequenceHost
{
public:
    virtual ~ISequenceHost() = default;

    /// Asks for the path of the sequence, for `frameCount` frames; false when cancelled.
    virtual bool ChooseSequencePath(std::string& path, int frameCount) = 0;
    /// Frames per second; not positive when unset.
    virtual double GetSequenceFrameRate() const = 0;
    virtual bool GetSequenceIncludeWind() const = 0;
    virtual void ToggleWind() = 0;

    /// Shows a progress display for frames 0 to `lastFrame`, titled "Rendering Sequence".
    virtual void BeginProgress(int lastFrame) = 0;
    /// Shows `text` and the frame about to be rendered; false once the user cancelled.
    virtual bool ShowProgress(const std::string& text, int frame) = 0;
    virtual void EndProgress() = 0;

    /// Draws the tree as it stands into an image file.
    virtual void RenderFrame(const std::string& path) = 0;
};
