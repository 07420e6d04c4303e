/*
 * Lets the user cut a mesh out of a texture and see the outline and the mesh while changing the
 * settings. Each relevant control, and a moved pivot, leads to Generate, which gathers the
 * widgets' values with GetSettings, recomputes m_cCutout from m_cImage and refreshes the labels
 * and both previews. The caller supplies the texture and the mesh names, then reads the replace
 * index and the name and takes the result with CopyToMesh. The widgets themselves hold the
 * settings, so these last from one opening to the next while the dialog object lives.
 */
#include "asset_panes/OptimalMeshDialog.h"

#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/OpenGLPreview.h"
#include "asset_panes/OptimalMeshWidget.h"
#include "property_editors/NoWheelComboBox.h"
#include "scene/MeshFile.h"
#include "widgets/DoubleSpinBox.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <algorithm>

namespace
{

// Both centre combos use this list, and GetSettings casts their index straight to ECutoutCenter,
// so the order must match that enum.
const QStringList c_lstCenters = {"None", "Pivot", "Mesh center"};

/// The type and the mesh to replace take the wheel only once they have the focus; the other
/// choices take it as any combo does.
enum class EWheel
{
    Always,
    OnlyFocused
};

// The order of the items matters to callers, because the dialog reads its combos by index and
// never by text.
QComboBox* MakeCombo(const char* name, const QStringList& items, EWheel wheel = EWheel::Always)
{
    QComboBox* combo = wheel == EWheel::OnlyFocused ? new CNoWheelComboBox : new QComboBox;
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

CDoubleSpinBox* MakeSpinBox(const char* name, double low, double high, double value, int decimals)
{
    auto* box = new CDoubleSpinBox;
    box->setObjectName(name);
    // The decimals come first because a Qt double spin box rounds its range and value to them.
    // With the default of two, the 0.001 lower limit of the minimum area would become 0. The range
    // precedes the value for a like reason: a value outside the current range is clamped.
    box->setDecimals(decimals);
    // Whole-number boxes step by 1, the others by their finest digit.
    box->setSingleStep(decimals == 0 ? 1.0 : 0.001);
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QFormLayout* MakeForm(QWidget* parent)
{
    auto* form = new QFormLayout(parent);
    form->setSpacing(3);
    form->setContentsMargins(3, 3, 3, 3);
    return form;
}

// Meant for the count boxes, which have no decimals, so the cast drops nothing.
int Truncated(const CDoubleSpinBox& box)
{
    return static_cast<int>(box.value());
}

} // namespace

COptimalMeshDialog::COptimalMeshDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("OptimalMeshDialog");
    setWindowTitle(tr("Generate Mesh"));
    setWindowModality(Qt::ApplicationModal);
    resize(465, 476);
    setMinimumHeight(300);

    m_pwPreview = new COptimalMeshWidget;
    m_pwPreview->setObjectName("m_pwPreview");
    m_pwMeshPreview = new COpenGLPreview;
    m_pwMeshPreview->setObjectName("m_pwMeshPreview");
    auto* previews = new QSplitter(Qt::Horizontal);
    previews->addWidget(m_pwPreview);
    previews->addWidget(m_pwMeshPreview);

    // The builders create the controls that the connections below use, so they must run before any
    // connect.
    auto* settingsRow = new QHBoxLayout;
    settingsRow->addWidget(BuildAlgorithmGroup(), 1);
    settingsRow->addWidget(Build3dGroup(), 1);
    auto* outcomeRow = new QHBoxLayout;
    outcomeRow->addWidget(BuildCreationGroup(), 1);
    outcomeRow->addWidget(BuildInformationGroup(), 1);

    m_pwSave = new QPushButton(tr("Save mesh..."));
    m_pwSave->setObjectName("m_pwSave");
    // Push buttons in a QDialog are auto-default, so a focused Save button would otherwise take
    // the Enter key from OK.
    m_pwSave->setAutoDefault(false);
    m_pwOK = new QPushButton(tr("OK"));
    m_pwOK->setObjectName("m_pwOK");
    m_pwOK->setDefault(true);
    m_pwCancel = new QPushButton(tr("Cancel"));
    m_pwCancel->setObjectName("m_pwCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pwSave);
    buttons->addStretch();
    for (QPushButton* button : {m_pwOK, m_pwCancel})
    {
        button->setMinimumSize(72, 23);
        button->setMaximumSize(80, 23);
        button->setStyleSheet("min-width:70px;");
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(3);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(previews, 1);
    layout->addLayout(settingsRow);
    layout->addLayout(outcomeRow);
    layout->addLayout(buttons);

    // One toggled signal drives all three controls: the name is enabled for a new mesh, the mesh
    // list and the level for a replacement. The other radio button needs no connection, since
    // checking it unchecks this one.
    connect(m_pwNewMeshRadio, &QRadioButton::toggled, m_pwName, &QWidget::setEnabled);
    connect(m_pwNewMeshRadio, &QRadioButton::toggled, m_pwReplace, &QWidget::setDisabled);
    connect(m_pwNewMeshRadio, &QRadioButton::toggled, m_pwLODChoice, &QWidget::setDisabled);
    connect(m_pwOK, &QPushButton::pressed, this, &QDialog::accept);
    connect(m_pwCancel, &QPushButton::pressed, this, &QDialog::reject);
    // Both close the dialog on press, so the release never reaches them, and the next opening
    // would show the button still held down.
    connect(this, &QDialog::finished, this, &COptimalMeshDialog::ReleaseButtons);
    connect(m_pwSave, &QPushButton::pressed, this, &COptimalMeshDialog::Save);
    connect(m_pwStyle, &QComboBox::currentIndexChanged, m_pwTypeStack,
            &QStackedWidget::setCurrentIndex);
    // These connections come after the starting values are set, so that building the dialog does
    // not run Generate while some of the pointers it reads are still unset.
    for (QComboBox* combo : {m_pwStyle, m_pwAdaptiveCenter, m_pwGridCenter, m_pwFalloffFrom,
                             m_pwOrientation, m_pwFlip})
    {
        connect(combo, &QComboBox::currentIndexChanged, this, &COptimalMeshDialog::Generate);
    }
    for (CDoubleSpinBox* box : {m_pwAdaptivePoints, m_pwGridWidthSteps, m_pwGridHeightSteps,
                                m_pwFalloffAmount, m_pwMinArea})
    {
        connect(box, &CDoubleSpinBox::valueChanged, this, &COptimalMeshDialog::Generate);
    }
    connect(m_pwDoubleSided, &QCheckBox::stateChanged, this, &COptimalMeshDialog::Generate);
    // The pivot is a setting too, though it lives in the outline preview and not in a form.
    connect(m_pwPreview, &COptimalMeshWidget::PivotMoved, this, &COptimalMeshDialog::Generate);

    // The preview asks for the mesh at every paint, so after a new cut Generate only has to
    // invalidate it.
    m_pwMeshPreview->ShowMesh([this] { return &m_cCutout.GetMesh(); });
    // Fills the labels and previews from the starting settings; no texture has been given yet at
    // this point.
    Generate();
}

// Holds the type combo and a stack with one page of settings per type. Each page keeps its own
// values, so switching the type back and forth loses nothing.
QWidget* COptimalMeshDialog::BuildAlgorithmGroup()
{
    auto* group = new QGroupBox(tr("Algorithm"));
    group->setObjectName("m_pwTypeBox");
    auto* form = MakeForm(group);
    m_pwStyle = MakeCombo("m_pwStyle", {tr("Adaptive"), tr("Grid")}, EWheel::OnlyFocused);
    m_pwStyle->setToolTip(tr("Corners - Good for angular shapes\nSides - Good for round "
                             "shapes\nGrid - Good for fronds"));
    form->addRow(tr("Type"), m_pwStyle);

    auto* adaptive = new QWidget;
    auto* adaptiveForm = MakeForm(adaptive);
    m_pwAdaptivePoints = MakeSpinBox("m_pwAdaptivePoints", 4, 20, 6, 0);
    m_pwAdaptiveCenter = MakeCombo("m_pwAdaptiveCenter", c_lstCenters);
    adaptiveForm->addRow(tr("Corners"), m_pwAdaptivePoints);
    adaptiveForm->addRow(tr("Add center"), m_pwAdaptiveCenter);

    auto* grid = new QWidget;
    auto* gridForm = MakeForm(grid);
    m_pwGridWidthSteps = MakeSpinBox("m_pwGridWidthSteps", 2, 20, 2, 0);
    m_pwGridHeightSteps = MakeSpinBox("m_pwGridHeightSteps", 2, 20, 5, 0);
    m_pwGridCenter = MakeCombo("m_pwGridCenter", c_lstCenters);
    gridForm->addRow(tr("Width steps"), m_pwGridWidthSteps);
    gridForm->addRow(tr("Height steps"), m_pwGridHeightSteps);
    gridForm->addRow(tr("Add center"), m_pwGridCenter);

    // The pages are added in the order of the type combo's entries, because its index selects the
    // page and GetSettings takes index 1 to mean the grid.
    m_pwTypeStack = new QStackedWidget;
    m_pwTypeStack->setObjectName("m_pwTypeStack");
    m_pwTypeStack->addWidget(adaptive);
    m_pwTypeStack->addWidget(grid);
    form->addRow(m_pwTypeStack);
    return group;
}

// The apex, orientation and flip combos are also passed on by index, so a new entry in the middle
// would change the meaning of those after it. For example, the orientation XZY is 1 and the flip
// XY is 4.
QWidget* COptimalMeshDialog::Build3dGroup()
{
    auto* group = new QGroupBox(tr("3D"));
    auto* form = MakeForm(group);
    m_pwFalloffFrom =
        MakeCombo("m_pwFalloffFrom", {tr("Pivot"), tr("Mesh center"), tr("Texture center")});
    m_pwFalloffAmount = MakeSpinBox("m_pwFalloffAmount", -10, 10, 0, 3);
    m_pwOrientation = MakeCombo("m_pwOrientation", {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"});
    m_pwFlip = MakeCombo("m_pwFlip", {tr("None"), "X", "Y", "Z", "XY", "XZ", "YZ", "XYZ"});
    // The lower limit is above zero, so the minimum area can never be switched off entirely.
    m_pwMinArea = MakeSpinBox("m_pwMinArea", 0.001, 1, 0.001, 3);
    m_pwDoubleSided = new QCheckBox;
    m_pwDoubleSided->setObjectName("m_pwDoubleSided");
    form->addRow(tr("Apex"), m_pwFalloffFrom);
    form->addRow(tr("Z offset"), m_pwFalloffAmount);
    form->addRow(tr("Orientation"), m_pwOrientation);
    form->addRow(tr("Flip"), m_pwFlip);
    form->addRow(tr("Min area"), m_pwMinArea);
    form->addRow(tr("Double-sided"), m_pwDoubleSided);
    return group;
}

// Both radio buttons become children of the group box through the grid, which makes them exclusive
// of each other.
QWidget* COptimalMeshDialog::BuildCreationGroup()
{
    auto* group = new QGroupBox(tr("Creation"));
    auto* grid = new QGridLayout(group);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    m_pwNewMeshRadio = new QRadioButton(tr("New mesh"));
    m_pwNewMeshRadio->setObjectName("m_pwNewMeshRadio");
    m_pwNewMeshRadio->setChecked(true);
    m_pwName = new QLineEdit;
    m_pwName->setObjectName("m_pwName");
    m_pwReplaceMeshRadio = new QRadioButton(tr("Replace mesh"));
    m_pwReplaceMeshRadio->setObjectName("m_pwReplaceMeshRadio");
    m_pwReplace = MakeCombo("m_pwReplace", {}, EWheel::OnlyFocused);
    // Set by hand, here and for the level below, because the new-mesh button was checked before
    // the constructor connected its toggled signal.
    m_pwReplace->setEnabled(false);
    m_pwLODChoice = MakeCombo("m_pwLODChoice", {tr("Main"), tr("LOD 1"), tr("LOD 2")});
    // Wide enough for its longest entry under the application's style.
    m_pwLODChoice->setFixedWidth(std::max(50, m_pwLODChoice->sizeHint().width()));
    m_pwLODChoice->setEnabled(false);
    grid->addWidget(m_pwNewMeshRadio, 0, 0);
    grid->addWidget(m_pwName, 0, 1, 1, 2);
    grid->addWidget(m_pwReplaceMeshRadio, 1, 0);
    grid->addWidget(m_pwReplace, 1, 1);
    grid->addWidget(m_pwLODChoice, 1, 2);
    return group;
}

QWidget* COptimalMeshDialog::BuildInformationGroup()
{
    auto* group = new QGroupBox(tr("Information"));
    auto* form = MakeForm(group);
    m_pwVertices = new QLabel;
    m_pwVertices->setObjectName("m_pwVertices");
    m_pwTriangles = new QLabel;
    m_pwTriangles->setObjectName("m_pwTriangles");
    m_pwCoverage = new QLabel("75%");
    m_pwCoverage->setObjectName("m_pwCoverage");
    form->addRow(tr("Vertices"), m_pwVertices);
    form->addRow(tr("Triangles"), m_pwTriangles);
    form->addRow(tr("Coverage"), m_pwCoverage);
    return group;
}

void COptimalMeshDialog::SetMeshName(const std::string& name)
{
    m_pwName->setText(QString::fromStdString(name));
}

void COptimalMeshDialog::SetTexture(const std::string& fileName)
{
    // An image that stayed from an earlier opening would cut the mesh from another texture.
    if (!m_cImage.Load(fileName, true))
    {
        // The empty image also gives the preview its size below, and Generate runs in this case
        // too, so outline and mesh no longer come from the earlier texture.
        m_cImage = KivImage();
    }
    m_pwPreview->SetTexture(fileName, m_cImage.GetWidth(), m_cImage.GetHeight());
    Generate();
}

// Refills the list of meshes that can be replaced and keeps the selected position where it still
// exists. The position is kept, not the name: if the list changed order, another mesh is selected.
// With index 3 and only three names left, the selection returns to 0.
void COptimalMeshDialog::SetMeshNames(const std::vector<std::string>& names)
{
    // Read before clear, which resets the current index to -1.
    int index = m_pwReplace->currentIndex();
    m_pwReplace->clear();
    if (names.empty())
    {
        // Checking this button also disables the list and the level through the toggled
        // connections, so the choice cannot stay on a replacement that has no target.
        m_pwNewMeshRadio->setChecked(true);
        m_pwReplace->addItem(tr("<No Meshes>"));
        m_pwReplaceMeshRadio->setEnabled(false);
        index = 0;
    }
    else
    {
        for (const std::string& name : names)
        {
            m_pwReplace->addItem(QString::fromStdString(name));
        }
        m_pwReplaceMeshRadio->setEnabled(true);
        if (index < 0 || index >= std::ssize(names))
        {
            index = 0;
        }
    }
    m_pwReplace->setCurrentIndex(index);
}

// Answers the position in the names last given to SetMeshNames, or -1 when a new mesh is wanted.
// The enabled test keeps the entry that stands for an empty list, which sits at index 0, from
// passing for the first mesh.
int COptimalMeshDialog::GetReplaceIndex() const
{
    return m_pwReplaceMeshRadio->isChecked() && m_pwReplaceMeshRadio->isEnabled()
               ? m_pwReplace->currentIndex()
               : -1;
}

std::string COptimalMeshDialog::GetMeshName() const
{
    return m_pwName->text().toStdString();
}

// Translates the widgets into one settings value. The counts of both types are always filled in,
// and just the centre is picked by type, because each page has its own centre combo.
SCutoutSettings COptimalMeshDialog::GetSettings() const
{
    const bool isGrid = m_pwStyle->currentIndex() == 1;
    return {
        .m_eType = isGrid ? ECutoutType::Grid : ECutoutType::Adaptive,
        .m_eCenter = static_cast<ECutoutCenter>(
            (isGrid ? m_pwGridCenter : m_pwAdaptiveCenter)->currentIndex()),
        .m_eDepthCenter = static_cast<ECutoutApex>(m_pwFalloffFrom->currentIndex()),
        .m_eOrientation = m_pwOrientation->currentIndex(),
        .m_eMirror = m_pwFlip->currentIndex(),
        .m_iCorners = Truncated(*m_pwAdaptivePoints),
        .m_iWidthSteps = Truncated(*m_pwGridWidthSteps),
        .m_iHeightSteps = Truncated(*m_pwGridHeightSteps),
        .m_fPivotX = m_pwPreview->GetPivot().x,
        .m_fPivotY = m_pwPreview->GetPivot().y,
        .m_fMinTriangleArea = static_cast<float>(m_pwMinArea->value()),
        .m_fDepth = static_cast<float>(m_pwFalloffAmount->value()),
        .m_bDoubleSided = m_pwDoubleSided->isChecked(),
        .m_eStep = ECutoutStep::ShorterSide,
    };
}

// Recomputes the cut from the current image and settings, then updates everything that shows it.
// All control changes come through here, so the result that Save and CopyToMesh use matches what
// is on display.
void COptimalMeshDialog::Generate()
{
    m_cCutout.Compute(m_cImage, GetSettings());
    const SMeshGeometry& result = m_cCutout.GetMesh().Lods[0];
    if (!m_cCutout.IsEmpty())
    {
        m_pwVertices->setText(QString::number(result.Vertices.size()));
        // Three indices make one triangle, so 36 indices count as 12.
        m_pwTriangles->setText(QString::number(result.Indices.size() / 3));
        // Coverage is a fraction: 0.75 shows as 75%, with at most six significant digits.
        m_pwCoverage->setText(QString::number(m_cCutout.GetCoverage() * 100.0, 'g', 6) + "%");
    }
    // Runs for an empty cut as well, so that an old outline does not remain over the texture.
    m_pwPreview->SetOutline(m_cCutout.GetOutline());
    m_pwMeshPreview->Invalidate();
}

// Writes the cut into a single level of the given mesh, the one chosen in the level combo, and
// leaves the other levels alone. The clamp also covers a combo without a selection, whose index of
// -1 becomes 0.
void COptimalMeshDialog::CopyToMesh(SMesh& mesh) const
{
    m_cCutout.CopyToMesh(mesh.Lods[std::clamp(m_pwLODChoice->currentIndex(), 0, 2)]);
    ReleaseButtons();
}

// Can be const because it changes the buttons pointed to and no member of the dialog; CopyToMesh,
// itself const, relies on that.
void COptimalMeshDialog::ReleaseButtons() const
{
    m_pwOK->setDown(false);
    m_pwCancel->setDown(false);
}

// Runs on press, and the file dialog that opens next takes the mouse release. The button is
// therefore raised by hand first, or it would stay drawn as held down.
void COptimalMeshDialog::Save()
{
    // Without a cut shape the file holds no triangles.
    m_pwSave->setDown(false);
    const QString path = CAssetPaneHost::Get().AskSaveFileName(
        this, tr("Save Mesh"),
        "Supported meshes (*.qtm *.obj);;Arbolix mesh (*.qtm);;Wavefront object (*.obj)");
    // An empty path means that the file dialog was cancelled, and nothing is written.
    if (!path.isEmpty())
    {
        // Saves level 0, the same level that Generate counts for the labels, whatever the level
        // combo says.
        WriteMeshFile(m_cCutout.GetMesh(), m_cCutout.GetMesh().Lods[0], path.toStdString());
    }
}
