/*
 * Feeds messages into one markup parser and redraws a text widget from the parser's HTML on the
 * GUI thread. A message is parsed at once under the lock, while the redraw follows directly, by a
 * single-shot timer, or by a queued call when another thread wrote it. The parser's HTML is the
 * master copy: a refresh replaces the widget's whole content with it. The lock guards the parser
 * and the fatal flag, and is released before the widget is touched.
 */
#include "shell/ConsoleView.h"

#include "shell/FileDialogs.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>
#include <QTextStream>
#include <QThread>

namespace
{

// Serves both as the gap after which a message on the GUI thread is drawn directly and as the
// timer's delay for the others.
constexpr int c_iRefreshMs = 50;
constexpr const char* c_szWordWrapKey = "Console/WordWrap";

} // namespace

CConsoleView::CConsoleView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    m_cRefreshTimer.setSingleShot(true);
    connect(&m_cRefreshTimer, &QTimer::timeout, this, &CConsoleView::UpdateConsole);
    m_cSinceRefresh.start();
    ToggleLineWrap(QSettings().value(c_szWordWrapKey, 0).toInt() == 1);
}

CConsoleView::~CConsoleView()
{
    QSettings().setValue(c_szWordWrapKey, lineWrapMode() == QTextEdit::NoWrap ? 0 : 1);
}

bool CConsoleView::IsGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

void CConsoleView::WriteText(std::string_view text)
{
    SConsoleEffects effects;
    {
        const std::scoped_lock lock(m_cLock);
        m_cMarkup.Write(text, effects);
        // Only raised here, so a later ordinary message cannot wipe out a fatal one that no
        // refresh has picked up yet.
        m_bFatalPending = m_bFatalPending || effects.m_bFatal;
    }

    const bool widgetWork =
        effects.m_bShowConsole || effects.m_bFlush || !effects.m_vAlerts.empty();
    if (widgetWork)
    {
        // Queued even on the GUI thread, so that the slots run after this call has returned. The
        // lambda holds its own copy of the effects, which are local here.
        QMetaObject::invokeMethod(
            this, [this, effects] { ApplyEffects(effects); }, Qt::QueuedConnection);
    }

    if (!IsGuiThread())
    {
        // A burst from other threads posts one call: the first exchange returns false and posts,
        // the next ones find true until `ArmTimer` lowers the flag.
        if (!m_bArmQueued.exchange(true))
        {
            QMetaObject::invokeMethod(this, &CConsoleView::ArmTimer, Qt::QueuedConnection);
        }
        return;
    }
    if (m_cSinceRefresh.elapsed() > c_iRefreshMs)
    {
        m_cRefreshTimer.stop();
        UpdateConsole();
    }
    else
    {
        ArmTimer();
    }
}

void CConsoleView::ArmTimer()
{
    // Lowered before the timer is checked, so a message that arrives from now on can post a new
    // call. A running timer is left alone, since restarting it for each message would put the
    // refresh off for as long as messages keep coming.
    m_bArmQueued = false;
    if (!m_cRefreshTimer.isActive())
    {
        m_cRefreshTimer.start(c_iRefreshMs);
    }
}

void CConsoleView::ApplyEffects(const SConsoleEffects& effects)
{
    // The flush comes first, so that the log is up to date when the alert slots run.
    if (effects.m_bFlush)
    {
        m_cRefreshTimer.stop();
        UpdateConsole();
    }
    if (effects.m_bShowConsole)
    {
        emit ConsoleWanted();
    }
    for (const std::string& alert : effects.m_vAlerts)
    {
        emit AlertRaised(QString::fromStdString(alert));
    }
}

std::string CConsoleView::GetKeptText() const
{
    const std::scoped_lock lock(m_cLock);
    return m_cMarkup.GetHtml();
}

void CConsoleView::UpdateConsole()
{
    std::string html;
    bool fatal = false;
    {
        // The text is copied so that the slow layout below runs without the lock. The mutex is not
        // recursive: a message written on this thread during the layout would otherwise deadlock.
        const std::scoped_lock lock(m_cLock);
        html = m_cMarkup.GetHtml();
        fatal = std::exchange(m_bFatalPending, false);
    }

    moveCursor(QTextCursor::End);
    setHtml(QString::fromStdString(html));
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
    m_cSinceRefresh.restart();

    if (fatal)
    {
        QMetaObject::invokeMethod(this, &CConsoleView::FatalRaised, Qt::QueuedConnection);
    }
}

void CConsoleView::Reset()
{
    {
        const std::scoped_lock lock(m_cLock);
        m_cMarkup.ClearHtml();
    }
    clear();
}

void CConsoleView::Save()
{
    const QString filters = "Text files (*.txt);;HTML files (*.htm *.html);;";
    const QString path = SaveFileDialog(window(), tr("Save Console Text"), filters, {}, {});
    if (path.isEmpty())
    {
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        QMessageBox::warning(this, tr("File error"),
                             tr("The selected output file could not be opened"));
        return;
    }
    QTextStream stream(&file);
    stream << (QFileInfo(path).suffix() == "txt" ? toPlainText() : toHtml());
    stream.flush();
}

void CConsoleView::ToggleLineWrap(bool wrap)
{
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void CConsoleView::ResetErrors()
{
    const std::scoped_lock lock(m_cLock);
    m_cMarkup.ResetCounts();
}

void CConsoleView::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    menu->addAction(tr("Save..."), this, &CConsoleView::Save);
    menu->addAction(tr("Clear"), this, &CConsoleView::Reset);
    menu->addSeparator();
    QAction* wrap = menu->addAction(tr("Word wrap"));
    wrap->setCheckable(true);
    // Set before the signal is connected, so that showing the current state does not trigger the
    // slot.
    wrap->setChecked(lineWrapMode() != QTextEdit::NoWrap);
    connect(wrap, &QAction::toggled, this, &CConsoleView::ToggleLineWrap);
    menu->exec(event->globalPos());
}
