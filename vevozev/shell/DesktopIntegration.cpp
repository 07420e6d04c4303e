/*
 * Looks up whether the desktop knows the model type and this program's entry, and prints a hint to
 * the console if it does not.
 */
#include "shell/DesktopIntegration.h"

#include "core/KivPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSettings>
#include <QStandardPaths>

namespace
{

constexpr const char* c_szDesktopEntry = "applications/arbolix-vevozev.desktop";
constexpr const char* c_szModelType = "application/x-arbolix-model";
constexpr const char* c_szNotedKey = "DesktopIntegration/NotedFor";

} // namespace

bool IsDesktopIntegrated()
{
    // A package file alone is not enough: the type counts once the database has been updated.
    return QMimeDatabase().mimeTypeForName(c_szModelType).isValid() &&
           !QStandardPaths::locate(QStandardPaths::GenericDataLocation, c_szDesktopEntry).isEmpty();
}

void CheckDesktopIntegration(const std::string& applicationFolder, bool integrated)
{
    // Made clean because it is shown to the user and compared as text with the stored note:
    // "/opt/x/bin" gives "/opt/x/share".
    const QString share = QDir::cleanPath(QString::fromStdString(applicationFolder) + "/../share");
    QSettings settings;
    if (integrated || !QFileInfo::exists(share + "/" + c_szDesktopEntry) ||
        settings.value(c_szNotedKey).toString() == share)
    {
        return;
    }
    KivPrintf("Models open with Arbolix from the desktop once [%s] is among the data folders "
              "(XDG_DATA_DIRS) and update-mime-database has run there.\n",
              share.toStdString().c_str());
    // Stored only after the note was printed. The key holds one folder, so a program run from
    // elsewhere prints its own note and replaces it.
    settings.setValue(c_szNotedKey, share);
}
