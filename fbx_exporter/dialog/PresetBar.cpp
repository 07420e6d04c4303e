/*
 * Keeps a drop-down list of presets in step with a vector of them and with the dialog's controls.
 * A change of the current entry, by the user or by code, ends in PresetChanged, which sets the
 * buttons and applies the preset. The list has one entry more than the vector, so entry n is
 * m_vPresets[n - 1]. Adding and deleting both build a new vector and hand it to FillPresetList.
 */
#include "fbx_exporter/dialog/PresetBar.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSettings>
#include <QToolButton>

namespace
{
constexpr const char* c_szCurrentPresetKey = "CurrentPreset";
constexpr int c_iCustomEntry = 0;
constexpr int c_iButtonSize = 20;

QToolButton* MakeButton(const char* name, const char* text, const char* toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setFixedSize(c_iButtonSize, c_iButtonSize);
    return button;
}
} // namespace

CPresetBar::CPresetBar(QWidget* dialog)
    : QWidget(dialog), m_pwDialog(dialog), m_pwPreset(new QComboBox),
      m_pwAddPreset(MakeButton("AddPreset", "+", "Add a new preset from these settings...")),
      m_pwDeletePreset(MakeButton("DeletePreset", "X", "Delete the current preset"))
{
    m_pwPreset->setObjectName(c_szCurrentPresetKey);
    m_pwPreset->setMaxVisibleItems(20);
    m_pwPreset->setToolTip("Choose a preset for a particular application or exporting setup");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins({});
    row->setSpacing(4);
    row->addWidget(new QLabel("Preset"));
    row->addWidget(m_pwPreset, 1);
    row->addWidget(m_pwAddPreset);
    row->addWidget(m_pwDeletePreset);

    connect(m_pwPreset, &QComboBox::currentIndexChanged, this, &CPresetBar::PresetChanged);
    connect(m_pwAddPreset, &QToolButton::clicked, this, &CPresetBar::AddPreset);
    connect(m_pwDeletePreset, &QToolButton::clicked, this, &CPresetBar::DeletePreset);
}

void CPresetBar::LoadSettings()
{
    FillPresetList(LoadPresets());
    // Must follow the filling, which leaves entry 0 current; moving to a stored preset then
    // applies it through PresetChanged.
    m_pwPreset->setCurrentIndex(QSettings().value(c_szCurrentPresetKey, c_iCustomEntry).toInt());
}

void CPresetBar::StoreSettings() const
{
    QSettings().setValue(c_szCurrentPresetKey, m_pwPreset->currentIndex());
}

void CPresetBar::SetToCustomPreset()
{
    if (!m_bChangingPreset)
    {
        // Skipped while a preset is being applied, or the first control it changes would throw the
        // choice back to "<Custom>".
        m_pwPreset->setCurrentIndex(c_iCustomEntry);
    }
}

void CPresetBar::FillPresetList(std::vector<SFbxPreset> presets)
{
    // Clearing signals entry -1, for which PresetChanged disables both buttons and reads no
    // preset. The first item added then becomes current as entry 0.
    m_pwPreset->clear();
    m_vPresets = std::move(presets);
    StorePresets(m_vPresets);

    m_pwPreset->addItem("<Custom>");
    for (const SFbxPreset& preset : m_vPresets)
    {
        m_pwPreset->addItem(preset.name);
    }
}

void CPresetBar::PresetChanged(int entry)
{
    m_pwAddPreset->setEnabled(entry == c_iCustomEntry);
    // With 6 built-in presets, entries 1 to 6 can't be deleted and entry 7 is the first that can.
    m_pwDeletePreset->setEnabled(entry > c_iBuiltInPresetCount);
    if (entry > c_iCustomEntry)
    {
        const QScopedValueRollback guard(m_bChangingPreset, true);
        m_vPresets[entry - 1].Apply(*m_pwDialog);
    }
}

void CPresetBar::AddPreset()
{
    // A cancelled box answers the empty text.
    const QString name =
        QInputDialog::getText(m_pwDialog, "New Preset", "Name", QLineEdit::Normal, "My preset");
    if (name.isEmpty())
    {
        return;
    }

    std::vector<SFbxPreset> presets = m_vPresets;
    presets.emplace_back(SFbxPreset{name}).Capture(*m_pwDialog);
    FillPresetList(std::move(presets));
    // The new preset is last in the list. Choosing it applies the values just captured.
    m_pwPreset->setCurrentIndex(m_pwPreset->count() - 1);
}

void CPresetBar::DeletePreset()
{
    std::vector<SFbxPreset> presets = m_vPresets;
    // Needs a current entry of at least 1, which holds because the button is enabled only beyond
    // the built-in presets.
    presets.erase(presets.begin() + m_pwPreset->currentIndex() - 1);
    FillPresetList(std::move(presets));
}
