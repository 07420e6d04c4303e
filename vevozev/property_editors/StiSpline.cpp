/*
 * Edits curve properties, which can carry a value, a variance, a parent curve, a profile curve and
 * a switch; the feature flags of the first curve decide which controls the row gets. UpdateWidgets
 * creates them once, places them on each update and refreshes them on demand, with m_bBusy muting
 * the slots meanwhile. One spin box serves both value and variance: EditsVariance tells which, and
 * RefreshValues and EditingFinished both ask it. The variance mode is a flag outside the row, so a
 * click on one row's variance button affects other curve rows too. As in the number row, StartSpin
 * records the undo steps of a drag and m_bSpinning holds back further ones.
 */
#include "property_editors/StiSpline.h"

#include "property_editors/NumberSpinBox.h"
#include "property_editors/PropertyEditorHost.h"
#include "property_editors/ScrollableToolbox.h"
#include "property_editors/SplineButton.h"
#include "property_editors/StiNumber.h"
#include "property_editors/ThumbWheel.h"
#include "property_editors/ToolboxMetrics.h"

#include "core/KivSysApp.h"
#include "generation/ForceGroup.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>

#include <cfloat>
#include <cmath>

namespace
{
const QColor c_cSetValueColor(86, 96, 90);
const QColor c_cMixedVarianceColor(80, 110, 105);
const QColor c_cMixedOnVarianceButton(210, 210, 210);
constexpr float c_fCurveTolerance = 0.001f;

const char* const c_szVarianceIconStyle =
    "background-image:url('%1/../app_data/Property Bar/VarianceIcon.png');"
    " background-position:center left; background-repeat:no-repeat; padding-left:9px;";
} // namespace

// Compares the positions of the control points pair by pair and nothing else about the curves. The
// tolerance applies to the sum over all points: two points that are each off by 0.0006 add up to
// 0.0012 and count as different. Curves with different numbers of points are never alike.
bool CurvesAlike(const KivBezierSpline& first, const KivBezierSpline& second)
{
    const auto& a = first.GetControlPoints();
    const auto& b = second.GetControlPoints();
    if (a.size() != b.size())
    {
        return false;
    }
    float difference = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
    {
        difference += std::abs(a[i].m_vecPosition.x - b[i].m_vecPosition.x) +
                      std::abs(a[i].m_vecPosition.y - b[i].m_vecPosition.y);
    }
    return difference <= c_fCurveTolerance;
}

QString CStiSpline::VarianceText(float variance)
{
    const float size = std::abs(variance);
    if (size == 0.0f)
    {
        return "+/-";
    }
    if (size < 1.0f)
    {
        // Just below 1 rounds up to ".100".
        return QString::asprintf(".%02d", static_cast<int>(std::lround(size * 100.0f)));
    }
    if (size < 10.0f)
    {
        return QString::asprintf("%.1f", size);
    }
    if (size < 1000.0f)
    {
        return QString::asprintf("%d", static_cast<int>(std::lround(size)));
    }
    return "+/-";
}

// Null when the row has no property or its property is not a curve. The slots that use the result
// test for that, while the methods called from UpdateWidgets rely on the test made there.
CSplineProperty* CStiSpline::GetSplineProperty() const
{
    return dynamic_cast<CSplineProperty*>(GetProperty());
}

// Keeps the order of the selection and leaves out properties that are not curves, so the list can
// be shorter than m_vProperties.
std::vector<CSplineProperty*> CStiSpline::GetSplineProperties() const
{
    std::vector<CSplineProperty*> curves;
    for (KivProperty* property : m_vProperties)
    {
        if (auto* curve = dynamic_cast<CSplineProperty*>(property))
        {
            curves.push_back(curve);
        }
    }
    return curves;
}

void CStiSpline::Reset()
{
    m_bSpinning = false;
    m_pwSpin = nullptr;
    m_pwVariance = nullptr;
    m_pwParentCurve = nullptr;
    m_pwProfileCurve = nullptr;
    m_pwEnable = nullptr;
    m_pwName = nullptr;
    m_pwSlider = nullptr;
    m_pwWheel = nullptr;
    m_pwEnableCombo = nullptr;
    // Must be cleared together with the pointers. If it stayed true, UpdateWidgets would skip
    // CreateWidgets and the row would be left without controls.
    m_bCreated = false;
    m_bFocusRequest = false;
    CStiProperty::Reset();
}

// Decides what the spin box stands for. A curve with both quantities follows the variance mode,
// one with a variance but no value is in variance at all times, and one without a variance shows
// its value whatever the mode. It reads the first curve without a null test, so callers must have
// checked that there is one.
bool CStiSpline::EditsVariance() const
{
    const SSplineFeatures& features = GetSplineProperty()->GetFeatures();
    return features.m_bHasVariance &&
           ((g_bVarianceMode && m_pwVariance != nullptr) || !features.m_bHasValue);
}

void CStiSpline::UpdateWidgets(int depth, bool refresh)
{
    if (HideOutsideBand({m_pwSpin, m_pwVariance, m_pwParentCurve, m_pwProfileCurve, m_pwEnable,
                         m_pwName, m_pwSlider, m_pwWheel, m_pwEnableCombo},
                        refresh))
    {
        return;
    }
    refresh = refresh || m_bRefreshPending;
    m_bRefreshPending = false;
    // A group header at the top level, or a row whose property is not a curve, is left to the base
    // class. Past this point GetSplineProperty is not null, and the three methods called below
    // depend on that.
    if ((depth == 0 && !GetChildren().empty()) || GetSplineProperty() == nullptr)
    {
        CStiProperty::UpdateWidgets(depth, refresh);
        return;
    }
    m_bBusy = true;
    // A separate flag is needed because no single control exists in every row: a curve with
    // nothing but a profile curve has a curve button and no spin box.
    if (!m_bCreated)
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

void CStiSpline::CreateWidgets()
{
    CScrollableToolbox& toolbox = *GetToolbox();
    CSplineProperty& curve = *GetSplineProperty();
    const SSplineFeatures& features = curve.GetFeatures();
    if (features.m_bHasValue || features.m_bHasVariance)
    {
        // Slider or wheel is settled here, once, from the first curve's range and current value. A
        // value that later leaves the range does not swap the control before the next Reset.
        if (CStiNumber::UsesSlider(curve))
        {
            m_pwSlider = toolbox.GetWidget<QSlider>("");
            m_pwSlider->setRange(0, CStiNumber::c_iSliderSteps);
            m_pwSlider->setOrientation(Qt::Horizontal);
            m_pwSlider->setTracking(true);
            m_pwSlider->setPageStep(250);
            Connect(m_pwSlider, &QSlider::valueChanged, this, &CStiSpline::SlotSliderMoved);
            Connect(m_pwSlider, &QSlider::sliderPressed, this, &CStiSpline::StartSpin);
            Connect(m_pwSlider, &QSlider::sliderReleased, this, &CStiSpline::EndSpin);
        }
        else
        {
            m_pwWheel = toolbox.GetWidget<CThumbWheel>("");
            Connect(m_pwWheel, &CThumbWheel::SignalValueChanged, this,
                    &CStiSpline::SlotThumbWheelMoved);
            Connect(m_pwWheel, &CThumbWheel::SignalStartSpin, this, &CStiSpline::StartSpin);
            Connect(m_pwWheel, &CThumbWheel::SignalEndSpin, this, &CStiSpline::EndSpin);
        }
        m_pwSpin = toolbox.GetWidget<CNumberSpinBox>("");
        if (features.m_bInteger)
        {
            m_pwSpin->setDecimals(0);
            m_pwSpin->setSingleStep(1.0);
            m_pwSpin->setRange(-2147483647.0, 2147483647.0);
        }
        else
        {
            m_pwSpin->setDecimals(3);
            m_pwSpin->setSingleStep(0.001);
            m_pwSpin->setRange(-FLT_MAX, FLT_MAX);
        }
        Connect(m_pwSpin, &QDoubleSpinBox::editingFinished, this, &CStiSpline::EditingFinished);
        Connect(m_pwSpin, &QDoubleSpinBox::valueChanged, this, &CStiSpline::ValueChanged);
        Connect(m_pwSpin, &CDoubleSpinBox::StartSpin, this, &CStiSpline::StartSpin);
        Connect(m_pwSpin, &CDoubleSpinBox::EndSpin, this, &CStiSpline::EndSpin);
    }
    // The button swaps the spin box between the two quantities, so it is made just for curves that
    // have both.
    if (features.m_bHasValue && features.m_bHasVariance)
    {
        m_pwVariance = toolbox.GetWidget<QPushButton>("VarianceButton");
        Connect(m_pwVariance, &QPushButton::clicked, this, &CStiSpline::ValueVariance);
    }
    if (features.m_bHasParentCurve)
    {
        m_pwParentCurve = toolbox.GetWidget<CSplineButton>("CurveButton");
        // The first flag picks the profile curve when true, the parent curve when false. The last
        // one says whether the selection is mixed; it is false for now, and RefreshValues sets it
        // right within the same update because creation forces a refresh.
        m_pwParentCurve->SetProperties(m_vProperties, false, false);
        Connect(m_pwParentCurve, &QPushButton::clicked, this, &CStiSpline::ParentCurve);
    }
    if (features.m_bHasProfileCurve)
    {
        m_pwProfileCurve = toolbox.GetWidget<CSplineButton>("CurveButton");
        m_pwProfileCurve->SetProperties(m_vProperties, true, false);
        Connect(m_pwProfileCurve, &QPushButton::clicked, this, &CStiSpline::ProfileCurve);
    }
    if (features.m_bHasSwitch)
    {
        if (features.m_bHasEnabledCombo)
        {
            m_pwEnableCombo = toolbox.GetWidget<QComboBox>("");
            // Filled if empty, so that a box that already has its entries does not get them twice.
            // The order of the entries matters: RefreshValues casts the state to an index, and
            // SlotEnabledComboChanged casts the index back to a state.
            if (m_pwEnableCombo->count() == 0)
            {
                m_pwEnableCombo->addItems({"Gen", "True", "False"});
            }
            Connect(m_pwEnableCombo, &QComboBox::currentIndexChanged, this,
                    &CStiSpline::SlotEnabledComboChanged);
        }
        else
        {
            m_pwEnable = toolbox.GetWidget<QCheckBox>("");
            // Set before the signal is connected, so it does not count as a click. It cannot wait
            // for RefreshValues either: PlaceWidgets runs first and reads the box to decide
            // whether the other controls are enabled.
            m_pwEnable->setChecked(curve.IsSwitchedOn());
            Connect(m_pwEnable, &QCheckBox::toggled, this, &CStiSpline::Enable);
        }
        if (features.m_bNameButton)
        {
            m_pwName = toolbox.GetWidget<QPushButton>("");
            m_pwName->setText(GetTitle());
            m_pwName->setToolTip(GetTitle());
            m_pwName->setFlat(true);
            m_pwName->setCursor(Qt::PointingHandCursor);
            Connect(m_pwName, &QPushButton::clicked, this, &CStiSpline::NameClick);
        }
    }
    m_bCreated = true;
}

void CStiSpline::PlaceWidgets()
{
    const SToolboxRect& row = GetRow();
    const CSplineProperty& curve = *GetSplineProperty();
    const bool enabled = curve.IsEnabled();
    // Just the check box greys out the rest of the row; the three-way combo box has no such
    // effect.
    const bool switchedOff = m_pwEnable != nullptr && !m_pwEnable->isChecked();
    const int labelWidth = g_iToolboxLabelWidth;
    int x1 = ValueLeft();
    const int x2 = ValueRight();
    const int y1 = row.m_iY1 + 1;
    const int y2 = row.m_iY2 - 1;

    if (m_pwEnable != nullptr)
    {
        m_pwEnable->setGeometry(SpanRect(x1, row.m_iY1 + 3, labelWidth + 20, row.m_iY2 - 3));
        m_pwEnable->setEnabled(enabled && !g_bVarianceMode);
        m_pwEnable->show();
        // Moves the left edge past the check box, as the combo box does below. The widths are
        // worked out after this, from the space that remains.
        x1 = labelWidth + 23;
    }
    if (m_pwEnableCombo != nullptr)
    {
        m_pwEnableCombo->setGeometry(SpanRect(x1, row.m_iY1 + 3, x1 + 48, row.m_iY2 - 3));
        m_pwEnableCombo->setEnabled(enabled && !g_bVarianceMode);
        m_pwEnableCombo->setVisible(!g_bVarianceMode);
        x1 += 51;
    }
    if (m_pwName != nullptr)
    {
        m_pwName->setGeometry(SpanRect(row.m_iX1 - 2, row.m_iY1, labelWidth + 2, row.m_iY2));
        m_pwName->setText(ElideTitle(GetTitle(), m_pwName->fontMetrics(),
                                     SpanRect(row.m_iX1, row.m_iY1, labelWidth, row.m_iY2)));
        m_pwName->show();
    }

    const int spinWidth = CStiNumber::SpinWidth(x2 - x1 + 1);
    const bool companionFits = x2 - x1 - 19 >= spinWidth;
    const bool hasCompanion = (m_pwSlider != nullptr || m_pwWheel != nullptr) && companionFits;
    if (m_pwSpin != nullptr)
    {
        const int left = hasCompanion ? x2 - spinWidth : x1;
        // The variance button takes the right end of the spin box's span: with x2 = 300 and a
        // width of 100, the box goes from 200 to 272 and the button from 276 to 300.
        const int right = m_pwVariance != nullptr ? x2 - 28 : x2;
        m_pwSpin->setGeometry(SpanRect(left, y1, right, y2));
        // In variance mode, a curve that has a value but no variance still shows its value, though
        // locked, so the number cannot be taken for a variance and edited.
        const bool valueOnlyInVarianceMode =
            g_bVarianceMode && m_pwVariance == nullptr && curve.GetFeatures().m_bHasValue;
        m_pwSpin->setEnabled(!switchedOff && enabled && !valueOnlyInVarianceMode);
        m_pwSpin->show();
        m_pwSpin->lower();
    }
    // Slider and wheel write the value and never the variance, so they are disabled while the
    // variance mode is on.
    const bool companionEnabled = enabled && !g_bVarianceMode && !switchedOff;
    if (m_pwSlider != nullptr)
    {
        m_pwSlider->setGeometry(SpanRect(x1, y1, x2 - spinWidth - 4, y2));
        m_pwSlider->setVisible(companionFits);
        m_pwSlider->setEnabled(companionEnabled);
        m_pwSlider->lower();
    }
    if (m_pwWheel != nullptr)
    {
        m_pwWheel->setGeometry(SpanRect(x1, row.m_iY1 + 4, x2 - spinWidth - 4, row.m_iY2 - 3));
        m_pwWheel->setVisible(companionFits);
        m_pwWheel->setEnabled(companionEnabled);
        m_pwWheel->lower();
    }
    if (m_pwVariance != nullptr)
    {
        m_pwVariance->setGeometry(SpanRect(x2 - 24, row.m_iY1, x2, row.m_iY2));
        m_pwVariance->setEnabled(!switchedOff && enabled);
        m_pwVariance->show();
        m_pwVariance->lower();
    }

    const int margin = g_iToolboxValueMargin;
    // The curve buttons sit in the margin to the right of the spin box, or move to the start of
    // the value column when there is no spin box.
    int first = m_pwSpin != nullptr ? x2 + 3 : ValueLeft();
    for (CSplineButton* button : {m_pwParentCurve, m_pwProfileCurve})
    {
        if (button == nullptr)
        {
            continue;
        }
        button->setGeometry(SpanRect(first, row.m_iY1 + 2, first + margin / 2 - 4, row.m_iY2 - 1));
        button->setEnabled(!switchedOff && enabled && !g_bVarianceMode);
        button->show();
        button->lower();
        // With x2 = 300 and a margin of 40, the buttons span 303 to 319 and 322 to 338. A missing
        // parent button does not advance the position, so a lone profile button takes the first
        // place.
        first += margin / 2 - 1;
    }
}

// Reports separately for value, variance and each of the two curves whether the selection
// disagrees, so that one control can look mixed while its neighbours do not. The first curve's
// features decide what is compared; a quantity it lacks is never reported as mixed.
CStiSpline::SMixed CStiSpline::FindMixed() const
{
    SMixed mixed;
    CSplineProperty& first = *GetSplineProperty();
    const SSplineFeatures& features = first.GetFeatures();
    // A curve that was never made is compared as the property makes it.
    for (CSplineProperty* curve : GetSplineProperties())
    {
        mixed.m_bValue =
            mixed.m_bValue || (features.m_bHasValue && curve->GetValue() != first.GetValue());
        mixed.m_bVariance = mixed.m_bVariance || (features.m_bHasVariance &&
                                                  curve->GetVariance() != first.GetVariance());
        if (features.m_bHasParentCurve)
        {
            mixed.m_bParent =
                mixed.m_bParent || !CurvesAlike(first.GetSpline(false), curve->GetSpline(false));
        }
        if (features.m_bHasProfileCurve)
        {
            mixed.m_bProfile =
                mixed.m_bProfile || !CurvesAlike(first.GetSpline(true), curve->GetSpline(true));
        }
    }
    return mixed;
}

void CStiSpline::RefreshValues()
{
    CSplineProperty& first = *GetSplineProperty();
    const SSplineFeatures& features = first.GetFeatures();
    const SMixed mixed = FindMixed();
    const bool ownedByNode = dynamic_cast<const CNode*>(first.GetContainer()) != nullptr;
    const QString fontStyle = "font-size:7.5pt;";

    // The two branches mirror each other: here the box holds the value and the button the
    // variance, in the other one they trade places. The box's setValue raises valueChanged, which
    // EditingFinished ignores because UpdateWidgets holds m_bBusy.
    if (m_pwSpin != nullptr && !EditsVariance())
    {
        if (m_pwSlider != nullptr && !g_bVarianceMode)
        {
            CStiNumber::SyncSlider(first, *m_pwSlider);
        }
        m_pwSpin->setValue(first.GetValue());
        // A mixed selection takes precedence over the highlight for values that are set, and that
        // highlight is for curves owned by a node.
        if (mixed.m_bValue)
        {
            m_pwSpin->setStyleSheet(BackgroundStyle(MixedColor()));
        }
        else if (ownedByNode && first.GetValue() != 0.0f)
        {
            m_pwSpin->setStyleSheet(BackgroundStyle(c_cSetValueColor));
        }
        else
        {
            m_pwSpin->setStyleSheet({});
        }
        if (m_pwVariance != nullptr)
        {
            const float variance = first.GetVariance();
            m_pwVariance->setText(VarianceText(variance));
            QString style;
            if (mixed.m_bVariance)
            {
                style = BackgroundStyle(c_cMixedVarianceColor);
            }
            else if (variance != 0.0f)
            {
                style = BackgroundStyle(c_cSetValueColor);
            }
            // The font size is appended in every case, so the button's text keeps its size when
            // the background style is empty.
            m_pwVariance->setStyleSheet(style + fontStyle);
            m_pwVariance->setToolTip(QString::number(variance, 'g', 6));
        }
    }
    else if (m_pwSpin != nullptr)
    {
        m_pwSpin->setValue(first.GetVariance());
        QString style;
        if (mixed.m_bVariance)
        {
            style = BackgroundStyle(c_cMixedVarianceColor);
        }
        else if (features.m_bHasValue && first.GetVariance() != 0.0f)
        {
            style = BackgroundStyle(c_cSetValueColor);
        }
        // Appended after the background colour, so both apply. The icon marks the box as showing a
        // variance, and %1 receives the application folder.
        style += QString(c_szVarianceIconStyle)
                     .arg(QString::fromStdString(KivSysApp::Get().GetApplicationFolder()));
        m_pwSpin->setStyleSheet(style);
        if (m_pwVariance != nullptr)
        {
            // The button now leads back to the value, so it shows a sign in place of a number and
            // keeps the value readable in its tooltip.
            m_pwVariance->setText("#");
            m_pwVariance->setToolTip(QString::number(first.GetValue(), 'g', 6));
            m_pwVariance->setStyleSheet(
                (mixed.m_bValue ? BackgroundStyle(c_cMixedOnVarianceButton) : QString()) +
                fontStyle);
        }
    }

    if (m_pwParentCurve != nullptr)
    {
        m_pwParentCurve->SetProperties(m_vProperties, false, mixed.m_bParent);
    }
    if (m_pwProfileCurve != nullptr)
    {
        m_pwProfileCurve->SetProperties(m_vProperties, true, mixed.m_bProfile);
    }
    if (m_pwEnable != nullptr)
    {
        // Emits toggled when the state differs; Enable ignores that because m_bBusy is set, so a
        // refresh does not write the first curve's state to the whole selection.
        m_pwEnable->setChecked(first.IsSwitchedOn());
    }
    if (m_pwEnableCombo != nullptr)
    {
        // Here a refresh can change the property itself and not just its display: an Unset state
        // is stored as Generated before it is shown. This affects the first curve alone.
        if (first.GetEnabledCombo() == EEnabledCombo::Unset)
        {
            first.SetEnabledCombo(EEnabledCombo::Generated);
        }
        m_pwEnableCombo->setCurrentIndex(static_cast<int>(first.GetEnabledCombo()));
    }
    // Requested by ValueVariance. The request stays set until a refresh reaches a row with a spin
    // box, and selecting the text lets the user type over the number straight away.
    if (m_bFocusRequest && m_pwSpin != nullptr)
    {
        m_pwSpin->setFocus(Qt::OtherFocusReason);
        m_pwSpin->selectAll();
        m_bFocusRequest = false;
    }
}

void CStiSpline::PaintLabel(QPainter& painter)
{
    if (m_pwName == nullptr)
    {
        CStiProperty::PaintLabel(painter);
    }
}

void CStiSpline::StartSpin()
{
    if (m_bBusy)
    {
        return;
    }
    // Has to come before the first change of the drag, as EditingFinished adds no steps while
    // m_bSpinning is set.
    AddUndoSteps("property change");
    m_bSpinning = true;
}

void CStiSpline::EndSpin()
{
    m_bSpinning = false;
}

void CStiSpline::ValueChanged(double /*value*/)
{
    // Outside a spin a change of the box's number is not stored yet; it waits for editingFinished,
    // so half-typed numbers do not reach the curves.
    if (m_bSpinning)
    {
        EditingFinished();
    }
}

void CStiSpline::EditingFinished()
{
    CSplineProperty* first = GetSplineProperty();
    if (m_bBusy || first == nullptr || m_pwSpin == nullptr)
    {
        return;
    }
    // Looked up once, so that the reading, the writing and the final display below all deal with
    // the same quantity.
    const bool variance = EditsVariance();
    const auto current = [variance](const CSplineProperty& curve)
    { return variance ? curve.GetVariance() : curve.GetValue(); };
    const auto store = [variance](CSplineProperty& curve, float value)
    {
        if (variance)
        {
            curve.SetVariance(value);
        }
        else
        {
            curve.SetValue(value);
        }
    };
    const float typed = static_cast<float>(m_pwSpin->value());
    for (CSplineProperty* curve : GetSplineProperties())
    {
        // The others take the first one's value as it was stored, clamped.
        const float value = curve == first ? typed : current(*first);
        if (!m_bSpinning)
        {
            KivSysApp::Get().AddUndoStep(curve->GetContainer(), "property change");
        }
        if (current(*curve) != value)
        {
            store(*curve, value);
        }
    }
    // Keeps the setValue below from coming back into this method through ValueChanged during a
    // spin. The old state is restored in place of a plain false, in case a caller was already
    // busy.
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    m_pwSpin->setValue(current(*first));
    if (m_pwSlider != nullptr)
    {
        CStiNumber::SyncSlider(*first, *m_pwSlider);
    }
    m_bBusy = wasBusy;
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void CStiSpline::SlotSliderMoved(int /*position*/)
{
    if (m_bBusy || m_pwSlider == nullptr || GetSplineProperty() == nullptr)
    {
        return;
    }
    float last = 0.0f;
    for (CSplineProperty* curve : GetSplineProperties())
    {
        // Each curve converts the position with its own value range, so curves with different
        // ranges receive different values; the spin box then shows the last one.
        last = CStiNumber::SliderToValue(*curve, *m_pwSlider);
    }
    // A click in the groove or a key moves the slider without the press that records the step.
    if (!m_bSpinning)
    {
        CPropertyEditorHost::Get().MarkEditedWithoutUndo();
    }
    const bool wasBusy = m_bBusy;
    // While the slider is dragged m_bSpinning is true, so an unguarded setValue would run
    // EditingFinished and give all curves the one number in the box.
    m_bBusy = true;
    m_pwSpin->setValue(last);
    m_bBusy = wasBusy;
}

void CStiSpline::SlotThumbWheelMoved(int delta)
{
    if (m_bBusy || m_pwWheel == nullptr || GetSplineProperty() == nullptr)
    {
        return;
    }
    const std::vector<CSplineProperty*> curves = GetSplineProperties();
    const int steps = m_pwWheel->GetWholeSteps();
    // An integer curve takes the pixels too: it is read rounded, so the fraction never shows.
    for (CSplineProperty* curve : curves)
    {
        curve->SetValue(curve->GetValue() + static_cast<float>(delta) / 100.0f);
    }
    // The null test at the top guarantees at least one curve in the list, so front and back have
    // an element to return. Returning here leaves the box's number as it was.
    if (curves.front()->GetFeatures().m_bInteger && steps == 0)
    {
        return;
    }
    for (CSplineProperty* curve : curves)
    {
        if (curve->GetFeatures().m_bInteger)
        {
            curve->SetValue(curve->GetValue() + static_cast<float>(steps));
        }
    }
    const bool wasBusy = m_bBusy;
    m_bBusy = true;
    if (m_pwSpin != nullptr)
    {
        m_pwSpin->setValue(curves.back()->GetValue());
    }
    m_bBusy = wasBusy;
}

void CStiSpline::Enable(bool on)
{
    // Filters out the toggled signal that RefreshValues causes when it sets the check box; without
    // this a refresh would record undo steps and switch every selected curve.
    if (m_bBusy)
    {
        return;
    }
    for (CSplineProperty* curve : GetSplineProperties())
    {
        KivSysApp::Get().AddUndoStep(curve->GetContainer(), "property change");
        curve->SetSwitchedOn(on);
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

void CStiSpline::SlotEnabledComboChanged(int index)
{
    if (m_bBusy)
    {
        return;
    }
    for (CSplineProperty* curve : GetSplineProperties())
    {
        // Curves already in the chosen state are skipped, so picking the state they all have does
        // not mark the document as edited.
        if (curve->GetFeatures().m_bHasEnabledCombo &&
            curve->GetEnabledCombo() != static_cast<EEnabledCombo>(index))
        {
            curve->SetEnabledCombo(static_cast<EEnabledCombo>(index));
            // No step is recorded, but closing the document must not lose this without asking.
            CPropertyEditorHost::Get().MarkEditedWithoutUndo();
        }
    }
    KivSysApp::Get().RequestRedraw();
}

void CStiSpline::ValueVariance()
{
    if (m_bBusy)
    {
        return;
    }
    // Changes how the rows show their curves and no curve itself, hence no undo step. The focus
    // request is set before the refresh so that this row can act on it.
    g_bVarianceMode = !g_bVarianceMode;
    m_bFocusRequest = true;
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

// Shared by both curve buttons: it hands the editor the selected curves and which of the two to
// edit, and gives the button's top right corner on the screen as the position.
void CStiSpline::OpenCurveEditor(bool profile, QWidget& button)
{
    CPropertyEditorHost::Get().ShowCurveEditor(
        GetSplineProperties(), profile ? ECurveMode::Profile : ECurveMode::Parent,
        button.mapToGlobal(button.rect().topRight()), 0.0f, 1.0f);
}

void CStiSpline::ParentCurve()
{
    if (!m_bBusy && m_pwParentCurve != nullptr)
    {
        OpenCurveEditor(false, *m_pwParentCurve);
    }
}

void CStiSpline::ProfileCurve()
{
    if (!m_bBusy && m_pwProfileCurve != nullptr)
    {
        OpenCurveEditor(true, *m_pwProfileCurve);
    }
}

void CStiSpline::NameClick()
{
    const CSplineProperty* curve = GetSplineProperty();
    if (m_bBusy || curve == nullptr)
    {
        return;
    }
    KivPropertyContainer* owner = curve->GetContainer();
    const CGenerator* generator = dynamic_cast<CGenerator*>(owner);
    // The curve may belong to the generator itself or to one of its nodes; for a node the
    // generator is looked up through it. Any other owner leaves the pointer null, and the click
    // does nothing.
    if (const auto* node = dynamic_cast<CNode*>(owner))
    {
        generator = node->GetGenerator();
    }
    if (generator == nullptr)
    {
        return;
    }
    for (const CForceGroup& group : generator->GetForceGroups())
    {
        CForceObject* force = group.GetForce();
        // The row's title is the link to the force: the first group whose force bears that name
        // wins, and groups without a force are skipped. The old selection is cleared after a match
        // is found, so a click that finds nothing leaves it alone.
        if (force != nullptr && QString::fromStdString(force->GetName()) == GetTitle())
        {
            KivSysApp::Get().SelectAll(false);
            force->SetSelected(true);
            KivSysApp::Get().SelectionChanged();
            return;
        }
    }
}
