/*
 * Does the work that other code asks of the main window: it shows messages and questions, tells
 * which keys and buttons are held, reports progress and schedules redraws. Most update requests do
 * no work themselves; they set a flag and call ArmIdle, which starts a timer, and OnIdle then
 * serves the flags in one pass, so a burst of requests costs one update. OnIdle brings the active
 * tree window up to date first, then the docks, the actions and the toolbar. In batch mode
 * messages, idle ticks, progress and the node edit question are skipped.
 */
#include "shell/main_window/MainWindowActions.h"

#include "core/KivGestures.h"
#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "generation_editor/GenerationEditorDock.h"
#include "nodes/Node.h"
#include "pictures/PictureCodec.h"
#include "shell/Autosave.h"
#include "shell/ConsoleMarkup.h"
#include "shell/ConsoleView.h"
#include "shell/FileDialogs.h"
#include "shell/ShellWidgets.h"
#include "shell/WindWizardDialog.h"
#include "shell/main_window/MainWindowDocks.h"
#include "shell/main_window/ValueDrag.h"
#include "tree_window/TreeWindow.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <iostream>

namespace
{

/// The buttons and keys held now, as the control scheme reports them.
SKivGestureInput ReadGestureInput(KivControlScheme scheme)
{
    // Qt gives the buttons as of the last event it handled, while the modifier query asks the
    // window system for the state at this moment.
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    // Both extra buttons count as the middle one, so holding just ExtraButton1 sets m_bMiddle.
    const SKivHeldButtons held = {
        .m_bLeft = buttons.testFlag(Qt::LeftButton),
        .m_bMiddle = buttons.testAnyFlags(Qt::MiddleButton | Qt::ExtraButton1 | Qt::ExtraButton2),
        .m_bRight = buttons.testFlag(Qt::RightButton)};
    return KivReportButtons(scheme, held, keys.testFlag(Qt::AltModifier),
                            keys.testFlag(Qt::ShiftModifier), keys.testFlag(Qt::ControlModifier));
}

bool IsGuiThread()
{
    // Needs a living application object, as qApp is dereferenced.
    return QThread::currentThread() == qApp->thread();
}

// With a delay of 2000 and an interval of 100, a step at 1990 ms shows nothing, one at 2000 ms
// opens the dialog, one at 2050 ms is skipped and one at 2100 ms is drawn.
constexpr int c_iProgressDelayMs = 2000;
constexpr int c_iProgressIntervalMs = 100;

} // namespace

// ---- Messages

void MainWindow::WriteMessage(const std::string& text)
{
    if (m_bBatch)
    {
        return;
    }
    // While a batch window is set, messages go to the error stream as plain text and the console
    // widget is not touched. The static lock is shared by all callers, so lines written from
    // several threads do not mix.
    if (m_pBatchWindow != nullptr)
    {
        static std::mutex lock;
        const std::scoped_lock locked(lock);
        std::cerr << MessagePlainText(text);
        return;
    }
    m_pwConsole->WriteText(text);
}

// Returns true if this kind of warning was already given for the active window, and false the
// first time, when the text is printed. The window is part of the key, so each window gets its own
// first warning.
bool MainWindow::WarnOnce(KivWarning warning)
{
    // Indexed by the value of KivWarning, so the entries must keep the order of the enumerators
    // and the values must stay within 0 to 3. The null entry is a kind that is recorded but prints
    // nothing here.
    static constexpr std::array<const char*, 4> c_aTexts = {
        "<warning>Exporting of camera facing geometry not supported in this version.\n",
        "<warning>Exporting of proxies not supported in this version.\n",
        nullptr,
        "<warning>Quads not supported in this version, reverting to triangles.\n",
    };
    if (!m_setWarned.emplace(GetActiveTreeWindow(), warning).second)
    {
        return true;
    }
    if (const char* text = c_aTexts[static_cast<size_t>(warning)])
    {
        KivPrintf("%s", text);
    }
    return false;
}

bool MainWindow::IsAutosaving() const
{
    return m_pAutosave && m_pAutosave->IsAutosaving();
}

void MainWindow::SetBatchMode(bool batch)
{
    // Besides silencing WriteMessage, this stops ArmIdle and OnIdle, makes UpdateProgress return
    // true without showing anything and makes ConfirmNodeEditLoss agree without asking.
    m_bBatch = batch;
}

// ---- Requests, served by the idle tick

void MainWindow::SelectionChanged()
{
    // Each flag has its own reader on the next tick: OnIdle tells the model and takes the
    // selection snapshot, UpdateDocks refills the property bar, and UpdateActions runs for the
    // third.
    m_bSelectionChanged = true;
    m_pDocks->m_bSelectionPending = true;
    m_bActionsPending = true;
    ArmIdle();
}

void MainWindow::SelectAll(bool select)
{
    // The model's selection leaves out the objects that the window adds to its scene; selecting
    // all keeps to the model, deselecting leaves nothing selected.
    if (CTreeWindow* const active = GetActiveTreeWindow(); active != nullptr && !select)
    {
        std::vector<KivDisplayObject*> objects;
        active->GetObjects(objects);
        for (KivDisplayObject* object : objects)
        {
            object->SetSelected(false);
        }
    }
    CDocumentApp::SelectAll(select);
}

// Returns the window alone if asked for it, otherwise the selected generators, then nodes, then
// other scene objects. The pointers are borrowed, so the list must not be kept once the model may
// have changed.
std::vector<KivPlugin*> MainWindow::CollectSelection(bool window) const
{
    std::vector<KivPlugin*> selection;
    CTreeWindow* const active = GetActiveTreeWindow();
    if (active == nullptr)
    {
        return selection;
    }
    if (window)
    {
        selection.push_back(active);
        return selection;
    }
    CTreeModel& model = active->GetModel();
    CTreeModel::Generators generators;
    model.GetSelectedGenerators(generators);
    for (CGenerator* generator : generators)
    {
        selection.push_back(generator);
    }

    // While nodes are edited one by one, the bar shows their own edits.
    std::vector<CNode*> nodes;
    model.CollectSelectedNodes(nodes);
    selection.insert(selection.end(), nodes.begin(), nodes.end());

    // The lights, the fan, the forces and the collision objects.
    std::vector<KivDisplayObject*> objects;
    active->GetObjects(objects);
    for (KivDisplayObject* object : objects)
    {
        // The model can be among the window's objects; it is left out because its selection was
        // already gathered above as generators and nodes.
        if (object != &model && object->IsSelected())
        {
            selection.push_back(object);
        }
    }
    return selection;
}

void MainWindow::RequestRedraw()
{
    // Set before the tick is armed, so that the tick finds it.
    m_bRedrawPending = true;
    ArmIdle();
}

void MainWindow::RequestRedrawAll(bool viewport)
{
    // Both checks allow a redraw to be requested before CreateDocks has made the editor.
    if (m_pDocks != nullptr && m_pDocks->m_pwGenerationEditor != nullptr)
    {
        m_pDocks->m_pwGenerationEditor->Redraw();
    }
    if (viewport)
    {
        RequestRedraw();
    }
    // A glide that the editor has just started runs on the idle tick, with no further input.
    ArmIdle();
}

void MainWindow::RequestRefresh()
{
    m_bActionsPending = true;
    RequestRedrawAll(true);
}

void MainWindow::RequestDrawPass()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        window->SetDrawAgain(true);
    }
}

void MainWindow::FlagTreeWindowUpdate()
{
    RequestRefresh();
}

void MainWindow::ScheduleDegradationRecovery()
{
    // A Qt timer may be started only from its own thread. Calls from other threads are dropped
    // here, not passed on as ArmIdle does.
    if (IsGuiThread())
    {
        m_cDegradationTimer.start(2);
    }
}

void MainWindow::MakeCurrent()
{
    if (CTreeWindow* const window = GetActiveTreeWindow())
    {
        window->MakeCurrent();
    }
}

void MainWindow::SetAutoPresent(bool /*on*/)
{
    CTreeWindow* const window = GetActiveTreeWindow();
    if (!window)
    {
        return;
    }
    if (QWidget* const view = window->GetHostWidget())
    {
        view->setFocus();
        view->activateWindow();
    }
    window->MakeCurrent();
}

void MainWindow::ArmIdle()
{
    if (m_bClosing || m_bBatch)
    {
        return;
    }
    // The queued call runs this method again on the window's own thread, where the timer may be
    // started.
    if (!IsGuiThread())
    {
        QMetaObject::invokeMethod(this, &MainWindow::ArmIdle, Qt::QueuedConnection);
        return;
    }
    // A tick that is already waiting serves later requests too, so the timer is left alone. The
    // delay of 0 lets it fire as soon as the events now waiting have been handled.
    if (!m_cIdleTimer.isActive())
    {
        m_cIdleTimer.start(0);
    }
}

void MainWindow::OnIdle()
{
    // A window of the command-line batch has no view to update; a progress update during its
    // loading lets the timer fire all the same.
    if (m_bBatch || m_pBatchWindow != nullptr || m_bBusy)
    {
        return;
    }
    CTreeWindow* const window = GetActiveTreeWindow();
    bool wantsMore = false;
    if (window != nullptr)
    {
        // An undo action still open at this point is closed, so the edits made under it since it
        // was opened become one step.
        if (window->IsUndoActionOpen())
        {
            window->EndUndoAction();
            m_bActionsPending = true;
        }
        // The flag is cleared before the work, so a selection change made by the calls below sets
        // it again and is served on the next tick instead of being lost.
        if (std::exchange(m_bSelectionChanged, false))
        {
            // The new selection is marked and counted in the view, which draws it again.
            window->GetModel().OnSelectionChanged();
            m_bRedrawPending = true;
            window->SnapshotSelection();
        }
        window->IdleUpdate();
        window->GetModel().OnIdle(false);
        // The exchange stands first so that the pending flag is cleared on each tick.
        // ClearRedrawRequest then drops the window's own request as well, so two requests lead to
        // one repaint; update() only queues the paint.
        if (m_bRedrawPending.exchange(false) || window->IsRedrawRequested())
        {
            window->ClearRedrawRequest();
            window->GetHostWidget()->update();
        }
        wantsMore = window->WantsIdle();
    }
    // UpdateDocks must be the left operand: with wantsMore first, a view that wants more ticks
    // would short-circuit the expression and the docks would not be served.
    wantsMore = UpdateDocks() || wantsMore;
    // Comes after the undo step above, which can set this flag, so the actions show the result in
    // the same tick.
    if (m_bActionsPending)
    {
        UpdateActions();
    }
    if (std::exchange(m_bToolbarPending, false))
    {
        if (KivDisplaySystem* const view = GetActiveDisplaySystem())
        {
            view->RefreshToolbar();
        }
    }
    // This starts the timer directly and not through ArmIdle, so it repeats the test for closing.
    // The 1 ms wait spaces the ticks of a glide or playback a little, where a request gets 0.
    if (wantsMore && !m_bClosing)
    {
        m_cIdleTimer.start(1);
    }
}

// ---- Drawing

void MainWindow::ReportShaderFailure(const std::string& message, const std::string& details,
                                     bool fatal)
{
    // Set before the dialog opens, because its event loop can draw again and report the next
    // failure; that one returns here instead of stacking a second dialog.
    if (std::exchange(m_bShaderFailureShown, true))
    {
        return;
    }
    QMessageBox box(QMessageBox::Warning, tr("Shader Error"), QString::fromStdString(message),
                    QMessageBox::Close, this);
    box.setDefaultButton(QMessageBox::Close);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDetailedText(QString::fromStdString(details));
    box.exec();
    if (fatal)
    {
        std::fputs(message.c_str(), stdout);
        std::fflush(stdout);
        std::exit(-1);
    }
}

bool MainWindow::UseVertexBuffers() const
{
    const CTreeWindow* const window = GetActiveTreeWindow();
    // With no active window the failure flag alone decides; otherwise the window can also turn
    // vertex buffers off to save graphics memory.
    return !m_bHighSpeedFailed && !(window && window->ConservesGraphicsMemory());
}

void MainWindow::HighSpeedRenderingFailed(const std::string& reason)
{
    KivPrintf("<error>High speed rendering has failed.\n");
    KivPrintf("<error>reason: %s\n", reason.c_str());
    KivPrintf("Updating the graphics driver may help. Drawing goes on without vertex buffers.\n");
    // From now on UseVertexBuffers returns false, so the redraw requested next already goes
    // without them.
    m_bHighSpeedFailed = true;
    RequestRedraw();
}

// ---- Preferences

bool MainWindow::GetWarnAboutNodeEditLosses() const
{
    return m_sPreferences.m_bWarnAboutNodeEditLosses;
}

bool MainWindow::GetHighlightSelectedGeneratorsNodes() const
{
    return m_sPreferences.m_bHighlightSelectedGeneratorsNodes;
}

void MainWindow::SetFanVisibility(KivFanVisibility visibility)
{
    // Saved at once, so the choice does not depend on an orderly exit.
    m_sPreferences.m_eFanVisibility = visibility;
    m_sPreferences.Save();
    RequestRedraw();
}

// ---- Keys and buttons, as they are now

bool MainWindow::IsControlDown() const
{
    // By default Qt reports the Command key as ControlModifier on macOS.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

bool MainWindow::IsShiftDown() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool MainWindow::IsAltDown() const
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool MainWindow::IsKeyDown(char key) const
{
    // Qt can be asked for the modifiers but not for other keys, so the held ones are looked up in
    // a set.
    return m_setKeysDown.contains(key);
}

bool MainWindow::IsMouseButtonDown(KivMouseButton button) const
{
    // Answers with the buttons as the control scheme reports them, which depends on the modifiers
    // too, so the result can differ from the button physically held. Buttons 0, 1 and 2 are left,
    // middle and right.
    const SKivGestureInput input = ReadGestureInput(GetControlScheme());
    switch (button)
    {
    case KivMouseButton::Left:
        return input.m_bButton0;
    case KivMouseButton::Middle:
        return input.m_bButton1;
    case KivMouseButton::Right:
        return input.m_bButton2;
    case KivMouseButton::None:
        return false;
    }
    return false;
}

bool MainWindow::IsInteractiveEdit() const
{
    if (IsValueDrag(QGuiApplication::mouseButtons(), QApplication::focusWidget()))
    {
        return true;
    }
    // A selected control point is about to be dragged, so the model stays light while it is.
    const CTreeWindow* const window = GetActiveTreeWindow();
    // A selected control point counts as an edit even with no button held.
    return window && (window->GetModel().IsAnyControlPointSelected() || window->IsEditInProgress());
}

bool MainWindow::IsRotateGesture() const
{
    return KivIsRotateGesture(GetControlScheme(), ReadGestureInput(GetControlScheme()));
}

bool MainWindow::IsPanGesture(bool orPlain) const
{
    return KivIsPanGesture(GetControlScheme(), ReadGestureInput(GetControlScheme()), orPlain);
}

bool MainWindow::IsZoomGesture(bool orPlain) const
{
    return KivIsZoomGesture(GetControlScheme(), ReadGestureInput(GetControlScheme()), orPlain);
}

// ---- Questions to the user

KivConflictAnswer MainWindow::ResolveNodeGeneratorConflict(const std::string& text,
                                                           const std::string& details)
{
    QMessageBox box(QMessageBox::Question, tr("Resolve Node/Generator Conflict"),
                    QString::fromStdString(text), QMessageBox::NoButton, this);
    box.setInformativeText(QString::fromStdString(details));
    QAbstractButton* generator = box.addButton(tr("Generator"), QMessageBox::AcceptRole);
    QAbstractButton* clearing = box.addButton(tr("Generator (clearing the conflicting node edit)"),
                                              QMessageBox::AcceptRole);
    QAbstractButton* node = box.addButton(tr("Node"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    // Three buttons share the accept role, so the result of exec() could not tell them apart; the
    // clicked button is compared by pointer instead. Escape or closing the box counts as Cancel,
    // which the last line returns for whatever matches none of the three.
    const QAbstractButton* chosen = box.clickedButton();
    if (chosen == generator)
    {
        return KivConflictAnswer::Generator;
    }
    if (chosen == clearing)
    {
        return KivConflictAnswer::GeneratorClearingNodeEdit;
    }
    return chosen == node ? KivConflictAnswer::Node : KivConflictAnswer::Cancel;
}

bool MainWindow::ConfirmNodeEditLoss(int count)
{
    // Agrees at once if the user has turned the warning off, or in batch mode, where nobody is
    // there to answer.
    if (!m_sPreferences.m_bWarnAboutNodeEditLosses || m_bBatch)
    {
        return true;
    }
    const QString text =
        count == 1
            ? tr("Warning: this action will result in the loss of 1 node edit.")
            : tr("Warning: this action will result in the loss of %1 node edits.").arg(count);
    QMessageBox box(QMessageBox::Warning, tr("Confirm Node Edit Loss"), text, QMessageBox::NoButton,
                    this);
    QAbstractButton* go = box.addButton(tr("Continue"), QMessageBox::AcceptRole);
    QAbstractButton* always =
        box.addButton(tr("Continue, and stop asking"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    box.exec();
    // This answer both agrees to the loss and stores the preference, so the test at the top
    // returns true from the next call on. Cancelling changes no preference.
    if (box.clickedButton() == always)
    {
        m_sPreferences.m_bWarnAboutNodeEditLosses = false;
        m_sPreferences.Save();
        return true;
    }
    return box.clickedButton() == go;
}

bool MainWindow::ConfirmWarning(const std::string& title, const std::string& text,
                                const std::string& question)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No, this);
    // The text is read as HTML, so a caller that puts a name into it must escape characters such
    // as < and &.
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(QString::fromStdString(question));
    // Enter answers Yes. Closing the box or pressing Escape counts as No, the one button with a
    // rejecting role.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool MainWindow::AskWindWizard(SWindWizardAnswers& answers)
{
    // A window of its own, as the wizard is not part of the main window.
    CWindWizardDialog dialog(nullptr, answers,
                             GetApplicationFolder() + "/../app_data/Wind Wizard/");
    if (dialog.exec() != QDialog::Accepted)
    {
        return false;
    }
    // Written only after the dialog is accepted, so on cancel the caller's answers stay as they
    // were.
    answers = dialog.GetAnswers();
    return true;
}

std::optional<size_t> MainWindow::ChooseFromMenu(const std::vector<std::string>& entries)
{
    QMenu menu(this);
    for (size_t index = 0; index < entries.size(); ++index)
    {
        // The index travels with the action, so entries with equal text can still be told apart.
        // Qt takes a single & in an entry as the mark of a shortcut letter.
        menu.addAction(QString::fromStdString(entries[index]))->setData(qulonglong(index));
    }
    const QAction* chosen = menu.exec(QCursor::pos());
    // The menu returns null when it is dismissed, which becomes an empty optional and so differs
    // from choosing entry 0.
    return chosen ? std::optional(size_t(chosen->data().toULongLong())) : std::nullopt;
}

std::string MainWindow::AskOpenFileName(const std::string& title, const std::string& filter,
                                        const std::string& start)
{
    return OpenFileDialog(this, QString::fromStdString(title), QString::fromStdString(filter),
                          QString::fromStdString(start))
        .toStdString();
}

std::string MainWindow::AskSaveFileName(const std::string& title, const std::string& filter,
                                        const std::string& defaultName)
{
    return SaveFileDialog(this, QString::fromStdString(title), QString::fromStdString(filter),
                          QString::fromStdString(defaultName))
        .toStdString();
}

// ---- Long operations

void MainWindow::BeginWaitCursor()
{
    // Counts nested calls so that one cursor is set for all of them: two begins and two ends take
    // the count through 1, 2, 1, 0, setting the cursor at the first and restoring it at the last.
    if (m_iWaitCursors++ == 0)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void MainWindow::EndWaitCursor()
{
    // The first test ignores an end without a begin. Otherwise the count would drop to -1 and the
    // next begin would not find 0, so no wait cursor would appear.
    if (m_iWaitCursors > 0 && --m_iWaitCursors == 0)
    {
        QApplication::restoreOverrideCursor();
    }
}

bool MainWindow::BeginProgress(const std::string& title, int steps, bool cancellable)
{
    // A valid clock means that an operation is running. A nested one gets false and must not call
    // EndProgress, which would close the outer operation's dialog.
    if (m_cProgressClock.isValid())
    {
        return false;
    }
    m_strProgressTitle = QString::fromStdString(title);
    m_iProgressSteps = steps;
    m_bProgressCancellable = cancellable;
    m_cProgressClock.start();
    m_iLastProgressMs = 0;
    return true;
}

// Returns false once the user has cancelled and true to go on. It is also true when there is
// nothing to show: no operation begun, batch mode, or a call from another thread, where widgets
// must not be touched.
bool MainWindow::UpdateProgress(int step, const std::string& text)
{
    if (!m_cProgressClock.isValid() || m_bBatch || !IsGuiThread())
    {
        return true;
    }
    const qint64 elapsed = m_cProgressClock.elapsed();
    if (elapsed < c_iProgressDelayMs || elapsed - m_iLastProgressMs < c_iProgressIntervalMs)
    {
        // Steps that come too soon to be drawn still report an earlier cancel.
        return !(m_pProgress && m_pProgress->IsCancelled());
    }
    m_iLastProgressMs = elapsed;
    if (!m_pProgress)
    {
        m_pProgress =
            std::make_unique<CProgressDialog>(this, m_iProgressSteps, m_bProgressCancellable);
        m_pProgress->setWindowTitle(m_strProgressTitle);
        m_pProgress->show();
    }
    m_pProgress->SetProgress(step, QString::fromStdString(text));
    // Timers and queued calls run inside this call, in the middle of the caller's operation.
    // OnIdle can fire here, and leaves early while m_bBusy is set.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The dialog's own button must still be pressable.
    QCoreApplication::processEvents();
    return !m_pProgress->IsCancelled();
}

void MainWindow::EndProgress()
{
    m_pProgress.reset();
    // Without this the clock would stay valid and BeginProgress would refuse each later operation.
    // It matters even if the work was too short for a dialog.
    m_cProgressClock.invalidate();
}

double MainWindow::GetTime() const
{
    // Seconds since the clock was started, not the time of day: 1500000000 ns gives 1.5.
    return static_cast<double>(m_cClock.nsecsElapsed()) * 1e-9;
}

// ---- Files and pictures

std::string MainWindow::GetApplicationFolder() const
{
    // The path has no slash at its end, so callers add one, as AskWindWizard does.
    return QCoreApplication::applicationDirPath().toStdString();
}

std::optional<KivPixels> MainWindow::LoadImage(const std::string& path, bool widen)
{
    return DecodePicture(path, widen);
}

std::optional<KivPixels> MainWindow::ResizeImage(const KivPixels& pixels, int width, int height)
{
    return ResizePicture(pixels, width, height);
}
