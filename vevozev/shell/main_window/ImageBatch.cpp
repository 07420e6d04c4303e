#include "shell/main_window/ImageBatch.h"

#include "core/KivFiles.h"
#include "scene/KivDisplaySystem.h"
#include "shell/main_window/MainWindow.h"
#include "tree_window/TreeWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <iostream>
#include <sstream>

namespace
{

constexpr int c_iImageWidth = 800;
constexpr int c_iImageHeight = 1000;

/// A context of its own, sharing its objects with every other, and a framebuffer to draw into.
class COffscreenTarget
{
public:
    bool Create()
    {
        m_cContext.setShareContext(QOpenGLContext::globalShareContext());
        m_cContext.setFormat(QSurfaceFormat::defaultFormat());
        m_cSurface.setFormat(m_cContext.format());
        m_cSurface.create();
        if (!m_cContext.create() || !m_cContext.makeCurrent(&m_cSurface))
        {
            return false;
        }
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(
            QSize(c_iImageWidth, c_iImageHeight), format);
        return m_pFramebuffer->isValid();
    }

    QImage Render(CTreeWindow& tree)
    {
        m_pFramebuffer->bind();
        tree.Resize(c_iImageWidth, c_iImageHeight);
        KivDisplaySystem::SetWindowRegion({.m_iWidth = c_iImageWidth,
                                           .m_iHeight = c_iImageHeight,
                                           .m_iFullWidth = c_iImageWidth,
                                           .m_iFullHeight = c_iImageHeight});
        // The first frame computes the tree and frames it; the next one shows it framed.
        for (int pass = 0; pass < 3; ++pass)
        {
            KivDisplaySystem::SetViewport(0, 0, c_iImageWidth, c_iImageHeight);
            const std::array<float, 4> background = tree.GetBackgroundColor();
            QOpenGLFunctions& gl = *m_cContext.functions();
            gl.glClearColor(background[0], background[1], background[2], 1.0f);
            gl.glClear(tree.GetClearMask());
            tree.Draw();
        }
        m_cContext.functions()->glFinish();
        QImage image = m_pFramebuffer->toImage();
        m_pFramebuffer->release();
        return image;
    }

private:
    QOffscreenSurface m_cSurface;
    QOpenGLContext m_cContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
};

std::vector<std::string> ReadModelList(const std::string& listPath, bool& readable)
{
    std::vector<std::string> models;
    const std::optional<std::string> text = ReadWholeFile(listPath);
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
        std::cerr << "The list of models " << line.m_strImageList << " cannot be read.\n";
        return 1;
    }
    COffscreenTarget target;
    if (!target.Create())
    {
        std::cerr << "No OpenGL context can be made to render the models in.\n";
        return 1;
    }

    int failures = 0;
    for (const std::string& model : models)
    {
        CTreeWindow tree;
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
            tree.OnShown();
            tree.InitializeObjectsGL();
            const std::string picture = SiblingPath(model, ".jpg");
            const bool saved =
                !line.ChangesModels() || tree.Save(SiblingPath(model, "_edited.qpm"));
            if (!target.Render(tree).save(QString::fromStdString(picture), "JPG", 92))
            {
                std::cerr << picture << ": the picture cannot be written.\n";
            }
            else if (!saved)
            {
                std::cerr << model << ": the changed model cannot be saved.\n";
            }
            else
            {
                rendered = true;
            }
            tree.ReleaseObjectsGL();
        }
        window.SetBatchWindow(nullptr);
        failures += rendered ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
