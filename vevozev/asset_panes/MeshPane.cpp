/*
 * Builds the pane that edits the selected mesh asset and carries values both ways between its
 * widgets and the record. The constructor assembles the groups and connects their signals, then
 * calls Refresh(), and LoadControls() fills the widgets from the current record. A user's change
 * comes back through Edit(), EditAndReload() or a handler of its own, which alters the record,
 * loads the files again where needed and tells the tree model through NotifyModel(). Filling
 * widgets fires the same signals as the user does, so these handlers return at once while
 * IsRefreshing() holds. The level on display is kept in the preview alone; the combo and the
 * counts follow it through ShowLod().
 */
#include "asset_panes/MeshPane.h"

#include "asset_panes/AssetBarImages.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"
#include "assets/MeshProcessing.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "property_editors/NoWheelComboBox.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

// Qt's file dialog format: entries are parted by ";;" and the patterns stand in parentheses. The
// literals join into one string, so a separator must not get lost where a line breaks. The drop
// handling in MeshImport.cpp tests dragged files against the same string, so a format added here
// is offered in the dialogs and considered for drops alike.
const char* const c_szMeshFileFilter =
    "Supported meshes (*.qtm *.obj *.qrt *.fbx *.dae *.3ds);;Arbolix mesh (*.qtm);;Wavefront "
    "object (*.obj);;Arbolix runtime model (*.qrt);;Autodesk FBX (*.fbx);;Collada (*.dae);;"
    "Autodesk 3DS (*.3ds);;All files (*.*)";

namespace
{

/// Of the collection, wind and ripple choices.
constexpr int c_iChoiceWidth = 70;

/// The orientation combo lists the conventions of whole files first.
constexpr int c_aiOrientOrder[] = {6, 7, 8, 9, 0, 1, 2, 3, 4, 5};
// Indexed by the value stored in SMeshAsset::Orient, not by the row of the combo. Row 0 shows
// value 6, "Z-Up Right-handed", and row 4 shows value 0, "XYZ".
const char* const c_aszOrientNames[] = {"XYZ",
                                        "XZY",
                                        "YXZ",
                                        "YZX",
                                        "ZXY",
                                        "ZYX",
                                        "Z-Up Right-handed",
                                        "Y-Up Right-handed",
                                        "Z-Up Left-handed",
                                        "Y-Up Left-handed"};

// The combo has no parent yet; the layout it is added to later gives it one. Its items go in
// before the caller connects anything, because the first item added to an empty combo already
// emits an index change.
QComboBox* MakeCombo(const char* name, const QStringList& items, const QString& tip)
{
    auto* combo = new CNoWheelComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setToolTip(tip);
    return combo;
}

// Callers pass the tip of the neighbouring control, so that hovering over either one shows the
// same text.
QLabel* MakeLabel(const QString& text, const QString& tip, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setToolTip(tip);
    return label;
}

// A null icon gives a narrow text button. Otherwise the icon's first character decides where the
// picture comes from: ":/ASSET_RELOAD" is a Qt resource path and is loaded directly, while
// "export.png" goes through AssetBarIcon().
QPushButton* MakeFileButton(const char* name, const QString& text, const char* icon,
                            const QString& tip)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    if (icon != nullptr)
    {
        button->setIcon(QString(icon).startsWith(':') ? QIcon(icon) : AssetBarIcon(icon));
        button->setFixedSize(25, 23);
    }
    else
    {
        button->setStyleSheet("min-width:19px;");
        button->setMaximumWidth(25);
    }
    return button;
}

// Turns the stored wind vector into a row of the wind combo: 0 to 2 for +X, +Y, +Z and 3 to 5 for
// the negative axes. The first non-zero component in the order Z, X, Y wins, so WindX = -1 gives
// axis 0 and row 3, "-X". A vector of zeros falls through to axis 1 and shows as "+Y". The handler
// in BuildSideGroups() is the inverse, so both must change together.
int WindEntry(const SMesh& mesh)
{
    const int axis = mesh.WindZ != 0.0f ? 2 : (mesh.WindX != 0.0f ? 0 : 1);
    const float component = axis == 2 ? mesh.WindZ : (axis == 0 ? mesh.WindX : mesh.WindY);
    return component < 0.0f ? axis + 3 : axis;
}

// Turns the ripple settings into a row of the ripple combo. The normal flag is tested first
// because the direction still holds a vector while the flag is set. After that Y is tested before
// X, and anything else, a zero vector included, shows as row 3, "Z".
int RippleEntry(const SMesh& mesh)
{
    if (mesh.RippleDirectionIsNormal)
    {
        return 0;
    }
    return mesh.RippleDirY != 0.0f ? 2 : (mesh.RippleDirX != 0.0f ? 1 : 3);
}

} // namespace

// The order matters here: the groups come first, then the two floating boxes that belong to them,
// then the saved setting, and Refresh() at the very end.
CAssetMeshPane::CAssetMeshPane(QWidget* parent) : TAssetPane(EAssetKind::Mesh, parent)
{
    setObjectName("AssetMeshPane");
    GetDragButton().setToolTip(tr("Drag this mesh and drop it on the model or a generator to use "
                                  "it."));
    GetNameCombo().setToolTip(tr("Select a mesh to edit.\nMeshes are used as leaf, frond, and "
                                 "terrain geometry.  They can also be used\nwith force meshes to "
                                 "shape tree geometry or become part of the model."));
    GetAddSpecialButton().setToolTip(tr("Browse for a mesh and add it to the list "
                                        "automatically..."));
    // Both buttons are looked up by object name among the pane's descendants and used at once, so
    // renaming them where they are created breaks this constructor.
    findChild<QPushButton*>("m_pwAddRemove")->setToolTip(tr("Manage the meshes."));
    findChild<QToolButton*>("m_pwCopyPaste")->setToolTip(tr("Copy/Paste menu..."));
    // A mesh chosen in the list is first shown at its main level.
    connect(&GetNameCombo(), &QComboBox::currentIndexChanged, this,
            [this]
            {
                // Index changes that come from a refresh are skipped; otherwise each refresh could
                // throw the user back from LOD 2 to the main level.
                if (!IsRefreshing() && GetCurrent() != nullptr)
                {
                    ShowLod(0);
                }
            });

    // The geometry group has to be built before the LOD group: it creates entry 0 of the file
    // field and button arrays, and BuildLodGroup() connects the signals of all levels, entry 0
    // included.
    GetContentLayout().addWidget(BuildGeometryGroup());
    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildSideGroups());
    middle->addWidget(BuildPreviewColumn(), 1);
    GetContentLayout().addLayout(middle, 1);
    GetContentLayout().addWidget(BuildLodGroup());

    // The two boxes sit on the title lines of their groups, outside any layout.
    m_pwEmbed = new QCheckBox(tr("Embed in tree"), &GetContent());
    m_pwEmbed->setObjectName("m_pwEmbed");
    m_pwEmbed->setToolTip(
        tr("Store this geometry in the model rather than retrieve it from disk each time."));
    m_pwEmbed->setLayoutDirection(Qt::RightToLeft);
    m_pwEmbed->setFixedSize(116, 20);
    m_pwUnitize = new QCheckBox(tr("Unitize"), &GetContent());
    // Both floating boxes carry one object name, so that one style rule covers the two.
    m_pwUnitize->setObjectName("m_pwEmbed");
    m_pwUnitize->setToolTip(tr("Fit each LOD into a unit box.  Use this when changing from one "
                               "generic shape to another.\nDo not use it for LOD meshes where "
                               "pieces are removed that may affect the extents."));
    m_pwUnitize->setLayoutDirection(Qt::RightToLeft);
    m_pwUnitize->setFixedSize(76, 20);
    // Puts the LOD group at the bottom of the stacking order among its siblings, so that it does
    // not cover the box that overlaps its title line.
    m_pwLodGeometry->lower();
    connect(m_pwEmbed, &QCheckBox::toggled, this, &CAssetMeshPane::Embed);
    connect(m_pwUnitize, &QCheckBox::toggled, this, &CAssetMeshPane::Unitize);

    // Without a saved value the box keeps the checked state it got in BuildPreviewColumn().
    const QSettings settings;
    if (settings.contains(c_szAlignmentHelpKey))
    {
        m_pwShowAlignmentHelp->setChecked(settings.value(c_szAlignmentHelpKey).toBool());
    }
    // The flag is static and therefore shared by all previews. It is copied from the box before
    // the signal is connected, so that restoring the setting does not write it straight back.
    COpenGLPreview::s_bShowAlignmentHelp = m_pwShowAlignmentHelp->isChecked();
    connect(m_pwShowAlignmentHelp, &QCheckBox::toggled, this,
            [this](bool show)
            {
                COpenGLPreview::s_bShowAlignmentHelp = show;
                // The flag alone repaints nothing, and only this pane's own preview is asked to
                // draw itself again.
                m_pwPreview->update();
                QSettings().setValue(c_szAlignmentHelpKey, show);
            });
    // Comes last because LoadControls() and ClearControls() use widgets from all the groups as
    // well as the two floating boxes, without testing whether they exist.
    Refresh();
}

// Creates the processing options and the row of the main file, which is level 0 in the arrays of
// labels, fields and buttons. The signals of that row are connected later, in BuildLodGroup(),
// while the options are connected here.
QWidget* CAssetMeshPane::BuildGeometryGroup()
{
    m_pwGeometryGroupBox = new QGroupBox(tr("Geometry"));
    m_pwGeometryGroupBox->setObjectName("m_pwGeometryGroupBox");
    m_pwGeometryGroupBox->setToolTip(
        tr("Specify the mesh file and what processing should be applied to it."));
    auto* grid = new QGridLayout(m_pwGeometryGroupBox);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);

    const QString flipNormalsTip = tr("Make the models normals point in the opposite direction.");
    const QString orientTip = tr("Reorient the mesh, if necessary.  Often used to convert "
                                 "coordinate systems and align the mesh for use as a frond or "
                                 "leaf.");
    const QString windingTip = tr("Ensure that the winding of each face matches the surface "
                                  "normals (ensures proper face culling in real-time rendering).");
    const QString flipTip = tr("Flip the model around the specified axis.  Often used to convert "
                               "coordinate systems and align the mesh for use as a frond or leaf.");
    m_pwFlipNormals = new QCheckBox;
    m_pwFlipNormals->setObjectName("m_pwFlipNormals");
    m_pwFlipNormals->setToolTip(flipNormalsTip);
    m_pwFixWinding = new QCheckBox;
    m_pwFixWinding->setObjectName("m_pwFixWinding");
    m_pwFixWinding->setToolTip(windingTip);
    m_pwOrient = MakeCombo("m_pwOrient", {}, orientTip);
    m_pwOrient->setMinimumWidth(60);
    // Each row carries its stored value as item data, so the list can be ordered freely for
    // display. The combo must be filled before its signal is connected further down.
    for (const int value : c_aiOrientOrder)
    {
        m_pwOrient->addItem(tr(c_aszOrientNames[value]), value);
    }
    m_pwFlip = MakeCombo("m_pwFlip", {tr("None"), "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"}, flipTip);
    m_pwFlip->setMinimumWidth(60);
    // Kept in a member so that LoadControls() can grey out the labels together with their controls
    // when the mesh is embedded.
    m_vGeometryLabels = {MakeLabel(tr("Flip normals"), flipNormalsTip, "label_9"),
                         MakeLabel(tr("Orientation"), orientTip, "label_6"),
                         MakeLabel(tr("Match winding"), windingTip, "label_8"),
                         MakeLabel(tr("Flip"), flipTip, "label_10")};
    grid->addWidget(m_vGeometryLabels[0], 1, 0);
    grid->addWidget(m_pwFlipNormals, 1, 1);
    grid->addWidget(m_vGeometryLabels[1], 1, 2);
    grid->addWidget(m_pwOrient, 1, 3);
    grid->addWidget(m_vGeometryLabels[2], 2, 0);
    grid->addWidget(m_pwFixWinding, 2, 1);
    grid->addWidget(m_vGeometryLabels[3], 2, 2);
    grid->addWidget(m_pwFlip, 2, 3);

    // The four processing options go through EditAndReload(), as a new setting shows only once the
    // mesh has been loaded with it. The collection styles, wind and ripple use plain Edit(), which
    // leaves the geometry alone.
    connect(m_pwFlipNormals, &QCheckBox::toggled, this,
            [this](bool flip) {
                EditAndReload("flip normals change",
                              [flip](SMeshAsset& mesh) { mesh.FlipNormals = flip; });
            });
    connect(m_pwFixWinding, &QCheckBox::toggled, this,
            [this](bool fix) {
                EditAndReload("winding fix change",
                              [fix](SMeshAsset& mesh) { mesh.FixWinding = fix; });
            });
    connect(m_pwFlip, &QComboBox::currentIndexChanged, this,
            [this](int flip)
            { EditAndReload("flip change", [flip](SMeshAsset& mesh) { mesh.Flip = flip; }); });
    connect(m_pwOrient, &QComboBox::currentIndexChanged, this,
            [this](int entry)
            {
                // The row is not the stored value: picking row 1 reads 7 from the item data, "Y-Up
                // Right-handed".
                const int value = m_pwOrient->itemData(entry).toInt();
                EditAndReload("orient change", [value](SMeshAsset& mesh) { mesh.Orient = value; });
            });

    // The main file's row heads the group.
    auto* row = new QHBoxLayout;
    auto* mainLabel = MakeLabel(tr("Main"), tr("Highest LOD mesh file."), "m_pwMainLabel");
    mainLabel->setFixedWidth(40);
    m_apwLodLabels[0] = mainLabel;
    row->addWidget(mainLabel);
    m_apwFilenames[0] = new CMyLineEdit;
    m_apwFilenames[0]->setObjectName("m_pwFilename");
    m_apwFilenames[0]->setToolTip(tr("Highest LOD mesh file."));
    row->addWidget(m_apwFilenames[0], 1);
    m_apwBrowse[0] = MakeFileButton("m_pwBrowse", "...", nullptr, tr("Browse..."));
    m_apwReload[0] = MakeFileButton("m_pwReload", {}, ":/ASSET_RELOAD", tr("Reload this mesh."));
    m_apwExport[0] = MakeFileButton("m_pwExport", {}, "export.png", tr("Export this mesh..."));
    row->addWidget(m_apwBrowse[0]);
    row->addWidget(m_apwReload[0]);
    row->addWidget(m_apwExport[0]);
    // The file row takes grid row 0 across all four columns; the options above were placed in rows
    // 1 and 2 to leave room for it.
    grid->addLayout(row, 0, 0, 1, 4);
    return m_pwGeometryGroupBox;
}

// Stacks the collection, wind and proxy groups in one column. Nothing in here loads the mesh files
// again; the changes only alter the record and notify the model, except for the collection switch,
// which has its own handler.
QWidget* CAssetMeshPane::BuildSideGroups()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pwCollectionGroupBox = new QGroupBox(tr("Collection"));
    m_pwCollectionGroupBox->setObjectName("m_pwCollectionGroupBox");
    // Qt turns a group box on when it becomes checkable, so it is cleared explicitly. The signal
    // is connected only at the end of this method, which keeps this call from reaching
    // SetCollection().
    m_pwCollectionGroupBox->setCheckable(true);
    m_pwCollectionGroupBox->setChecked(false);
    m_pwCollectionGroupBox->setToolTip(
        tr("Collections are meshes built dynamically when a tree is computed.\nUse them for "
           "things like making vines cling to a mesh generated from the trunk.\nMake generators "
           "contribute to collections by checking them in the \"Generation\" group."));
    m_pwSpineCollectionStyle =
        MakeCombo("m_pwSpineCollectionStyle", {tr("Branches"), tr("Fronds"), tr("Both")},
                  tr("Specifies which type of spine geometry is collected."));
    m_pwPivotStyle = MakeCombo(
        "m_pwPivotStyle", {tr("Origin"), tr("First")},
        tr("Use \"Origin\" if you want the collected mesh to lie on top of the originating "
           "geometry.\nUse \"First\" to make the pivot relative to the first object in the "
           "collection."));
    // The spine combo is left to the layout, as "Branches" does not fit in that width here.
    m_pwPivotStyle->setFixedWidth(c_iChoiceWidth);
    auto* collection = new QFormLayout(m_pwCollectionGroupBox);
    collection->addRow(MakeLabel(tr("Spines"), {}, "m_pwSpineLabel"), m_pwSpineCollectionStyle);
    collection->addRow(MakeLabel(tr("Pivot"), {}, "m_pwPivotLabel"), m_pwPivotStyle);

    auto* wind = new QGroupBox(tr("Wind direction"));
    wind->setObjectName("m_pwWindGroupBox");
    wind->setToolTip(tr("These options provide data about this mesh to the wind system."));
    const QString growthTip = tr("Specifies the axis that will align with the wind direction.");
    const QString rippleTip = tr("Specifies the vector along which rippling will occur.");
    m_pwWind = MakeCombo("m_pwWind", {"+X", "+Y", "+Z", "-X", "-Y", "-Z"}, growthTip);
    m_pwRipple = MakeCombo("m_pwRipple", {tr("Normal"), "X", "Y", "Z"}, rippleTip);
    m_pwWind->setFixedWidth(c_iChoiceWidth);
    m_pwRipple->setFixedWidth(c_iChoiceWidth);
    auto* windForm = new QFormLayout(wind);
    windForm->addRow(MakeLabel(tr("Growth"), growthTip, "label_11"), m_pwWind);
    windForm->addRow(MakeLabel(tr("Ripple"), rippleTip, "label_12"), m_pwRipple);

    auto* proxy = new QGroupBox(tr("Proxy collision"));
    proxy->setObjectName("groupBox");
    proxy->setToolTip(tr("These properties are relevant only when this mesh is used as a proxy "
                         "for world-building."));
    // Both boxes hold factors, so they start at the neutral 1.0. The three decimals go with the
    // step of 0.001; with fewer, a single step would not be visible.
    const auto makeNumber = [](const char* name, const QString& tip)
    {
        auto* box = new CDoubleSpinBox;
        box->setObjectName(name);
        box->setDecimals(3);
        box->setSingleStep(0.001);
        box->setRange(0.0, 100.0);
        box->setValue(1.0);
        box->setToolTip(tip);
        box->setMinimumWidth(66);
        box->setMaximumWidth(70);
        box->setStyleSheet("min-width:64px");
        return box;
    };
    const QString scaleTip = tr("Multiplies the collision distance for each instance of this "
                                "mesh.");
    const QString weightTip = tr("Multiplies the weight (likelihood) that this mesh will be "
                                 "chosen when it collides with another mesh.");
    m_pwCollisionScale = makeNumber("m_pwCollisionScale", scaleTip);
    m_pwWeight = makeNumber("m_pwWeight", weightTip);
    auto* proxyForm = new QFormLayout(proxy);
    proxyForm->addRow(MakeLabel(tr("Scale"), scaleTip, "label_5"), m_pwCollisionScale);
    proxyForm->addRow(MakeLabel(tr("Weight"), weightTip, "label_2"), m_pwWeight);

    layout->addWidget(m_pwCollectionGroupBox);
    layout->addWidget(wind);
    layout->addWidget(proxy);
    layout->addStretch();

    connect(m_pwCollectionGroupBox, &QGroupBox::toggled, this, &CAssetMeshPane::SetCollection);
    connect(m_pwSpineCollectionStyle, &QComboBox::currentIndexChanged, this,
            [this](int style) {
                Edit("spine collection change",
                     [style](SMeshAsset& mesh) { mesh.SpineStyle = style; });
            });
    connect(m_pwPivotStyle, &QComboBox::currentIndexChanged, this,
            [this](int style) {
                Edit("pivot style change", [style](SMeshAsset& mesh) { mesh.PivotStyle = style; });
            });
    connect(m_pwWind, &QComboBox::currentIndexChanged, this,
            [this](int entry)
            {
                Edit("wind direction change",
                     [entry](SMeshAsset& mesh)
                     {
                         // The row encodes axis and sign: entry % 3 picks the component and rows
                         // below 3 are positive. Row 4, "-Y", gives 4 % 3 = 1 and so WindY = -1.
                         float* axes[] = {&mesh.WindX, &mesh.WindY, &mesh.WindZ};
                         // All components are cleared first so that exactly one stays non-zero.
                         // WindEntry() tests Z before the others, so a leftover WindZ would hide a
                         // newly chosen X or Y.
                         mesh.WindX = mesh.WindY = mesh.WindZ = 0.0f;
                         *axes[entry % 3] = entry < 3 ? 1.0f : -1.0f;
                     });
            });
    connect(m_pwRipple, &QComboBox::currentIndexChanged, this,
            [this](int entry)
            {
                Edit("ripple direction change",
                     [entry](SMeshAsset& mesh)
                     {
                         // Row 0 sets the normal flag and parks the direction on Z, so the vector
                         // is never left at zero. The other rows are shifted by one: row 2, "Y",
                         // gives index 1 and so RippleDirY = 1.
                         float* axes[] = {&mesh.RippleDirX, &mesh.RippleDirY, &mesh.RippleDirZ};
                         mesh.RippleDirectionIsNormal = entry == 0;
                         mesh.RippleDirX = mesh.RippleDirY = mesh.RippleDirZ = 0.0f;
                         *axes[entry == 0 ? 2 : entry - 1] = 1.0f;
                     });
            });
    // The two spin boxes bypass Edit(): the undo text is handed to BindSpinBox() and the callback
    // only writes the value and notifies the model. The box works in double and the record in
    // float.
    BindSpinBox(*m_pwCollisionScale, "collision scale change",
                [this](double value)
                {
                    GetCurrent()->CollisionScale = static_cast<float>(value);
                    NotifyModel();
                });
    BindSpinBox(*m_pwWeight, "weight change",
                [this](double value)
                {
                    GetCurrent()->Weight = static_cast<float>(value);
                    NotifyModel();
                });
    return column;
}

// Builds the preview with its level combo, the vertex and triangle counts and the alignment help
// switch. The preview takes the stretch, so spare height goes to it and not to the rows below.
QWidget* CAssetMeshPane::BuildPreviewColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pwPreview = new COpenGLPreview;
    m_pwPreview->setObjectName("m_pwPreview");
    m_pwPreview->setMinimumSize(10, 10);
    m_pwPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pwLodCombo = MakeCombo("m_pwLodCombo", {tr("Main"), tr("LOD 1"), tr("LOD 2")},
                             tr("Choose which LOD mesh is displayed."));
    m_pwLodCombo->setFixedWidth(60);
    m_pwShowAlignmentHelp = new QCheckBox(tr("Show Alignment Help"));
    m_pwShowAlignmentHelp->setObjectName("m_pwShowAlignmentHelp");
    // The default for users without a saved setting; the constructor overrides it when there is
    // one.
    m_pwShowAlignmentHelp->setChecked(true);
    m_pwShowAlignmentHelp->setToolTip(
        tr("For best results, use the \"Orientation\" and \"Flip\" options to orient\nthe mesh "
           "based on its intended use as indicated by the figure."));
    m_pwVertices = new QLabel("0");
    m_pwVertices->setMinimumWidth(40);
    m_pwVertices->setObjectName("m_pwVertices");
    m_pwTriangles = new QLabel("0");
    m_pwTriangles->setMinimumWidth(40);
    m_pwTriangles->setObjectName("m_pwTriangles");
    auto* counts = new QHBoxLayout;
    counts->addWidget(m_pwLodCombo);
    counts->addWidget(
        MakeLabel(tr("Verts"), tr("Reports the number of vertices in the mesh."), "m_pwVertLabel"));
    counts->addWidget(m_pwVertices);
    counts->addWidget(
        MakeLabel(tr("Tris"), tr("Reports the number of triangles in the mesh."), "m_pwTrisLabel"));
    counts->addWidget(m_pwTriangles);
    counts->addStretch();
    layout->addWidget(m_pwPreview, 1);
    layout->addLayout(counts);
    layout->addWidget(m_pwShowAlignmentHelp);

    connect(m_pwLodCombo, &QComboBox::currentIndexChanged, this,
            [this](int lod)
            {
                // ShowLod() moves this combo itself with its signals blocked, so what gets past
                // this test is a choice made in the combo.
                if (!IsRefreshing())
                {
                    ShowLod(lod);
                }
            });
    return column;
}

// Creates the rows of the lower levels and then connects the file controls of every level, the
// main one included. That is why BuildGeometryGroup() must have run before.
QWidget* CAssetMeshPane::BuildLodGroup()
{
    m_pwLodGeometry = new QGroupBox(tr("LOD Geometry"));
    m_pwLodGeometry->setObjectName("m_pwLodGeometry");
    m_pwLodGeometry->setToolTip(
        tr("Use this group to specify lower detail version of this mesh.  The lower detail "
           "meshes\nare used by generators according to settings in their \"Level of Detail\" "
           "group."));
    auto* grid = new QGridLayout(m_pwLodGeometry);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    // The arrays are indexed by level, so entry 0 is only a placeholder for the main file, whose
    // row is built elsewhere. Each array needs an entry for every level below SMesh::c_iLodCount;
    // raising that count means extending all of them.
    const QString tips[] = {{}, tr("Middle LOD mesh file."), tr("Lowest LOD mesh file.")};
    const char* labelNames[] = {nullptr, "m_pwLOD1Label", "m_pwLOD2Label"};
    const char* fieldNames[] = {nullptr, "m_pwFilenameLevel1", "m_pwFilenameLevel2"};
    const char* browseNames[] = {nullptr, "m_pwBrowseLevel1", "m_pwBrowseLevel2"};
    const char* exportNames[] = {nullptr, "m_pwExportLevel1", "m_pwExportLevel2"};
    for (int lod = 1; lod < SMesh::c_iLodCount; ++lod)
    {
        auto* label = MakeLabel(tr("LOD %1").arg(lod), tips[lod], labelNames[lod]);
        label->setFixedWidth(40);
        m_apwLodLabels[lod] = label;
        m_apwFilenames[lod] = new CMyLineEdit;
        m_apwFilenames[lod]->setObjectName(fieldNames[lod]);
        m_apwFilenames[lod]->setToolTip(tips[lod]);
        m_apwBrowse[lod] = MakeFileButton(browseNames[lod], "...", nullptr, tr("Browse..."));
        m_apwReload[lod] =
            MakeFileButton("m_pwReload", {}, ":/ASSET_RELOAD", tr("Reload this mesh."));
        m_apwExport[lod] =
            MakeFileButton(exportNames[lod], {}, "export.png", tr("Export this mesh..."));
        grid->addWidget(label, lod, 0);
        grid->addWidget(m_apwFilenames[lod], lod, 1);
        grid->addWidget(m_apwBrowse[lod], lod, 2);
        grid->addWidget(m_apwReload[lod], lod, 3);
        grid->addWidget(m_apwExport[lod], lod, 4);
    }
    // Levels double as grid rows, which leaves row 0 without widgets. It serves as a gap under the
    // title line, where the Unitize box sits.
    grid->setRowMinimumHeight(0, 8);

    // Starts at 0, unlike the loop above, so that the main file's row behaves just like the
    // others.
    for (int lod = 0; lod < SMesh::c_iLodCount; ++lod)
    {
        m_apwFilenames[lod]->setMaximumHeight(21);
        m_apwFilenames[lod]->SetBuddy(this);
        // The level is captured by value, so each connection keeps its own number after the loop
        // has moved on. Browse() and dropEvent() emit this same signal to have a path applied.
        connect(m_apwFilenames[lod], &QLineEdit::editingFinished, this,
                [this, lod] { ApplyFilename(lod); });
        // The cast holds because every entry of these arrays was made by MakeFileButton(), which
        // creates a QPushButton.
        connect(static_cast<QPushButton*>(m_apwBrowse[lod]), &QPushButton::clicked, this,
                [this, lod] { Browse(lod); });
        connect(static_cast<QPushButton*>(m_apwReload[lod]), &QPushButton::clicked, this,
                [this, lod] { Reload(lod); });
    }
    return m_pwLodGeometry;
}

// This is the live list and not a copy. Adding or removing a record may move the elements, so a
// reference or pointer into it must not be kept across AddRecord() or RemoveRecord().
std::vector<SMeshAsset>& CAssetMeshPane::GetRecords() const
{
    return GetAssets()->GetMeshes();
}

// The result is a position in GetRecords(), which is how AddMeshFiles() uses it. It is not the
// mesh's id, which is a separate number.
int CAssetMeshPane::AddRecord(const std::string& name)
{
    return GetAssets()->AddMesh(name);
}

void CAssetMeshPane::RemoveRecord(int index)
{
    GetAssets()->RemoveMesh(index);
}

void CAssetMeshPane::NotifyModel()
{
    GetTreeModel()->OnMeshesChanged();
}

// The preview holds the only copy of this number, so there is no second member to keep in step.
int CAssetMeshPane::GetShownLod() const
{
    return m_pwPreview->GetMeshIndex();
}

// Switches the preview to a level and brings the combo and the counts in line with it. The level
// is read back from the preview each time, so the widgets show what it really holds and not merely
// what was asked for.
void CAssetMeshPane::ShowLod(int lod)
{
    m_pwPreview->SetMeshIndex(lod);
    {
        // Without the blocker, moving the combo would emit its index change and call this method
        // again from within itself.
        const QSignalBlocker quiet(m_pwLodCombo);
        m_pwLodCombo->setCurrentIndex(m_pwPreview->GetMeshIndex());
    }
    // With no mesh selected the level still changes, but the counts keep their last text.
    if (const SMeshAsset* mesh = GetCurrent())
    {
        const SMeshGeometry& shown = mesh->Lods[m_pwPreview->GetMeshIndex()];
        m_pwVertices->setText(QString::number(shown.Vertices.size()));
        // Three indices make one triangle, so 36 indices are reported as 12 triangles.
        m_pwTriangles->setText(QString::number(shown.Indices.size() / 3));
    }
}

// Fills every control from the current record, which must exist, as it is dereferenced without a
// test. The setters fire the same signals as a user's edit, so this has to run while
// IsRefreshing() holds; otherwise filling the controls would record undo steps and load files.
void CAssetMeshPane::LoadControls()
{
    const SMeshAsset& mesh = *GetCurrent();
    // Remembered up front and set again after ShowMeshAsset(), so that a refresh after an edit
    // leaves the user on the same level.
    const int shown = m_pwPreview->GetMeshIndex();
    m_apwFilenames[0]->setText(QString::fromStdString(mesh.Lods[0].Filename));
    m_pwEmbed->setChecked(mesh.Embedded);
    m_pwFixWinding->setChecked(mesh.FixWinding);
    m_pwFlipNormals->setChecked(mesh.FlipNormals);
    m_pwVertices->setText(QString::number(mesh.Lods[shown].Vertices.size()));
    m_pwTriangles->setText(QString::number(mesh.Lods[shown].Indices.size() / 3));
    m_pwFlip->setCurrentIndex(mesh.Flip);
    // The inverse of c_aiOrientOrder, written as arithmetic: values 6 to 9 go to rows 0 to 3 and
    // values 0 to 5 to rows 4 to 9. So 7 gives row 1 and 2 gives row 6. A change to that array
    // must be matched here, or the combo shows another orientation than the record holds.
    m_pwOrient->setCurrentIndex(mesh.Orient > 5 ? mesh.Orient - 6 : mesh.Orient + 4);
    m_pwSpineCollectionStyle->setCurrentIndex(mesh.SpineStyle);
    m_pwPivotStyle->setCurrentIndex(mesh.PivotStyle);
    m_pwSpineCollectionStyle->setEnabled(mesh.Collection);
    m_pwPivotStyle->setEnabled(mesh.Collection);
    m_pwWind->setCurrentIndex(WindEntry(mesh));
    m_pwRipple->setCurrentIndex(RippleEntry(mesh));
    m_pwCollisionScale->setValue(mesh.CollisionScale);
    m_pwWeight->setValue(mesh.Weight);

    // Gathers everything that only makes sense while the geometry comes from files, so that one
    // loop can switch it off for an embedded mesh. The loop over the levels adds the name fields,
    // browse buttons and row labels.
    std::vector<QWidget*> fileControls = {m_pwFlipNormals, m_pwFixWinding, m_pwFlip, m_pwOrient};
    fileControls.insert(fileControls.end(), m_vGeometryLabels.begin(), m_vGeometryLabels.end());
    for (int lod = 0; lod < SMesh::c_iLodCount; ++lod)
    {
        fileControls.insert(fileControls.end(),
                            {m_apwFilenames[lod], m_apwBrowse[lod], m_apwLodLabels[lod]});
        m_apwFilenames[lod]->setText(QString::fromStdString(mesh.Lods[lod].Filename));
        // An embedded mesh is not read from disk, so there is nothing to reload. A lower level
        // also needs a file name, whereas the main row's button stays on even without one.
        m_apwReload[lod]->setEnabled(!mesh.Embedded &&
                                     (lod == 0 || !mesh.Lods[lod].Filename.empty()));
        MarkFileField(lod, &mesh);
    }
    for (QWidget* control : fileControls)
    {
        control->setEnabled(!mesh.Embedded);
    }
    m_pwPreview->ShowMeshAsset(GetAssets(), mesh.ID);
    m_pwPreview->SetMeshIndex(shown);

    m_pwUnitize->setChecked(mesh.Unitized);
    m_pwUnitize->setEnabled(true);
    m_pwCollectionGroupBox->setChecked(mesh.Collection);
    // A collection gets its geometry from the tree and not from a file, so the file groups and the
    // embed box are switched off. Disabling a group disables its children whatever state they were
    // given above, and enabling it leaves those disabled that were switched off one by one.
    m_pwGeometryGroupBox->setEnabled(!mesh.Collection);
    m_pwLodGeometry->setEnabled(!mesh.Collection);
    m_pwEmbed->setEnabled(!mesh.Collection);
    for (QWidget* button : m_apwExport)
    {
        button->setEnabled(false);
    }
}

// The counterpart of LoadControls() for when there is no current mesh: it empties the preview and
// takes the marks off the file fields. The remaining controls keep their last values.
void CAssetMeshPane::ClearControls()
{
    m_pwPreview->ShowMesh(nullptr);
    for (int lod = 0; lod < SMesh::c_iLodCount; ++lod)
    {
        MarkFileField(lod, nullptr);
        m_apwExport[lod]->setEnabled(false);
    }
    // Both floating boxes go off when there are no assets or the list is empty; the Unitize box
    // simply copies the state of the embed box.
    m_pwEmbed->setEnabled(GetAssets() != nullptr && GetAssetCount() > 0);
    m_pwUnitize->setEnabled(m_pwEmbed->isEnabled());
}

// Marks a file field through its object name, which the style sheet matches. The names given to
// the fields when they were built are therefore replaced at the first call, so the fields have to
// be reached through m_apwFilenames and not looked up by name. A null mesh removes the mark.
void CAssetMeshPane::MarkFileField(int lod, const SMeshAsset* mesh)
{
    QString name;
    // A level that came from its file or is kept in the tree needs no mark; any other one is
    // read from its file at the next load, and the mark tells whether that file is there.
    if (mesh != nullptr && !mesh->Lods[lod].Vertices.empty() && !mesh->Lods[lod].Loaded)
    {
        // A level with vertices whose Loaded flag is off gets "warningFilename" if its file is on
        // disk and "errorFilename" if it is not.
        name = FileExists(mesh->Lods[lod].Filename) ? "warningFilename" : "errorFilename";
    }
    m_apwFilenames[lod]->setObjectName(name);
    // The application's style sheet styles these names once the field's own sheet is reset.
    m_apwFilenames[lod]->setStyleSheet(" ");
}

// For settings that affect how the files are processed. The undo step is recorded before the
// change so that it can hold the old state, and the refresh follows the load so that counts and
// marks describe the new geometry.
void CAssetMeshPane::EditAndReload(const char* undo, const std::function<void(SMeshAsset&)>& change)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    RecordUndo(undo);
    change(*mesh);
    GetAssets()->LoadMesh(*mesh);
    Refresh();
    NotifyModel();
}

// For settings that leave the geometry alone. There is no Refresh(), as the control that caused
// the change already shows the new value; a setting that affects other controls needs a path that
// refreshes.
void CAssetMeshPane::Edit(const char* undo, const std::function<void(SMeshAsset&)>& change)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    RecordUndo(undo);
    change(*mesh);
    NotifyModel();
}

// Only asks for a path and puts it into the field; checking, undo and loading are left to
// ApplyFilename(), so a browsed path and a typed one are treated alike. A cancelled dialog gives
// an empty path and leaves the record as it was.
void CAssetMeshPane::Browse(int lod)
{
    const SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    // Done before the dialog opens, so the preview already shows the level that is about to be
    // replaced, and stays there if the user cancels.
    ShowLod(lod);
    const QString path = CAssetPaneHost::Get().AskOpenFileName(
        this, tr("Open Mesh"), c_szMeshFileFilter,
        QString::fromStdString(FolderOfPath(mesh->Lods[lod].Filename)));
    if (!path.isEmpty())
    {
        m_apwFilenames[lod]->setText(path);
        // Setting the text from code does not emit this signal, so it is emitted by hand to reach
        // ApplyFilename().
        emit m_apwFilenames[lod]->editingFinished();
    }
}

// Has three outcomes: an unchanged name loads the file again, a new valid name is stored and
// loaded, and a refused one is replaced in the field by the stored name.
void CAssetMeshPane::ApplyFilename(int lod)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    const std::string text = m_apwFilenames[lod]->text().toStdString();
    // Confirming the field without changing it counts as a wish to reload. The record keeps its
    // name, so no undo step is made.
    if (text == mesh->Lods[lod].Filename)
    {
        Reload(lod);
        return;
    }
    // There is no separate test for empty text here, unlike in AddMeshFiles() and dropEvent(), so
    // IsValidAssetFilename() alone decides whether a level's name may be cleared.
    if (IsValidAssetFilename(text))
    {
        RecordUndo("load mesh");
        mesh->Lods[lod].Filename = text;
        // Loads only the level whose name changed. This must come before ShowLod(), which reads
        // its counts from the loaded geometry.
        GetAssets()->LoadMesh(*mesh, lod);
        NotifyModel();
        ShowLod(lod);
    }
    // Also runs after a refused name: LoadControls() then writes the stored one back into the
    // field.
    Refresh();
}

// Reads one level from its file again without an undo step, since no setting of the record
// changes.
void CAssetMeshPane::Reload(int lod)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    GetAssets()->LoadMesh(*mesh, lod);
    Refresh();
    NotifyModel();
    // Follows Refresh() because LoadControls() puts back the level that was on display before;
    // called earlier, the counts would have to be right twice.
    ShowLod(lod);
}

// Switches between keeping the geometry in the tree and reading it from files. Only the flags
// change, as no file is read here, and the edit is marked without an undo step.
void CAssetMeshPane::Embed(bool embed)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    // Geometry that came from no file would be lost at the next save.
    if (!embed && mesh->Lods[0].Filename.empty() && !mesh->Lods[0].Vertices.empty())
    {
        KivPrintf("<warning>Mesh [%s] has no file, so it stays embedded in the tree.\n",
                  mesh->Name.c_str());
        // The record has not changed, so refreshing ticks the box again that the user has just
        // cleared.
        Refresh();
        return;
    }
    // Each level is kept as the mesh is; the file fields then mark the levels that need a file.
    MarkEditedWithoutUndo();
    mesh->Embedded = embed;
    for (SMeshGeometry& level : mesh->Lods)
    {
        // MarkFileField() reads this flag. Suppose a mesh is taken out of the tree while its main
        // file is on disk but the file of its filled LOD 1 is gone: both flags go off, the main
        // field gets "warningFilename" and the LOD 1 field "errorFilename". Embedding sets the
        // flags and so clears the marks.
        level.Loaded = embed;
    }
    m_pwPreview->update();
    NotifyModel();
    Refresh();
}

// Changes the geometry in memory through SetMeshUnitized() without loading the files, and like
// Embed() it records no undo step.
void CAssetMeshPane::Unitize(bool unitize)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    MarkEditedWithoutUndo();
    SetMeshUnitized(*mesh, unitize);
    // Hands the preview its own level again now that the geometry has changed; the level on
    // display stays the same.
    m_pwPreview->SetMeshIndex(m_pwPreview->GetMeshIndex());
    NotifyModel();
    // LoadControls() sets the box from mesh.Unitized, so it ends up showing what the record holds
    // and not just what was clicked.
    Refresh();
}

// Turns the mesh into a collection or back. The refresh matters here, as LoadControls() switches
// the file groups, the embed box and the two style combos according to the new state.
void CAssetMeshPane::SetCollection(bool collection)
{
    SMeshAsset* mesh = GetCurrent();
    if (IsRefreshing() || mesh == nullptr)
    {
        return;
    }
    RecordUndo("toggle collection");
    GetAssets()->SetMeshCollection(*mesh, collection);
    Refresh();
    NotifyModel();
    // Unlike the other edits of this pane, this one also has the property bar refreshed.
    KivSysApp::Get().RefreshPropertyBar(true, false);
}

// No layout looks after the two floating boxes, so they are placed by hand, after the base class
// has handled the event. The same goes for resizeEvent().
void CAssetMeshPane::showEvent(QShowEvent* event)
{
    TAssetPane::showEvent(event);
    PlaceFloatingBoxes();
}

void CAssetMeshPane::resizeEvent(QResizeEvent* event)
{
    TAssetPane::resizeEvent(event);
    PlaceFloatingBoxes();
}

// Puts the embed and unitize boxes on the title lines of their groups. Each offset is the box's
// fixed width plus a margin of 11: 116 + 11 = 127 and 76 + 11 = 87. In a content area 400 wide
// they start at 273 and 313 and both end at 389. If a fixed size in the constructor changes, the
// offset here must follow.
void CAssetMeshPane::PlaceFloatingBoxes()
{
    // An empty QPoint is the group's top left corner, translated into the coordinates of the
    // content widget, which is the parent of both boxes. Qt requires that widget to be an ancestor
    // of the group.
    const QPoint geometry = m_pwGeometryGroupBox->mapTo(&GetContent(), QPoint());
    const QPoint lods = m_pwLodGeometry->mapTo(&GetContent(), QPoint());
    m_pwEmbed->move(GetContent().width() - 127, geometry.y() - 4);
    m_pwUnitize->move(GetContent().width() - 87, lods.y() - 4);
    // The boxes overlap their groups, so they are brought to the front to stay visible and
    // clickable.
    m_pwEmbed->raise();
    m_pwUnitize->raise();
}

void CAssetMeshPane::OnLineEditFocus(CMyLineEdit* edit)
{
    // A file field that takes the focus shows its level, unless that level is empty.
    const SMeshAsset* mesh = GetCurrent();
    // The test for a mesh sits in the loop condition, so without a selection the loop does not run
    // at all.
    for (int lod = 0; mesh != nullptr && lod < SMesh::c_iLodCount; ++lod)
    {
        // The text is taken from the field and not from the record, so a name that has been typed
        // but not yet applied also counts as filled.
        if (edit == m_apwFilenames[lod] &&
            (!mesh->Lods[lod].Vertices.empty() || !m_apwFilenames[lod]->text().isEmpty()))
        {
            ShowLod(lod);
        }
    }
}
