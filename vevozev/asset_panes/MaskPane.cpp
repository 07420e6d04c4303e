/*
 * Builds and runs the controls that edit one mask at a time. The constructor creates the widgets
 * and connects them, and its closing Refresh fills them from the current mask. User changes reach
 * the SMask through Edit, EditAndReload, the number callbacks or the radio handler, and the tree
 * model hears of them through NotifyModel. LoadControls goes the other way and sets widgets whose
 * signals lead back to these handlers, so the IsRefreshing test is what keeps a refresh from being
 * taken for an edit. The mask's type decides which page of the stack shows.
 */
#include "asset_panes/MaskPane.h"

#include "model/TreeModel.h"
#include "property_editors/NoWheelComboBox.h"
#include "widgets/DoubleSpinBox.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QRadioButton>
#include <QStackedWidget>

#include <cfloat>

namespace
{

/// The pages of the stack, which are not in the order of the types.
enum EMaskPage : int
{
    // These values are positions in the stack, so they must match the order in which the
    // constructor adds the pages. A page added in between shifts both.
    PAGE_IMAGE,
    PAGE_TERRAIN,
    PAGE_TEXCOORD
};

/// The layer combos take the wheel as any combo does; the others only once they have the focus.
enum class EWheel
{
    OnlyFocused,
    Always
};

// The items go in before the caller connects any signal, so the jump of the index from -1 to 0 on
// the first item is not taken for an edit. The combo has no parent until a layout adopts it.
QComboBox* MakeCombo(const char* name, const QStringList& items, const QString& tip,
                     EWheel wheel = EWheel::OnlyFocused)
{
    QComboBox* combo = wheel == EWheel::Always ? new QComboBox : new CNoWheelComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setToolTip(tip);
    return combo;
}

void SetRange(CDoubleSpinBox* box, double low, double high)
{
    box->setRange(low, high);
}

/// A row whose label carries the field's tooltip.
void AddExplainedRow(QFormLayout* form, const QString& text, QWidget* field,
                     const QString& tip = {})
{
    // The tooltip is copied from the field at this moment, so a field must get its own tooltip
    // before its row is added.
    auto* label = new QLabel(text);
    label->setToolTip(tip.isEmpty() ? field->toolTip() : tip);
    form->addRow(label, field);
}

// A layout has no tooltip to fall back on, so here the caller has to pass the text.
void AddExplainedRow(QFormLayout* form, const QString& text, QLayout* fields, const QString& tip)
{
    auto* label = new QLabel(text);
    label->setToolTip(tip);
    form->addRow(label, fields);
}

// Column 0 is left free for the row labels and row 0 holds the headings, so callers place their
// fields from row 1 on, minimum in column 1 and maximum in column 2.
QGridLayout* MakeMinMaxGrid(QWidget* page)
{
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QObject::tr("Min")), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QObject::tr("Max")), 0, 2, Qt::AlignHCenter);
    return grid;
}

} // namespace

CAssetMaskPane::CAssetMaskPane(QWidget* parent)
    : TImageAssetPane(EAssetKind::Mask, {.m_szOpenTitle = "Open Mask", .m_szLoadUndo = "load mask"},
                      parent)
{
    setObjectName("AssetMaskPane");
    GetDragButton().setToolTip(
        tr("Drag this mask and drop it on the model or a generator to use it."));
    GetNameCombo().setToolTip(tr("Select a mask to edit.\nMasks are applied in the 'Generation' "
                                 "group to control where children can grow."));
    GetAddSpecialButton().setToolTip(tr("Browse to an image and add it as a mask."));
    findChild<QPushButton*>("m_pwAddRemove")->setToolTip(tr("Manage the masks."));

    // Item 1 stands for Exclusive: the handler below stores index == 1 and LoadControls maps the
    // flag back to 1 or 0, so the two items cannot be swapped alone.
    m_pwBehavior = MakeCombo("m_pwBehavior", {tr("Inclusive"), tr("Exclusive")},
                             tr("Control whether this mask controls what passes or what fails."));
    // The index of the item is stored as SMask::Type and read back the same way, so the items must
    // keep the order of the MASK_ constants. That order differs from the order of the pages: Image
    // is the last item but the first page.
    m_pwType = MakeCombo("m_pwType", {tr("Terrain"), tr("Texcoord"), tr("Image")},
                         tr("Select the mask type (objects must pass all applied masks)."));
    m_pwFuzziness = MakeNumber("m_pwFuzziness", &SMask::Fuzziness, "fuzziness change");
    SetRange(m_pwFuzziness, 0.0, 1.0);
    m_pwFuzziness->setToolTip(tr("Adds noise to the result to make mask edges more organic."));
    auto* common = new QFormLayout;
    AddExplainedRow(common, tr("Behavior"), m_pwBehavior);
    AddExplainedRow(common, tr("Type"), m_pwType);
    AddExplainedRow(common, tr("Fuzziness"), m_pwFuzziness);
    GetContentLayout().addLayout(common);

    m_pwStack = new QStackedWidget;
    m_pwStack->setObjectName("m_pwStack");
    // The order of these three calls gives the pages their indices 0, 1 and 2, which EMaskPage
    // names.
    m_pwStack->addWidget(BuildImagePage());
    m_pwStack->addWidget(BuildTerrainPage());
    m_pwStack->addWidget(BuildTexcoordPage());
    GetContentLayout().addWidget(m_pwStack, 1);
    // The file row has only now joined the image page, where its reload button can be found.
    findChild<QPushButton*>("m_pwReload")->setToolTip(tr("Reload this file."));

    connect(m_pwBehavior, &QComboBox::currentIndexChanged, this,
            [this](int index) {
                EditAndReload("behavior change",
                              [index](SMask& mask) { mask.Exclusive = index == 1; });
            });
    // The type only chooses the page: it takes no undo step and the tree hears of it with the
    // next edit that notifies.
    connect(m_pwType, &QComboBox::currentIndexChanged, this,
            [this](int type)
            {
                const auto setType = [type](SMask& mask) { mask.Type = type; };
                Edit(nullptr, setType, false);
            });
    // Both combos edit the same SMask::Layer, one for each page that needs it. LoadControls sets
    // only the combo of the page it shows, so the other may lag until its page comes up.
    for (QComboBox* layers : {m_pwImageLayerCombo, m_pwUVLayerCombo})
    {
        connect(layers, &QComboBox::currentIndexChanged, this,
                [this](int layer)
                {
                    Edit("layer change",
                         [&](SMask& mask)
                         {
                             mask.Layer = layer;
                             if (mask.Type == MASK_IMAGE)
                             {
                                 // An image mask is loaded again for its new layer, before Edit
                                 // refreshes the preview and notifies the tree.
                                 LoadImage(mask);
                             }
                         });
                });
    }
    for (QRadioButton* button : {m_pwRelative, m_pwAbsolute})
    {
        // The signal is clicked and not toggled because LoadControls checks these buttons itself,
        // and setChecked does not emit clicked. One handler serves both: Qt has already unchecked
        // the sibling when it runs, so the state of m_pwRelative alone tells which was chosen.
        connect(button, &QRadioButton::clicked, this,
                [this]
                {
                    // The tree hears of it before the pane shows the matching pair of fields.
                    SMask* mask = GetCurrent();
                    if (IsRefreshing() || mask == nullptr)
                    {
                        return;
                    }
                    MarkEditedWithoutUndo();
                    mask->UseRelative = m_pwRelative->isChecked();
                    NotifyModel();
                    Refresh();
                });
    }
    // This must stay last, since it reaches LoadControls or ClearControls, which use the widgets
    // made above.
    Refresh();
}

// The pointer to member lets one callback serve every float of the mask. The box starts with its
// default range, so whoever owns the field must set a range that fits before loading a value.
CDoubleSpinBox* CAssetMaskPane::MakeNumber(const char* name, float SMask::*field, const char* undo)
{
    auto* box = new CDoubleSpinBox;
    box->setObjectName(name);
    box->setDecimals(3);
    box->setSingleStep(0.001);
    BindSpinBox(*box, undo,
                [this, field](double value)
                {
                    // This writes through GetCurrent unchecked, so the callback may run only while
                    // there is a current mask.
                    GetCurrent()->*field = static_cast<float>(value);
                    NotifyModel();
                });
    return box;
}

QWidget* CAssetMaskPane::BuildImagePage()
{
    auto* page = new QWidget;
    page->setObjectName("page");
    m_pwImageLayerCombo = MakeCombo("m_pwImageLayerCombo", {tr("Base"), tr("Detail")},
                                    tr("Selects the texture layer from which to pull the UV "
                                       "coordinates for this mask."),
                                    EWheel::Always);
    auto* form = new QFormLayout;
    // The file row, the channel combo and the preview come ready made from the base class; this
    // page only gives them their place. The row is a layout, so it borrows the tooltip of the
    // filename field.
    AddExplainedRow(form, tr("Filename"), m_pFileRow, m_pwFilename->toolTip());
    AddExplainedRow(form, tr("Channel   "), m_pwChannel);
    AddExplainedRow(form, tr("Layer  "), m_pwImageLayerCombo);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(m_pwPreview, 1);
    return page;
}

QWidget* CAssetMaskPane::BuildTerrainPage()
{
    auto* page = new QWidget;
    page->setObjectName("page_2");
    m_pwMin1 = MakeNumber("m_pwMin1", &SMask::MinSlope, "min slope change");
    m_pwMax1 = MakeNumber("m_pwMax1", &SMask::MaxSlope, "max slope change");
    m_pwMin2 = MakeNumber("m_pwMin2", &SMask::MinElevation, "min elevation change");
    m_pwMax2 = MakeNumber("m_pwMax2", &SMask::MaxElevation, "max elevation change");
    m_pwAbsMin = MakeNumber("m_pwAbsMin", &SMask::AbsMinElevation, "abs min elevation change");
    m_pwAbsMax = MakeNumber("m_pwAbsMax", &SMask::AbsMaxElevation, "abs max elevation change");
    // The limits in mesh units never change, so they are set once here. The slope and relative
    // elevation boxes get theirs in LoadControls.
    for (CDoubleSpinBox* box : {m_pwAbsMin, m_pwAbsMax})
    {
        SetRange(box, -1000000.0, 1000000.0);
    }
    m_pwRelative = new QRadioButton(tr(" Relative elevation"));
    m_pwRelative->setObjectName("m_pwRelative");
    m_pwRelative->setChecked(true);
    m_pwRelative->setToolTip(
        tr("Restrict growth based on relative elevation (0.0 = bottom, 1.0 = top)."));
    m_pwAbsolute = new QRadioButton(tr("Absolute elevation"));
    m_pwAbsolute->setObjectName("m_pwAbsolute");
    m_pwAbsolute->setToolTip(tr("Restrict growth based on the height of the parent mesh in the "
                                "mesh's units."));

    QGridLayout* grid = MakeMinMaxGrid(page);
    auto* slope = new QLabel(tr("Slope"));
    slope->setToolTip(tr("Restrict growth based on the slope."));
    grid->addWidget(slope, 1, 0);
    grid->addWidget(m_pwMin1, 1, 1);
    grid->addWidget(m_pwMax1, 1, 2);
    // The two radio buttons serve as the labels of their rows. Sharing the page as parent also
    // makes them exclude each other.
    grid->addWidget(m_pwRelative, 2, 0);
    grid->addWidget(m_pwMin2, 2, 1);
    grid->addWidget(m_pwMax2, 2, 2);
    grid->addWidget(m_pwAbsolute, 3, 0);
    grid->addWidget(m_pwAbsMin, 3, 1);
    grid->addWidget(m_pwAbsMax, 3, 2);
    // The empty row below the last one takes all spare height, which keeps the fields together at
    // the top.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* CAssetMaskPane::BuildTexcoordPage()
{
    auto* page = new QWidget;
    page->setObjectName("page_3");
    m_pwMinU = MakeNumber("m_pwMinU", &SMask::MinU, "min U change");
    m_pwMaxU = MakeNumber("m_pwMaxU", &SMask::MaxU, "max U change");
    m_pwMinV = MakeNumber("m_pwMinV", &SMask::MinV, "min V change");
    m_pwMaxV = MakeNumber("m_pwMaxV", &SMask::MaxV, "max V change");
    m_pwUVLayerCombo = MakeCombo("m_pwUVLayerCombo", {tr("Base"), tr("Detail")},
                                 tr("Selects the texture layer for this mask."), EWheel::Always);

    QGridLayout* grid = MakeMinMaxGrid(page);
    auto* u = new QLabel(tr("U"));
    u->setToolTip(tr("Restrict growth based on the U tex coord."));
    auto* v = new QLabel(tr("V "));
    v->setToolTip(tr("Restrict growth based on the V tex coord."));
    grid->addWidget(u, 1, 0);
    grid->addWidget(m_pwMinU, 1, 1);
    grid->addWidget(m_pwMaxU, 1, 2);
    grid->addWidget(v, 2, 0);
    grid->addWidget(m_pwMinV, 2, 1);
    grid->addWidget(m_pwMaxV, 2, 2);
    grid->addWidget(new QLabel(tr("Layer ")), 3, 0);
    // The combo spans the Min and Max columns, as a layer is one value and not a range.
    grid->addWidget(m_pwUVLayerCombo, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// This is the live list of the assets and not a copy, so edits made through it take effect at
// once. Adding or removing a mask can move the others, so no pointer to a mask should be kept
// across such a call.
std::vector<SMask>& CAssetMaskPane::GetRecords() const
{
    return GetAssets()->GetMasks();
}

int CAssetMaskPane::AddRecord(const std::string& name)
{
    return GetAssets()->AddMask(name);
}

void CAssetMaskPane::RemoveRecord(int index)
{
    GetAssets()->RemoveMask(index);
}

int CAssetMaskPane::GetShownPage() const
{
    return m_pwStack->currentIndex();
}

void CAssetMaskPane::Edit(const char* undo, const std::function<void(SMask&)>& change, bool notify)
{
    SMask* mask = GetCurrent();
    // LoadControls changes combos whose signals end up here. Without this test a mere refresh
    // would record undo steps and call Refresh again from within itself.
    if (IsRefreshing() || mask == nullptr)
    {
        return;
    }
    if (undo != nullptr)
    {
        // The undo step has to come before the change, so that it holds the state to return to.
        RecordUndo(undo);
    }
    else
    {
        MarkEditedWithoutUndo();
    }
    change(*mask);
    Refresh();
    if (notify)
    {
        NotifyModel();
    }
}

void CAssetMaskPane::LoadControls()
{
    // Needs a current mask, since the result is dereferenced unchecked.
    const SMask& mask = *GetCurrent();
    m_pwBehavior->setCurrentIndex(mask.Exclusive ? 1 : 0);
    m_pwFuzziness->setValue(mask.Fuzziness);
    m_pwType->setCurrentIndex(mask.Type);
    switch (mask.Type)
    {
    case MASK_IMAGE:
        m_pwStack->setCurrentIndex(PAGE_IMAGE);
        LoadFileControls(mask);
        m_pwImageLayerCombo->setCurrentIndex(mask.Layer);
        m_pwPreview->ShowMask(GetAssets(), mask.ID);
        break;
    case MASK_TERRAIN:
        m_pwStack->setCurrentIndex(PAGE_TERRAIN);
        // Ranges go before values because a spin box clamps what it is given to the range it has.
        // Under Qt's default lower limit of 0, a MinSlope of -0.5 would show as 0.
        SetRange(m_pwMin1, -1.0, 1.0);
        SetRange(m_pwMax1, -1.0, 1.0);
        SetRange(m_pwMin2, 0.0, 1.0);
        SetRange(m_pwMax2, 0.0, 1.0);
        m_pwMin1->setValue(mask.MinSlope);
        m_pwMax1->setValue(mask.MaxSlope);
        m_pwMin2->setValue(mask.MinElevation);
        m_pwMax2->setValue(mask.MaxElevation);
        m_pwAbsMin->setValue(mask.AbsMinElevation);
        m_pwAbsMax->setValue(mask.AbsMaxElevation);
        (mask.UseRelative ? m_pwRelative : m_pwAbsolute)->setChecked(true);
        // Only the pair of fields that UseRelative selects can be edited. Both pairs are loaded
        // all the same, and each has its own members in the mask, so switching back and forth
        // loses neither.
        m_pwMin2->setEnabled(mask.UseRelative);
        m_pwMax2->setEnabled(mask.UseRelative);
        m_pwAbsMin->setEnabled(!mask.UseRelative);
        m_pwAbsMax->setEnabled(!mask.UseRelative);
        break;
    // Every type other than image and terrain ends up here, so a new type needs its own case.
    default:
        for (CDoubleSpinBox* box : {m_pwMinU, m_pwMinV, m_pwMaxU, m_pwMaxV})
        {
            // Texture coordinates may lie far outside 0 to 1, so the limits are those of float
            // itself. The callback's cast from double to float therefore cannot overflow.
            SetRange(box, -FLT_MAX, FLT_MAX);
        }
        m_pwMinU->setValue(mask.MinU);
        m_pwMinV->setValue(mask.MinV);
        m_pwMaxU->setValue(mask.MaxU);
        m_pwMaxV->setValue(mask.MaxV);
        m_pwStack->setCurrentIndex(PAGE_TEXCOORD);
        m_pwUVLayerCombo->setCurrentIndex(mask.Layer);
        break;
    }
}

void CAssetMaskPane::ClearControls()
{
    // The terrain page holds none of the file, channel and preview controls, so with no mask they
    // are out of sight.
    m_pwStack->setCurrentIndex(PAGE_TERRAIN);
    m_pwPreview->ShowMask(nullptr, -1);
}

void CAssetMaskPane::NotifyModel()
{
    GetTreeModel()->OnMasksChanged();
}
