// The settings of the material pane: its colour set, height map, branch blending, unwrapping,
// colour adjustment and the compiler's fields.

#include "asset_panes/AssetBarImages.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/MaterialPane.h"
#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "property_editors/ColorButton.h"
#include "property_editors/NoWheelComboBox.h"
#include "property_editors/PropertyEditorHost.h"
#include "widgets/DoubleSpinBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace
{

// Upper limit for a stored adjustment amount. It matches the 0.999 maximum of the two amount
// boxes, so the two must be changed together.
constexpr float c_fMaxAdjustment = 0.999f;

// Makes a box that runs from 0 to the given maximum. It has no parent yet; the layout that
// receives it hands it to the group.
CDoubleSpinBox* MakeSpinBox(const char* name, double maximum)
{
    auto* box = new CDoubleSpinBox;
    box->setObjectName(name);
    // A spin box rounds its range to its number of decimals. With Qt's default of two, the 0.999
    // maximum of the amount boxes would become 1.00 and a step of 0.001 could not be shown.
    box->setDecimals(3);
    box->setSingleStep(0.001);
    box->setRange(0.0, maximum);
    return box;
}

QFormLayout* MakeForm(QWidget* parent)
{
    // Passing the parent installs the form as that widget's layout, so the parent must not have a
    // layout already.
    auto* form = new QFormLayout(parent);
    form->setContentsMargins(3, 3, 3, 3);
    form->setSpacing(3);
    form->setLabelAlignment(Qt::AlignRight);
    return form;
}

/// A row whose label explains the field as the field's own tooltip does.
void AddExplainedRow(QFormLayout* form, const QString& text, QWidget* field, int labelWidth,
                     const char* labelName = nullptr)
{
    auto* label = new QLabel(text);
    // The tooltip is copied once, at this moment, so callers must set the field's tooltip before
    // they add the row. A later change to the field would not reach the label.
    label->setToolTip(field->toolTip());
    label->setMinimumWidth(labelWidth);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (labelName != nullptr)
    {
        label->setObjectName(labelName);
    }
    form->addRow(label, field);
}

} // namespace

// Builds the colour set list and the button that jumps to the chosen set. The list stays empty
// here; LoadSettings fills it for each material it loads, with None as entry 0.
QWidget* CAssetMaterialPane::BuildColorSetRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString tip = tr("The color set used by this material.  Color sets allow you to share "
                           "colors and\nlighting information between materials.");
    auto* label = new QLabel(tr("Color set"));
    label->setObjectName("m_pwColorSetLabel");
    label->setFixedWidth(94);
    label->setToolTip(tip);
    m_pwColorSet = new CNoWheelComboBox;
    m_pwColorSet->setObjectName("m_pwColorSet");
    m_pwColorSet->setToolTip(tip);
    auto* gotoButton = new QPushButton;
    gotoButton->setObjectName("m_pwGotoColorSet");
    gotoButton->setStyleSheet("max-width:17px;");
    gotoButton->setIcon(AssetBarIcon("goto.png"));
    gotoButton->setToolTip(tr("Edit this color set."));
    layout->addWidget(label);
    layout->addWidget(m_pwColorSet, 1);
    layout->addWidget(gotoButton);

    // This signal also fires when code changes the list, not only when the user picks an entry.
    // ChooseColorSet therefore has to ignore calls made during a refresh.
    connect(m_pwColorSet, &QComboBox::currentIndexChanged, this,
            &CAssetMaterialPane::ChooseColorSet);
    connect(gotoButton, &QPushButton::clicked, this,
            [this]
            {
                if (!IsRefreshing() && GetCurrent() != nullptr)
                {
                    // The ID is passed on as stored, so it is 0 when the material uses no colour
                    // set.
                    CAssetPaneHost::Get().GotoColorSet(GetCurrent()->ColorID);
                }
            });
    return row;
}

// Lays the groups out in two columns of equal width: the height map beside the compiler fields,
// and below them blending and unwrapping, stacked in one cell, beside the colour adjustment.
QWidget* CAssetMaterialPane::BuildSettings()
{
    auto* settings = new QWidget;
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildBlendingGroup());
    left->addWidget(BuildUnwrapGroup());
    grid->addWidget(BuildNormalGroup(), 0, 0);
    grid->addWidget(BuildCompilerGroup(), 0, 1);
    grid->addLayout(left, 1, 0);
    grid->addWidget(BuildAdjustmentGroup(), 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return settings;
}

QWidget* CAssetMaterialPane::BuildNormalGroup()
{
    auto* group = new QGroupBox(tr("Normal/Height Map"));
    group->setObjectName("groupBox_2");
    group->setToolTip(tr("Tune the behavior of height maps used for displacement."));
    auto* form = MakeForm(group);
    m_pwSmoothing = MakeSpinBox("m_pwSmoothing", 10.0);
    m_pwSmoothing->setToolTip(tr("Amount of smoothing applied to the map prior to displacement."));
    m_pwInvertGreenChannel = new QCheckBox;
    m_pwInvertGreenChannel->setObjectName("m_pwInvertGreenChannel");
    m_pwInvertGreenChannel->setToolTip(tr("Invert the green channel of the normal map (helps with "
                                          "coordinate system conversions)."));
    AddExplainedRow(form, tr("Disp. smoothing"), m_pwSmoothing, 80);
    AddExplainedRow(form, tr("Invert green"), m_pwInvertGreenChannel, 80);

    BindSpinBox(*m_pwSmoothing, "smoothing change",
                [this](double value)
                {
                    // The new smoothing is stored before the displacement is dropped and the model
                    // is told, so that anything computed in response reads the new value.
                    GetCurrent()->Displacement.Smooth = static_cast<float>(value);
                    GetCurrent()->DropDisplacement();
                    GetTreeModel()->OnDisplacementsChanged();
                });
    connect(m_pwInvertGreenChannel, &QCheckBox::toggled, this,
            [this](bool invert)
            {
                // Goes through Edit and not Switch, because this change needs new textures and a
                // batch rebuild, and it gets an undo step. Capturing by reference works because
                // Edit runs the change before it returns.
                Edit("texture invert green channel",
                     [&](SMaterial& material)
                     {
                         // Asked for inside the change, so nothing is requested when Edit turns
                         // the call away during a refresh or without a material.
                         GetAssets()->RequestTextureRefresh();
                         material.InvertGreenChannel = invert;
                     });
            });
    return group;
}

QWidget* CAssetMaterialPane::BuildBlendingGroup()
{
    m_pwBranchIntersectionBlending = new QGroupBox(tr("Branch Intersection Blending"));
    m_pwBranchIntersectionBlending->setObjectName("m_pwBranchIntersectionBlending");
    // The check box in the title is the on/off switch. Qt disables the contents of an unticked
    // group, so the weight cannot be edited while blending is off, but its stored value is kept.
    m_pwBranchIntersectionBlending->setCheckable(true);
    m_pwBranchIntersectionBlending->setToolTip(
        tr("Enables smoothing of areas where welded branches intersect their parent."));
    auto* form = MakeForm(m_pwBranchIntersectionBlending);
    m_pwBranchIntersectionWeight = MakeSpinBox("m_pwBranchIntersectionWeight", 99.99);
    m_pwBranchIntersectionWeight->setToolTip(
        tr("Controls how strong the blend texture is applied to the child branch."));
    AddExplainedRow(form, tr("Weight"), m_pwBranchIntersectionWeight, 80,
                    "m_pwBranchIntersectionWeightLabel");

    BindSpinBox(*m_pwBranchIntersectionWeight, "weight change",
                [this](double value)
                {
                    // The weight is only stored and a redraw requested; unlike the smoothing, it
                    // causes no model notification.
                    GetCurrent()->BlendWeight = static_cast<float>(value);
                    KivSysApp::Get().RequestRedraw();
                });
    connect(m_pwBranchIntersectionBlending, &QGroupBox::toggled, this,
            [this](bool blend)
            { Switch([&](SMaterial& material) { material.BlendBranchIntersections = blend; }); });
    return m_pwBranchIntersectionBlending;
}

QWidget* CAssetMaterialPane::BuildUnwrapGroup()
{
    auto* group = new QGroupBox(tr("Unwrapping"));
    group->setObjectName("m_pwUnwrappedGroupBox");
    group->setToolTip(tr("Control how this material is treated in unwrapped exports."));
    auto* form = MakeForm(group);
    m_pwUnwrapScale = MakeSpinBox("m_pwUnwrapScale", 99.99);
    m_pwUnwrapScale->setToolTip(tr("Scale the size of this material in unwrapped maps."));
    AddExplainedRow(form, tr("Scale"), m_pwUnwrapScale, 80);
    // The text names the undo step, as for the other bound spin boxes; the callback itself only
    // stores the number and requests a redraw.
    BindSpinBox(*m_pwUnwrapScale, "unwrap scale change",
                [this](double value)
                {
                    GetCurrent()->UnwrapScale = static_cast<float>(value);
                    KivSysApp::Get().RequestRedraw();
                });
    return group;
}

// Builds a small table with diffuse and detail as columns and colour and amount as rows. The flag
// named detail, passed through the handlers, picks the column: false for diffuse, true for detail.
QWidget* CAssetMaterialPane::BuildAdjustmentGroup()
{
    m_pwColorAdjustment = new QGroupBox(tr("Color Adjustment"));
    m_pwColorAdjustment->setObjectName("m_pwColorAdjustment");
    m_pwColorAdjustment->setCheckable(true);
    auto* grid = new QGridLayout(m_pwColorAdjustment);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    m_pwColorAdjustmentDiffuse = new CColorButton(nullptr);
    m_pwColorAdjustmentDiffuse->setObjectName("m_pwColorAdjustmentDiffuse");
    m_pwColorAdjustmentDetail = new CColorButton(nullptr);
    m_pwColorAdjustmentDetail->setObjectName("m_pwColorAdjustmentDetail");
    // Placeholder colours until LoadSettings puts in those of a material.
    m_pwColorAdjustmentDiffuse->SetColor(Qt::gray);
    m_pwColorAdjustmentDetail->SetColor(Qt::gray);
    m_pwColorAdjustmentAmountDiffuse = MakeSpinBox("m_pwColorAdjustmentAmountDiffuse", 0.999);
    m_pwColorAdjustmentAmountDetail = MakeSpinBox("m_pwColorAdjustmentAmountDetail", 0.999);
    grid->addWidget(new QLabel(tr("Diffuse")), 0, 1, Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(new QLabel(tr("Detail")), 0, 2, Qt::AlignHCenter | Qt::AlignBottom);
    // The number in each pair is the grid row. Row 0 holds the column titles, so Color is 1 and
    // Amount is 2, matching the positions of the buttons and boxes below.
    for (const auto& [text, row] : {std::pair(tr("Color"), 1), std::pair(tr("Amount"), 2)})
    {
        auto* label = new QLabel(text);
        label->setMinimumWidth(50);
        grid->addWidget(label, row, 0);
    }
    grid->addWidget(m_pwColorAdjustmentDiffuse, 1, 1);
    grid->addWidget(m_pwColorAdjustmentDetail, 1, 2);
    grid->addWidget(m_pwColorAdjustmentAmountDiffuse, 2, 1);
    grid->addWidget(m_pwColorAdjustmentAmountDetail, 2, 2);

    connect(m_pwColorAdjustment, &QGroupBox::toggled, this,
            [this](bool use)
            { Switch([&](SMaterial& material) { material.UseColorAdjustment = use; }); });
    // Connects both columns with the same code. The lambdas capture the flag by value, since they
    // run long after the loop variable is gone.
    for (const bool detail : {false, true})
    {
        CColorButton* button = detail ? m_pwColorAdjustmentDetail : m_pwColorAdjustmentDiffuse;
        connect(button, &QPushButton::clicked, this, [this, detail] { PressAdjustment(detail); });
        // A pasted colour is an edit of its own; a dropped one joins the step that a press left
        // pending, if any.
        connect(button, &CColorButton::colorChanged, this,
                [this, detail](const QColor& color) { ApplyAdjustment(detail, color); });
        connect(button, &CColorButton::pasteColor, this,
                [this, detail](const QColor& color)
                {
                    // Raising the flag makes ApplyAdjustment record an undo step for the paste,
                    // although no press came before it.
                    m_bColorUndoPending = true;
                    ApplyAdjustment(detail, color);
                    // ApplyAdjustment lowers the flag itself, except when it returns early for
                    // want of a material. Without this line the flag would then stay up and a
                    // later colour would record a step it should not.
                    m_bColorUndoPending = false;
                });
        CDoubleSpinBox* amount =
            detail ? m_pwColorAdjustmentAmountDetail : m_pwColorAdjustmentAmountDiffuse;
        BindSpinBox(*amount, "color adjustment amount change",
                    [this, detail](double value)
                    {
                        SMaterial* material = GetCurrent();
                        if (material == nullptr)
                        {
                            return;
                        }
                        // A reference to the chosen member, so the assignment below writes into
                        // the material itself.
                        float& stored = detail ? material->ColorAdjustmentAmountDetail
                                               : material->ColorAdjustmentAmount;
                        // The limit is applied again in float, so the stored amount stays within 0
                        // to 0.999 whatever arrives: 1.0 would be stored as 0.999.
                        stored = std::clamp(static_cast<float>(value), 0.0f, c_fMaxAdjustment);
                        KivSysApp::Get().RequestRedraw();
                    });
    }
    return m_pwColorAdjustment;
}

QWidget* CAssetMaterialPane::BuildCompilerGroup()
{
    m_pwCompilerGroupBox = new QGroupBox(tr("Compiler"));
    m_pwCompilerGroupBox->setObjectName("m_pwCompilerGroupBox");
    m_pwCompilerGroupBox->setToolTip(
        tr("Settings used by the Arbolix Compiler (Pravik version only)."));
    auto* form = MakeForm(m_pwCompilerGroupBox);
    m_pwUsage = new CNoWheelComboBox;
    m_pwUsage->setObjectName("m_pwUsage");
    // The order matters, because LoadSettings selects these entries by number: 0 for the default,
    // 1 for the atlas and 2 for the copy.
    m_pwUsage->addItems({tr("Default"), tr("Force atlas"), tr("Force copy")});
    m_pwUsage->setToolTip(tr("Dictate how the Compiler will treat this material."));
    m_pwUserData = new QLineEdit;
    m_pwUserData->setObjectName("m_pwUserData");
    m_pwUserData->setToolTip(
        tr("String associated with this material that can be retrieved via the SDK."));
    AddExplainedRow(form, tr("Usage"), m_pwUsage, 50);
    AddExplainedRow(form, tr("User data"), m_pwUserData, 50, "m_pwUserDataLabel");
    // LoadSettings and ClearControls also leave the group disabled, so its fields show the values
    // of a material but take no input.
    m_pwCompilerGroupBox->setEnabled(false);
    return m_pwCompilerGroupBox;
}

// Copies the material into the widgets. The setters used here emit change signals as user input
// does, so this must run as part of a refresh: the handlers tell loading from editing by
// IsRefreshing.
void CAssetMaterialPane::LoadSettings(const SMaterial& material)
{
    // Emptying the list and adding its first entry each change the current index. Taken for a
    // choice, either would reset the material's colour set to 0.
    m_pwColorSet->clear();
    m_pwColorSet->addItem(tr("None"));
    // Stays at None when no colour set has the material's ID.
    int chosen = 0;
    const AssetNames colorSets = GetAssets()->GetColorSetNames();
    for (size_t index = 0; index < colorSets.size(); ++index)
    {
        m_pwColorSet->addItem(QString::fromStdString(colorSets[index].m_strName));
        if (colorSets[index].m_iId == material.ColorID)
        {
            // One is added for the None entry. With sets of IDs 7, 9 and 12 and a material that
            // uses 9, the match is at index 1 and entry 2 is selected.
            chosen = static_cast<int>(index) + 1;
        }
    }
    m_pwColorSet->setCurrentIndex(chosen);

    m_pwSmoothing->setValue(material.Displacement.Smooth);
    m_pwUserData->setText(QString::fromStdString(material.UserData));
    // Two flags share one list. If both are set, the atlas wins.
    m_pwUsage->setCurrentIndex(material.ForceAtlas ? 1 : (material.ForceCopy ? 2 : 0));
    m_pwUnwrapScale->setValue(material.UnwrapScale);
    m_pwInvertGreenChannel->setChecked(material.InvertGreenChannel);
    m_pwBranchIntersectionWeight->setValue(material.BlendWeight);
    m_pwBranchIntersectionBlending->setChecked(material.BlendBranchIntersections);
    m_pwColorAdjustment->setChecked(material.UseColorAdjustment);
    m_pwColorAdjustmentDiffuse->SetColor(UnpackColor(material.ColorAdjustment));
    m_pwColorAdjustmentDetail->SetColor(UnpackColor(material.ColorAdjustmentDetail));
    m_pwColorAdjustmentAmountDiffuse->setValue(material.ColorAdjustmentAmount);
    m_pwColorAdjustmentAmountDetail->setValue(material.ColorAdjustmentAmountDetail);
    m_pwCompilerGroupBox->setEnabled(false);
}

// Turns a list entry back into a colour set ID, the reverse of the lookup in LoadSettings, and
// leaves the change to DropColorSet. The names are fetched anew, so they must come in the same
// order as when the list was filled.
void CAssetMaterialPane::ChooseColorSet(int index)
{
    if (IsRefreshing() || GetCurrent() == nullptr)
    {
        return;
    }
    const AssetNames colorSets = GetAssets()->GetColorSetNames();
    // Entry 0 is None, so entry 2 means the set at index 1. None, the -1 of an empty list and an
    // entry past the end all give 0. The signed size keeps the comparison with a negative index
    // correct.
    const int id = index > 0 && index <= std::ssize(colorSets) ? colorSets[index - 1].m_iId : 0;
    DropColorSet(id);
}

// Common end of a choice in the list and a drop on the pane. It has no refresh test of its own, so
// a caller that reacts to widget signals must make that test first, as ChooseColorSet does.
void CAssetMaterialPane::DropColorSet(int colorSetId)
{
    SMaterial* material = GetCurrent();
    if (material == nullptr)
    {
        return;
    }
    RecordUndo("color set change");
    material->ColorID = colorSetId;
    GetAssets()->RequestTextureRefresh();
    GetTreeModel()->RequestBatchRebuild();
    KivSysApp::Get().RequestRefresh();
    // Reloads the list too, so a set that was dropped on the pane becomes the selected entry.
    Refresh();
}

// Opens the colour selector for one of the two colours and routes its answers to ApplyAdjustment.
void CAssetMaterialPane::PressAdjustment(bool detail)
{
    const SMaterial* material = GetCurrent();
    if (IsRefreshing() || material == nullptr)
    {
        return;
    }
    // Only the first colour after the press records an undo step. If the selector reports five
    // colours while the user tries them out, the first records the step and the other four just
    // mark the document, so one undo takes back the whole session.
    m_bColorUndoPending = true;
    const CColorButton* button = detail ? m_pwColorAdjustmentDetail : m_pwColorAdjustmentDiffuse;
    CPropertyEditorHost::Get().ShowColorSelector(
        material->Name + ":" + (detail ? "ColorAdjustmentDetail" : "ColorAdjustmentDiffuse"),
        button->GetColor(), this,
        [this, detail](const QColor& color) { ApplyAdjustment(detail, color); },
        button->mapToGlobal(button->rect().bottomLeft()));
}

// Receives colours from the selector, from a paste and from the button's own change signal. It
// updates the button directly instead of reloading the whole pane for each colour.
void CAssetMaterialPane::ApplyAdjustment(bool detail, const QColor& color)
{
    SMaterial* material = GetCurrent();
    if (material == nullptr)
    {
        return;
    }
    (detail ? m_pwColorAdjustmentDetail : m_pwColorAdjustmentDiffuse)->SetColor(color);
    // The step is recorded before the new colour is written below, and the flag is lowered at once
    // so that the colours that follow join the same step.
    if (m_bColorUndoPending)
    {
        RecordUndo("color adjustment change");
        m_bColorUndoPending = false;
    }
    else
    {
        MarkEditedWithoutUndo();
    }
    (detail ? material->ColorAdjustmentDetail : material->ColorAdjustment) = PackColor(color);
    GetTreeModel()->RequestBatchRebuild();
    KivSysApp::Get().RequestRefresh();
    // There is no Refresh here, so the preview has to be told to repaint on its own.
    m_pwPreview->update();
}
