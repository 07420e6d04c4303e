/*
 * Captures a material from a tree window's view: derives three file names from the chosen path,
 * renders the passes into them and builds a material that points to them. The root generator's
 * hidden state is changed for the renders and put back at the end.
 */
#include "shell/tool_dialogs/MaterialCapture.h"

#include "generation/Generator.h"
#include "tree_window/TreeWindow.h"

#include <QFileInfo>

SMaterialCaptureFiles MaterialCaptureFiles(const QString& chosenPath)
{
    QString path = chosenPath;
    // QFileInfo looks only at the file name, so a dot in a folder does not count, and after this
    // the last dot is the one before the extension. "oak.bark.png" splits into "oak.bark" and
    // "png", which gives "oak.bark_Normal.png".
    if (QFileInfo(path).suffix().isEmpty())
    {
        path += ".tga";
    }
    const qsizetype dot = path.lastIndexOf('.');
    const QString base = path.left(dot);
    const QString extension = path.mid(dot + 1);
    return {.m_strColor = base + "." + extension,
            .m_strNormal = base + "_Normal." + extension,
            .m_strSpecular = base + "_Spec." + extension};
}

SMaterial MakeCapturedMaterial(const SMaterialCaptureFiles& files)
{
    SMaterial material;
    material.Name = QFileInfo(files.m_strColor).completeBaseName().toStdString();
    material.SetLayerFile(LAYER_DIFFUSE, files.m_strColor.toStdString());
    material.SetLayerFile(LAYER_NORMAL, files.m_strNormal.toStdString());
    material.SetLayerFile(LAYER_SPECULAR, files.m_strSpecular.toStdString());
    return material;
}

void CaptureMaterial(CTreeWindow& window, const QString& chosenPath,
                     const std::function<void(const SMaterial&)>& handOver)
{
    const SMaterialCaptureFiles files = MaterialCaptureFiles(chosenPath);
    CGenerator* const root = window.GetModel().GetTreeGenerator();
    const bool wasHidden = root != nullptr && root->IsHidden();
    if (root != nullptr)
    {
        root->SetHidden(true);
    }
    window.RenderScreenshot(files.m_strColor, true, 1);
    window.RenderScreenshot(files.m_strNormal, true, 2);
    window.RenderScreenshot(files.m_strSpecular, true, 3);
    window.RenderScreenshot(files.m_strSpecular, true, 4);
    handOver(MakeCapturedMaterial(files));
    if (root != nullptr)
    {
        root->SetHidden(wasHidden);
    }
}
