/*
 * Edits the colour sets of the active tree model through a form of colour buttons, spin boxes,
 * checkable groups and a preview. Loading copies the current set into the controls; a control's
 * signal then goes through Edit(), ApplyColor() or a spin box binding, which writes the set and
 * ends in NotifyEdit(). Colours take a longer path, since one selector dialog is shared with other
 * users: PressColor() opens it, and m_pSelectorField and m_bColorUndoPending remember whose colour
 * it edits and whether its undo step is still to be recorded.
 */
#include "asset_panes/ColorSetPane.h"

#include "asset_panes/AssetBarImages.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "property_editors/ColorButton.h"
#include "property_editors/MiniColorDialog.h"
#include "property_editors/NoWheelComboBox.h"
#include "property_editors/PropertyEditorHost.h"
#include "widgets/DoubleSpinBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace
{

// Smallest stored shininess and the width of its range, so stored values run from 1 to 127. Both
// conversions below use the pair and stay inverse to each other only while they share it.
constexpr float c_fMinShininess = 1.0f;
constexpr float c_fShininessRange = 126.0f;

// Every box starts at 0 and moves in thousandths; only the upper limit differs. The object name is
// the widget's identity for findChild() and style sheets. The caller has to put the box in a
// layout, which gives it a parent and so an owner.
CDoubleSpinBox* MakeSpinBox(const char* name, double maximum, const QString& tip)
{
    auto* box = new CDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(3);
    box->setSingleStep(0.001);
    box->setRange(0.0, maximum);
    box->setToolTip(tip);
    return box;
}

// Passing a name also makes the group checkable, so only the specular and transmission groups can
// be switched off. Lighting and visibility pass none and stay plain frames.
QGroupBox* MakeGroup(const QString& title, const QString& tip, const char* name = nullptr)
{
    auto* group = new QGroupBox(title);
    group->setToolTip(tip);
    if (name != nullptr)
    {
        group->setObjectName(name);
        group->setCheckable(true);
    }
    return group;
}

} // namespace

// Scales and shifts, then clamps, so that rounding or a value outside 0 to 1 cannot leave the
// stored range. For example 0.5 becomes 0.5 * 126 + 1 = 64, and 1.2 would give 152.2 but is held
// at 127.
float CAssetColorSetPane::ShininessFromShown(double shown)
{
    return std::clamp(static_cast<float>(shown) * c_fShininessRange + c_fMinShininess,
                      c_fMinShininess, c_fMinShininess + c_fShininessRange);
}

// The inverse without a clamp: 64 gives (64 - 1) / 126 = 0.5. A stored value below 1 comes out
// negative, and the spin box's own range then limits what is shown.
double CAssetColorSetPane::ShownShininess(float shininess)
{
    return (shininess - c_fMinShininess) / c_fShininessRange;
}

CAssetColorSetPane::CAssetColorSetPane(QWidget* parent)
    : TAssetPane(EAssetKind::ColorSet, parent),
      m_aColors{{"Diffuse", "diffuse change", &SColorSet::Diffuse},
                {"Ambient", "ambient change", &SColorSet::ActualAmbient},
                {"Specular", "specular change", &SColorSet::Specular},
                {"Transmission", "transmission change", &SColorSet::Transmission}}
{
    setObjectName("AssetColorSetPane");
    GetDragButton().setToolTip(tr("Drag this color set and drop it on the model to change the "
                                  "color set of the associated material."));
    GetNameCombo().setToolTip(tr("Select a color set to edit.\nColor sets are applied to "
                                 "materials.  Multiple materials can use the same color set."));
    GetAddSpecialButton().setToolTip(tr("Add a named color set."));
    // Found by object name and used without a check, so the base constructor must already have
    // made a QPushButton of exactly this name.
    findChild<QPushButton*>("m_pwAddRemove")->setToolTip(tr("Manage the color sets."));

    const char* colorNames[] = {"m_pwDiffuse", "m_pwAmbient", "m_pwSpecular", "m_pwTransmission"};
    const char* colorTips[] = {
        "Diffuse color.", "Ambient color.",
        "Specular color (this color is multiplied by the specular map of the material using the "
        "color set).",
        "Back side color (this is the color of scattered light as seen through the geometry\n"
        "looking towards the light source)."};
    for (int index = 0; index < 4; ++index)
    {
        SColorField& field = m_aColors[index];
        // Made without a parent; the form layouts further down adopt it and the group box then
        // owns it.
        field.m_pwButton = new CColorButton(nullptr);
        field.m_pwButton->setObjectName(colorNames[index]);
        field.m_pwButton->setToolTip(tr(colorTips[index]));
    }
    using Pane = CAssetColorSetPane;
    // One row of slots for each colour, in the order of m_aColors. The three signals differ in
    // their undo handling: a press only arms a step, a change uses an armed step if there is one,
    // and a paste makes its own.
    const struct
    {
        void (Pane::*m_pPressed)();
        void (Pane::*m_pChanged)(const QColor&);
        void (Pane::*m_pPasted)(const QColor&);
    } buttonSlots[] = {
        {&Pane::DiffusePressed, &Pane::DiffuseChanged, &Pane::DiffusePasted},
        {&Pane::AmbientPressed, &Pane::AmbientChanged, &Pane::AmbientPasted},
        {&Pane::SpecularPressed, &Pane::SpecularChanged, &Pane::SpecularPasted},
        {&Pane::TransmissionPressed, &Pane::TransmissionChanged, &Pane::TransmissionPasted},
    };
    for (int index = 0; index < 4; ++index)
    {
        CColorButton* button = m_aColors[index].m_pwButton;
        connect(button, &QPushButton::clicked, this, buttonSlots[index].m_pPressed);
        connect(button, &CColorButton::colorChanged, this, buttonSlots[index].m_pChanged);
        connect(button, &CColorButton::pasteColor, this, buttonSlots[index].m_pPasted);
    }

    m_pwAmbientLock = new QToolButton;
    m_pwAmbientLock->setObjectName("m_pwAmbientLock");
    m_pwAmbientLock->setCheckable(true);
    m_pwAmbientLock->setFixedSize(18, 20);
    QIcon lockIcon;
    // The two pictures belong to the Off and On states, so checking the button swaps them with no
    // further code.
    lockIcon.addFile(AssetBarImagePath("unlock.png"), {}, QIcon::Normal, QIcon::Off);
    lockIcon.addFile(AssetBarImagePath("lock.png"), {}, QIcon::Normal, QIcon::On);
    m_pwAmbientLock->setIcon(lockIcon);
    m_pwAmbientLock->setStyleSheet("border:0; background:transparent; border-image:none;");

    m_pwLightScalar =
        MakeSpinBox("m_pwLightScalar", 100.0, tr("Multiplier applied to diffuse lighting."));
    m_pwContrast =
        MakeSpinBox("m_pwContrast", 1.0,
                    tr("Back lighting effect used to improve contrast in ambiently lit areas."));
    m_pwShininess =
        MakeSpinBox("m_pwShininess", 1.0, tr("Tunes the sharpness of the specular highlight."));
    m_pwViewInfluence =
        MakeSpinBox("m_pwViewInfluence", 1.0,
                    tr("Influence of the direction of the observer on the scattering effect."));
    m_pwShadowOffset = MakeSpinBox("m_pwShadowOffset", 1.0,
                                   tr("Lightens shadows on surfaces that transmit light."));
    m_pwAlphaScalar = MakeSpinBox("m_pwAlphaScalar", 100.0,
                                  tr("Multiplies the value of the opacity map (diffuse alpha)."));
    m_pwCullingCombo = new CNoWheelComboBox;
    m_pwCullingCombo->setObjectName("m_pwCullingCombo");
    // The item order is data: CullFacesChange() stores the index itself as Culling, so None is 0,
    // Back is 1 and Front is 2. Reordering the items would change the meaning of existing sets.
    m_pwCullingCombo->addItems({tr("None"), tr("Back"), tr("Front")});
    m_pwCullingCombo->setToolTip(tr("Face culling."));

    // Lighting
    auto* lighting =
        MakeGroup(tr("Lighting"), tr("Direct lighting controls.  These values are "
                                     "applied to each material using this color set."));
    auto* lightingForm = new QFormLayout(lighting);
    lightingForm->addRow(tr("Diffuse"), m_aColors[0].m_pwButton);
    auto* ambientRow = new QHBoxLayout;
    ambientRow->addWidget(m_pwAmbientLock);
    ambientRow->addWidget(m_aColors[1].m_pwButton, 1);
    auto* ambientLabel = new QLabel(tr("Ambient"));
    ambientLabel->setToolTip(tr("Ambient color (with an option to lock it to diffuse)."));
    lightingForm->addRow(ambientLabel, ambientRow);
    lightingForm->addRow(tr("Light scalar"), m_pwLightScalar);
    lightingForm->addRow(tr("Contrast"), m_pwContrast);

    m_pwUseSpecular = MakeGroup(tr("Specular"), tr("Specular reflections."), "m_pwUseSpecular");
    auto* specularForm = new QFormLayout(m_pwUseSpecular);
    specularForm->addRow(tr("Specular"), m_aColors[2].m_pwButton);
    specularForm->addRow(tr("Shininess"), m_pwShininess);

    m_pwUseTransmission =
        MakeGroup(tr("Transmission"),
                  tr("Light transmission throught semitransparent surfaces (light scattering)."),
                  "m_pwUseTransmission");
    auto* transmissionForm = new QFormLayout(m_pwUseTransmission);
    transmissionForm->addRow(tr("Transmission"), m_aColors[3].m_pwButton);
    transmissionForm->addRow(tr("View influence"), m_pwViewInfluence);
    transmissionForm->addRow(tr("Shadow offset"), m_pwShadowOffset);

    auto* visibility =
        MakeGroup(tr("Visibility"),
                  tr("Properties that affect the visibility of objects with this material."));
    auto* visibilityForm = new QFormLayout(visibility);
    visibilityForm->addRow(tr("Alpha scalar"), m_pwAlphaScalar);
    visibilityForm->addRow(tr("Culled faces"), m_pwCullingCombo);

    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setObjectName("m_pwPreview");
    m_pwPreview->setMinimumHeight(120);

    for (QWidget* widget : std::initializer_list<QWidget*>{
             lighting, m_pwUseSpecular, m_pwUseTransmission, visibility, m_pwPreview})
    {
        GetContentLayout().addWidget(widget);
    }
    // The preview takes the spare height; the groups keep the height they ask for.
    GetContentLayout().setStretchFactor(m_pwPreview, 1);

    connect(m_pwAmbientLock, &QToolButton::toggled, this, &CAssetColorSetPane::AmbientLockChanged);
    // Connected after addItems(), because the first item added moves the index from -1 to 0 and
    // would already call the slot.
    connect(m_pwCullingCombo, &QComboBox::currentIndexChanged, this,
            &CAssetColorSetPane::CullFacesChange);
    for (QGroupBox* group : {m_pwUseSpecular, m_pwUseTransmission})
    {
        connect(group, &QGroupBox::toggled, this, &CAssetColorSetPane::slotGroupBoxToggled);
    }

    // Ties a spin box to one float member of the set. The member pointer is captured, not a
    // record, and GetCurrent() is asked at each change, so the binding follows the selection. It
    // needs a current set whenever it runs. The undo text goes to BindSpinBox(), which is why the
    // lambda records no step itself.
    const auto bind = [this](CDoubleSpinBox* box, const char* undo, float SColorSet::*field)
    {
        BindSpinBox(*box, undo,
                    [this, field](double value)
                    {
                        GetCurrent()->*field = static_cast<float>(value);
                        NotifyEdit();
                    });
    };
    bind(m_pwLightScalar, "light scalar change", &SColorSet::LightScalar);
    bind(m_pwContrast, "contrast change", &SColorSet::Contrast);
    bind(m_pwViewInfluence, "view influence change", &SColorSet::TransmissionViewDependence);
    bind(m_pwShadowOffset, "shadow offset change", &SColorSet::TransmissionShadowLightness);
    bind(m_pwAlphaScalar, "alpha scalar change", &SColorSet::DiffuseAlphaScalar);
    // Bound by hand because the box shows 0 to 1 and the value needs converting before it is
    // stored.
    BindSpinBox(*m_pwShininess, "shininess change",
                [this](double value)
                {
                    GetCurrent()->Shininess = ShininessFromShown(value);
                    NotifyEdit();
                });

    // Comes last, as loading or clearing the controls uses the widgets made above.
    Refresh();
}

// A reference into the model's own library, so edits through it change the model directly. There
// must be assets when this is called.
std::vector<SColorSet>& CAssetColorSetPane::GetRecords() const
{
    return GetAssets()->GetColorSets();
}

int CAssetColorSetPane::AddRecord(const std::string& name)
{
    return GetAssets()->AddColorSet(name);
}

void CAssetColorSetPane::RemoveRecord(int index)
{
    GetAssets()->RemoveColorSet(index);
}

void CAssetColorSetPane::FillRemovableFlags(std::vector<SAssetListEntry>& entries) const
{
    for (SAssetListEntry& entry : entries)
    {
        // A set that is in use must not be offered for removal. The check goes by the set's id,
        // whereas RemoveRecord() takes its position in the list.
        entry.m_bRemovable = !GetAssets()->IsColorSetInUse(entry.m_iId);
    }
}

// Setting these controls emits the same signals as a user's edit. The slots behind Edit() and
// ApplyColor() ignore them while IsRefreshing() is true, so this has to run inside a refresh;
// otherwise showing a set would record undo steps for it.
void CAssetColorSetPane::LoadControls()
{
    const SColorSet& colors = *GetCurrent();
    for (SColorField& field : m_aColors)
    {
        field.m_pwButton->SetColor(UnpackColor(colors.*field.m_pField));
    }
    // Replaces what the loop has just put on the ambient button. The loop shows the raw
    // ActualAmbient, but a set linked to diffuse has to show the ambient colour in effect, and its
    // button is disabled as there is nothing of its own to choose.
    m_aColors[1].m_pwButton->SetColor(UnpackColor(colors.GetAmbient()));
    m_aColors[1].m_pwButton->setEnabled(!colors.LinkedAmbient);
    m_pwAmbientLock->setChecked(colors.LinkedAmbient);
    m_pwLightScalar->setValue(colors.LightScalar);
    m_pwContrast->setValue(colors.Contrast);
    m_pwShininess->setValue(ShownShininess(colors.Shininess));
    m_pwViewInfluence->setValue(colors.TransmissionViewDependence);
    m_pwShadowOffset->setValue(colors.TransmissionShadowLightness);
    m_pwAlphaScalar->setValue(colors.DiffuseAlphaScalar);
    m_pwCullingCombo->setCurrentIndex(colors.Culling);

    // Set twice, so that the children's enabled state follows even an unchanged box.
    m_pwUseSpecular->setChecked(!colors.UseSpecular);
    m_pwUseSpecular->setChecked(colors.UseSpecular);
    m_pwUseTransmission->setChecked(!colors.UseTransmission);
    m_pwUseTransmission->setChecked(colors.UseTransmission);
    m_pwPreview->ShowColorSet(GetAssets(), colors.ID);
}

void CAssetColorSetPane::ClearControls()
{
    if (GetAssets() != nullptr)
    {
        CloseColorSelectors();
    }
    // Null assets and the id -1 leave the preview without a set to show.
    m_pwPreview->ShowColorSet(nullptr, -1);
}

void CAssetColorSetPane::NotifyModel()
{
    GetTreeModel()->OnMaterialsChanged();
}

// The follow-up to a change of values within a set, used by every edit path of this pane in place
// of NotifyModel(). The rebuild and the refresh are requests, and the preview is repainted because
// it draws the same set.
void CAssetColorSetPane::NotifyEdit()
{
    GetTreeModel()->RequestBatchRebuild();
    KivSysApp::Get().RequestRefresh();
    m_pwPreview->update();
}

// Does nothing during a refresh, which is what keeps LoadControls() from editing the set it shows,
// or without a current set. The undo step is recorded before the change runs, so that it holds the
// old values.
void CAssetColorSetPane::Edit(const char* undo, const std::function<void(SColorSet&)>& change)
{
    if (IsRefreshing() || GetCurrent() == nullptr)
    {
        return;
    }
    RecordUndo(undo);
    change(*GetCurrent());
    NotifyEdit();
}

void CAssetColorSetPane::PressColor(SColorField& field)
{
    if (GetCurrent() == nullptr)
    {
        return;
    }
    // Has to come before the new field is set: closing ends the previous session and clears
    // m_pSelectorField, which would otherwise wipe out the new one.
    CloseColorSelectors();
    // Only armed here. The step is recorded with the first colour that arrives, so opening the
    // selector and closing it again leaves no undo step.
    m_bColorUndoPending = true;
    m_pSelectorField = &field;
    CPropertyEditorHost& host = CPropertyEditorHost::Get();
    host.ShowColorSelector(
        GetCurrent()->Name + ":" + tr(field.m_szName).toStdString(), field.m_pwButton->GetColor(),
        this, [this, &field](const QColor& color) { ApplyColor(field, color); },
        field.m_pwButton->mapToGlobal(field.m_pwButton->rect().bottomLeft()));
    // Single shot because the selector is shared and outlives this session. A lasting connection
    // would add one handler for each press, and would also clear the field when someone else's
    // session ends.
    connect(
        &host.GetColorSelector(), &CMiniColorDialog::doneEditing, this,
        [this] { m_pSelectorField = nullptr; }, Qt::SingleShotConnection);
}

// The field is set only while this pane's own session is open. Without the test, the pane would
// shut a selector that another user of the shared dialog had opened.
void CAssetColorSetPane::CloseColorSelectors()
{
    if (m_pSelectorField != nullptr)
    {
        CPropertyEditorHost::Get().GetColorSelector().Close();
        m_pSelectorField = nullptr;
    }
}

// Takes every new colour, whether from the selector, the button or a paste. Trying three colours
// in one selector session makes one undo step: the first call records it and disarms the flag, and
// the next two only mark the model as edited. The step must be recorded before the field is
// written.
void CAssetColorSetPane::ApplyColor(SColorField& field, const QColor& color)
{
    SColorSet* colors = GetCurrent();
    if (IsRefreshing() || colors == nullptr)
    {
        return;
    }
    field.m_pwButton->SetColor(color);
    if (m_bColorUndoPending)
    {
        RecordUndo(field.m_szUndo);
        m_bColorUndoPending = false;
    }
    else
    {
        MarkEditedWithoutUndo();
    }
    colors->*field.m_pField = PackColor(color);
    // With ambient linked, its button mirrors diffuse. This works because the button of the edited
    // field has already taken the new colour above.
    if (colors->LinkedAmbient)
    {
        m_aColors[1].m_pwButton->SetColor(m_aColors[0].m_pwButton->GetColor());
    }
    NotifyEdit();
}

void CAssetColorSetPane::AmbientLockChanged(bool locked)
{
    Edit("linked ambient change",
         [&](SColorSet& colors)
         {
             // Only the link flag is stored; ActualAmbient keeps its value. The flag has to be set
             // before GetAmbient() is asked for the colour to show.
             colors.LinkedAmbient = locked;
             m_aColors[1].m_pwButton->setEnabled(!locked);
             m_aColors[1].m_pwButton->SetColor(UnpackColor(colors.GetAmbient()));
             // A selector still open on ambient would go on writing a colour whose button is now
             // disabled.
             if (locked && m_pSelectorField == &m_aColors[1])
             {
                 CloseColorSelectors();
             }
         });
}

void CAssetColorSetPane::PasteColor(SColorField& field, const QColor& color)
{
    m_bColorUndoPending = true;
    ApplyColor(field, color);
    // Needed when ApplyColor() returned early, since the armed flag would otherwise give the next
    // unrelated colour an undo step.
    m_bColorUndoPending = false;
}

void CAssetColorSetPane::SelectColorSet(int id)
{
    SelectAssetById(id);
}

void CAssetColorSetPane::slotGroupBoxToggled(bool /*on*/)
{
    // The sender picks the undo text, so this slot only works when called by a signal. Both flags
    // are read from their boxes; the one that was not toggled is written back unchanged.
    Edit(sender() == m_pwUseSpecular ? "use specular change" : "use transmission change",
         [&](SColorSet& colors)
         {
             colors.UseSpecular = m_pwUseSpecular->isChecked();
             colors.UseTransmission = m_pwUseTransmission->isChecked();
         });
}

void CAssetColorSetPane::CullFacesChange(int index)
{
    Edit("culling change", [&](SColorSet& colors) { colors.Culling = index; });
}

void CAssetColorSetPane::AddSpecial()
{
    // Releases the button before the modal dialog opens, so that it does not stay pressed behind
    // it.
    GetAddSpecialButton().setDown(false);
    if (GetAssets() == nullptr)
    {
        return;
    }
    const QString name = CAssetPaneHost::Get().AskText(this, tr("New Color Set"),
                                                       tr("Enter name of the new color set"));
    if (name.isEmpty())
    {
        return;
    }
    // Recorded after the cancel check, so a cancelled dialog leaves no step, and before the set is
    // added, so that undo takes it away again.
    RecordUndo(GetAssetKindTexts(EAssetKind::ColorSet).m_szAddUndo);
    FinishAdding(GetAssets()->AddColorSet(name.toStdString()));
}
