#include "shell/tools/MeshAssetDialog.h"

#include "assets/MeshAsset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace
{

/// In the order of the numbers that the mesh builder takes.
constexpr std::array c_aOrientations = {"XYZ",
                                        "XZY",
                                        "YXZ",
                                        "YZX",
                                        "ZXY",
                                        "ZYX",
                                        "Z-Up Right-handed",
                                        "Y-Up Right-handed",
                                        "Z-Up Left-handed",
                                        "Y-Up Left-handed"};

constexpr std::array c_aMirrors = {"None", "X", "Y", "Z", "X and Y", "X and Z", "Y and Z", "All"};

template <size_t N>
QComboBox* MakeChoiceBox(QWidget* parent, const std::array<const char*, N>& labels)
{
    auto* box = new QComboBox(parent);
    for (const char* label : labels)
    {
        box->addItem(QObject::tr(label));
    }
    return box;
}

} // namespace

CMeshAssetDialog::CMeshAssetDialog(QWidget* parent, const AssetNames& meshes) : QDialog(parent)
{
    setWindowTitle(tr("Create Mesh Asset From Selection"));
    setObjectName("MeshAssetDialog");

    m_pwNewMesh = new QRadioButton(tr("New mesh"), this);
    m_pwName = new QLineEdit(tr("Mesh"), this);
    m_pwReplace = new QRadioButton(tr("Replace"), this);
    m_pwReplacedMesh = new QComboBox(this);
    for (const SAssetName& mesh : meshes)
    {
        m_pwReplacedMesh->addItem(QString::fromStdString(mesh.m_strName), mesh.m_iId);
    }
    m_pwReplacedLod = new QComboBox(this);
    for (int lod = 0; lod < SMesh::c_iLodCount; ++lod)
    {
        m_pwReplacedLod->addItem(tr("Level of detail %1").arg(lod));
    }
    auto* target = new QButtonGroup(this);
    target->addButton(m_pwNewMesh);
    target->addButton(m_pwReplace);
    m_pwNewMesh->setChecked(true);
    m_pwReplace->setEnabled(!meshes.empty());
    connect(m_pwNewMesh, &QRadioButton::toggled, this, &CMeshAssetDialog::UpdateEnables);

    m_pwOrientation = MakeChoiceBox(this, c_aOrientations);
    m_pwMirror = MakeChoiceBox(this, c_aMirrors);
    m_pwAddForce = new QCheckBox(tr("Add a mesh force on the mesh"), this);

    auto* form = new QFormLayout;
    form->addRow(m_pwNewMesh, m_pwName);
    form->addRow(m_pwReplace, m_pwReplacedMesh);
    form->addRow(QString(), m_pwReplacedLod);
    form->addRow(tr("Orientation:"), m_pwOrientation);
    form->addRow(tr("Mirror:"), m_pwMirror);
    form->addRow(m_pwAddForce);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Create"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CMeshAssetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    UpdateEnables();
}

SMeshAssetRequest CMeshAssetDialog::GetRequest() const
{
    SMeshAssetRequest request{.m_iOrientation = m_pwOrientation->currentIndex(),
                              .m_iMirror = m_pwMirror->currentIndex()};
    if (m_pwNewMesh->isChecked())
    {
        request.m_strName = m_pwName->text().trimmed().toStdString();
    }
    else
    {
        request.m_iReplacedIndex = m_pwReplacedMesh->currentIndex();
        request.m_iReplacedLod = m_pwReplacedLod->currentIndex();
    }
    return request;
}

bool CMeshAssetDialog::GetAddForce() const
{
    return m_pwAddForce->isChecked();
}

void CMeshAssetDialog::UpdateEnables()
{
    const bool isNew = m_pwNewMesh->isChecked();
    m_pwName->setEnabled(isNew);
    m_pwReplacedMesh->setEnabled(!isNew);
    m_pwReplacedLod->setEnabled(!isNew);
}

void CMeshAssetDialog::accept()
{
    // A new mesh needs a name to be found by in the panes.
    if (m_pwNewMesh->isChecked() && m_pwName->text().trimmed().isEmpty())
    {
        m_pwName->setFocus();
        return;
    }
    QDialog::accept();
}
