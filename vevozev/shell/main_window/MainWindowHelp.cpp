/*
 * Turns requests for help into addresses and hands them to the desktop's browser. The addresses
 * come from the preferences and the application folder, and every request passes through
 * OpenInBrowser, which reports a failure on the console.
 */
#include "shell/main_window/MainWindow.h"

#include "core/KivPrint.h"

#include <QDesktopServices>
#include <QFileInfo>

void MainWindow::ShowHelpTopic(const std::string& topic)
{
    const QUrl guide = HelpPageUrl(EHelpPage::Guide, m_sPreferences, GetApplicationFolder());
    // An empty guide address is passed on as it is, without a topic, so that OpenInBrowser can
    // report that none is set.
    OpenInBrowser(EHelpPage::Guide, guide.isEmpty() ? guide : HelpTopicUrl(guide, topic));
}

void MainWindow::ShowPropertyGroupHelp(const std::string& typeName, const std::string& group)
{
    const QUrl guide = HelpPageUrl(EHelpPage::Guide, m_sPreferences, GetApplicationFolder());
    ShowHelpTopic(PropertyGroupHelpTopic(guide, typeName, group));
}

void MainWindow::OpenHelpPage(EHelpPage page)
{
    OpenInBrowser(page, HelpPageUrl(page, m_sPreferences, GetApplicationFolder()));
}

bool MainWindow::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void MainWindow::OpenInBrowser(EHelpPage page, const QUrl& url)
{
    const char* const name = HelpPageName(page);
    if (url.isEmpty() || !url.isValid())
    {
        KivPrintf("<warning>No address is set for the %s. Give one in the preferences, under "
                  "\"Pages in the browser\".\n",
                  name);
        ShowConsole();
        return;
    }
    // Only a local page can be checked beforehand; a web address goes straight to the browser.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
    {
        KivPrintf("<error>The %s [%s] is missing.\n", name, url.toLocalFile().toUtf8().constData());
        ShowConsole();
        return;
    }
    if (!OpenUrl(url))
    {
        KivPrintf("<warning>No browser could open [%s].\n", url.toString().toUtf8().constData());
        ShowConsole();
    }
}
