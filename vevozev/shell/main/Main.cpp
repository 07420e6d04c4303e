#include "core/KivFiles.h"
#include "gl/KivTextureText.h"
#include "shell/Application.h"
#include "shell/Autosave.h"
#include "shell/CommandLine.h"
#include "shell/FilesAside.h"
#include "shell/main_window/ImageBatch.h"
#include "shell/main_window/MainWindow.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

namespace
{

void HandleQtMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    if (type == QtFatalMsg)
    {
        std::fprintf(stderr, "Fatal: %s\n", bytes.constData());
        std::abort();
    }
    std::fprintf(stderr, "%s\n", bytes.constData());
}

std::vector<std::string> ArgumentsAfterProgram(const QStringList& arguments)
{
    std::vector<std::string> words;
    for (qsizetype index = 1; index < arguments.size(); ++index)
    {
        words.push_back(arguments[index].toStdString());
    }
    return words;
}

/// Whether the words as given, before the window system takes its own options, ask for the usage.
/// Printing it must not need a display.
bool AsksForUsage(int argc, char** argv)
{
    return ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc))
        .m_bHelp;
}

#if defined(__SANITIZE_ADDRESS__)
/// The leak check of a sanitized build runs after the display has closed, and closing it unloads
/// the GL driver. What the driver keeps until the end would then be reported from addresses in no
/// module, which its suppression cannot name. Kept loaded, the driver's own blocks are named.
struct SGraphicsDriverPin
{
    ~SGraphicsDriverPin()
    {
        std::vector<std::string> drivers;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* found)
            {
                const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
                if (name.ends_with("_dri.so"))
                {
                    static_cast<std::vector<std::string>*>(found)->emplace_back(name);
                }
                return 0;
            },
            &drivers);
        for (const std::string& driver : drivers)
        {
            dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
    }
};
#endif

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(HandleQtMessage);
    if (AsksForUsage(argc, argv))
    {
        std::cerr << CommandLineUsage();
        return -1;
    }
    CApplication::PrepareApplication();
    CApplication application(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    const SGraphicsDriverPin pin; // Before the window, so that it acts after the window is gone.
#endif

    const SCommandLine line = ParseCommandLine(ArgumentsAfterProgram(application.arguments()));
    if (line.m_bHelp || !line.m_strError.empty())
    {
        if (!line.m_strError.empty())
        {
            std::cerr << line.m_strError << "\n\n";
        }
        std::cerr << CommandLineUsage();
        return -1;
    }

    // The window is the application that every framework object reaches, so it comes first.
    MainWindow window;
    // Files that an export had moved aside when a run of ours died go back first.
    CFilesAside::RestoreLeftBehind(CFilesAside::DefaultJournalFolder());
    const std::string folder = window.GetApplicationFolder();
    KivTextureText::Initialize(
        ReadWholeFile(folder + "/../app_data/verdana_large.fnt").value_or(""));

    if (!line.m_strImageList.empty())
    {
        return RunImageBatch(window, line);
    }

    // The model is there before the window shows, so that the first keys already reach it. A
    // start without one may recover a backup instead of making a new tree.
    const bool haveBackups = !CAutosave::FindLeftBackups().empty();
    if (line.m_strModel.empty() && !haveBackups)
    {
        window.NewTreeWindow();
    }
    else if (!line.m_strModel.empty() && !window.OpenFile(QString::fromStdString(line.m_strModel)))
    {
        std::cerr << line.m_strModel << ": the model cannot be read.\n";
    }
    for (const SPropertySetting& setting : line.m_vSettings)
    {
        if (!window.EditCommandLineTreeProperty(setting.m_strGenerator, setting.m_strProperty,
                                                setting.m_strValue))
        {
            std::cerr << "-set " << setting.m_strGenerator << " " << setting.m_strProperty
                      << " was refused.\n";
        }
    }
    if (line.m_bRandomize)
    {
        window.RandomizeActiveTree();
    }
    window.show();
    window.OfferLeftBackups(line.m_strModel.empty());
    return application.exec();
}
