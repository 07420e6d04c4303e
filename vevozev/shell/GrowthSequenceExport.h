#pragma once

#include <QString>

#include <cstdint>
#include <string>

class CTreeDocument;
class CTreeModel;
class QWidget;

/// The frames that a growth sequence walks, as the timeline offers them.
class IGrowthTimeline
{
public:
    virtual ~IGrowthTimeline() = default;

    virtual void GetFrameRange(uint32_t& first, uint32_t& last) const = 0;
    virtual uint32_t GetCurrentFrame() const = 0;

    /// Moves the model to `frame`, kept within the range.
    virtual void GoToFrame(uint32_t frame) = 0;
};

/// The file of frame `frame` beside the sequence's description: "tree.xml" has "tree_00012.bin".
std::string GrowthFramePath(const std::string& descriptionPath, uint32_t frame);

/// Writes the model as it now stands as one frame: the first level of detail of every node and of
/// every mesh force that the model includes, each block after its type, names and material number.
/// False, with a message naming the file, when it cannot be written; an old file then stays whole.
bool WriteGrowthFrame(CTreeModel& model, const std::string& path);

/// The growth-sequence export: one frame file for every frame of the timeline, then a raw file
/// that describes the sequence (materials, wind, collision objects, and the tree's parts without
/// their vertices), which the converter program AlembicOut turns into an animated file.
///
/// Frames are written into a folder of their own beside the target and moved into place only once
/// all are written, so that Cancel, or a failure, leaves every file as it was. The timeline returns
/// to the frame it showed. The material numbers run on from frame to frame, so that the
/// description lists every material that any frame uses. GUI thread.
class CGrowthSequenceExport
{
public:
    /// `exportersFolder` is where the converter is looked for.
    CGrowthSequenceExport(QWidget* parent, std::string exportersFolder);
    virtual ~CGrowthSequenceExport() = default;

    /// True while a sequence is being written; the raw writer then leaves out the vertices.
    static bool IsExporting();

    /// True when the sequence was written.
    bool Run(CTreeDocument& document, IGrowthTimeline& timeline);

protected:
    /// The path of the description, empty to cancel.
    virtual QString AskTarget(const QString& defaultName);

    /// Hands the description to the converter, or says in the console that there is none.
    virtual void StartConverter(const std::string& descriptionPath, int frameCount);

private:
    bool WriteFrames(CTreeModel& model, IGrowthTimeline& timeline, const std::string& target);

    QWidget* m_pwParent;
    std::string m_strExportersFolder;
};
