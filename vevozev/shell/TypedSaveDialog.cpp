#include "shell/TypedSaveDialog.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>

namespace
{

/// A save dialog that keeps a typed name with quotes whole.
class CTypedSaveDialog : public QFileDialog
{
public:
    CTypedSaveDialog(QWidget* parent, const QString& title, const QString& start,
                     const QString& filter)
        : QFileDialog(parent, title, start, filter)
    {
        setAcceptMode(QFileDialog::AcceptSave);
    }

    /// Empty unless the typed name held a quote.
    const QString& GetTypedPath() const { return m_strTypedPath; }

    void accept() override
    {
        // The system's own dialog has no such field and gives the name as it was typed.
        const auto* field = findChild<QLineEdit*>("fileNameEdit");
        const QString typed = field != nullptr ? field->text() : QString();
        if (!typed.contains('"'))
        {
            QFileDialog::accept();
            return;
        }
        const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
        if (QFileInfo(path).isDir())
        {
            QMessageBox::warning(this, windowTitle(), tr("%1 is a folder.").arg(path));
            return;
        }
        if (QFileInfo::exists(path) && !testOption(QFileDialog::DontConfirmOverwrite) &&
            QMessageBox::question(this, windowTitle(),
                                  tr("The file %1 exists already. Do you want to replace it?")
                                      .arg(QFileInfo(path).fileName())) != QMessageBox::Yes)
        {
            return;
        }
        m_strTypedPath = path;
        // Past the file dialog's own acceptance, which would split the name at its quotes.
        QDialog::accept(); // NOLINT(bugprone-parent-virtual-call)
    }

private:
    QString m_strTypedPath;
};

} // namespace

QString GetTypedSaveFileName(QWidget* parent, const QString& title, const QString& start,
                             const QString& filter, QString* selectedFilter,
                             QFileDialog::Options options)
{
    CTypedSaveDialog dialog(parent, title, start, filter);
    dialog.setOptions(options);
    if (selectedFilter != nullptr && !selectedFilter->isEmpty())
    {
        dialog.selectNameFilter(*selectedFilter);
    }
    if (dialog.exec() != QDialog::Accepted)
    {
        return {};
    }
    if (selectedFilter != nullptr)
    {
        *selectedFilter = dialog.selectedNameFilter();
    }
    return !dialog.GetTypedPath().isEmpty() ? dialog.GetTypedPath()
                                            : dialog.selectedFiles().value(0);
}
