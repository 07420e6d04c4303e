/*
 * Stands in for the application in tests: calls from the code under test are recorded in members,
 * and questions are answered from members that a test sets. Messages are kept behind a mutex,
 * while the undo steps and selection calls recorded here are plain vectors without a lock.
 * Relative paths are resolved against the model folder, which starts as the staged "bin".
 */
#include "tests/support/TestApp.h"

#include "pictures/PictureCodec.h"
#include "tests/support/ProjectPaths.h"

#include <algorithm>
#include <filesystem>
#include <utility>

CTestApp::CTestApp() : m_strModelFolder(StagedPath("bin"))
{
    // The system resolves "bin/../app_data" only once a program has been built into "bin".
    std::filesystem::create_directories(m_strModelFolder);
}

std::vector<std::string> CTestApp::Messages() const
{
    const std::scoped_lock lock(m_cMessageLock);
    return m_vMessages;
}

std::vector<std::string> CTestApp::TakeMessages()
{
    const std::scoped_lock lock(m_cMessageLock);
    // Reading and emptying happen under one lock, so a message from another thread lands either in
    // this result or in the next.
    return std::exchange(m_vMessages, {});
}

bool CTestApp::Printed(std::string_view text) const
{
    // Messages() takes the lock itself and returns a copy. The mutex is not recursive, so this
    // method must not hold it here.
    return std::ranges::any_of(Messages(), [text](const std::string& message)
                               { return message.find(text) != std::string::npos; });
}

void CTestApp::WriteMessage(const std::string& text)
{
    const std::scoped_lock lock(m_cMessageLock);
    m_vMessages.push_back(text);
}

void CTestApp::AddUndoStep(KivBase* object, const std::string& label, bool created)
{
    m_vUndoSteps.push_back({object, label, created});
}

void CTestApp::SelectAll(bool select)
{
    m_vSelectAllCalls.push_back(select);
    // ClearSelection() also ends up here, with false.
    SelectionChanged();
}

void CTestApp::HighSpeedRenderingFailed(const std::string& reason)
{
    WriteMessage("<error>" + reason);
    m_bUseVertexBuffers = false;
}

KivProperty* CTestApp::CreateCurveProperty(KivPropertyContainer* container, const std::string& name,
                                           KivPropertyFlags)
{
    return m_fnCreateCurveProperty ? m_fnCreateCurveProperty(container, name) : nullptr;
}

bool CTestApp::IsMouseButtonDown(KivMouseButton button) const
{
    return m_setButtonsDown.contains(button);
}

KivConflictAnswer CTestApp::ResolveNodeGeneratorConflict(const std::string&, const std::string&)
{
    return m_eConflictAnswer;
}

std::string CTestApp::GetApplicationFolder() const
{
    return m_strApplicationFolder.empty() ? StagedPath("bin") : m_strApplicationFolder;
}

std::string CTestApp::MakeRelativePath(const std::string& path) const
{
    // Works on the text alone: with the base "/a/bin", "/a/data/x.png" becomes "../data/x.png".
    return std::filesystem::path(path).lexically_proximate(m_strModelFolder);
}

std::string CTestApp::MakeAbsolutePath(const std::string& path) const
{
    // A leading '*' means that the rest is returned as it stands, without the model folder.
    if (path.starts_with('*'))
    {
        return path.substr(1);
    }
    return (std::filesystem::path(m_strModelFolder) / path).lexically_normal();
}

bool CTestApp::CopyFile(const std::string& source, const std::string& destination)
{
    // With an error code nothing is thrown for a failed copy; a destination that already exists
    // gives false.
    std::error_code error;
    return std::filesystem::copy_file(source, destination, error);
}

std::optional<KivPixels> CTestApp::LoadImage(const std::string& path, bool widen)
{
    return DecodePicture(path, widen);
}

std::optional<KivPixels> CTestApp::ResizeImage(const KivPixels& pixels, int width, int height)
{
    return ResizePicture(pixels, width, height);
}
