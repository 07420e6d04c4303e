#pragma once

#include "shell/WorldExportDialog.h"

#include <QString>

#include <optional>

class CTreeDocument;
class QWidget;

/// The world-building export of the File menu: asks for the tiles, names and format, then for the
/// file, and writes where the model's proxies stand. The choice is remembered only when the export
/// goes ahead. The questions are virtual, so that a run can be driven without dialogs.
class CWorldExportCommand
{
public:
    explicit CWorldExportCommand(QWidget* parent) : m_pwParent(parent) {}
    virtual ~CWorldExportCommand() = default;

    /// True when a file was written.
    bool Run(CTreeDocument& document);

protected:
    /// Nothing to cancel.
    virtual std::optional<SWorldExportChoice> AskChoice(const SWorldExportChoice& last);

    /// Empty to cancel.
    virtual QString AskTarget(const QString& filter, const QString& defaultName);

private:
    QWidget* m_pwParent;
};
