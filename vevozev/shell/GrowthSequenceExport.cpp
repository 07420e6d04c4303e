/*
 * Exports the growth of a tree as one binary file per timeline frame plus a raw description, then
 * runs the converter on them. `Run` settles the target path, and `WriteFrames` steps the timeline,
 * recomputes the model and writes each frame into a staging folder. The description follows the
 * last frame, since it lists the materials that the frames gathered. Only then is everything
 * renamed into place and the converter started. Scoped objects restore the timeline, the progress
 * mode and the exporting flag on every way out.
 */
#include "shell/GrowthSequenceExport.h"

#include "assets/Assets.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "document/RawFile.h"
#include "document/TreeDocument.h"
#include "generation/ForceObject.h"
#include "model/Progress.h"
#include "model/TreeModel.h"
#include "nodes/NodeRequests.h"
#include "nodes/RawBinaryFile.h"
#include "nodes/StartNode.h"
#include "shell/ExporterDescriptions.h"
#include "shell/FileDialogs.h"
#include "wind/Fan.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

namespace
{

constexpr const char* c_szConverter = "AlembicOut";
constexpr const char* c_szFrameExtension = ".bin";

// Shared by the whole process and read through `IsExporting`, so code far from this class, such as
// the raw writer, can tell that a sequence is under way.
bool s_bExporting = false;

/// Silences the model's own progress while the export shows its own, and ends it in every case.
class CSilentComputes
{
public:
    explicit CSilentComputes(CTreeModel& model) : m_rModel(model)
    {
        m_rModel.BeginSequenceRender();
    }
    ~CSilentComputes() { m_rModel.EndSequenceRender(); }
    CSilentComputes(const CSilentComputes&) = delete;
    CSilentComputes& operator=(const CSilentComputes&) = delete;

private:
    CTreeModel& m_rModel;
};

/// Puts the timeline back where it was, however the export ends.
class CFrameRestorer
{
public:
    // The frame is read here, so the object must exist before the first `GoToFrame` of the export.
    explicit CFrameRestorer(IGrowthTimeline& timeline)
        : m_rTimeline(timeline), m_uiFrame(timeline.GetCurrentFrame())
    {
    }
    ~CFrameRestorer() { m_rTimeline.GoToFrame(m_uiFrame); }
    CFrameRestorer(const CFrameRestorer&) = delete;
    CFrameRestorer& operator=(const CFrameRestorer&) = delete;

private:
    IGrowthTimeline& m_rTimeline;
    uint32_t m_uiFrame;
};

/// Moves the staged description and its frames over those of `target`. Renaming within one folder
/// replaces each old file whole.
bool MoveSequence(const std::string& staged, const std::string& target, uint32_t first,
                  int frameCount)
{
    std::error_code error;
    // Stops at the first failed rename. With `first` 10 and a count of 3 it moves the files ending
    // in _00010, _00011 and _00012.
    for (int index = 0; index < frameCount && !error; ++index)
    {
        const uint32_t frame = first + static_cast<uint32_t>(index);
        std::filesystem::rename(GrowthFramePath(staged, frame), GrowthFramePath(target, frame),
                                error);
    }
    if (!error)
    {
        // The description goes last, so a new one never stands at the target before all of its
        // frames do.
        std::filesystem::rename(staged, target, error);
    }
    if (error)
    {
        KivPrintf("<error>The growth sequence could not be moved to [%s]: %s\n", target.c_str(),
                  error.message().c_str());
        return false;
    }
    return true;
}

} // namespace

std::string GrowthFramePath(const std::string& descriptionPath, uint32_t frame)
{
    char number[16];
    // Five digits are a minimum, not a limit: frame 12 gives "_00012" and frame 123456 gives
    // "_123456". The longest 32-bit number needs 12 characters with the underscore and the
    // terminator, which fits the buffer.
    std::snprintf(number, sizeof(number), "_%05u", frame);
    return PathWithoutExtension(descriptionPath) + number + c_szFrameExtension;
}

bool WriteGrowthFrame(CTreeModel& model, const std::string& path)
{
    SRawBinaryFile file(path);
    // A model without a root node still gives a frame, which then holds only what its forces
    // write.
    if (CStartNode* const root = model.GetRootNode())
    {
        SRawFrameWalk walk{.m_sFile = file};
        root->WriteRawExportMeshes(walk, SRawParent{});
    }
    for (CForceObject* force : model.GetForces())
    {
        force->WriteRawExportMeshes(file);
    }
    if (!file.Commit())
    {
        KivPrintf("<error>The growth frame [%s] could not be written: %s\n", path.c_str(),
                  file.GetError().c_str());
        return false;
    }
    return true;
}

CGrowthSequenceExport::CGrowthSequenceExport(QWidget* parent, std::string exportersFolder)
    : m_pwParent(parent), m_strExportersFolder(std::move(exportersFolder))
{
}

bool CGrowthSequenceExport::IsExporting()
{
    return s_bExporting;
}

QString CGrowthSequenceExport::AskTarget(const QString& defaultName)
{
    return SaveFileDialog(m_pwParent, QObject::tr("Export Growth Sequence"),
                          QObject::tr("Growth sequence (*.xml)"), defaultName);
}

bool CGrowthSequenceExport::Run(CTreeDocument& document, IGrowthTimeline& timeline)
{
    CTreeModel& model = document.GetModel();
    const QString exportName = DefaultExportName(document.GetFilePath(), document.GetName());
    // Swaps the suggested ".fbx" for ".xml" and cuts only at the last dot, so "oak.v2.fbx" becomes
    // "oak.v2.xml".
    QString target = AskTarget(QFileInfo(exportName).completeBaseName() + ".xml");
    if (target.isEmpty())
    {
        return false;
    }
    if (QFileInfo(target).suffix().isEmpty())
    {
        target += ".xml";
    }
    if (!model.GetTimelineData().m_bGrowth)
    {
        KivPrintf(
            "<warning>Growth is off in the timeline, so every frame of the sequence shows the "
            "whole tree.\n");
    }
    return WriteFrames(model, timeline, target.toStdString());
}

bool CGrowthSequenceExport::WriteFrames(CTreeModel& model, IGrowthTimeline& timeline,
                                        const std::string& target)
{
    uint32_t first = 0;
    uint32_t last = 0;
    timeline.GetFrameRange(first, last);
    // A range that ends before it starts is treated as the single frame `first`.
    last = std::max(first, last);

    // The frames are gathered apart, so that nothing beside the target changes until all are.
    const QString targetFolder = QFileInfo(QString::fromStdString(target)).absolutePath();
    // Lies inside the target's folder, so that the final renames stay on one file system.
    // QTemporaryDir deletes the folder with whatever is left in it on every return below.
    QTemporaryDir staging(targetFolder + "/.growth-XXXXXX");
    if (!staging.isValid())
    {
        KivPrintf("<error>The growth sequence [%s] could not be written: no files can be made in "
                  "[%s].\n",
                  target.c_str(), targetFolder.toStdString().c_str());
        return false;
    }
    // Keeps the target's file name, so `GrowthFramePath` gives staged and final frames the same
    // names.
    const std::string stagedDescription =
        staging.path().toStdString() + "/" + FileNameOfPath(target);

    // Lives until the function returns, so the timeline goes back only after `StartConverter` has
    // ended.
    const CFrameRestorer restorer(timeline);
    const KivScopedValue exporting(s_bExporting, true);
    // Cleared once before the first frame and not between frames, so that material numbers run on
    // through the sequence. Each way out below clears them again.
    model.GetAssets().ClearMaterialVariants();
    model.GetFan()->UpdateIfPending();
    model.UpdateWindAnchor();

    // Both ends count, so frames 10 to 12 make 3. The cap is one below INT32_MAX because the 1 is
    // added afterwards, which keeps the sum within an int.
    const int frameCount = static_cast<int>(std::min<uint32_t>(last - first, INT32_MAX - 1)) + 1;
    bool written = true;
    {
        const CSilentComputes silent(model);
        const CProgress progress("Exporting Growth Sequence", frameCount);
        for (int index = 0; index < frameCount && written; ++index)
        {
            const uint32_t frame = first + static_cast<uint32_t>(index);
            // False means that the user cancelled. The frames written so far vanish with the
            // staging folder, and the target has not been touched yet.
            if (!progress.Update(index, "Frame " + std::to_string(frame) + "...\n"))
            {
                KivPrintf("The growth sequence [%s] was cancelled; no file was changed.\n",
                          target.c_str());
                model.GetAssets().ClearMaterialVariants();
                return false;
            }
            timeline.GoToFrame(frame);
            // The model must be computed for the new frame before it is written. A failed compute
            // skips the write and ends the loop, though `OnIdle` still runs.
            written = model.Compute();
            model.OnIdle(false);
            written = written && WriteGrowthFrame(model, GrowthFramePath(stagedDescription, frame));
        }
    }
    // Needs the material variants of all frames, so it comes after the loop and before they are
    // cleared. The exporting flag is still set here, which makes the raw writer leave out the
    // vertices.
    written = written && WriteRawFile(model, stagedDescription, {.m_bKeepMaterialNumbers = true});
    model.GetAssets().ClearMaterialVariants();
    if (!written)
    {
        KivPrintf("<error>The growth sequence [%s] was not written.\n", target.c_str());
        return false;
    }

    if (!MoveSequence(stagedDescription, target, first, frameCount))
    {
        return false;
    }
    KivPrintf("Wrote %d frames of growth beside [%s].\n", frameCount, target.c_str());
    // The result is true whatever the converter does, as the sequence itself is already in place.
    StartConverter(target, frameCount);
    return true;
}

void CGrowthSequenceExport::StartConverter(const std::string& descriptionPath, int frameCount)
{
    const QString folder = QDir(QString::fromStdString(m_strExportersFolder)).absolutePath();
    // Given a folder list, Qt searches only there and not in PATH, so a program of the same name
    // elsewhere is not picked up.
    const QString program = QStandardPaths::findExecutable(c_szConverter, {folder});
    if (program.isEmpty())
    {
        KivPrintf("<warning>The converter %s is not installed in [%s], so the %d frames stay as "
                  "they are.\n",
                  c_szConverter, folder.toStdString().c_str(), frameCount);
        return;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {"-growth", QString::fromStdString(descriptionPath)});
    if (!process.waitForStarted())
    {
        KivPrintf("<warning> The converter [%s] could not be started.\n",
                  program.toStdString().c_str());
        return;
    }
    // Waits without a time limit, since QProcess kills a child that still runs when the object is
    // destroyed. The calling thread is blocked until the converter ends.
    process.waitForFinished(-1);
}
