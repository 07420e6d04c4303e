/*
 * Shows and edits a number, or a choice from a list, for all selected properties at once.
 * CreateWidgets picks the controls from the first property, PlaceWidgets lays them out on each
 * update and RefreshValues loads them when a refresh is due. Edits arrive in the slots, which
 * write to the properties and then show the value as stored. Two flags steer this: m_bBusy mutes
 * the slots while the row writes to its own controls, and m_bSpinning marks a drag, whose undo
 * steps StartSpin has already recorded. The static slider functions work without a row and convert
 * between a value and a slider position.
 */
#include "property_editors/StiNumber.h"

#include "property_editors/NoWheelComboBox.h"
#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/ThumbWheel.h"
#include "property_editors/ToolboxMetrics.h"

#include "assets/Assets.h"
#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"
#include "scene/ArbolixBaseObject.h"

#include <QPushButton>
#include <QSlider>

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace
{
// These two stand in the combo box's item data where the other entries hold a value to store.
// ComboChange turns them into the id of an imported asset before it writes anything.
constexpr int c_iImportMaterial = -100;
constexpr int c_iImportMesh = -200;
constexpr int c_iMaskKind = 5;
const QColor c_cNodeValueColor(86, 96, 90);

bool IsInteger(const KivProperty& property)
{
    return property.GetType() == KPT_INTEGER;
}

/// The value a number row shows: Integers exactly.
double ShownValue(const KivProperty& property)
{
    // A double holds every 32-bit integer exactly, so two large integers that differ by 1 still
    // compare as different. As floats, 16777216 and 16777217 would look the same.
    return IsInteger(property) ? static_cast<double>(property.GetInt()) : property.GetReal();
}

bool IsKeyProperty(const KivProperty& property)
{
    // A property whose container is not a CArbolixBaseObject is never a key property, and so gets
    // no randomize button.
    const auto* owner = dynamic_cast<const CArbolixBaseObject*>(property.GetContainer());
    return owner != nullptr && owner->IsKeyProperty(&property);
}

bool IsOwnedByNode(const KivProperty& property)
{
    return dynamic_cast<const CNode*>(property.GetContainer()) != nullptr;
}

/// The range that a slider spans: a curve's value range or a Real's clamp.
std::optional<KivRange> SliderRange(const KivProperty& property)
{
    // A curve is judged by its value range alone; without a closed one it gets no range, even if
    // the property has a clamp.
    if (const auto* curve = dynamic_cast<const CSplineProperty*>(&property))
    {
        if (curve->GetValueRange().IsClosed())
        {
            return curve->GetValueRange();
        }
        return std::nullopt;
    }
    if (property.GetType() == KPT_REAL && property.GetClamp().IsClosed())
    {
        return property.GetClamp();
    }
    return std::nullopt;
}
} // namespace

// For a curve the current value must lie inside the range as well: with a range of 0 to 1 and a
// value of 1.5 the answer is no, as a slider could not show that value. The rows ask this when
// they create their controls, so the kind of control then stays until Reset.
bool CStiNumber::UsesSlider(const KivProperty& property)
{
    if (const auto* curve = dynamic_cast<const CSplineProperty*>(&property))
    {
        const KivRange& range = curve->GetValueRange();
        if (curve->GetFeatures().m_bInteger || !range.IsClosed())
        {
            return false;
        }
        return range.m_fMinimum <= curve->GetValue() && curve->GetValue() <= range.m_fMaximum;
    }
    return property.GetType() == KPT_REAL && property.GetClamp().IsClosed();
}

void CStiNumber::SyncSlider(const KivProperty& property, QSlider& slider)
{
    const std::optional<KivRange> range = SliderRange(property);
    // A range of zero width would make the division below divide by zero, so the slider is left as
    // it is.
    if (!range || range->m_fMaximum <= range->m_fMinimum)
    {
        return;
    }
    const double value = property.GetReal();
    // With a range of 0 to 2 and a value of 0.5, the fraction is 0.25, which puts a slider of 0 to
    // 1000 at 250.
    const double fraction = (value - range->m_fMinimum) / (range->m_fMaximum - range->m_fMinimum);
    // Without the blocker, setValue would emit valueChanged, and the position, rounded to a whole
    // step, could be written back over the exact value.
    const QSignalBlocker blocker(slider);
    slider.setValue(static_cast<int>(
        std::lround(slider.minimum() + (slider.maximum() - slider.minimum()) * fraction)));
    slider.setToolTip(QString::number(value, 'g', 6));
}

// The inverse of SyncSlider: position 250 of 1000 in a range of 0 to 2 stores 0.5. The result is
// read back from the property after the write, so callers show what it really holds.
float CStiNumber::SliderToValue(KivProperty& property, const QSlider& slider)
{
    const std::optional<KivRange> range = SliderRange(property);
    if (!range || slider.minimum() >= slider.maximum())
    {
        return 0.0f;
    }
    const double fraction = static_cast<double>(slider.value() - slider.minimum()) /
                            (slider.maximum() - slider.minimum());
    const double value = range->m_fMinimum + (range->m_fMaximum - range->m_fMinimum) * fraction;
    if (auto* curve = dynamic_cast<CSplineProperty*>(&property))
    {
        curve->SetValue(static_cast<float>(value));
        return curve->GetValue();
    }
    property.SetReal(value);
    return property.GetReal();
}

int CStiNumber::SpinWidth(int width)
{
    // A third of the width, held between 100 and 140, but no wider than the column: 240 gives 100,
    // 360 gives 120, 600 gives 140 and 80 gives 80.
    return std::min(std::clamp(width / 3, 100, 140), width);
}

// Lets go of the widgets without destroying them. UpdateWidgets takes null spin box and combo box
// pointers as the sign to create the controls afresh, so a stale pointer here would keep a reused
// row from getting its own.
void CStiNumber::Reset()
{
    m_bSpinning = false;
    m_pwSpin = nullptr;
    m_pwCombo = nullptr;
    m_pwRandomize = nullptr;
    m_pwMaskLabel = nullptr;
    m_pwWheel = nullptr;
    m_pwSlider = nullptr;
    CStiProperty::Reset();
}

void CStiNumber::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwSpin, m_pwCombo, m_pwRandomize, m_pwMaskLabel, m_pwSlider, m_pwWheel},
                        refresh))
    {
        return;
    }
    refresh = refresh || m_bRefreshPending;
    m_bRefreshPending = false;
    if ((depth == 0 && !GetChildren().empty()) || m_vProperties.empty())
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    // CreateWidgets makes one of these two in every case, so both being null means that the row
    // has no controls yet. New controls hold no values, hence the forced refresh.
    if (m_pwSpin == nullptr && m_pwCombo == nullptr)
    {
        CreateWidgets();
        refresh = true;
    }
    PlaceWidgets();
    if (refresh)
    {
        RefreshValues();
    }
    m_bBusy = false;
}

void CStiNumber::CreateWidgets()
{
    CScrollableToolbox& toolbox = *GetToolbox();
    const KivProperty& property = *GetProperty();
    // A list of choices rules out the spin box and its companions, which is why other methods test
    // m_pwCombo or m_pwSpin before use.
    if (property.HasEnumeration())
    {
        m_pwCombo = toolbox.GetWidget<CNoWheelComboBox>("");
        Connect(m_pwCombo, &QComboBox::currentIndexChanged, this, &CStiNumber::ComboChange);
        if (property.GetName().find("Masks:") != std::string::npos)
        {
            m_pwMaskLabel = toolbox.GetWidget<QPushButton>("MaskLabel");
            m_pwMaskLabel->setText(GetTitle());
            m_pwMaskLabel->setFlat(true);
            m_pwMaskLabel->setCursor(Qt::PointingHandCursor);
            m_pwMaskLabel->setToolTip(GetTitle());
            Connect(m_pwMaskLabel, &QPushButton::clicked, this, &CStiNumber::NameClick);
        }
        return;
    }

    m_pwSpin = toolbox.GetWidget<CNumberSpinBox>("");
    if (IsInteger(property))
    {
        m_pwSpin->setDecimals(0);
        m_pwSpin->setSingleStep(1.0);
        // The limits fit an int, so the rounded value that EditingFinished casts cannot overflow.
        m_pwSpin->setRange(-2147483647.0, 2147483647.0);
    }
    else
    {
        m_pwSpin->setDecimals(3);
        m_pwSpin->setSingleStep(0.001);
        m_pwSpin->setRange(-FLT_MAX, FLT_MAX);
    }
    Connect(m_pwSpin, &QDoubleSpinBox::editingFinished, this, &CStiNumber::EditingFinished);
    // ValueChanged acts during a spin and otherwise does nothing, so digits being typed are not
    // stored one by one; editingFinished stores them.
    Connect(m_pwSpin, &QDoubleSpinBox::valueChanged, this, &CStiNumber::ValueChanged);
    Connect(m_pwSpin, &CDoubleSpinBox::StartSpin, this, &CStiNumber::StartSpin);
    Connect(m_pwSpin, &CDoubleSpinBox::EndSpin, this, &CStiNumber::EndSpin);

    // The three companions exclude one another, and a key property comes first, even if it would
    // qualify for a slider.
    if (IsKeyProperty(property))
    {
        m_pwRandomize = toolbox.GetWidget<QPushButton>("RandomizeButton");
        m_pwRandomize->setIcon(
            QIcon(QString::fromStdString(KivSysApp::Get().GetApplicationFolder() +
                                         "/../app_data/Property Bar/RandomizeButton.png")));
        Connect(m_pwRandomize, &QPushButton::clicked, this, &CStiNumber::Randomize);
    }
    else if (UsesSlider(property))
    {
        m_pwSlider = toolbox.GetWidget<QSlider>("");
        m_pwSlider->setRange(0, c_iSliderSteps);
        m_pwSlider->setOrientation(Qt::Horizontal);
        m_pwSlider->setTracking(true);
        Connect(m_pwSlider, &QSlider::valueChanged, this, &CStiNumber::SlotSliderMoved);
        // The press records the undo steps before the first move, and the release ends the drag.
        // The moves in between store values without adding steps.
        Connect(m_pwSlider, &QSlider::sliderPressed, this, &CStiNumber::StartSpin);
        Connect(m_pwSlider, &QSlider::sliderReleased, this, &CStiNumber::EndSpin);
    }
    else
    {
        m_pwWheel = toolbox.GetWidget<CThumbWheel>("");
        Connect(m_pwWheel, &CThumbWheel::SignalValueChanged, this,
                &CStiNumber::SlotThumbWheelMoved);
        Connect(m_pwWheel, &CThumbWheel::SignalStartSpin, this, &CStiNumber::StartSpin);
        Connect(m_pwWheel, &CThumbWheel::SignalEndSpin, this, &CStiNumber::EndSpin);
    }
}

void CStiNumber::PlaceWidgets()
{
    const SToolboxRect& row = GetRow();
    const int labelWidth = g_iToolboxLabelWidth;
    const int x1 = ValueLeft();
    const int x2 = ValueRight() - (m_pwRandomize != nullptr ? 24 : 0);
    const int spinWidth = SpinWidth(x2 - x1 + 1);
    const bool editable = IsEditable();
    // With x1 = 100 and x2 = 299 the spin box is 100 wide and 180 is enough room, so the slider
    // spans 100 to 195 and the box 199 to 299. With x2 = 210 just 91 is left: the companion is
    // hidden and the box takes the whole width.
    const bool companionFits = x2 - x1 - 19 >= spinWidth;
    const bool hasCompanion = (m_pwSlider != nullptr || m_pwWheel != nullptr) && companionFits;

    QWidget* main = m_pwSpin != nullptr ? static_cast<QWidget*>(m_pwSpin) : m_pwCombo;
    main->setGeometry(
        SpanRect(hasCompanion ? x2 - spinWidth : x1, row.m_iY1 + 1, x2, row.m_iY2 - 1));
    main->setEnabled(editable);
    main->show();
    main->lower();
    if (m_pwSlider != nullptr)
    {
        m_pwSlider->setGeometry(SpanRect(x1, row.m_iY1 + 1, x2 - spinWidth - 4, row.m_iY2 - 1));
        m_pwSlider->setVisible(companionFits);
        m_pwSlider->setEnabled(editable);
        m_pwSlider->lower();
    }
    if (m_pwWheel != nullptr)
    {
        m_pwWheel->setGeometry(SpanRect(x1, row.m_iY1 + 4, x2 - spinWidth - 4, row.m_iY2 - 3));
        m_pwWheel->setVisible(companionFits);
        m_pwWheel->setEnabled(editable);
        m_pwWheel->lower();
    }
    if (m_pwMaskLabel != nullptr)
    {
        m_pwMaskLabel->setGeometry(SpanRect(row.m_iX1 - 2, row.m_iY1, labelWidth + 2, row.m_iY2));
        m_pwMaskLabel->setText(ElideTitle(GetTitle(), m_pwMaskLabel->fontMetrics(),
                                          SpanRect(row.m_iX1, row.m_iY1, labelWidth, row.m_iY2)));
        m_pwMaskLabel->show();
    }
    if (m_pwRandomize != nullptr)
    {
        m_pwRandomize->setGeometry(SpanRect(x2 + 2, row.m_iY1, x2 + 24, row.m_iY2));
        m_pwRandomize->show();
    }
}

void CStiNumber::RefreshValues()
{
    const KivProperty& first = *GetProperty();
    bool mixed = false;
    for (const KivProperty* property : m_vProperties)
    {
        // Compares what is shown, so integers and reals in one selection are measured on the same
        // scale.
        mixed = mixed || ShownValue(*property) != ShownValue(first);
    }
    bool highlight = false;
    QWidget* main = nullptr;
    if (m_pwCombo != nullptr)
    {
        FillCombo();
        // For a choice, the first entry counts as the unset state, as zero does for a number
        // below. The highlight is for properties of nodes, and a mixed selection overrides it.
        highlight = IsOwnedByNode(first) && m_pwCombo->currentIndex() != 0;
        main = m_pwCombo;
    }
    else
    {
        ShowValue(first);
        highlight = IsOwnedByNode(first) && ShownValue(first) != 0.0;
        main = m_pwSpin;
    }
    if (mixed)
    {
        main->setStyleSheet(BackgroundStyle(MixedColor()));
    }
    else if (highlight)
    {
        main->setStyleSheet(BackgroundStyle(c_cNodeValueColor));
    }
    else
    {
        main->setStyleSheet({});
    }
}

void CStiNumber::FillCombo()
{
    const KivProperty& property = *GetProperty();
    const KivEnumeration& choices = property.GetEnumeration();
    // Clearing and filling a combo box changes its current index. Blocked, those changes do not
    // reach ComboChange, which would store them as a user's choice.
    const QSignalBlocker blocker(m_pwCombo);
    m_pwCombo->clear();
    // Stays 0 when no choice matches the stored value: the box then shows the first entry, while
    // the property keeps its value.
    int current = 0;
    for (size_t option = 0; option < choices.m_vNames.size(); ++option)
    {
        const int value = choices.GetValue(option);
        // The value travels as item data because it need not equal the index: with values 0, 7 and
        // 12, picking the third entry stores 12.
        m_pwCombo->addItem(QString::fromStdString(choices.m_vNames[option]), value);
        if (value == property.GetInt())
        {
            current = static_cast<int>(option);
        }
    }
    const std::string& name = property.GetName();
    if (name.find(":Material") != std::string::npos)
    {
        m_pwCombo->addItem("----Import new material----", c_iImportMaterial);
    }
    else if (name.find(":Geometry") != std::string::npos &&
             name.find("Generation:") == std::string::npos)
    {
        m_pwCombo->addItem("----Import new mesh----", c_iImportMesh);
    }
    m_pwCombo->setCurrentIndex(current);
}

void CStiNumber::ShowValue(const KivProperty& property)
{
    // Saved and restored, not simply cleared, because RefreshValues calls this while UpdateWidgets
    // is still busy. Clearing the flag here would let the slots answer the rest of that update.
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    m_pwSpin->setValue(ShownValue(property));
    if (m_pwSlider != nullptr)
    {
        SyncSlider(property, *m_pwSlider);
    }
    m_bBusy = wasBusy;
}

void CStiNumber::StartSpin()
{
    if (m_bBusy)
    {
        return;
    }
    // Recorded once for the whole drag, before any value changes. EditingFinished adds no more
    // steps while m_bSpinning is set.
    AddUndoSteps("property change");
    m_bSpinning = true;
}

void CStiNumber::EndSpin()
{
    m_bSpinning = false;
}

void CStiNumber::ValueChanged(double /*value*/)
{
    if (m_bSpinning)
    {
        EditingFinished();
    }
}

void CStiNumber::EditingFinished()
{
    if (m_bBusy || m_pwSpin == nullptr || m_vProperties.empty())
    {
        return;
    }
    const double value = m_pwSpin->value();
    for (KivProperty* property : m_vProperties)
    {
        if (!m_bSpinning)
        {
            KivSysApp::Get().AddUndoStep(property->GetContainer(), "property change");
        }
        if (IsInteger(*property))
        {
            // The type is checked per property: 2.6 typed for a mixed selection becomes 3 in an
            // integer and stays 2.6 in a real.
            property->SetInt(static_cast<int>(std::llround(value)));
        }
        else
        {
            property->SetReal(value);
        }
    }
    // Shows the first property's value as it reads after the write, which can differ from the
    // typed one, for example through rounding.
    ShowValue(*GetProperty());
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void CStiNumber::SlotSliderMoved(int /*position*/)
{
    if (m_bBusy || m_pwSlider == nullptr || m_vProperties.empty())
    {
        return;
    }
    for (KivProperty* property : m_vProperties)
    {
        // Each property maps the position onto its own range: position 500 gives 0.5 in a range of
        // 0 to 1 and 5 in a range of 0 to 10.
        SliderToValue(*property, *m_pwSlider);
    }
    // A click in the groove or a key moves the slider without the press that records the step.
    if (!m_bSpinning)
    {
        CPropertyEditorHost::Get().MarkEditedWithoutUndo();
    }
    const bool wasBusy = m_bBusy;
    // Needed during a drag: setValue emits valueChanged, and ValueChanged would pass the box's
    // single number on to every selected property, undoing the per-range values just stored.
    m_bBusy = true;
    m_pwSpin->setValue(ShownValue(*m_vProperties.back()));
    m_bBusy = wasBusy;
    // A number asks for no drawing of its own, and nothing else draws while the drag goes on.
    KivSysApp::Get().RequestRedraw();
}

void CStiNumber::SlotThumbWheelMoved(int delta)
{
    if (m_bBusy || m_pwWheel == nullptr || m_vProperties.empty())
    {
        return;
    }
    const int steps = m_pwWheel->GetWholeSteps();
    // Integers wait until the wheel has turned a whole step, while a real follows at once: a delta
    // of 25 adds 0.25. The move is added to each property's own value, so differences within the
    // selection remain.
    if (IsInteger(*GetProperty()) && steps == 0)
    {
        return;
    }
    for (KivProperty* property : m_vProperties)
    {
        if (IsInteger(*property))
        {
            property->SetInt(property->GetInt() + steps);
        }
        else
        {
            property->SetReal(property->GetReal() + delta / 100.0);
        }
    }
    ShowValue(*m_vProperties.back());
    // A number asks for no drawing of its own, and nothing else draws while the drag goes on.
    KivSysApp::Get().RequestRedraw();
}

void CStiNumber::Randomize()
{
    if (m_bBusy || m_vProperties.empty())
    {
        return;
    }
    // Drawn once, outside the loop, so all selected properties end up with the same seed.
    const int seed = std::rand();
    for (KivProperty* property : m_vProperties)
    {
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "randomize");
        property->SetInt(seed);
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
    KivSysApp::Get().RequestRedraw();
}

std::optional<int> CStiNumber::ImportAsset(int choice)
{
    CTreeModel* model = CPropertyEditorHost::Get().GetActiveModel();
    if (model == nullptr)
    {
        return std::nullopt;
    }
    const bool material = choice == c_iImportMaterial;
    const auto names = [&] {
        return material ? model->GetAssets().GetMaterialNames() : model->GetAssets().GetMeshNames();
    };
    // The import reports no id here, so the new asset is found by comparing the name lists from
    // before and after.
    const AssetNames before = names();
    if (material)
    {
        CPropertyEditorHost::Get().ImportMaterialAsset();
    }
    else
    {
        CPropertyEditorHost::Get().ImportMeshAsset();
    }
    const AssetNames after = names();
    if (after.size() <= before.size())
    {
        return std::nullopt;
    }
    // Relies on new assets being appended: with 4 names before and 5 after, index 4 is the new
    // one. If an import adds several, the first of them is taken.
    return after[before.size()].m_iId;
}

void CStiNumber::ComboChange(int index)
{
    if (m_bBusy || m_pwCombo == nullptr || m_vProperties.empty())
    {
        return;
    }
    int value = m_pwCombo->itemData(index).toInt();
    const std::string& name = GetProperty()->GetName();
    // The property's name is tested along with the value, so that a plain list in which -100 or
    // -200 is an ordinary choice does not start an import.
    const bool import =
        (value == c_iImportMaterial && name.find(":Material") != std::string::npos) ||
        (value == c_iImportMesh && name.find(":Geometry") != std::string::npos);
    if (import)
    {
        const std::optional<int> added = ImportAsset(value);
        if (!added)
        {
            // Nothing was stored, but the box still stands on the import entry; the refresh lets
            // the row show the stored choice again.
            KivSysApp::Get().RefreshPropertyBar(true, false);
            return;
        }
        value = *added;
    }
    for (KivProperty* property : m_vProperties)
    {
        KivSysApp::Get().AddUndoStep(property->GetContainer(), "property change");
        property->SetInt(value);
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
    KivSysApp::Get().RequestRedraw();
}

void CStiNumber::NameClick()
{
    if (m_bBusy || m_vProperties.empty())
    {
        return;
    }
    // 0 is "None"; the pane shows an id that names no mask with nothing selected.
    if (const int id = GetProperty()->GetInt(); id != 0)
    {
        CPropertyEditorHost::Get().ShowAssetInPane(c_iMaskKind, id);
    }
}

void CStiNumber::PaintLabel(QPainter& painter)
{
    if (m_pwMaskLabel == nullptr)
    {
        CStiProperty::PaintLabel(painter);
    }
}

void CStiNumber::DoubleClicked()
{
    if (m_bBusy || m_pwCombo == nullptr || m_pwCombo->count() == 0)
    {
        return;
    }
    // Steps to the next entry and wraps round: with 3 entries, index 2 goes to 0. The change of
    // index fires ComboChange, which does the storing. The count was checked above, as a modulo by
    // zero is undefined.
    m_pwCombo->setCurrentIndex((m_pwCombo->currentIndex() + 1) % m_pwCombo->count());
}
