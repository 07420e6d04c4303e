#pragma once

#include "shell/ConsoleMarkup.h"

#include <QElapsedTimer>
#include <QTextEdit>
#include <QTimer>

#include <atomic>
#include <mutex>

/// The read-only log of the console dock, fed by the application's message sink.
///
/// `WriteText` may be called on any thread; it parses under the view's own lock, which is the one
/// critical section of the sink, and leaves every widget effect to the GUI thread by a queued call,
/// so that no dialog ever runs under the lock. The view shows only the text that is new since the
/// last refresh, at most every 50 ms while messages keep coming, unless a message flushes.
class CConsoleView : public QTextEdit
{
    Q_OBJECT

public:
    explicit CConsoleView(QWidget* parent = nullptr);
    ~CConsoleView() override;

    /// Any thread.
    void WriteText(std::string_view text);

    /// The whole log as HTML. Any thread.
    std::string GetKeptText() const;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void UpdateConsole();
    void Reset();
    void Save();
    void ToggleLineWrap(bool wrap);
    void ResetErrors();

signals:
    /// A warning, an error or an alert wants the console in front.
    void ConsoleWanted();
    void AlertRaised(const QString& text);

    /// The log has shown a fatal error; the program must end.
    void FatalRaised();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// GUI thread.
    void ApplyEffects(const SConsoleEffects& effects);
    void ArmTimer();
    static bool IsGuiThread();

    mutable std::mutex m_cLock;
    CConsoleMarkup m_cMarkup;
    bool m_bFatalPending = false;
    std::atomic<bool> m_bArmQueued = false;

    QTimer m_cRefreshTimer;
    QElapsedTimer m_cSinceRefresh;
};
