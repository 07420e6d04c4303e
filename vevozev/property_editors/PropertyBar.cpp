/*
 * Drives a dock that shows either editors for the selected objects or, with nothing selected, a
 * page of shortcut buttons. UpdateSelection stores the objects, finds their common type, builds
 * the filter tabs and then rebuilds the page, so the tabs have settled m_strFilter before
 * RebuildPage reads it. A click on a tab, ShowProperty and FilterChange also set m_strFilter and
 * rebuild. The button slots hand their work to the host, the application or the active model;
 * those for tree and wind properties select the object that holds them, rather than open a
 * separate editor.
 */
#include "property_editors/PropertyBar.h"

#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ControlPoint.h"
#include "widgets/FlowLayout.h"
#include "wind/Fan.h"

#include <QButtonGroup>
#include <QCommandLinkButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
constexpr int c_iPreferencesPage = 2;
constexpr int c_iModelSpacerHeight = 40;

// Stands for the unfiltered tab in m_mChosenGroups. It is not the text on that tab, which is " All
// "; it leads to id 0 because no group label matches it.
const char* const c_szAllTab = "ALL";
} // namespace

CPropertyBar::CPropertyBar(QWidget* parent) : QDockWidget(parent)
{
    BuildLayout();
}

// Creates every widget once; later calls only show, hide or refill them. The toolbox and the
// button page share the same column and stretch, and just one of the two is meant to be visible at
// a time.
void CPropertyBar::BuildLayout()
{
    setWindowTitle(QString::fromStdString(m_strTitle));
    resize(400, 500);
    setFocusPolicy(Qt::StrongFocus);
    setMaximumWidth(1000);

    auto* body = new QWidget(this);
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body->setContentsMargins(3, 0, 3, 0);
    auto* column = new QVBoxLayout(body);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_pwFilterTabs = new QWidget(body);
    new CFlowLayout(m_pwFilterTabs, 2, 2, 2);
    m_pwFilterTabs->hide();
    column->addWidget(m_pwFilterTabs, 0);

    m_pwToolbox = new CScrollableToolbox(body);
    m_pwToolbox->setObjectName("Toolbox");
    m_pwToolbox->setFrameShape(QFrame::NoFrame);
    // The ignored vertical policy keeps a long page of rows from asking the dock for its full
    // height; the stretch of 1 below hands it the space that is left.
    m_pwToolbox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_pwToolbox->hide();
    column->addWidget(m_pwToolbox, 1);
    // The page keeps working on this toolbox, so the toolbox has to exist first.
    m_pPage = std::make_unique<CPropertyPage>(*m_pwToolbox, EPageKey::DisplayName);

    // The buttons scroll in a short bar rather than stretch the main window to their height.
    m_pwSimpleScroll = new QScrollArea(body);
    m_pwSimpleScroll->setObjectName("SimpleWidget");
    m_pwSimpleScroll->setFrameShape(QFrame::NoFrame);
    m_pwSimpleScroll->setWidgetResizable(true);
    m_pwSimpleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pwSimpleScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m_pwSimplePage = new QWidget(m_pwSimpleScroll);
    m_pwSimplePage->setObjectName("SimpleWidget");
    m_pwSimplePage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pwSimpleScroll->setWidget(m_pwSimplePage);
    auto* simple = new QVBoxLayout(m_pwSimplePage);
    simple->setContentsMargins(0, 0, 0, 0);

    m_pwModelButtons = new QWidget(m_pwSimplePage);
    m_pwModelButtons->setObjectName("SimpleWidget");
    m_pwModelButtons->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* modelGrid = new QGridLayout(m_pwModelButtons);
    modelGrid->setContentsMargins(0, 0, 0, 0);
    static constexpr SSimpleButton c_aModelButtons[] = {
        {0, 0, "Window properties", "icon_windowproperty.png",
         &CPropertyBar::SlotEditWindowProperties,
         "Edit the window properties (background color, shadow setting, etc.)."},
        {0, 1, "Tree properties", "icon_treeproperties.png", &CPropertyBar::SlotEditModelProperties,
         "Edit the global properties of this model (LOD, leaf collision, etc.)."},
        {1, 0, "Wind wizard", "icon_windwizard.png", &CPropertyBar::SlotWindWizard,
         "Automatically set reasonable wind settings for this model."},
        {1, 1, "Wind properties", "icon_wind.png", &CPropertyBar::SlotEditWindProperties,
         "Edit the wind properties (strength, oscillation distances and frequencies, etc.)."},
        {2, 0, "Growth wizard", "icon_growthwizard.png", &CPropertyBar::SlotGrowthWizard,
         "Ensure that all properties incompatible with growth are set to appropriate values."},
        {2, 1, "Randomize", "icon_9.png", &CPropertyBar::SlotSimple9,
         "Click here to randomize the current tree model."},
    };
    AddSimpleButtons(*modelGrid, c_aModelButtons);
    simple->addWidget(m_pwModelButtons);

    // Kept as a member because ShowSimplePage collapses the gap to 0 when the model buttons above
    // it are hidden.
    m_pModelSpacer =
        new QSpacerItem(0, c_iModelSpacerHeight, QSizePolicy::Minimum, QSizePolicy::Maximum);
    simple->addItem(m_pModelSpacer);

    auto* help = new QWidget(m_pwSimplePage);
    help->setObjectName("SimpleWidget");
    help->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* helpGrid = new QGridLayout(help);
    helpGrid->setContentsMargins(0, 0, 0, 0);
    // The buttons fill rows 0 to 4, so the empty row 5 takes up spare height instead of spreading
    // them apart.
    helpGrid->setRowStretch(5, 1);
    static constexpr SSimpleButton c_aHelpButtons[] = {
        {0, 0, "Getting started", "icon_1.png", &CPropertyBar::SlotSimple1,
         "Learn the fundamentals of the Arbolix modeling process."},
        {0, 1, "Open a sample tree", "icon_2.png", &CPropertyBar::SlotSimple2,
         "The quickest way to get up to speed is often by studying one of our examples."},
        {1, 0, "Video tutorials", "icon_13.png", &CPropertyBar::SlotSimpleVideoTutorials,
         "Visit our youtube channel for video tutorials and more."},
        {1, 1, "Hand drawing", "icon_4.png", &CPropertyBar::SlotSimple4,
         "Use a tablet device or the mouse to draw branches by hand."},
        {2, 0, "Curves", "icon_5.png", &CPropertyBar::SlotSimple5,
         "Learn how to use curves to control how properties are distributed throughout the tree."},
        {2, 1, "Forces", "icon_6.png", &CPropertyBar::SlotSimple6,
         "See how forces can be used to control the shape of a tree -- including growing around "
         "and through custom meshes"},
        {3, 0, "Assets", "icon_7.png", &CPropertyBar::SlotSimple7,
         "Assets are things like images, meshes, and materials used by the model. Click here to "
         "learn how to create them and assign them to the model."},
        {3, 1, "Templates", "icon_8.png", &CPropertyBar::SlotSimple8,
         "Learn how templates can help you model a tree from scratch."},
        {4, 0, "World building", "icon_11.png", &CPropertyBar::SlotSimple11,
         "Click here to learn about populating worlds with tree model instances."},
        {4, 1, "Navigation", "icon_12.png", &CPropertyBar::SlotSimple12,
         "See a list of controls for rotating, panning, and zooming."},
    };
    AddSimpleButtons(*helpGrid, c_aHelpButtons);
    simple->addWidget(help);
    simple->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    column->addWidget(m_pwSimpleScroll, 1);
    // Only the height scrolls: the names of the buttons stay whole beside the scroll bar.
    m_pwSimpleScroll->setMinimumWidth(m_pwSimplePage->minimumSizeHint().width() +
                                      m_pwSimpleScroll->verticalScrollBar()->sizeHint().width());

    // Exclusive, so checking one tab unchecks the last. The group is not connected here:
    // UpdateSelection makes the connection once the tabs exist.
    m_pFilterButtons = new QButtonGroup(this);
    m_pFilterButtons->setExclusive(true);
    setWidget(body);
    // Has to come last, since it uses the toolbox, the scroll area, the model buttons and the
    // spacer made above. It also asks the host for the active model, so the host must be available
    // when the bar is constructed.
    ShowSimplePage();
}

// Fills a grid from a table, one button per entry, and connects each to the slot named there. The
// grid must already be set on its widget, because the buttons take that widget as their parent.
void CPropertyBar::AddSimpleButtons(QGridLayout& grid, std::span<const SSimpleButton> buttons)
{
    const std::string folder =
        KivSysApp::Get().GetApplicationFolder() + "/../app_data/Simple Mode/";
    for (const SSimpleButton& entry : buttons)
    {
        auto* button = new QCommandLinkButton(entry.m_szText, grid.parentWidget());
        button->setObjectName("SimpleModeButton");
        button->setIcon(QIcon(QString::fromStdString(folder + entry.m_szIcon)));
        button->setIconSize(QSize(40, 40));
        button->setToolTip(entry.m_szToolTip);
        connect(button, &QCommandLinkButton::clicked, this, entry.m_fnSlot);
        grid.addWidget(button, entry.m_iRow, entry.m_iColumn);
    }
}

// Takes over a new selection. The steps depend on each other: the type name picks the remembered
// tab, the tab picks the filter, and the filter decides what RebuildPage shows.
void CPropertyBar::UpdateSelection(const std::vector<KivPlugin*>& selection, bool force)
{
    // Compared before the old list is overwritten. The comparison is by pointer and order, so the
    // same objects in another order count as a change.
    const bool changed = selection != m_vSelectedPlugins;
    // These are plain pointers that the bar does not own, so a new selection must arrive before
    // the page is built again after one of the objects is deleted.
    m_vSelectedPlugins = selection;

    m_strTypeName.clear();
    for (const KivPlugin* plugin : m_vSelectedPlugins)
    {
        if (m_strTypeName.empty())
        {
            m_strTypeName = plugin->GetTypeName();
        }
        else if (plugin->GetTypeName() != m_strTypeName)
        {
            // A mixed selection has no type name. Without the break, the next object would fill
            // the empty name again: types A, B, B would end up as B.
            m_strTypeName.clear();
            break;
        }
    }
    std::string chosen = c_szAllTab;
    // A tab is remembered per type, so going from one type to another and back restores it. Mixed
    // selections start from the unfiltered tab.
    if (const auto remembered = m_mChosenGroups.find(m_strTypeName);
        !m_strTypeName.empty() && remembered != m_mChosenGroups.end())
    {
        chosen = remembered->second;
    }

    // BuildFilterTabs clicks a tab itself. If FilterTabChanged were still connected, that click
    // would be recorded as the user's choice and build the page an extra time. Disconnecting
    // before each connect also keeps a click from running the slot more than once.
    disconnect(m_pFilterButtons, &QButtonGroup::idClicked, this, &CPropertyBar::FilterTabChanged);
    BuildFilterTabs(chosen);
    connect(m_pFilterButtons, &QButtonGroup::idClicked, this, &CPropertyBar::FilterTabChanged);

    RebuildPage();
    UpdateTitle(changed || force);
}

bool CPropertyBar::HasControlPointSelected() const
{
    return std::ranges::any_of(m_vSelectedPlugins, [](KivPlugin* plugin)
                               { return dynamic_cast<CControlPoint*>(plugin) != nullptr; });
}

// Returns one list per selected object, in selection order. An object that is no property
// container still gets an empty list, so that index i means the same object in two snapshots.
CPropertyBar::ShownProperties CPropertyBar::GatherShownProperties() const
{
    ShownProperties shown;
    for (KivPlugin* plugin : m_vSelectedPlugins)
    {
        std::vector<const KivProperty*>& properties = shown.emplace_back();
        if (const auto* container = dynamic_cast<const KivPropertyContainer*>(plugin))
        {
            const std::vector<KivProperty*> all = container->GetProperties();
            properties.assign(all.begin(), all.end());
            // Sorted by address, which is the order that std::ranges::includes relies on in
            // LostShownProperty.
            std::ranges::sort(properties);
        }
    }
    return shown;
}

// Compares addresses only and never follows the pointers in `before`, which may belong to deleted
// properties. With {a, b, c} before and {a, c} now the result is true; with {a, c} before and {a,
// b, c} now it is false, as additions do not count.
bool CPropertyBar::LostShownProperty(const ShownProperties& before) const
{
    // Another set of objects means that the page was built again since.
    if (before.size() != m_vSelectedPlugins.size())
    {
        return false;
    }
    const ShownProperties now = GatherShownProperties();
    for (size_t object = 0; object < now.size(); ++object)
    {
        if (!std::ranges::includes(now[object], before[object]))
        {
            return true;
        }
    }
    return false;
}

// Rebuilds the tabs and sets m_strFilter to match the one chosen. The groups come from the first
// selected object alone, even when several are selected.
void CPropertyBar::BuildFilterTabs(const std::string& chosenLabel)
{
    m_vFilterGroups.clear();
    if (!m_vSelectedPlugins.empty())
    {
        if (const auto* first = dynamic_cast<const CArbolixBaseObject*>(m_vSelectedPlugins.front()))
        {
            first->BuildPropertyGroups(m_vFilterGroups);
        }
    }
    if (m_vFilterGroups.empty())
    {
        // With no groups the tabs are only hidden; their buttons stay in the button group until a
        // later call has groups to show.
        m_pwFilterTabs->hide();
        m_strFilter.clear();
        return;
    }

    // buttons() returns a copy of the list, so removing entries while looping over it is fine.
    // Deleting a button also takes it out of the flow layout.
    for (QAbstractButton* button : m_pFilterButtons->buttons())
    {
        m_pFilterButtons->removeButton(button);
        delete button;
    }
    const auto addTab = [this](const QString& label, const std::string& icon, int id)
    {
        auto* button = new QPushButton(label, m_pwFilterTabs);
        if (!icon.empty())
        {
            button->setIcon(QIcon(QString::fromStdString(icon)));
        }
        button->setCheckable(true);
        button->setFixedHeight(16);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setObjectName("FilterButton");
        m_pFilterButtons->addButton(button, id);
        m_pwFilterTabs->layout()->addWidget(button);
    };
    // Id 0 is the unfiltered tab and group i gets id i + 1, so the third group, at index 2, has id
    // 3. FilterTabChanged subtracts the 1 again.
    addTab(" All ", {}, 0);
    int selected = 0;
    // Stays empty when the label matches no group, which goes with `selected` staying 0. A
    // remembered label that this object does not offer therefore falls back to the unfiltered tab.
    m_strFilter.clear();
    for (size_t group = 0; group < m_vFilterGroups.size(); ++group)
    {
        const SToolbarGroup& entry = m_vFilterGroups[group];
        addTab(QString::fromStdString(entry.m_strLabel), entry.m_strIconFile,
               static_cast<int>(group) + 1);
        if (entry.m_strLabel == chosenLabel)
        {
            selected = static_cast<int>(group) + 1;
            m_strFilter = entry.m_strFilter;
        }
    }
    // Clicking checks the button, and the exclusive group unchecks the others. UpdateSelection has
    // disconnected the slot at this point, so m_strFilter is set by the loop above and not by the
    // click.
    m_pFilterButtons->button(selected)->click();
    m_pwFilterTabs->show();
}

// `changed` matters only for several objects, whose title depends on nothing but their number. The
// titles for none and for one object are set on every call.
void CPropertyBar::UpdateTitle(bool changed)
{
    if (m_vSelectedPlugins.empty())
    {
        setWindowTitle(QString::fromStdString(m_strTitle));
        m_pwToolbox->Clear();
        return;
    }
    // One object may have been renamed since (a force takes the name of its new type).
    if (m_vSelectedPlugins.size() == 1)
    {
        const std::string& name = m_vSelectedPlugins.front()->GetName();
        setWindowTitle(
            QString::fromStdString(name.empty() ? m_strTitle : m_strTitle + " - " + name));
        return;
    }
    if (!changed)
    {
        return;
    }
    setWindowTitle(QString::asprintf("%s - (%d selected)", m_strTitle.c_str(),
                                     static_cast<int>(m_vSelectedPlugins.size())));
}

// Builds the page again from the stored selection and filter, without touching the tabs or the
// title.
void CPropertyBar::RebuildPage()
{
    if (m_vSelectedPlugins.empty())
    {
        ShowSimplePage();
        m_pPage->Build({}, {});
        return;
    }
    // Both pages shown at once, even for a moment, would ask the window for both heights.
    m_pwSimpleScroll->hide();
    if (!m_pwToolbox->isVisible())
    {
        m_pwToolbox->show();
    }
    m_pPage->Build(m_vSelectedPlugins, m_strFilter);
}

// Shows the buttons, with those that need a model only when one is active. That is checked here
// and not afterwards, so the slots ask for the model again.
void CPropertyBar::ShowSimplePage()
{
    m_pwToolbox->Clear();
    // Hidden before the buttons appear, for the same reason that RebuildPage hides them first.
    m_pwToolbox->hide();
    m_pwSimpleScroll->show();
    const bool model = CPropertyEditorHost::Get().GetActiveModel() != nullptr;
    m_pwModelButtons->setEnabled(model);
    m_pwModelButtons->setVisible(model);
    m_pModelSpacer->changeSize(10, model ? c_iModelSpacerHeight : 0, QSizePolicy::Minimum,
                               QSizePolicy::Maximum);
    // A spacer already in a layout takes its new size only once the layout is invalidated.
    m_pwSimplePage->layout()->invalidate();
}

void CPropertyBar::Relayout()
{
    m_pwToolbox->Relayout();
}

// Replaces the filter without changing the checked tab or the remembered choice. It lasts until a
// tab is clicked or the next UpdateSelection, which sets the filter from the tabs again.
void CPropertyBar::ShowProperty(const std::string& name)
{
    m_strFilter = name;
    m_pwToolbox->ScrollTo(nullptr);
    RebuildPage();
}

void CPropertyBar::SetGroupStacking(bool stacking)
{
    m_pwToolbox->SetGroupStacking(stacking);
}

void CPropertyBar::SetGroupClickReveals(bool reveals)
{
    m_pwToolbox->SetGroupClickReveals(reveals);
}

void CPropertyBar::Prefs()
{
    CPropertyEditorHost::Get().ShowPreferences(c_iPreferencesPage);
}

void CPropertyBar::VarianceMode(bool on)
{
    // A global flag, set before the relayout so that the rows are laid out with the new value. The
    // page keeps its rows, so no rebuild is made.
    g_bVarianceMode = on;
    m_pwToolbox->Relayout();
}

void CPropertyBar::FilterChange(const QString& filter)
{
    m_strFilter = filter.toStdString();
    m_pwToolbox->ScrollTo(nullptr);
    RebuildPage();
}

void CPropertyBar::SlotModeChanged(int mode)
{
    // Index 0 is basic mode and any other index is not. The setting is written before the calls
    // below, so that whatever reads it during them finds the new mode.
    QSettings().setValue("preferences/m_bBasicMode", mode == 0);
    KivSysApp::Get().SelectionChanged();
    KivSysApp::Get().RefreshPropertyBar(true, false);
    RebuildPage();
}

void CPropertyBar::SlotToggleSliders(bool use)
{
    // The application offers a toggle here and not a setter. Toggling when the mode already equals
    // `use` would switch it the wrong way, so nothing is done then.
    if (use != KivSysApp::Get().IsBasicMode())
    {
        KivSysApp::Get().ToggleBasicMode();
        RebuildPage();
    }
}

void CPropertyBar::SlotSimple1()
{
    CPropertyEditorHost::Get().ShowHelpTopic("gettingstarted");
}

void CPropertyBar::SlotSimple2()
{
    CPropertyEditorHost::Get().OpenSampleTree();
}

void CPropertyBar::SlotSimple4()
{
    CPropertyEditorHost::Get().ShowHelpTopic("handdrawing");
}

void CPropertyBar::SlotSimple5()
{
    CPropertyEditorHost::Get().ShowHelpTopic("modelingwithcurves");
}

void CPropertyBar::SlotSimple6()
{
    CPropertyEditorHost::Get().ShowHelpTopic("forces");
}

void CPropertyBar::SlotSimple7()
{
    CPropertyEditorHost::Get().ShowHelpTopic("overviewassets");
}

void CPropertyBar::SlotSimple8()
{
    CPropertyEditorHost::Get().ShowHelpTopic("generation_editor#templates");
}

void CPropertyBar::SlotSimple9()
{
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel())
    {
        model->Randomize(false);
        return;
    }
    QMessageBox::information(this, "No Tree Model Open",
                             "There is currently no tree model open to randomize.  Please use the "
                             "'Open a sample tree' button above to open a model.");
}

void CPropertyBar::SlotSimple10()
{
    CPropertyEditorHost::Get().OpenStorePage();
}

void CPropertyBar::SlotSimple11()
{
    CPropertyEditorHost::Get().ShowHelpTopic("world_building");
}

void CPropertyBar::SlotSimple12()
{
    CPropertyEditorHost::Get().ShowHelpTopic("preferences#navigation");
}

void CPropertyBar::SlotSimpleVideoTutorials()
{
    CPropertyEditorHost::Get().OpenVideoTutorials();
}

// Records the clicked tab for the current type and applies its filter. For a mixed selection the
// record goes under an empty name, which UpdateSelection does not look up.
void CPropertyBar::FilterTabChanged(int id)
{
    // Covers id 0 and ids beyond the groups. With 3 groups, ids 1 to 3 pass on to the lookup, so
    // the index below stays within 0 to 2.
    if (id <= 0 || static_cast<size_t>(id) > m_vFilterGroups.size())
    {
        m_mChosenGroups[m_strTypeName] = c_szAllTab;
        m_strFilter.clear();
    }
    else
    {
        const SToolbarGroup& group = m_vFilterGroups[static_cast<size_t>(id) - 1];
        m_mChosenGroups[m_strTypeName] = group.m_strLabel;
        m_strFilter = group.m_strFilter;
    }
    m_pwToolbox->ScrollTo(nullptr);
    RebuildPage();
}

void CPropertyBar::SelectOnly(KivDisplayObject* object)
{
    // Everything is deselected first so that the object ends up alone, and SelectionChanged
    // follows once its flag is set, so that listeners see the final selection.
    KivSysApp::Get().SelectAll(false);
    if (object != nullptr)
    {
        object->SetSelected(true);
        KivSysApp::Get().SelectionChanged();
    }
}

void CPropertyBar::SlotEditWindowProperties()
{
    KivSysApp::Get().ShowWindowProperties();
}

void CPropertyBar::SlotEditModelProperties()
{
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel())
    {
        // Without a root generator the current selection is left as it was.
        if (CGenerator* root = model->GetTreeGenerator())
        {
            SelectOnly(root);
        }
    }
}

void CPropertyBar::SlotEditWindProperties()
{
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel())
    {
        SelectOnly(model->GetFan());
    }
}

void CPropertyBar::SlotWindWizard()
{
    // Does nothing without a model or when the model has no fan; the model is tested first because
    // the fan is asked of it.
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel(); model && model->GetFan())
    {
        model->GetFan()->RunWindWizard();
    }
}

void CPropertyBar::SlotGrowthWizard()
{
    if (CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel())
    {
        model->RunGrowthWizard();
    }
}
