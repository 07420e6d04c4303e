#pragma once

#include "shell/ExportCommand.h"
#include "tests/support/ProjectPaths.h"

#include <QString>

#include <utility>

/// An export through the staged OBJ exporter to a target chosen beforehand, as if typed into the
/// save dialog.
class CObjExport : public CExportCommand
{
public:
    CObjExport(QWidget* parent, QString target)
        : CExportCommand(parent, StagedPath("exporters")), m_strTarget(std::move(target))
    {
    }

protected:
    QString AskTarget(const QString&, const QString&, QString& filter) override
    {
        filter = "Wavefront OBJ (*.obj)";
        return m_strTarget;
    }

private:
    QString m_strTarget;
};
