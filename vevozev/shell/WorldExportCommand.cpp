/*
 * Runs the world-building export from the questions to the written file. Run starts from the
 * stored choice, asks for a new one and for the target, and either question can end it before
 * anything is stored or written.
 */
#include "shell/WorldExportCommand.h"

#include "document/TreeDocument.h"
#include "shell/ExporterDescriptions.h"
#include "shell/FileDialogs.h"

#include <QFileInfo>

std::optional<SWorldExportChoice> CWorldExportCommand::AskChoice(const SWorldExportChoice& last)
{
    CWorldExportDialog dialog(m_pwParent);
    dialog.Load(last);
    if (dialog.exec() != QDialog::Accepted)
    {
        return std::nullopt;
    }
    return dialog.GetChoice();
}

QString CWorldExportCommand::AskTarget(const QString& filter, const QString& defaultName)
{
    return SaveFileDialog(m_pwParent, QObject::tr("Export World Building"), filter, defaultName);
}

bool CWorldExportCommand::Run(CTreeDocument& document)
{
    const std::optional<SWorldExportChoice> choice = AskChoice(SWorldExportChoice::Load());
    if (!choice)
    {
        return false;
    }

    const QString extension = WorldExportExtension(choice->m_eFormat);
    const QString exportName = DefaultExportName(document.GetFilePath(), document.GetName());
    // Only the last extension is replaced: "oak.v2.abc" suggests "oak.v2.qwa" for the QWA format.
    QString target = AskTarget(WorldExportFilter(choice->m_eFormat),
                               QFileInfo(exportName).completeBaseName() + "." + extension);
    if (target.isEmpty())
    {
        return false;
    }
    // A bare "forest" becomes "forest.qwa", while a name with any suffix stays as typed.
    if (QFileInfo(target).suffix().isEmpty())
    {
        target += "." + extension;
    }
    // Stored before writing, so the choice is remembered even if the export then returns false.
    choice->Store();
    return ExportWorldBuilding(document.GetModel(), target.toStdString(), choice->m_eNameSource,
                               choice->m_iTiles, choice->m_eFormat);
}
