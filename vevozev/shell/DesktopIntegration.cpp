#include "shell/DesktopIntegration.h"

#include "core/KivPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

constexpr const char* c_szDesktopEntry = "applications/arbolix-vevozev.desktop";
constexpr const char* c_szMimeType = "mime/packages/arbolix-vevozev.xml";

bool IsInstalled(const char* relative)
{
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative).isEmpty();
}

} // namespace

void CheckDesktopIntegration(const std::string& applicationFolder)
{
    if (IsInstalled(c_szDesktopEntry) && IsInstalled(c_szMimeType))
    {
        return;
    }
    const QString share = QDir::cleanPath(QString::fromStdString(applicationFolder) + "/../share");
    if (QFileInfo::exists(share + "/" + c_szDesktopEntry))
    {
        KivPrintf("Models open with Arbolix from the desktop once [%s] is among the data folders "
                  "(XDG_DATA_DIRS) and update-mime-database has run there.\n",
                  share.toStdString().c_str());
    }
}
