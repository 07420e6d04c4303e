/*
 * Keeps one tree document alive without a window, while messages gather behind a lock until
 * TakeMessages hands them over and leaves the list empty.
 */
#include "document/HeadlessApp.h"

#include "pictures/PictureCodec.h"

CHeadlessApp::CHeadlessApp(std::string applicationFolder)
    : m_strApplicationFolder(std::move(applicationFolder))
{
    NewDocument();
}

CHeadlessApp::~CHeadlessApp()
{
    // The reset clears the pointer before it deletes, so GetActiveDocument returns null to
    // whatever asks while the document is being destroyed.
    m_pDocument.reset();
}

void CHeadlessApp::Settle()
{
    m_pDocument->EndUndoAction();
    GetModel().Compute();
    GetModel().OnIdle(false);
    GetModel().RebuildRenderBatches(GetModel().GetCurrentLod(), false);
}

std::vector<std::string> CHeadlessApp::TakeMessages()
{
    const std::scoped_lock lock(m_cMessageLock);
    return std::exchange(m_vMessages, {});
}

void CHeadlessApp::WriteMessage(const std::string& text)
{
    const std::scoped_lock lock(m_cMessageLock);
    m_vMessages.push_back(text);
}

std::optional<KivPixels> CHeadlessApp::LoadImage(const std::string& path, bool widen)
{
    return DecodePicture(path, widen);
}

std::optional<KivPixels> CHeadlessApp::ResizeImage(const KivPixels& pixels, int width, int height)
{
    return ResizePicture(pixels, width, height);
}
