#pragma once

#include "core/KivSysApp.h"

/// Shows the application's cancellable progress dialog for as long as it lives.
class CProgress
{
public:
    /// Zero `steps` means an unknown number.
    CProgress(const std::string& title, int steps)
        : m_bShown(KivSysApp::Get().BeginProgress(title, steps, true))
    {
    }

    ~CProgress()
    {
        if (m_bShown)
        {
            KivSysApp::Get().EndProgress();
        }
    }

    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    /// False when another operation has the dialog.
    bool IsShown() const { return m_bShown; }

    /// False once the user has cancelled.
    bool Update(int step, const std::string& text) const
    {
        return !m_bShown || KivSysApp::Get().UpdateProgress(step, text);
    }

private:
    bool m_bShown;
};
