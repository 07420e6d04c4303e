#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

/// Answers the next dialog of that type that opens. It looks for one every few milliseconds, as a
/// dialog can take long to come up on a busy machine, so that no answer is given too early and
/// lost. `answer` fills the dialog; then `true` accepts it and `false` rejects it, and without
/// either `answer` closes it itself, as with a button of the dialog's own. A dialog that never
/// comes fails the test when the driver ends.
template <typename Dialog>
class CDialogDriver
{
public:
    CDialogDriver(std::function<void(Dialog&)> answer, std::optional<bool> accept = std::nullopt)
        : m_fnAnswer(std::move(answer)), m_bAccept(accept)
    {
        m_cTimer.setInterval(10);
        QObject::connect(&m_cTimer, &QTimer::timeout, [this] { Poll(); });
        m_cTimer.start();
    }
    ~CDialogDriver() { EXPECT_TRUE(m_bDone) << "the dialog never opened"; }

    CDialogDriver(const CDialogDriver&) = delete;
    CDialogDriver& operator=(const CDialogDriver&) = delete;

private:
    void Poll()
    {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || m_bDone)
        {
            return;
        }
        m_bDone = true;
        m_cTimer.stop();
        m_fnAnswer(*dialog);
        // Through the base, where a dialog may have made its overrides protected.
        QDialog& closed = *dialog;
        if (m_bAccept == true)
        {
            closed.accept();
        }
        else if (m_bAccept == false)
        {
            closed.reject();
        }
    }

    std::function<void(Dialog&)> m_fnAnswer;
    std::optional<bool> m_bAccept;
    bool m_bDone = false;
    QTimer m_cTimer;
};
