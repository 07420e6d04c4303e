/*
 * Renders a list of model files to pictures one after another, using a single shared OpenGL
 * context and a fresh tree window for each model. The list is read first, and each model is then
 * loaded, changed as the command line asks, optionally saved, and drawn offscreen. A model that
 * fails is reported and counted but does not stop the rest. Only an unreadable list or a missing
 * context ends the run early.
 */
#include "shell/main_window/ImageBatch.h"

#include "core/KivFiles.h"
#include "shell/main_window/MainWindow.h"
#include "shell/main_window/SharedGlContext.h"
#include "tree_window/ScreenshotImage.h"
#include "tree_window/TreeWindow.h"
#include "xml/KivCompression.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <iostream>
#include <sstream>

namespace
{

constexpr int c_iImageWidth = 800;
constexpr int c_iImageHeight = 1000;

// Blank lines and lines starting with # are skipped, and relative paths are taken from the list's
// own folder: "oak.qpm" in /trees/list.txt becomes /trees/oak.qpm. The readable flag tells a
// failed read from a list that is merely empty.
std::vector<std::string> ReadModelList(const std::string& listPath, bool& readable)
{
    std::vector<std::string> models;
    // A list of paths needs no more text than the largest document holds.
    const std::optional<std::string> text = ReadWholeFile(listPath, c_uiMaxReadFileSize);
    readable = text.has_value();
    std::istringstream lines(text.value_or(""));
    const QString listFolder = QFileInfo(QString::fromStdString(listPath)).absolutePath();
    for (std::string line; std::getline(lines, line);)
    {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        {
            line.pop_back();
        }
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        const QFileInfo model(QString::fromStdString(line));
        models.push_back(model.isAbsolute() ? line
                                            : (listFolder + "/" + model.filePath()).toStdString());
    }
    return models;
}

bool ApplyCommandLine(CTreeWindow& tree, const SCommandLine& line)
{
    bool applied = true;
    for (const SPropertySetting& setting : line.m_vSettings)
    {
        // The call stands left of the &&, so one refused setting does not keep the later ones from
        // being tried.
        applied = tree.GetModel().SetGeneratorProperty(setting.m_strGenerator,
                                                       setting.m_strProperty, setting.m_strValue) &&
                  applied;
    }
    if (line.m_bRandomize)
    {
        tree.GetModel().Randomize(false);
    }
    tree.EndUndoAction();
    return applied;
}

// Only the last suffix is replaced: /trees/oak.v2.qpm with ".jpg" gives /trees/oak.v2.jpg. Models
// in one folder that differ only in that suffix share an output name.
std::string SiblingPath(const std::string& model, const char* ending)
{
    const QFileInfo info(QString::fromStdString(model));
    return info.dir().filePath(info.completeBaseName() + ending).toStdString();
}

} // namespace

int RunImageBatch(MainWindow& window, const SCommandLine& line)
{
    bool readable = false;
    const std::vector<std::string> models = ReadModelList(line.m_strImageList, readable);
    if (!readable)
    {
        // Asked only after the read failed, to choose the message. The shift by 20 turns bytes
        // into whole megabytes.
        const bool tooLong = RegularFileSize(line.m_strImageList).value_or(0) > c_uiMaxReadFileSize;
        std::cerr << "The list of models " << line.m_strImageList
                  << (tooLong ? " is over " + std::to_string(c_uiMaxReadFileSize >> 20) +
                                    " MB, more than any list of models holds.\n"
                              : std::string(" cannot be read.\n"));
        return 1;
    }
    // Declared outside the loop so that it outlives every tree whose objects are made in it.
    CSharedGlContext context;
    if (!context.MakeCurrent())
    {
        std::cerr << "No OpenGL context can be made to render the models in.\n";
        return 1;
    }

    int failures = 0;
    for (const std::string& model : models)
    {
        CTreeWindow tree;
        // The main window holds a bare pointer to this local tree, so it is cleared again before
        // the iteration ends and the tree is destroyed.
        window.SetBatchWindow(&tree);
        bool rendered = false;
        if (!tree.Load(model))
        {
            std::cerr << model << ": the model cannot be read.\n";
        }
        else if (!ApplyCommandLine(tree, line))
        {
            std::cerr << model << ": a -set of the command line was refused.\n";
        }
        else
        {
            // The models' objects are made in the program's context, and drawn in the picture's.
            context.MakeCurrent();
            tree.OnShown();
            tree.InitializeObjectsGL();
            const std::string picture = SiblingPath(model, ".jpg");
            // An unchanged model counts as saved. A failed save does not prevent the picture; it
            // is reported afterwards and still makes the model a failure.
            const bool saved =
                !line.ChangesModels() || tree.Save(SiblingPath(model, "_edited.qpm"));
            KivImage image;
            std::string error;
            if (!tree.RenderOffscreen(c_iImageWidth, c_iImageHeight, true,
                                      tree.GetBackgroundColor(), image, error) ||
                !WriteImageFile(picture, image, false, error))
            {
                std::cerr << picture << ": the picture cannot be written. " << error << "\n";
            }
            else if (!saved)
            {
                std::cerr << model << ": the changed model cannot be saved.\n";
            }
            else
            {
                rendered = true;
            }
            context.MakeCurrent();
            tree.ReleaseObjectsGL();
        }
        window.SetBatchWindow(nullptr);
        failures += rendered ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
