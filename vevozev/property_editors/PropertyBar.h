#pragma once

#include "property_editors/PropertyPage.h"

#include "scene/ArbolixBaseObject.h"

#include <QDockWidget>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CScrollableToolbox;
class KivPlugin;
class KivProperty;
class QButtonGroup;
class QGridLayout;
class QScrollArea;
class QSpacerItem;

/// The dock in which the selected objects' properties are edited, narrowed by filter tabs; with
/// nothing selected, a page of buttons for the model's, window's and wind's settings, wizards and
/// help.
///
/// The application hands it each new selection (`UpdateSelection`), asks it to `RebuildPage`
/// when the set of properties changed or to `Relayout` when only values did, and forwards
/// `ShowProperty` names.
class CPropertyBar : public QDockWidget
{
    Q_OBJECT

public:
    explicit CPropertyBar(QWidget* parent);

    void UpdateSelection(const std::vector<KivPlugin*>& selection, bool force);
    void RebuildPage();
    void Relayout();
    /// Filters by the name, which is a regular expression, from the top.
    void ShowProperty(const std::string& name);
    void SetGroupStacking(bool stacking);
    void SetGroupClickReveals(bool reveals);

    CScrollableToolbox& GetToolbox() { return *m_pwToolbox; }
    QWidget& GetSimplePage() { return *m_pwSimplePage; }
    QButtonGroup& GetFilterButtons() { return *m_pFilterButtons; }
    const std::string& GetFilter() const { return m_strFilter; }
    const std::vector<KivPlugin*>& GetSelection() const { return m_vSelectedPlugins; }

    /// Whether a control point is among the objects shown: undo and redo may delete those.
    bool HasControlPointSelected() const;

    /// The properties of each object shown, taken before an edit that may delete some of them in
    /// place, such as the rows of a table read back by undo.
    using ShownProperties = std::vector<std::vector<const KivProperty*>>;
    ShownProperties GatherShownProperties() const;
    /// Whether the page still shows the same objects and one of them lost a property since.
    bool LostShownProperty(const ShownProperties& before) const;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void Prefs();
    void VarianceMode(bool on);
    void FilterChange(const QString& filter);
    void SlotModeChanged(int mode);
    void SlotToggleSliders(bool use);
    void SlotSimple1();
    void SlotSimple2();
    void SlotSimple4();
    void SlotSimple5();
    void SlotSimple6();
    void SlotSimple7();
    void SlotSimple8();
    void SlotSimple9();
    void SlotSimple10();
    void SlotSimple11();
    void SlotSimple12();
    void SlotSimpleVideoTutorials();
    void FilterTabChanged(int id);
    void SlotEditWindowProperties();
    void SlotEditModelProperties();
    void SlotEditWindProperties();
    void SlotWindWizard();
    void SlotGrowthWizard();

private:
    struct SSimpleButton
    {
        int m_iRow;
        int m_iColumn;
        const char* m_szText;
        const char* m_szIcon;
        void (CPropertyBar::*m_fnSlot)();
        const char* m_szToolTip;
    };

    void BuildLayout();
    void AddSimpleButtons(QGridLayout& grid, std::span<const SSimpleButton> buttons);
    void BuildFilterTabs(const std::string& chosenLabel);
    void ShowSimplePage();
    void UpdateTitle(bool changed);
    /// Deselects everything and selects `object` alone.
    void SelectOnly(class KivDisplayObject* object);

    std::string m_strTitle = "Properties";
    CScrollableToolbox* m_pwToolbox = nullptr;
    std::unique_ptr<CPropertyPage> m_pPage;
    std::vector<KivPlugin*> m_vSelectedPlugins;
    std::string m_strFilter;
    QWidget* m_pwFilterTabs = nullptr;
    QButtonGroup* m_pFilterButtons = nullptr;
    std::vector<SToolbarGroup> m_vFilterGroups;
    std::string m_strTypeName;
    std::map<std::string, std::string> m_mChosenGroups;
    QScrollArea* m_pwSimpleScroll = nullptr;
    QWidget* m_pwSimplePage = nullptr;
    QWidget* m_pwModelButtons = nullptr;
    QSpacerItem* m_pModelSpacer = nullptr;
};
