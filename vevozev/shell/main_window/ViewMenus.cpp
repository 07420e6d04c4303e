/*
 * Builds the tree window's menus from the command table and keeps their entries in step with the
 * active window. CreateActions makes one action for each row, BuildMenu sorts those actions into
 * menus and groups, and Update sets what is enabled and checked. The actions look up the active
 * window when they are triggered, so one set serves all windows. AddMenus must run before the
 * label menu can be filled, because that menu borrows the camera menu's entries.
 */
#include "shell/main_window/ViewMenus.h"

#include "shell/main_window/MainWindow.h"

#include "property_editors/PropertyContainerWidget.h"
#include "scene/Kiv3dCamera.h"
#include "tree_window/TreeWindow.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <map>

namespace
{

/// Where the commands of a group meet: the submenu of its name in the menu.
struct SGroupMenu
{
    QMenu* m_pwMenu = nullptr;
    // An action group is exclusive unless told otherwise, so its checkable entries behave as one
    // choice.
    QActionGroup* m_pGroup = nullptr;
};

QColor ToQColor(const KivVec4& colour)
{
    return QColor::fromRgbF(colour.x, colour.y, colour.z, colour.w);
}

} // namespace

CViewMenus::CViewMenus(MainWindow& mainWindow) : QObject(&mainWindow), m_rMainWindow(mainWindow)
{
    CreateActions();
    // The filler is set on the class and captures this object, so it comes after the actions
    // exist, and the destructor takes it back.
    CTreeWindow::SetLabelMenuFiller([this](QMenu& menu) { FillLabelMenu(menu); });
}

CViewMenus::~CViewMenus()
{
    CTreeWindow::SetLabelMenuFiller({});
}

QAction* CViewMenus::GetAction(ETreeCommand command) const
{
    return m_apActions.at(static_cast<size_t>(command));
}

void CViewMenus::CreateActions()
{
    for (const STreeCommand& row : GetTreeCommands())
    {
        auto* action = new QAction(tr(row.m_pText), this);
        action->setToolTip(tr(row.m_pTooltip));
        action->setStatusTip(tr(row.m_pTooltip));
        action->setCheckable(row.m_bCheckable);
        // An empty text stands for no shortcut; the pointer itself must not be null.
        if (*row.m_pShortcut != '\0')
        {
            action->setShortcut(QKeySequence(QString::fromLatin1(row.m_pShortcut)));
        }
        // Copied, so that the lambda holds the value and not a reference to the loop's row.
        const ETreeCommand command = row.m_eCommand;
        connect(action, &QAction::triggered, this,
                [this, command]
                {
                    if (CTreeWindow* const window = m_rMainWindow.GetActiveTreeWindow())
                    {
                        RunTreeCommand(*window, command);
                    }
                    // Qt has already flipped a checkable action when triggered arrives, so the
                    // check marks are read back from the window. It is looked up anew in case the
                    // command changed which one is active.
                    Update(m_rMainWindow.GetActiveTreeWindow());
                });
        m_apActions[static_cast<size_t>(command)] = action;
    }

    m_pWireColor = new QAction(tr("Wire colour..."), this);
    m_pWireColor->setStatusTip(tr("Choose the colour of the wire overlay"));
    connect(m_pWireColor, &QAction::triggered, this, &CViewMenus::ChooseWireColor);

    m_pCameraProperties = new QAction(tr("Camera properties..."), this);
    m_pCameraProperties->setStatusTip(tr("Edit the camera of the current viewport"));
    connect(m_pCameraProperties, &QAction::triggered, this, &CViewMenus::ShowCameraProperties);

    m_pWindowProperties = new QAction(tr("Window properties"), this);
    m_pWindowProperties->setStatusTip(
        tr("Show the settings of the viewports, the grid and the manipulator"));
    connect(m_pWindowProperties, &QAction::triggered, &m_rMainWindow,
            &MainWindow::ShowWindowProperties);
}

// Places the rows of one menu in table order. A group's submenu stands where its first row is: for
// rows A in group G, B in none and C in G, the menu shows G and then B, with A and C inside G. A
// separator asked for by a later row of the group is ignored.
QMenu* CViewMenus::BuildMenu(QMenuBar& menuBar, ETreeMenu kind, const QString& title)
{
    QMenu* menu = menuBar.addMenu(title);
    std::map<std::string, SGroupMenu> groups;
    for (const STreeCommand& row : GetTreeCommands())
    {
        if (row.m_eMenu != kind)
        {
            continue;
        }
        QAction* action = GetAction(row.m_eCommand);
        if (*row.m_pGroup == '\0')
        {
            if (row.m_bSeparatorBefore)
            {
                menu->addSeparator();
            }
            menu->addAction(action);
            continue;
        }
        SGroupMenu& group = groups[row.m_pGroup];
        if (group.m_pwMenu == nullptr)
        {
            if (row.m_bSeparatorBefore)
            {
                menu->addSeparator();
            }
            group.m_pwMenu = menu->addMenu(tr(row.m_pGroup));
            group.m_pGroup = new QActionGroup(this);
        }
        group.m_pwMenu->addAction(action);
        if (row.m_bCheckable)
        {
            group.m_pGroup->addAction(action);
        }
    }
    return menu;
}

void CViewMenus::AddMenus(QMenuBar& menuBar)
{
    QMenu* render = BuildMenu(menuBar, ETreeMenu::Render, tr("&Render"));
    // The render modes are one choice among nine.
    auto* modes = new QActionGroup(this);
    // Relies on the order of the enum: the render modes come first, and RenderOverdraw is the last
    // of them.
    for (int command = 0; command <= static_cast<int>(ETreeCommand::RenderOverdraw); ++command)
    {
        modes->addAction(GetAction(static_cast<ETreeCommand>(command)));
    }
    const QList<QAction*> entries = render->actions();
    const qsizetype overlay = entries.indexOf(GetAction(ETreeCommand::WireOverlay));
    // Puts the colour right after the overlay switch: with the switch at index 4 of 10 entries it
    // goes before entry 5. If the switch is last, the null makes insertAction append.
    render->insertAction(overlay + 1 < entries.size() ? entries[overlay + 1] : nullptr,
                         m_pWireColor);

    BuildMenu(menuBar, ETreeMenu::Show, tr("&Show"));
    BuildMenu(menuBar, ETreeMenu::Selection, tr("Select&ion"));
    m_pwCameraMenu = BuildMenu(menuBar, ETreeMenu::Camera, tr("&Camera"));
    AddCameraExtras(*m_pwCameraMenu);

    QMenu* light = BuildMenu(menuBar, ETreeMenu::Light, tr("&Light"));
    light->setToolTipsVisible(true);
}

void CViewMenus::AddCameraExtras(QMenu& menu)
{
    QAction* const after = GetAction(ETreeCommand::CopyView);
    m_pwSceneCameras = new QMenu(tr("Scene cameras"), &menu);
    connect(m_pwSceneCameras, &QMenu::aboutToShow, this,
            [this] { FillSceneCameras(*m_pwSceneCameras); });
    // Both go in before CopyView, so the submenu comes first, then the separator, then CopyView.
    menu.insertMenu(after, m_pwSceneCameras);
    menu.insertSeparator(after);
    menu.addSeparator();
    menu.addAction(m_pCameraProperties);
    menu.addAction(m_pWindowProperties);
}

void CViewMenus::FillSceneCameras(QMenu& menu)
{
    menu.clear();
    CTreeWindow* const window = m_rMainWindow.GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    C3dDisplaySystem& display = window->GetDisplaySystem();
    display.RefreshSceneCameras();
    for (const Kiv3dCamera* camera : display.GetSceneCameras())
    {
        // The lambda keeps the name and not the pointer, because the list of cameras is refreshed
        // and the pointer may be stale by the time of the click.
        const std::string name = camera->GetName();
        QAction* action = menu.addAction(QString::fromStdString(name));
        action->setCheckable(true);
        action->setChecked(camera == window->GetCurrentCamera());
        connect(action, &QAction::triggered, this,
                [this, name]
                {
                    if (CTreeWindow* const active = m_rMainWindow.GetActiveTreeWindow())
                    {
                        active->GetDisplaySystem().SetCameraByName(name);
                        active->RequestRedraw();
                    }
                    Update(m_rMainWindow.GetActiveTreeWindow());
                });
    }
}

void CViewMenus::FillLabelMenu(QMenu& menu)
{
    // The label belongs to the active window's current viewport.
    Update(m_rMainWindow.GetActiveTreeWindow());
    // The same actions are shown in both menus, so one Update serves them both; the label's menu
    // does not own them.
    for (QAction* action : m_pwCameraMenu->actions())
    {
        menu.addAction(action);
    }
}

void CViewMenus::Update(CTreeWindow* window)
{
    for (const STreeCommand& row : GetTreeCommands())
    {
        QAction* const action = GetAction(row.m_eCommand);
        action->setEnabled(window && IsTreeCommandEnabled(*window, row.m_eCommand));
        if (row.m_bCheckable)
        {
            // setChecked emits toggled but not triggered, so this never runs the command.
            action->setChecked(window && IsTreeCommandChecked(*window, row.m_eCommand));
        }
    }
    m_pWireColor->setEnabled(window != nullptr);
    m_pCameraProperties->setEnabled(window && window->GetCurrentCamera());
    m_pWindowProperties->setEnabled(window != nullptr);
    // Null until AddMenus has made the submenu, so an Update before that skips this part.
    if (m_pwSceneCameras)
    {
        bool anyCamera = false;
        if (window)
        {
            window->GetDisplaySystem().RefreshSceneCameras();
            anyCamera = !window->GetDisplaySystem().GetSceneCameras().empty();
        }
        m_pwSceneCameras->setEnabled(anyCamera);
    }
}

void CViewMenus::ChooseWireColor()
{
    CTreeWindow* const window = m_rMainWindow.GetActiveTreeWindow();
    if (window == nullptr)
    {
        return;
    }
    SDrawState& draw = window->GetModel().GetDrawState();
    // A colour with zero alpha would open the dialog on something invisible, so opaque black is
    // offered instead.
    const KivVec4 current =
        draw.m_vWireColor.w > 0.0f ? draw.m_vWireColor : KivVec4(0.0f, 0.0f, 0.0f, 1.0f);
    const QColor chosen = QColorDialog::getColor(ToQColor(current), &m_rMainWindow,
                                                 tr("Wire colour"), QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour, and the wire keeps its own.
    if (!chosen.isValid())
    {
        return;
    }
    draw.m_vWireColor =
        KivVec4(static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                static_cast<float>(chosen.blueF()), static_cast<float>(chosen.alphaF()));
    // Choosing a colour also shows it: the overlay is switched on through its own command, but
    // only when it is off.
    if (!draw.m_bWireOverlay)
    {
        RunTreeCommand(*window, ETreeCommand::WireOverlay);
    }
    window->RequestRedraw();
    Update(window);
}

void CViewMenus::ShowCameraProperties()
{
    CTreeWindow* const window = m_rMainWindow.GetActiveTreeWindow();
    Kiv3dCamera* const camera = window ? window->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
    {
        return;
    }

    // Modal, so that the viewport cannot replace the camera while its page is open.
    QDialog dialog(&m_rMainWindow);
    dialog.setWindowTitle(
        tr("Camera properties: %1").arg(QString::fromStdString(camera->GetName())));
    auto* layout = new QVBoxLayout(&dialog);
    auto* page = new CPropertyContainerWidget(&dialog);
    page->SetPlugins({camera}, true);
    layout->addWidget(page, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // The Close button has the reject role, so a click on it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(340, 480);
    dialog.exec();
    window->RequestRedraw();
}
