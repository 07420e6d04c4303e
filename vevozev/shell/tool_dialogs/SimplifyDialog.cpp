// CSimplifyDialog: the form, the shots, the source nodes and the live cutout.

#include "shell/tool_dialogs/SimplifyDialog.h"

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "leaf/LeafNode.h"
#include "leaf/LeafOrientation.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/RenderPass.h"
#include "tree_window/TreeWindow.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <ctime>

namespace
{

// Index into the resolution list that BuildForm fills. Counting from 0, entry 3 is "1024", so the
// list and this number must change together.
constexpr int c_iDefaultResolutionIndex = 3;
// Index of "Mesh center" in the list None, Pivot, Mesh center, which BuildForm puts in
// m_pwAddCenter.
constexpr int c_iMeshCenterIndex = 2;
// The form has one box for leaves, so both kinds of leaf drawing are switched and tested as a
// pair.
constexpr uint32_t c_uiLeafFlags = DRAW_LEAF_CARDS | DRAW_LEAF_MESHES;

// The order of the setters matters. QDoubleSpinBox rounds its range and value to the current
// decimals and clamps the value to the current range, so the value has to come last. With a range
// of 4 to 100, a starting value of 2 would become 4.
CDoubleSpinBox* MakeSpin(QWidget* parent, int decimals, double minimum, double maximum, double step,
                         double value)
{
    auto* spin = new CDoubleSpinBox(parent);
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    spin->setValue(value);
    return spin;
}

// The box is made without a parent. Adding the row hands it to the widget that the form is laid
// out on, so the form must already be installed on its group box, and the returned pointer doesn't
// own the box.
QCheckBox* AddCheckRow(QFormLayout& form, const QString& label, const QString& tip)
{
    auto* box = new QCheckBox;
    box->setToolTip(tip);
    form.addRow(label, box);
    return box;
}

using SNamed = std::pair<QObject*, const char*>;

// Each object is dereferenced without a test, so this has to run after the widgets in the list
// have been made.
void GiveNames(std::initializer_list<SNamed> objects)
{
    for (const auto& [object, name] : objects)
    {
        object->setObjectName(name);
    }
}

/// Names the labels that the form made for its fields.
void NameLabels(const QFormLayout& form, std::initializer_list<SNamed> fields)
{
    for (const auto& [field, name] : fields)
    {
        // A field that spans its row has no label, and then there is nothing to name. The lookup
        // finds a label only after addRow has made it.
        if (QWidget* const label = form.labelForField(qobject_cast<QWidget*>(field)))
        {
            label->setObjectName(name);
        }
    }
}

/// A row with nothing in it, which parts the groups of options by the form's spacing.
void AddEmptyRow(QFormLayout& form)
{
    // The layout takes ownership of the spacer. Its size is zero, so the gap comes from the form's
    // own spacing on either side of it.
    form.addItem(new QSpacerItem(0, 0));
}

// The C++ remainder takes the sign of its left operand, so stepping back past zero needs a
// correction: -1 % 5 is -1, which becomes 4, while 7 % 5 stays 2. The count must not be 0;
// SelectByCounter returns before calling this when there are no nodes.
int NonNegativeModulo(int value, int count)
{
    const int rest = value % count;
    return rest < 0 ? rest + count : rest;
}

} // namespace

// The order of the steps matters here. The form is built before anything is connected, so its
// starting values call no slot. The start state is captured before the ancestors are hidden, and
// the first shot is added last, when the view, the options and the cutout settings are all in
// place.
CSimplifyDialog::CSimplifyDialog(CGenerator* generator, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint),
      m_pGenerator(generator)
{
    // The cast gives null when the active display system isn't a tree window. ChooseOutputFolder
    // then has no document folder to start from and asks the user for one.
    m_pTreeWindow = dynamic_cast<CTreeWindow*>(KivSysApp::Get().GetActiveDisplaySystem());
    m_pTreeModel = generator->GetModel();
    ChooseOutputFolder();

    BuildForm();
    m_pwShotMaker->SetDialog(this);
    // OK and Cancel go to the dialog's own slots instead of QDialog's accept and reject, so the
    // changes made to the model can be dealt with before the dialog ends.
    connect(m_pwButtonBox, &QDialogButtonBox::accepted, this, &CSimplifyDialog::SlotOK);
    connect(m_pwButtonBox, &QDialogButtonBox::rejected, this, &CSimplifyDialog::SlotCancel);
    connect(m_pwRandomize, &QPushButton::clicked, this, &CSimplifyDialog::SlotRandomize);
    connect(m_pwNext, &QPushButton::clicked, this, &CSimplifyDialog::SlotNext);
    connect(m_pwPrevious, &QPushButton::clicked, this, &CSimplifyDialog::SlotPrevious);
    connect(m_pwList, &QListWidget::itemSelectionChanged, this,
            &CSimplifyDialog::SlotSelectionChanged);
    connect(m_pwGenerateMeshes, &QGroupBox::toggled, this, &CSimplifyDialog::SlotGenerateMeshes);
    // StartSpin and EndSpin mark the time when a value is being scrolled. SlotMeshValueChanged
    // follows the value during that time, and SlotMeshValueDone takes a typed value once editing
    // has finished.
    for (CDoubleSpinBox* spin : {m_pwCorners, m_pwWidthSteps, m_pwHeightSteps})
    {
        connect(spin, &CDoubleSpinBox::StartSpin, this, &CSimplifyDialog::SlotStartScroll);
        connect(spin, &CDoubleSpinBox::EndSpin, this, &CSimplifyDialog::SlotEndScroll);
        connect(spin, &QDoubleSpinBox::valueChanged, this, &CSimplifyDialog::SlotMeshValueChanged);
        connect(spin, &QDoubleSpinBox::editingFinished, this, &CSimplifyDialog::SlotMeshValueDone);
    }
    connect(m_pwType, &QComboBox::currentIndexChanged, this, &CSimplifyDialog::SlotMeshTypeChanged);
    connect(m_pwAddCenter, &QComboBox::currentIndexChanged, this,
            &CSimplifyDialog::SlotMeshCenterChanged);
    connect(m_pwBranches, &QCheckBox::toggled, this, &CSimplifyDialog::SlotBranches);
    connect(m_pwFronds, &QCheckBox::toggled, this, &CSimplifyDialog::SlotFronds);
    connect(m_pwLeaves, &QCheckBox::toggled, this, &CSimplifyDialog::SlotLeaves);
    connect(m_pwAdd, &QPushButton::clicked, this, &CSimplifyDialog::SlotAdd);
    connect(m_pwRemove, &QPushButton::clicked, this, &CSimplifyDialog::SlotRemove);

    // Runs before the loops below touch any generator's hidden state.
    CaptureStartState();
    m_pwShotMaker->SetTreeWindow(m_pTreeWindow, m_pTreeModel);
    // The hidden state is saved for every generator, not just for the ancestors, because
    // RestoreGeneratorVisibility later restores every one. The saving must come before the
    // ancestors are hidden, or their changed state would be what is kept.
    for (CGenerator* each : m_pTreeModel->GetGenerators())
    {
        each->SaveHiddenState();
    }
    CTreeModel::Generators ancestors;
    m_pTreeModel->GetAllAncestors(m_pGenerator, ancestors);
    for (CGenerator* ancestor : ancestors)
    {
        ancestor->SetHidden(true);
    }
    // Seeding takes the clock's seconds modulo 9999, so each opening starts Random elsewhere.
    m_cRandom.Seed(static_cast<uint32_t>(std::time(nullptr)));

    // The flags are copied once, before any box is set. Checking the first box runs
    // UpdateDrawFlags, which writes all three boxes to the model while the other two are still
    // unchecked. With everything drawn, the model briefly holds branches alone; reading it again
    // for the next box would find fronds off. From the copy, fronds and then leaves are put back.
    const uint32_t flags = m_pTreeModel->GetDrawFlags();
    // Each box that this turns on writes the flags it stands for, both leaf flags together.
    m_pwBranches->setChecked((flags & DRAW_BRANCHES) != 0);
    m_pwFronds->setChecked((flags & DRAW_FRONDS) != 0);
    // One leaf flag is enough to check the box. With cards alone set, checking it turns meshes on
    // too.
    m_pwLeaves->setChecked((flags & c_uiLeafFlags) != 0);

    // These are the values for a first run. LoadSettings falls back on what the controls hold, so
    // they have to be set before it is called.
    m_pwResolution->setCurrentIndex(c_iDefaultResolutionIndex);
    m_pwExtraMaps->setChecked(true);
    m_pwFoldMeshes->setChecked(true);
    m_pwCrossPieces->setChecked(false);
    LoadSettings();
    // The combo box starts on its first entry, so moving it to the third emits
    // currentIndexChanged. The guard keeps SlotMeshCenterChanged from answering before the shot
    // maker has received its settings below.
    m_bUpdatingControls = true;
    m_pwAddCenter->setCurrentIndex(c_iMeshCenterIndex);
    m_bUpdatingControls = false;

    // The shot maker gets its settings before the first shot is added, because SlotAdd cuts the
    // mesh and stores it at once.
    SCutoutSettings settings;
    GetCutoutSettings(settings);
    m_pwShotMaker->SetShot(m_pwGenerateMeshes->isChecked(), settings);
    UpdateMeshControls();
    // Without an output folder no shot is made, and the list stays empty.
    if (m_bOutputFolderChosen)
    {
        SlotAdd();
    }
}

CSimplifyDialog::~CSimplifyDialog() = default;

// Runs once, from the constructor, before any signal is connected. Widgets belong to the dialog or
// to their group box through Qt's parent links, so the member pointers don't own them. Defaults
// that depend on the model or on stored settings are set afterwards by the constructor.
void CSimplifyDialog::BuildForm()
{
    setWindowTitle(tr("Simplification Tool"));
    resize(662, 568);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    layout->addLayout(row, 1);
    auto* column = new QVBoxLayout;
    row->addLayout(column, 1);

    auto* shots = new QGroupBox(tr("Shots"), this);
    shots->setObjectName("groupBox_3");
    shots->setToolTip(
        tr("Entries in this list represent images/meshes that will be generated during the "
           "'Simplify' operation.  Press 'Add' to add a random shot to this list.  Then use the "
           "controls in the 'Editor' group to change the source, line up the image in the "
           "window, and create cutout meshes.<br/><b>Note:</b> There must be at least one saved "
           "image for the operation to work."));
    auto* shotsLayout = new QVBoxLayout(shots);
    m_pwList = new QListWidget(shots);
    // One shot at a time is loaded in the editor, and m_iCurrentShot holds its index, so the list
    // allows a single selection.
    m_pwList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The triggers work on an item only if it carries the editable flag, which SlotAdd sets. The
    // user can then rename a shot in place.
    m_pwList->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_pwList->setSpacing(0);
    shotsLayout->addWidget(m_pwList);
    auto* shotButtons = new QHBoxLayout;
    m_pwAdd = new QPushButton(tr("Add"), shots);
    m_pwAdd->setToolTip(tr("Add a new shot"));
    m_pwRemove = new QPushButton(tr("Remove"), shots);
    m_pwRemove->setToolTip(tr("Remove the selected shot."));
    shotButtons->addWidget(m_pwAdd);
    shotButtons->addWidget(m_pwRemove);
    shotsLayout->addLayout(shotButtons);
    column->addWidget(shots);

    auto* options = new QGroupBox(tr("Options"), this);
    options->setObjectName("m_pwOptions");
    options->setToolTip(tr("Properties shared by all shots."));
    auto* optionsForm = new QFormLayout(options);
    optionsForm->setSpacing(3);
    m_pwResolution = new QComboBox(options);
    // The order is part of the stored settings: LoadSettings and SaveSettings keep the index, not
    // the size. Inserting an entry at the top would turn a remembered 1024 into 2048.
    m_pwResolution->addItems({"8192", "4096", "2048", "1024", "512", "256", "128", "64"});
    m_pwResolution->setToolTip(
        tr("Choose the largest dimension for the output images.  You can always scale the "
           "results manually later so it is often a good idea to choose a resolution higher than "
           "which you will actually use."));
    optionsForm->addRow(tr("Resolution"), m_pwResolution);
    m_pwNormalIntensity = MakeSpin(options, 2, 0.0, 1.0, 0.01, 0.75);
    optionsForm->addRow(tr("Normal intensity"), m_pwNormalIntensity);
    AddEmptyRow(*optionsForm);
    m_pwBranches =
        AddCheckRow(*optionsForm, tr("Include branches"), tr("Render branches/caps in this view."));
    m_pwFronds = AddCheckRow(*optionsForm, tr("Include fronds"), tr("Render fronds in this view."));
    m_pwLeaves = AddCheckRow(*optionsForm, tr("Include leaves"), tr("Render leaves in this view."));
    m_pwExtraMaps = AddCheckRow(
        *optionsForm, tr("Enable extra maps"),
        tr("Normal and specular maps are always generated. This option will enable them on the "
           "new materials.  You can enable/disable them manually on the 'Materials' bar."));
    AddEmptyRow(*optionsForm);
    m_pwCrossPieces = AddCheckRow(
        *optionsForm, tr("Add cross pieces"),
        tr("A second generator will be used to add meshes at a 90 degree angle to each piece of "
           "new geometry (forming a cross-hatch style final mesh)."));
    AddEmptyRow(*optionsForm);
    m_pwFoldMeshes = AddCheckRow(
        *optionsForm, tr("Fold output meshes"),
        tr("Output meshes will be folded along their center line.  This option prevents the "
           "output meshes from being perfectly flat by default.  There must be vertices near the "
           "center line of each cutout mesh for this technique to be effective."));
    QFont large = m_pwFoldMeshes->font();
    large.setPointSize(17);
    m_pwFoldMeshes->setFont(large);
    // The expanding spacer takes the height that is left over, which pushes the note to the bottom
    // of the group.
    optionsForm->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* note = new QLabel(
        tr("<b>Note: </b>Folded meshes work best when the mesh geometry has vertices on or near "
           "the center line.  Use the 'Add center' option on your cutouts for best results."),
        options);
    QFont small = note->font();
    small.setPointSize(8);
    note->setFont(small);
    note->setWordWrap(true);
    optionsForm->addRow(note);
    column->addWidget(options);

    auto* editor = new QGroupBox(tr("Editor"), this);
    editor->setObjectName("m_pwTextureMaps");
    auto* editorLayout = new QVBoxLayout(editor);
    editorLayout->setSpacing(3);
    m_pwShotMaker = new COpenGLShotMaker(editor);
    editorLayout->addWidget(m_pwShotMaker, 1);
    auto* help = new QLabel(
        tr("Use the mouse to align the model (<u>hover here for alignment controls</u>)"), editor);
    help->setAlignment(Qt::AlignCenter);
    help->setToolTip(
        tr("<table><tr><td>Rotate</td><td>left button, dragged</td></tr>"
           "<tr><td>Pan</td><td>middle button, dragged</td></tr>"
           "<tr><td>Tilt</td><td>right button, dragged</td></tr>"
           "<tr><td>Zoom</td><td>left and middle buttons, dragged together, or the mouse "
           "wheel</td></tr>"
           "<tr><td>Fit</td><td>left double-click: fits the current view to the window</td></tr>"
           "</table><p>The dot at the bottom centre marks where the image will attach to its "
           "parent object.</p>"));
    editorLayout->addWidget(help);

    auto* lower = new QHBoxLayout;
    auto* source = new QGroupBox(tr("Source Node"), editor);
    auto* sourceLayout = new QVBoxLayout(source);
    m_pwRandomize = new QPushButton(tr("Random"), source);
    m_pwRandomize->setToolTip(tr("Switch to a random child and its descendants."));
    m_pwPrevious = new QPushButton(tr("Previous"), source);
    m_pwPrevious->setToolTip(tr("Switch to the previous child and its descendants."));
    m_pwNext = new QPushButton(tr("Next"), source);
    m_pwNext->setToolTip(tr("Switch to the next child and its descendants."));
    for (QPushButton* button : {m_pwRandomize, m_pwPrevious, m_pwNext})
    {
        sourceLayout->addWidget(button);
    }
    sourceLayout->addStretch();
    lower->addWidget(source);

    m_pwGenerateMeshes = new QGroupBox(tr("Cutout Mesh"), editor);
    // The group's check mark is itself a setting: it is stored as the shot's m_bGenerateMeshes. Qt
    // also disables the controls inside while it is off.
    m_pwGenerateMeshes->setCheckable(true);
    m_pwGenerateMeshes->setChecked(true);
    m_pwGenerateMeshes->setToolTip(
        tr("Enable this group to automatically generate meshes for the images created.  The "
           "settings in this group control the algorithm and resolution of the resulting "
           "geometry.<br/>These meshes can be edited further after the simplification process "
           "is complete.  Look for the 'Generate mesh' button on the 'Materials' docking bar.  "
           "You can use this feature replace any mesh created during the simplification process.  "
           "You can also import your own meshes for use with the generated materials."));
    auto* meshForm = new QFormLayout(m_pwGenerateMeshes);
    m_pwType = new QComboBox(m_pwGenerateMeshes);
    // GetCutoutSettings casts the index straight to ECutoutType, so the entries must stay in the
    // order of that enumeration.
    m_pwType->addItems({tr("Adaptive"), tr("Grid")});
    m_pwType->setToolTip(
        tr("'<b>Adaptive</b>' surrounds the mesh with the number of 'Corners' entered the best it "
           "can.  Use this option for the lowest triangle count in most situations.<br/>'<b>Grid"
           "</b>' is best used for meshes you wish to fold to add depth to the output.  Using this "
           "option you can ensure there is a center line down the middle."));
    meshForm->addRow(tr("Type"), m_pwType);
    meshForm->labelForField(m_pwType)->setMinimumWidth(70);
    m_pwAddCenter = new QComboBox(m_pwGenerateMeshes);
    // The index is cast to ECutoutCenter, so this order is fixed too, and c_iMeshCenterIndex
    // depends on it as well.
    m_pwAddCenter->addItems({tr("None"), tr("Pivot"), tr("Mesh center")});
    m_pwAddCenter->setToolTip(
        tr("Use this option to add a center point to the mesh.  Doing so adds triangles but may "
           "help when manipulating the mesh (e.g., folding or adding displacement) after the "
           "'Simplify' operation is complete."));
    meshForm->addRow(tr("Add center"), m_pwAddCenter);
    m_pwCorners = MakeSpin(m_pwGenerateMeshes, 0, 4, 100, 1, 6);
    m_pwCorners->setToolTip(tr("Specifies the number of vertices along the perimeter of "
                               "'adaptive' meshes."));
    meshForm->addRow(tr("Corners"), m_pwCorners);
    // Fractions can be entered, but GetCutoutSettings cuts them off, so 5.75 columns count as 5.
    m_pwWidthSteps = MakeSpin(m_pwGenerateMeshes, 2, 2, 20, 1, 5);
    m_pwWidthSteps->setToolTip(tr("Specifies the number of columns used on 'grid' meshes."));
    meshForm->addRow(tr("Width steps"), m_pwWidthSteps);
    m_pwHeightSteps = MakeSpin(m_pwGenerateMeshes, 2, 2, 20, 1, 5);
    m_pwHeightSteps->setToolTip(tr("Specifies the number of rows used on 'grid' meshes."));
    meshForm->addRow(tr("Height steps"), m_pwHeightSteps);
    lower->addWidget(m_pwGenerateMeshes, 1);
    editorLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    editorLayout->addLayout(lower);
    // With a stretch of 100 against 1 for the left column, nearly all the extra width goes to the
    // picture when the dialog grows.
    row->addWidget(editor, 100);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    m_pwButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(m_pwButtonBox);
    layout->addLayout(bottom);

    // Every layout of the form is as tight as the outer one.
    for (QLayout* each :
         std::initializer_list<QLayout*>{row, column, shotsLayout, shotButtons, optionsForm,
                                         editorLayout, lower, sourceLayout, meshForm, bottom})
    {
        each->setSpacing(3);
        each->setContentsMargins(3, 3, 3, 3);
    }

    GiveNames({{m_pwList, "m_pwList"},
               {m_pwAdd, "m_pwAdd"},
               {m_pwRemove, "m_pwRemove"},
               {m_pwResolution, "m_pwResolution"},
               {m_pwNormalIntensity, "m_pwNormalIntensity"},
               {m_pwBranches, "m_pwBranches"},
               {m_pwFronds, "m_pwFronds"},
               {m_pwLeaves, "m_pwLeaves"},
               {m_pwExtraMaps, "m_pwExtraMaps"},
               {m_pwCrossPieces, "m_pwCrossPieces"},
               {m_pwFoldMeshes, "m_pwFoldMeshes"},
               {note, "label_6"},
               {help, "label_8"},
               {source, "groupBox"},
               {m_pwRandomize, "m_pwRandomize"},
               {m_pwPrevious, "m_pwPrevious"},
               {m_pwNext, "m_pwNext"},
               {m_pwGenerateMeshes, "m_pwGenerateMeshes"},
               {m_pwType, "m_pwType"},
               {m_pwAddCenter, "m_pwAddCenter"},
               {m_pwCorners, "m_pwCorners"},
               {m_pwWidthSteps, "m_pwWidthSteps"},
               {m_pwHeightSteps, "m_pwHeightSteps"},
               {m_pwButtonBox, "m_pwButtonBox"}});
    // The labels exist only once addRow has made them, so they are named at the end.
    NameLabels(*optionsForm, {{m_pwResolution, "label_10"},
                              {m_pwNormalIntensity, "label_9"},
                              {m_pwBranches, "label"},
                              {m_pwFronds, "label_2"},
                              {m_pwLeaves, "label_3"},
                              {m_pwExtraMaps, "label_7"},
                              {m_pwCrossPieces, "label_5"},
                              {m_pwFoldMeshes, "label_4"}});
    NameLabels(*meshForm, {{m_pwType, "m_pwTypeLabel"},
                           {m_pwAddCenter, "m_pwAddCenterLabel"},
                           {m_pwCorners, "m_pwCornersLabel"},
                           {m_pwWidthSteps, "m_pwWidthStepsLabel"},
                           {m_pwHeightSteps, "m_pwHeightStepsLabel"}});
}

// Each key that reaches the dialog is swallowed and QDialog's own handler isn't called. Otherwise
// Enter, for instance to finish a typed number, could press the default button, and Escape would
// close the dialog.
void CSimplifyDialog::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

// QDialog also comes here when its window is closed, so that way out restores the model just as
// the Cancel button does. SlotCancel ends with done() and not with reject(), which would call this
// again without end.
void CSimplifyDialog::reject()
{
    SlotCancel();
}

// Tests the folder by creating a file in it, which takes account of access rules that a file's
// plain permission flags may not show. Qt replaces the X's with a unique ending, and the file is
// removed when the probe goes out of scope.
bool CSimplifyDialog::IsFolderWritable(const std::string& folder)
{
    QTemporaryFile probe(QString::fromStdString(folder) + "/write_test_XXXXXX");
    return probe.open();
}

// Tries a new folder beside the tree's document first and asks the user if that fails. Success is
// told by m_bOutputFolderChosen alone: when the user gives up after a failed mkpath,
// m_strOutputFolder still holds the document folder.
void CSimplifyDialog::ChooseOutputFolder()
{
    m_bOutputFolderChosen = false;
    m_strOutputFolder =
        m_pTreeWindow != nullptr ? m_pTreeWindow->GetDocumentFolder() : std::string();
    if (!m_strOutputFolder.empty())
    {
        // The time keeps runs apart, down to the second. Hours, minutes and seconds have no
        // leading zeros, so a run at 9:07:03 ends in 9_7_3.
        const QString name =
            "Simplified_" + QDateTime::currentDateTime().toString("dd_MM_yy_h_m_s");
        const QString folder = QDir(QString::fromStdString(m_strOutputFolder)).filePath(name);
        // mkpath also succeeds when the folder is already there. If it fails, as in a folder that
        // can't be written to, control falls through to the question below.
        if (QDir().mkpath(folder))
        {
            m_strOutputFolder = folder.toStdString();
            m_bOutputFolderChosen = true;
            return;
        }
    }
    // The loop ends in one of three ways: a writable folder is picked, the folder dialog is
    // cancelled, or the user declines to choose another.
    for (;;)
    {
        const QString folder =
            QFileDialog::getExistingDirectory(nullptr, tr("Please choose an output folder"),
                                              QDir::currentPath(), QFileDialog::ShowDirsOnly);
        if (folder.isEmpty())
        {
            // An empty path means that the user cancelled. The flag is still false, so the
            // constructor adds no shot.
            return;
        }
        if (IsFolderWritable(folder.toStdString()))
        {
            m_strOutputFolder = folder.toStdString();
            m_bOutputFolderChosen = true;
            return;
        }
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        tr("You do not have permission to write to this folder."),
                        QMessageBox::Yes | QMessageBox::No);
        box.setInformativeText(tr("Choose another folder?"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setWindowModality(Qt::ApplicationModal);
        // Anything but Yes counts as giving up.
        if (box.exec() != QMessageBox::Yes)
        {
            return;
        }
    }
}

// Keeps the model's statistics and the list of generators below the tree generator as they were at
// the start. The list is emptied first, so it holds nothing from an earlier call.
void CSimplifyDialog::CaptureStartState()
{
    m_sStatisticsBefore = m_pTreeModel->GetStatistics();
    m_vGeneratorsBefore.clear();
    m_pTreeModel->GetAllDescendants(m_pTreeModel->GetTreeGenerator(), m_vGeneratorsBefore);
}

void CSimplifyDialog::LoadSettings()
{
    // A choice that was never stored keeps the control's own.
    const QSettings settings;
    m_pwResolution->setCurrentIndex(
        settings.value("Simplify/m_pwResolution", m_pwResolution->currentIndex()).toInt());
    // The same table serves loading and saving, so the keys of the two can't drift apart.
    for (const auto& [key, box] : RememberedBoxes())
    {
        box->setChecked(settings.value(key, box->isChecked()).toBool());
    }
    // The spin box clamps what it is given, so a stored number outside 0 to 1 ends at the nearer
    // limit.
    m_pwNormalIntensity->setValue(
        settings.value("Simplify/m_pwNormalIntensity", m_pwNormalIntensity->value()).toDouble());
}

// Writes the same keys that LoadSettings reads. A change to a key here needs the same change
// there.
void CSimplifyDialog::SaveSettings()
{
    QSettings settings;
    settings.setValue("Simplify/m_pwResolution", m_pwResolution->currentIndex());
    for (const auto& [key, box] : RememberedBoxes())
    {
        settings.setValue(key, box->isChecked());
    }
    settings.setValue("Simplify/m_pwNormalIntensity", m_pwNormalIntensity->value());
}

// A box added here is both saved and restored; the array's size has to grow with it. The boxes for
// branches, fronds and leaves stay out, because they take their state from the model's draw flags.
// The pointers are set by BuildForm, so it must have run.
std::array<std::pair<const char*, QCheckBox*>, 3> CSimplifyDialog::RememberedBoxes() const
{
    return {{{"Simplify/m_pwExtraMaps", m_pwExtraMaps},
             {"Simplify/m_pwFoldMeshes", m_pwFoldMeshes},
             {"Simplify/m_pwCrossPieces", m_pwCrossPieces}}};
}

// Undoes the hiding of the ancestors. It relies on the constructor's SaveHiddenState calls.
void CSimplifyDialog::RestoreGeneratorVisibility()
{
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        generator->RestoreHiddenState();
    }
}

// Makes one node the subject of the view: it computes the node, works out where it stands, which
// way it faces and how large it is, and passes that to the shot maker. An index out of range or an
// empty entry changes nothing, so the former subject stays. With noRepaint the caller goes on to
// change the view and sees to the repaint itself.
void CSimplifyDialog::SelectSourceNode(int index, bool noRepaint)
{
    const std::vector<CNode*>& nodes = m_pGenerator->GetNodes();
    if (index < 0 || index >= static_cast<int>(nodes.size()) || nodes[index] == nullptr)
    {
        return;
    }
    m_iSourceNode = index;
    // The former focus is ended before the next one begins, so moves from node to node don't pile
    // up. SlotCancel ends the last one.
    m_pTreeModel->EndFocusCompute();
    CNode* const node = nodes[static_cast<size_t>(index)];
    const std::array<CNode*, 1> focus{node};
    m_pTreeModel->FocusCompute(focus);
    KivBox bounds;
    node->AccumulateExtents(bounds);
    // A branch stands on its spine; any other node where it is placed on its parent.
    KivVec3 base = node->GetOrigin();
    // The origin and frame are starting values, which ProjectOnSpine can replace through its
    // reference arguments.
    KivMatrix3 frame = node->GetFrame();
    node->ProjectOnSpine(base, frame);
    if (node->IsLeafNode())
    {
        // A leaf's bounds are a cube about the point it hangs from, which says nothing of which
        // way it points: it stands on that point towards the middle of its own vertices, with its
        // right across the picture. One that faces the camera is upright in any view.
        const auto& leaf = static_cast<const CLeafNode&>(*node);
        base = leaf.GetLeafPosition();
        const CSkin* const skin = leaf.GetSkin(0);
        // The vertices are used only when the leaf has a fixed direction and a skin that holds
        // some. In the other cases the cube is kept and centred on the leaf's position below.
        if (!leaf.IsCameraFacing() && skin != nullptr && skin->HasVertices())
        {
            // Extend can only enlarge a box, so the cube has to be dropped first, or the vertices
            // inside it would leave it unchanged.
            bounds = {};
            for (int vertex = 0; vertex < skin->GetVertexCount(); ++vertex)
            {
                bounds.Extend(skin->GetModelPosition(vertex));
            }
            const KivMatrix3 mesh = ComputeMeshFrame(leaf);
            // The three axes move round by one place: the third becomes the first, the first the
            // second and the second the third. Such a rotation of the order keeps the frame's
            // handedness, whereas swapping two axes would mirror it.
            frame = KivMatrix3(mesh[2], mesh[0], mesh[1]);
        }
        else if (bounds.IsValid())
        {
            // Keeps the size and moves the centre to the leaf's position. Along one axis, bounds
            // from 2 to 6 have a half size of 2, so with the position at 10 they become 8 to 12.
            const KivVec3 half = bounds.GetSize() / 2.0f;
            bounds = {base - half, base + half};
        }
    }
    m_pTreeModel->RequestBatchRebuild();
    KivSysApp::Get().SelectAll(false);
    // The subject has to be set before the cutout is updated, or the mesh would be cut for the
    // former node.
    m_pwShotMaker->SetSubject(base, frame, bounds);
    // Fitted and cut at once, so that a shot stored before the view is shown fits too.
    m_pwShotMaker->UpdateCutout();
    if (!noRepaint)
    {
        m_pwShotMaker->update();
    }
}

// Turns the counter into a node index by wrapping it, so the counter itself may run below zero or
// past the last node. With 5 nodes, 7 selects node 2 and -1 selects node 4. The result is then
// written to the current shot, unless a shot is just being added.
void CSimplifyDialog::SelectByCounter()
{
    const int count = m_pGenerator->GetNodeCount();
    // Without nodes there is nothing to show, and the modulo would divide by zero.
    if (count == 0)
    {
        return;
    }
    SelectSourceNode(NonNegativeModulo(m_iSourceCounter, count), false);
    StoreCurrentShot();
}

// Sets the counter itself, so Next and Previous go on from the random node. With 6 nodes, a draw
// of 0.37 gives 22.2, cut to 22, and SelectByCounter wraps that to node 4.
void CSimplifyDialog::SlotRandomize()
{
    m_iSourceCounter = static_cast<int>(m_cRandom.Next() * 10.0f *
                                        static_cast<float>(m_pGenerator->GetNodeCount()));
    SelectByCounter();
}

// Wraps at the end: with 4 nodes, the step from counter 3 to 4 shows node 0.
void CSimplifyDialog::SlotNext()
{
    ++m_iSourceCounter;
    SelectByCounter();
}

// Wraps at the start: with 4 nodes, the step from counter 0 to -1 shows node 3.
void CSimplifyDialog::SlotPrevious()
{
    --m_iSourceCounter;
    SelectByCounter();
}

// Adds a shot of a random node with the cutout controls as they stand. Both flags are needed:
// m_bSelectingShot stops SlotRandomize from writing the new node into the shot that was current
// until now, and m_bAddingShot stops the selection change at the end from loading the shot again.
void CSimplifyDialog::SlotAdd()
{
    m_bAddingShot = true;
    m_bSelectingShot = true;
    SlotRandomize();
    // The counter goes up even after shots have been removed, so a default name isn't given out
    // twice.
    ++m_iShotCounter;
    // Made with the list as its parent, the item is appended to it and owned by it.
    auto* item = new QListWidgetItem(QString("shot_%1").arg(m_iShotCounter), m_pwList);
    item->setFlags(item->flags() | Qt::ItemIsEditable);

    SShot shot;
    shot.m_iSourceNode = m_iSourceNode;
    shot.m_fZoom = m_pwShotMaker->GetCamera().m_fZoom;
    shot.m_mOrientation = m_pwShotMaker->GetCamera().m_mOrientation;
    shot.m_bGenerateMeshes = m_pwGenerateMeshes->isChecked();
    GetCutoutSettings(shot.m_sCutoutSettings);
    // This is the mesh that SelectSourceNode had cut, so it belongs to the node chosen above.
    shot.m_sCutoutMesh = m_pwShotMaker->GetCutout().GetMesh();
    m_vShots.push_back(shot);
    m_iCurrentShot = static_cast<int>(m_vShots.size()) - 1;
    // The item carries its shot's index in m_vShots, which is not always its row. After the middle
    // one of three shots is removed, rows 0 and 1 refer to shots 0 and 2.
    item->setData(Qt::UserRole, m_iCurrentShot);
    m_pwList->setCurrentItem(item);
    m_bAddingShot = false;
    m_bSelectingShot = false;
}

void CSimplifyDialog::SlotRemove()
{
    if (m_pwList->count() == 1)
    {
        QMessageBox::information(this, tr("Unsupported Action"),
                                 tr("There must be at least one shot. Use the controls in the "
                                    "'Editor' group to randomize or align the shot."));
        return;
    }
    // Deleting the item takes it out of the list. Its entry in m_vShots stays, so the indices held
    // by the other items remain right. With an empty list the current item is null, and deleting
    // null does nothing.
    delete m_pwList->currentItem();
}

// Loads the selected shot into the view and the controls. While it does so, m_bSelectingShot keeps
// StoreCurrentShot from saving a half-loaded state over a stored shot.
void CSimplifyDialog::SlotSelectionChanged()
{
    if (m_bAddingShot)
    {
        return;
    }
    m_bSelectingShot = true;
    QListWidgetItem* const item = m_pwList->currentItem();
    // Stays at -1 until a shot is fully loaded, so with no selection or an unusable index later
    // edits are stored nowhere.
    m_iCurrentShot = -1;
    if (item != nullptr)
    {
        bool isInt = false;
        const int index = item->data(Qt::UserRole).toInt(&isInt);
        if (isInt && index >= 0 && index < static_cast<int>(m_vShots.size()))
        {
            const SShot& shot = m_vShots[static_cast<size_t>(index)];
            // Selecting the node fits the view to it, so the shot's own camera has to be applied
            // after this call and not before. The repaint is held back until then.
            SelectSourceNode(shot.m_iSourceNode, true);
            m_pwShotMaker->ApplyShotCamera(shot.GetCamera());
            SetCutoutControls(shot.m_sCutoutSettings);
            // The controls were set under the guard and passed nothing on, so the shot maker is
            // given the stored settings directly.
            m_pwShotMaker->SetShot(shot.m_bGenerateMeshes, shot.m_sCutoutSettings);
            // SetCutoutControls clears this guard when it ends, so it has to be raised again for
            // the group's check mark.
            m_bUpdatingControls = true;
            m_pwGenerateMeshes->setChecked(shot.m_bGenerateMeshes);
            m_bUpdatingControls = false;
            m_iCurrentShot = index;
        }
    }
    m_bSelectingShot = false;
}

// Copies the node, the camera and the cutout into the current shot, so edits are kept without a
// save button. It does nothing while a shot is being added or loaded, or when none is current.
// SlotAdd fills the same fields, so a new field of SShot is needed in both, and
// SlotSelectionChanged has to put it back.
void CSimplifyDialog::StoreCurrentShot()
{
    if (m_bSelectingShot || m_iCurrentShot < 0 ||
        m_iCurrentShot >= static_cast<int>(m_vShots.size()))
    {
        return;
    }
    SShot& shot = m_vShots[static_cast<size_t>(m_iCurrentShot)];
    shot.m_iSourceNode = m_iSourceNode;
    shot.m_fZoom = m_pwShotMaker->GetCamera().m_fZoom;
    shot.m_mOrientation = m_pwShotMaker->GetCamera().m_mOrientation;
    shot.m_bGenerateMeshes = m_pwGenerateMeshes->isChecked();
    GetCutoutSettings(shot.m_sCutoutSettings);
    shot.m_sCutoutMesh = m_pwShotMaker->GetCutout().GetMesh();
}

// Fills the settings from the five controls and gives the other fields fixed values that the form
// doesn't offer. That is why SetCutoutControls has just those five to put back.
void CSimplifyDialog::GetCutoutSettings(SCutoutSettings& settings) const
{
    settings.m_eType = static_cast<ECutoutType>(m_pwType->currentIndex());
    settings.m_eCenter = static_cast<ECutoutCenter>(m_pwAddCenter->currentIndex());
    settings.m_eDepthCenter = ECutoutApex::Pivot;
    settings.m_eOrientation = 0;
    settings.m_eMirror = 0;
    // The cast drops fractions, and the lower limits repeat those of the spin boxes: at least 4
    // corners and 2 steps each way.
    settings.m_iCorners = std::max(static_cast<int>(m_pwCorners->value()), 4);
    settings.m_iWidthSteps = std::max(static_cast<int>(m_pwWidthSteps->value()), 2);
    settings.m_iHeightSteps = std::max(static_cast<int>(m_pwHeightSteps->value()), 2);
    // The middle of the picture's bottom edge, where it attaches to its parent.
    settings.m_fPivotX = 0.0f;
    settings.m_fPivotY = -1.0f;
    settings.m_fMinTriangleArea = 0.01f;
    settings.m_fDepth = 0.0f;
    settings.m_bDoubleSided = false;
}

// The guard covers the whole update. Without it, changing the type would run OnCutoutChanged while
// the remaining controls still showed the former shot, and that mixture would go to the shot
// maker.
void CSimplifyDialog::SetCutoutControls(const SCutoutSettings& settings)
{
    m_bUpdatingControls = true;
    m_pwType->setCurrentIndex(static_cast<int>(settings.m_eType));
    m_pwAddCenter->setCurrentIndex(static_cast<int>(settings.m_eCenter));
    m_pwCorners->setValue(settings.m_iCorners);
    m_pwWidthSteps->setValue(settings.m_iWidthSteps);
    m_pwHeightSteps->setValue(settings.m_iHeightSteps);
    UpdateMeshControls();
    m_bUpdatingControls = false;
}

// Corners apply to the adaptive type and steps to the grid, so the controls that don't count for
// the chosen type are greyed out. Their values are kept and still stored with the shot.
void CSimplifyDialog::UpdateMeshControls()
{
    const bool adaptive = m_pwType->currentIndex() == static_cast<int>(ECutoutType::Adaptive);
    m_pwCorners->setEnabled(adaptive);
    m_pwWidthSteps->setEnabled(!adaptive);
    m_pwHeightSteps->setEnabled(!adaptive);
}

// The one path by which an edit of the cutout takes effect. The shot is stored after the shot
// maker has its new settings, because StoreCurrentShot reads the mesh back from it.
void CSimplifyDialog::OnCutoutChanged()
{
    m_bUpdatingControls = true;
    SCutoutSettings settings;
    GetCutoutSettings(settings);
    m_pwShotMaker->SetShot(m_pwGenerateMeshes->isChecked(), settings);
    UpdateMeshControls();
    StoreCurrentShot();
    m_bUpdatingControls = false;
}

// The argument isn't used; OnCutoutChanged reads the check mark itself. The guard keeps changes
// made by the dialog from being taken for the user's.
void CSimplifyDialog::SlotGenerateMeshes(bool)
{
    if (!m_bUpdatingControls)
    {
        OnCutoutChanged();
    }
}

void CSimplifyDialog::SlotStartScroll()
{
    m_bSpinning = true;
}

void CSimplifyDialog::SlotEndScroll()
{
    m_bSpinning = false;
}

// Acts during scrolling only. By default a spin box also reports the numbers passed through while
// typing, so entering 45 corners would cut a mesh for 4 first. A typed value waits for
// SlotMeshValueDone.
void CSimplifyDialog::SlotMeshValueChanged(double)
{
    if (m_bSpinning && !m_bUpdatingControls)
    {
        OnCutoutChanged();
    }
}

// Qt sends this on Enter and when the box loses focus, even if the value is the same; the same
// settings are then applied again.
void CSimplifyDialog::SlotMeshValueDone()
{
    if (!m_bUpdatingControls)
    {
        OnCutoutChanged();
    }
}

// Goes through SlotGenerateMeshes for its guard. The true passed here is ignored and doesn't
// switch the group on.
void CSimplifyDialog::SlotMeshTypeChanged(int)
{
    SlotGenerateMeshes(true);
}

void CSimplifyDialog::SlotMeshCenterChanged(int)
{
    SlotGenerateMeshes(true);
}

// Changes just the bits that the three boxes stand for and keeps the rest of the flags it is
// given. If cards alone were set, a checked leaves box gives cards and meshes, and an unchecked
// one clears both.
uint32_t CSimplifyDialog::DrawFlagsFromBoxes(uint32_t flags) const
{
    const auto apply = [&flags](uint32_t bits, bool on)
    { flags = on ? flags | bits : flags & ~bits; };
    apply(DRAW_BRANCHES, m_pwBranches->isChecked());
    apply(DRAW_FRONDS, m_pwFronds->isChecked());
    apply(c_uiLeafFlags, m_pwLeaves->isChecked());
    return flags;
}

// The flag stops a second entry: if setting the model's flags leads to a box being toggled, the
// nested call returns and the outer one finishes.
void CSimplifyDialog::UpdateDrawFlags()
{
    if (m_bUpdatingDrawFlags)
    {
        return;
    }
    m_bUpdatingDrawFlags = true;
    m_pTreeModel->SetDrawFlags(DrawFlagsFromBoxes(m_pTreeModel->GetDrawFlags()));
    m_pwShotMaker->update();
    m_bUpdatingDrawFlags = false;
}

// Like the two slots below, this one applies all three boxes, so the argument isn't needed.
void CSimplifyDialog::SlotBranches(bool)
{
    UpdateDrawFlags();
}

void CSimplifyDialog::SlotFronds(bool)
{
    UpdateDrawFlags();
}

void CSimplifyDialog::SlotLeaves(bool)
{
    UpdateDrawFlags();
}

// Gives the generators back their saved visibility and ends the focus on the source node before
// the dialog closes. The options aren't saved on this path. It calls done() directly because
// reject() leads back here.
void CSimplifyDialog::SlotCancel()
{
    RestoreGeneratorVisibility();
    m_pTreeModel->EndFocusCompute();
    done(QDialog::Rejected);
}
