/*
 * Edits the curves of a set of properties in a floating panel with a point editor, X and Y fields,
 * a preset list and parent level controls. SetProperties fills the panel and shows it; the first
 * property in m_vProperties is the reference that is displayed, and edits are written to the whole
 * set. Changes made by the code itself also raise widget signals, so m_bUpdating is set around
 * them and most handlers return while it is set. m_bSpinning tells a running spin of a field from
 * typing: a spin records its undo steps once at its start and then applies each value change.
 */
#include "property_editors/SplineEditorDialog.h"

#include "property_editors/BezierSplineEditor.h"
#include "property_editors/KeepWindowOnScreen.h"
#include "property_editors/NoWheelComboBox.h"
#include "property_editors/PropertyEditorHost.h"

#include "core/KivPropertyContainer.h"
#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"
#include "widgets/DoubleSpinBox.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <functional>
#include <iterator>

namespace
{
// The position of an entry in the table below is the number that Preset casts to KivCurvePreset,
// so the entries must keep the order of that enumeration. An entry without an icon gets a picture
// from the property bar folder.
struct SPresetEntry
{
    const char* m_szText;
    const char* m_szIcon;
};

/// Entry 0 is the placeholder that the list always returns to.
constexpr SPresetEntry c_aPresets[] = {
    {"", nullptr},
    {"Max", ":/PRESET_MAX"},
    {"Min", ":/PRESET_MIN"},
    {"Linear growth", ":/PRESET_LINEAR_GROWTH"},
    {"Linear decay", ":/PRESET_LINEAR_DECAY"},
    {"Exp growth", ":/PRESET_EXP_GROWTH"},
    {"Exp decay", ":/PRESET_EXP_DECAY"},
    {"Rise", ":/PRESET_RISE"},
    {"Droop", ":/PRESET_DROOP"},
    {"Round", ":/PRESET_ROUND"},
    {"Bell", ":/PRESET_BELL"},
    {"S-Curve", ":/PRESET_S_CURVE"},
    {"Conical", ":/PRESET_CONICAL"},
    {"Fade in/out", ":/PRESET_FADE_IN_OUT"},
};

QString PropertyBarPicture(const char* name)
{
    return QString::fromStdString(KivSysApp::Get().GetApplicationFolder() +
                                  "/../app_data/Property Bar/") +
           name;
}

/// The model that the property's object belongs to, if any.
const CTreeModel* ModelOf(const CSplineProperty& property)
{
    // The owner may itself be a generator, or a node that leads to one. Any other owner, or none,
    // gives a null model.
    KivPropertyContainer* owner = property.GetContainer();
    const CGenerator* generator = dynamic_cast<CGenerator*>(owner);
    if (const auto* node = dynamic_cast<CNode*>(owner))
    {
        generator = node->GetGenerator();
    }
    return generator != nullptr ? generator->GetModel() : nullptr;
}
} // namespace

/// The preset pictures live in this library, which a program must ask for by name.
static void LoadPresetPictures()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the
    // unnamed one.
    Q_INIT_RESOURCE(CurvePresets);
}

CSplineEditorDialog::CSplineEditorDialog(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // The order matters here: the pictures must be registered before BuildForm makes icons of
    // them, and the signals are connected after it, so filling the lists calls no handler.
    // m_bUpdating starts as true and is released last, because SetProperties does nothing while it
    // is set.
    LoadPresetPictures();
    BuildForm();
    hide();
    setFocusPolicy(Qt::StrongFocus);
    ConnectSignals();
    m_bUpdating = false;
}

void CSplineEditorDialog::BuildForm()
{
    setObjectName("SplineEditorDialog");
    resize(400, 300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The strip sits in a scroll area so that a narrow panel can scroll its controls sideways
    // instead of being forced wider.
    auto* bar = new QScrollArea(this);
    bar->setFrameShape(QFrame::NoFrame);
    bar->setMaximumHeight(37);
    bar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    bar->setWidgetResizable(true);
    auto* strip = new QWidget(bar);
    auto* row = new QHBoxLayout(strip);
    row->setSpacing(3);
    row->setContentsMargins(3, 0, 3, 0);

    m_pwParentLabel = new QLabel(strip);
    m_pwParentLabel->setObjectName("label");
    m_pwParentLabel->setPixmap(QPixmap(PropertyBarPicture("ParentCurve.png")));
    m_pwParentLabel->setToolTip("Parent level");
    m_pwParent = new CNoWheelComboBox(strip);
    m_pwParent->setObjectName("m_pwParent");
    m_pwParent->setFixedWidth(40);
    m_pwParent->setToolTip("Parent level");
    m_pwCascadeLabel = new QLabel(strip);
    m_pwCascadeLabel->setObjectName("label_2");
    m_pwCascadeLabel->setPixmap(QPixmap(PropertyBarPicture("Cascade.png")));
    m_pwCascadeLabel->setToolTip("Cascade");
    m_pwCascade = new CDoubleSpinBox(strip);
    m_pwCascade->setObjectName("m_pwCascade");
    m_pwCascade->setFixedWidth(45);
    m_pwCascade->setRange(-2.0, 2.0);
    m_pwCascade->setSingleStep(0.01);
    m_pwCascade->setToolTip("Cascade");

    m_pwPresets = new CNoWheelComboBox(strip);
    m_pwPresets->setObjectName("m_pwPresets");
    m_pwPresets->setFixedWidth(50);
    m_pwPresets->setMaxVisibleItems(20);
    m_pwPresets->setIconSize(QSize(24, 16));
    m_pwPresets->setToolTip("Set curve to preset");
    for (const SPresetEntry& entry : c_aPresets)
    {
        const QIcon icon(entry.m_szIcon != nullptr ? QString(entry.m_szIcon)
                                                   : PropertyBarPicture("Presets.png"));
        m_pwPresets->addItem(icon, entry.m_szText);
    }

    const auto makeField = [strip](const char* name)
    {
        auto* field = new CDoubleSpinBox(strip);
        field->setObjectName(name);
        field->setFixedWidth(50);
        // With the two decimals that Qt uses by default, a step of 0.001 would be rounded away.
        field->setDecimals(3);
        field->setRange(-10000000.0, 10000000.0);
        field->setSingleStep(0.001);
        return field;
    };
    auto* xLabel = new QLabel(" X", strip);
    xLabel->setObjectName("label_3");
    m_pwX = makeField("m_pwX");
    auto* yLabel = new QLabel(" Y", strip);
    yLabel->setObjectName("label_4");
    m_pwY = makeField("m_pwY");

    row->addWidget(m_pwParentLabel);
    row->addWidget(m_pwParent);
    row->addWidget(m_pwCascadeLabel);
    row->addWidget(m_pwCascade);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(m_pwPresets);
    row->addWidget(xLabel);
    row->addWidget(m_pwX);
    row->addWidget(yLabel);
    row->addWidget(m_pwY);
    bar->setWidget(strip);
    column->addWidget(bar);

    m_pwEditor = new CBezierSplineEditor(this, this);
    m_pwEditor->setObjectName("m_pwEditor");
    column->addWidget(m_pwEditor, 1);
}

void CSplineEditorDialog::ConnectSignals()
{
    for (CDoubleSpinBox* field : {m_pwX, m_pwY})
    {
        connect(field, &QDoubleSpinBox::editingFinished, this,
                &CSplineEditorDialog::XYEditingFinished);
        connect(field, &CDoubleSpinBox::StartSpin, this, &CSplineEditorDialog::XYStartScroll);
        // This signal comes for typing, spinning and setValue alike; the handler sorts them out by
        // the two flags.
        connect(field, &QDoubleSpinBox::valueChanged, this, &CSplineEditorDialog::XYValueChanged);
    }
    connect(m_pwCascade, &QDoubleSpinBox::editingFinished, this,
            &CSplineEditorDialog::CascadeEditingFinished);
    connect(m_pwCascade, &CDoubleSpinBox::StartSpin, this,
            &CSplineEditorDialog::CascadeStartScroll);
    connect(m_pwCascade, &QDoubleSpinBox::valueChanged, this,
            &CSplineEditorDialog::CascadeValueChanged);
    for (CDoubleSpinBox* field : {m_pwX, m_pwY, m_pwCascade})
    {
        connect(field, &CDoubleSpinBox::EndSpin, this, &CSplineEditorDialog::EndScroll);
    }
    connect(m_pwPresets, &QComboBox::currentIndexChanged, this, &CSplineEditorDialog::Preset);
    connect(m_pwParent, &QComboBox::currentIndexChanged, this, &CSplineEditorDialog::Parent);
}

void CSplineEditorDialog::SetControlsEnabled(bool enabled)
{
    // This sets all controls alike. FillParentLevels must run after it, since it narrows the four
    // parent controls to the case where they apply.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_pwParentLabel, m_pwParent, m_pwCascadeLabel, m_pwCascade,
                                         m_pwPresets, m_pwX, m_pwY, m_pwEditor})
    {
        control->setEnabled(enabled);
    }
}

void CSplineEditorDialog::SetProperties(const std::vector<CSplineProperty*>& properties, int mode,
                                        QPoint position, float minimumX, float maximumX)
{
    if (m_bUpdating)
    {
        return;
    }
    m_fMinimumX = minimumX;
    m_fMaximumX = maximumX;
    m_bUpdating = true;

    // A set of properties, ordered by identity; the first of them is the one shown and copied.
    std::vector<CSplineProperty*> unique;
    std::ranges::copy_if(properties, std::back_inserter(unique),
                         [](const CSplineProperty* property) { return property != nullptr; });
    // std::unique removes only equal neighbours, so the sort must come first: {B, null, A, B}
    // becomes {A, B} if A has the lower address. std::less orders unrelated pointers reliably,
    // which a plain < does not promise.
    std::ranges::sort(unique, std::less<>());
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    if (mode == 1)
    {
        m_bProfileMode = false;
    }
    else if (mode == 2)
    {
        m_bProfileMode = true;
    }

    // These are read before SetProperty replaces them; the test below needs the old values to tell
    // whether another curve is now shown.
    const CSplineProperty* shownBefore = m_pwEditor->GetProperty();
    const bool profileBefore = m_pwEditor->IsProfile();
    if (unique.empty())
    {
        m_pwEditor->SetProperty(nullptr, m_bProfileMode);
        m_pwEditor->RebuildPoints();
        m_pwEditor->ZoomToFit(false);
        SetControlsEnabled(false);
    }
    else
    {
        SetControlsEnabled(true);
        CSplineProperty* reference = unique.front();
        const SSplineFeatures& features = reference->GetFeatures();
        if (!features.m_bHasParentCurve && !features.m_bHasProfileCurve)
        {
            m_pwEditor->SetProperty(nullptr, m_bProfileMode);
            m_pwEditor->RebuildPoints();
            m_pwEditor->ZoomToFit(false);
        }
        else
        {
            // The reference has at least one of the two curves here, so a mode it lacks falls back
            // to the other. Asking for profiles (mode 2) on a property with only a parent curve
            // ends in parent mode.
            if (m_bProfileMode && !features.m_bHasProfileCurve)
            {
                m_bProfileMode = false;
            }
            else if (!m_bProfileMode && !features.m_bHasParentCurve)
            {
                m_bProfileMode = true;
            }
            m_pwEditor->SetProperty(reference, m_bProfileMode);
            m_pwEditor->RebuildPoints();
            // Opening the same curve again keeps the user's zoom; another curve or another mode is
            // fitted anew.
            if (reference != shownBefore || m_bProfileMode != profileBefore)
            {
                m_pwEditor->ZoomToFit(false);
            }
        }
    }
    // ShowTitle and FillParentLevels read the member, so the new set must be in place before they
    // run.
    m_vProperties = std::move(unique);
    m_pwEditor->update();
    ShowTitle();
    FillParentLevels();
    m_bUpdating = false;
    m_pwEditor->update();

    move(position);
    // The frame is known only once the window is shown.
    showNormal();
    KeepWindowOnScreen(*this);
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CSplineEditorDialog::ShowTitle()
{
    // One property "Length" of an object "Branch" in profile mode gives "Curve -
    // Branch.Length.Profile"; three properties in parent mode give "Curve - (3 selected).Parent";
    // an empty set gives just "Curve" and the mode.
    QString title = "Curve";
    if (m_vProperties.size() > 1)
    {
        title += QString::asprintf(" - (%d selected)", static_cast<int>(m_vProperties.size()));
    }
    else if (m_vProperties.size() == 1)
    {
        const CSplineProperty& property = *m_vProperties.front();
        const KivPropertyContainer* owner = property.GetContainer();
        title += " - " + QString::fromStdString(owner != nullptr ? owner->GetName() : "") + "." +
                 QString::fromStdString(property.GetName());
    }
    if (m_bProfileMode)
    {
        const bool distribution =
            !m_vProperties.empty() && m_vProperties.front()->GetFeatures().m_bDistribution;
        title += distribution ? ".Distribution" : ".Profile";
    }
    else
    {
        title += ".Parent";
    }
    setWindowTitle(title);
}

void CSplineEditorDialog::FillParentLevels()
{
    // Clearing and filling the list moves its current index. Blocked, those moves cannot reach
    // Parent and write a level into the properties.
    const QSignalBlocker blocker(m_pwParent);
    m_pwParent->clear();
    // Level and cascade belong to the parent curve only, so in profile mode the list stays empty
    // and its controls are disabled.
    const bool levels = !m_vProperties.empty() && !m_bProfileMode &&
                        m_vProperties.front()->GetFeatures().m_bHasParentLevel;
    for (QWidget* control : std::initializer_list<QWidget*>{m_pwParentLabel, m_pwParent,
                                                            m_pwCascadeLabel, m_pwCascade})
    {
        control->setEnabled(levels);
    }
    if (!levels)
    {
        return;
    }
    // Every property clamps its level to 0..the greatest level.
    const int lowest = 0;
    const int highest = CSplineProperty::c_iMaxParentLevel;
    const CSplineProperty& reference = *m_vProperties.front();
    {
        const QSignalBlocker cascadeBlocker(m_pwCascade);
        m_pwCascade->setValue(reference.GetParentCascade());
    }
    for (int level = lowest; level <= highest; ++level)
    {
        // The text is one above the level, but the index equals the level, as the lowest is 0:
        // level 2 is item 2 and reads "3". Parent and PropagateEdit rely on this match.
        m_pwParent->addItem(QString::number(level + 1));
    }
    m_pwParent->setCurrentIndex(reference.GetParentLevel() - lowest);
}

void CSplineEditorDialog::Dismiss()
{
    // The editor widget keeps what it showed, so that reopening the same curve keeps its view;
    // hidden, it handles no event until the next opening gives it a property again.
    m_vProperties.clear();
    // The list is emptied before hide(), so a signal set off by hiding finds no property to write
    // to. A spin cut short here must not leave its flag set for the next opening.
    m_bProfileMode = false;
    m_bSpinning = false;
    hide();
}

bool CSplineEditorDialog::event(QEvent* event)
{
    // The panel acts like a pop-up: activating another window dismisses it. A panel that is
    // already hidden is left alone.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
    {
        Dismiss();
    }
    return QWidget::event(event);
}

void CSplineEditorDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys are taken and cause only a repaint; they neither close the panel nor change
        // the curve.
        update();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void CSplineEditorDialog::ShowPointValues(bool xEnabled, float x, bool yEnabled, float y)
{
    // While MoveSelectedPoint hands a value to the editor the flag is set, so a call back from the
    // editor cannot overwrite the fields in use.
    if (m_bUpdating)
    {
        return;
    }
    const KivScopedValue updating(m_bUpdating, true);
    m_pwX->setEnabled(xEnabled);
    m_pwY->setEnabled(yEnabled);
    // The editor works with x from 0 to 1, the field with the caller's range: in a range of 2 to
    // 10, x 0.25 is shown as 4.
    m_pwX->setValue(m_fMinimumX + (m_fMaximumX - m_fMinimumX) * x);
    m_pwY->setValue(y);
}

void CSplineEditorDialog::AddUndoSteps()
{
    if (m_bUpdating)
    {
        return;
    }
    // Callers must do this before they change a curve. Each property gets its own step, on its own
    // container.
    for (CSplineProperty* property : m_vProperties)
    {
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "curve edit");
    }
}

void CSplineEditorDialog::RefreshModel() const
{
    KivSysApp::Get().RefreshPropertyBar(false, false);
    KivSysApp::Get().RequestRedraw();
}

void CSplineEditorDialog::PropagateEdit(bool withParentLevel)
{
    if (m_vProperties.empty())
    {
        return;
    }
    CSplineProperty& reference = *m_vProperties.front();
    // During a drag in a model with interactive degradation the costly part is put off: the other
    // properties keep their old curves and no property is notified until a call comes with the
    // button up.
    if (KivSysApp::Get().IsMouseButtonDown(KivMouseButton::Left))
    {
        const CTreeModel* model = ModelOf(reference);
        if (model != nullptr && model->GetDegradationSettings().m_bInteractive)
        {
            return;
        }
    }
    const bool parentLevel = withParentLevel && !m_bProfileMode;
    // The loop starts at 1 because property 0 is the source of the copy.
    for (size_t i = 1; i < m_vProperties.size(); ++i)
    {
        CSplineProperty& other = *m_vProperties[i];
        other.GetSpline(m_bProfileMode) = reference.GetSpline(m_bProfileMode);
        if (parentLevel)
        {
            other.SetParentLevel(reference.GetParentLevel());
            other.ClampAndNotify();
            other.SetParentCascade(reference.GetParentCascade());
            other.ClampAndNotify();
        }
    }
    if (parentLevel)
    {
        // The boxes follow the reference, with the flag set so that their signals do not apply the
        // same values again.
        const KivScopedValue updating(m_bUpdating, true);
        m_pwCascade->setValue(reference.GetParentCascade());
        m_pwParent->setCurrentIndex(reference.GetParentLevel());
    }
    // This loop includes the reference, whose curve the editor has changed, and runs once all
    // copies are made.
    for (CSplineProperty* property : m_vProperties)
    {
        property->ClampAndNotify();
        property->UpdateContainer();
    }
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void CSplineEditorDialog::MoveSelectedPoint(bool limitX)
{
    const float range = m_fMaximumX - m_fMinimumX;
    const float selectedX = m_pwEditor->GetSelectedX();
    // A range of no width cannot place a point: it keeps its x.
    float x =
        range != 0.0f ? (static_cast<float>(m_pwX->value()) - m_fMinimumX) / range : selectedX;
    if (limitX)
    {
        x = std::clamp(x, 0.0f, 1.0f);
    }
    // The flag silences AddUndoSteps and ShowPointValues if the editor calls them from here.
    // PropagateEdit does not test it, so the edit can still reach the other properties.
    const KivScopedValue updating(m_bUpdating, true);
    m_pwEditor->SetSelectedXY(x, static_cast<float>(m_pwY->value()));
    m_pwEditor->update();
}

void CSplineEditorDialog::XYEditingFinished()
{
    if (m_bUpdating)
    {
        return;
    }
    MoveSelectedPoint(false);
    // A typed position records no step, but closing the document must not lose it unasked.
    if (!m_bSpinning)
    {
        CPropertyEditorHost::Get().MarkEditedWithoutUndo();
    }
}

void CSplineEditorDialog::XYStartScroll()
{
    if (m_bUpdating)
    {
        return;
    }
    // Recorded once per spin, the steps let a single undo cover the whole movement.
    m_bSpinning = true;
    AddUndoSteps();
}

void CSplineEditorDialog::XYValueChanged(double /*value*/)
{
    // Values that change while the user types are passed over; XYEditingFinished applies them when
    // the entry is complete.
    if (!m_bUpdating && m_bSpinning)
    {
        MoveSelectedPoint(true);
    }
}

void CSplineEditorDialog::ApplyCascade()
{
    for (CSplineProperty* property : m_vProperties)
    {
        property->SetParentCascade(static_cast<float>(m_pwCascade->value()));
        property->ClampAndNotify();
    }
    RefreshModel();
}

void CSplineEditorDialog::CascadeEditingFinished()
{
    if (m_bUpdating)
    {
        return;
    }
    // Every selected curve takes the box's cascade, also those that held another one.
    AddUndoSteps();
    ApplyCascade();
}

void CSplineEditorDialog::CascadeStartScroll()
{
    if (m_bUpdating)
    {
        return;
    }
    AddUndoSteps();
    m_bSpinning = true;
}

void CSplineEditorDialog::CascadeValueChanged(double /*value*/)
{
    // As with X and Y, only a spin is applied live. CascadeStartScroll has recorded its undo steps
    // by then.
    if (!m_bUpdating && m_bSpinning)
    {
        ApplyCascade();
    }
}

void CSplineEditorDialog::EndScroll()
{
    m_bSpinning = false;
}

void CSplineEditorDialog::Preset(int index)
{
    // Index 0 is the placeholder, and Qt reports -1 for no selection; neither is a preset.
    if (m_bUpdating || index <= 0)
    {
        return;
    }
    AddUndoSteps();
    // The selection refers to points of the old curve, so it is dropped before the preset replaces
    // them.
    m_pwEditor->ClearSelection();
    for (CSplineProperty* property : m_vProperties)
    {
        // The list index is the preset number: "Linear growth" is item 3 and is cast from 3.
        property->GetSpline(m_bProfileMode).SetPreset(static_cast<KivCurvePreset>(index));
        property->ClampAndNotify();
    }
    m_pwEditor->RebuildPoints();
    m_pwEditor->ZoomToFit(false);
    m_pwEditor->update();
    {
        const KivScopedValue updating(m_bUpdating, true);
        // The combo box signals only a change of index. Going back to 0 lets the user pick the
        // same preset twice in a row.
        m_pwPresets->setCurrentIndex(0);
    }
    RefreshModel();
}

void CSplineEditorDialog::Parent(int index)
{
    if (m_bUpdating)
    {
        return;
    }
    AddUndoSteps();
    for (CSplineProperty* property : m_vProperties)
    {
        // The index is the level itself, one below the text shown: choosing "2" sets level 1.
        property->SetParentLevel(index);
        property->ClampAndNotify();
    }
    RefreshModel();
}
