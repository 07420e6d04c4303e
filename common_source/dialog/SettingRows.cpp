/*
 * Builds labelled form rows from row descriptions and moves their values between the controls and
 * the settings. The Add overloads create a control through AddRow, set it up and, unless the row
 * is marked as not stored, record a binding of control, key and initial value. Load and Store walk
 * these bindings, so they reach only rows added before the call.
 */
#include "common_source/dialog/SettingRows.h"

#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>

namespace
{
constexpr int c_iMinimumValueWidth = 60;

template <typename TControl>
TControl* MakeControl()
{
    return new TControl;
}

// The spin box needs constructor arguments; with this specialization AddRow can create it like the
// other controls.
template <>
CDoubleSpinBox* MakeControl<CDoubleSpinBox>()
{
    return new CDoubleSpinBox(nullptr, ESpinBoxHost::Exporter);
}

template <typename TControl, typename TRow>
TControl* AddRow(QFormLayout* form, const TRow& row)
{
    auto* control = MakeControl<TControl>();
    control->setObjectName(row.key);
    control->setToolTip(row.toolTip);

    auto* label = new QLabel(row.label);
    label->setBuddy(control);
    form->addRow(label, control);
    return control;
}

QVariant GetValue(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
    {
        return box->isChecked();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(control))
    {
        return list->currentIndex();
    }
    // Whatever is neither a check box nor a combo box is cast without a check, so a new kind of
    // control needs its own branch here and in SetValue before it is bound.
    return static_cast<const CDoubleSpinBox*>(control)->value();
}

void SetValue(QWidget* control, const QVariant& value, const QVariant& fallback)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
    {
        box->setChecked(value.toBool());
    }
    else if (auto* list = qobject_cast<QComboBox*>(control))
    {
        const int entry = value.toInt();
        // The list may have fewer entries than when the index was stored: with three entries, a
        // stored 5 or -1 selects the fallback.
        list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : fallback.toInt());
    }
    else
    {
        static_cast<CDoubleSpinBox*>(control)->setValue(value.toDouble());
    }
}
} // namespace

QCheckBox* CSettingRows::Add(QFormLayout* form, const SCheckRow& row)
{
    auto* box = AddRow<QCheckBox>(form, row);
    box->setChecked(row.shown.value_or(row.initial));
    m_vBindings.push_back({box, row.key, row.initial});
    return box;
}

QComboBox* CSettingRows::Add(QFormLayout* form, const SChoiceRow& row)
{
    auto* list = AddRow<QComboBox>(form, row);
    list->addItems(row.entries);
    // The entries have to be in the list by now, as an index can only select one that exists.
    list->setCurrentIndex(row.shown.value_or(row.initial));
    if (row.minimumWidth > 0)
    {
        // An explicit minimum replaces the list's own, so it must not be the smaller one.
        list->setMinimumWidth(std::max(row.minimumWidth, list->sizeHint().width()));
    }
    if (row.stored)
    {
        m_vBindings.push_back({list, row.key, row.initial});
    }
    return list;
}

CDoubleSpinBox* CSettingRows::Add(QFormLayout* form, const SValueRow& row)
{
    auto* box = AddRow<CDoubleSpinBox>(form, row);
    box->setMinimumWidth(c_iMinimumValueWidth);
    box->setDecimals(row.decimals);
    box->setSingleStep(row.step);
    box->setRange(row.minimum, row.maximum);
    box->setValue(row.shown.value_or(row.initial));
    if (row.stored)
    {
        m_vBindings.push_back({box, row.key, row.initial});
    }
    return box;
}

void CSettingRows::Load(const QSettings& settings)
{
    // A missing key gives `initial`, not `shown`: a row showing 3 with an initial 1 changes to 1
    // here.
    for (const auto& [control, key, initial] : m_vBindings)
    {
        SetValue(control, settings.value(key, initial), initial);
    }
}

void CSettingRows::Store(QSettings& settings) const
{
    for (const SBinding& binding : m_vBindings)
    {
        settings.setValue(binding.m_strKey, GetValue(binding.m_pwControl));
    }
}

QFormLayout* MakeForm(int horizontalSpacing, int verticalSpacing)
{
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(horizontalSpacing);
    form->setVerticalSpacing(verticalSpacing);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

void SetRowEnabled(QWidget* control, bool enabled)
{
    control->setEnabled(enabled);
    // The label is recognised by the buddy that AddRow has set. A control without a parent is its
    // own window, so the search would find no label before the form is in place.
    for (QLabel* label : control->window()->findChildren<QLabel*>())
    {
        if (label->buddy() == control)
        {
            label->setEnabled(enabled);
        }
    }
}
