/*
 * Builds a dialog that asks one question and offers four radio buttons, each with an explanation
 * under it. The constructor creates them through AddChoice and checks the first, so there is an
 * answer from the start. The three queries read the buttons directly and nothing else stores the
 * choice, so a caller asks them while the dialog still exists. Because the buttons exclude one
 * another, at most one query answers true.
 */
#include "asset_panes/MeshWizardDialog.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>

namespace
{

// Appends a bold button, its explanation and a stretch, and returns the button so that the dialog
// can read it later. The layout belongs to the dialog, so addWidget makes each button the dialog's
// child; Qt's radio buttons exclude one another only among siblings.
QRadioButton* AddChoice(QVBoxLayout& layout, const char* name, const char* labelName,
                        const QString& text, const QString& explanation)
{
    auto* button = new QRadioButton(text);
    button->setObjectName(name);
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    auto* label = new QLabel(explanation);
    label->setObjectName(labelName);
    // Without wrapping, the longest explanation would force the dialog far wider than its 437
    // pixels.
    label->setWordWrap(true);
    layout.addWidget(button);
    layout.addWidget(label);
    // One stretch per choice spreads spare height evenly between them.
    layout.addStretch();
    return button;
}

} // namespace

CMeshWizardDialog::CMeshWizardDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName("MeshWizardDialog");
    setWindowTitle(tr("Mesh Wizard"));
    resize(437, 489);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);

    auto* question = new QLabel(tr("How do you intend to use this mesh?"));
    question->setObjectName("label");
    QFont bold = question->font();
    bold.setBold(true);
    question->setFont(bold);
    layout->addWidget(question);
    layout->addSpacing(10);

    m_pwJustAddIt = AddChoice(
        *layout, "m_pwJustAddIt", "label_2",
        tr("As either a leaf or a frond mesh (or I'll decide later):"),
        tr("The new mesh will be added to the list on the 'Meshes' asset bar.  Drag and drop it "
           "onto the geometry where it should be used.  Alternatively, acces it by name from the "
           "'Geometry' dropdown in any of the material properties that can accept meshes."));
    m_pwAddAsForceMesh = AddChoice(
        *layout, "m_pwAddAsForceMesh", "label_3",
        tr("As an object for branch geometry to grow around and cling to:"),
        tr("The new mesh will be added to the list on the 'Meshes' asset bar.  A new force mesh "
           "will be added to the scene at the origin.  It will be assigned this mesh and property "
           "values appropriate for growing geometry around it.  You need to position the mesh and "
           "then turn it on in the 'Forces' group of each spine generator that it should affect."));
    m_pwAddAsZone = AddChoice(
        *layout, "m_pwAddAsZone", "label_4", tr("As a surface to grow geometry or proxies from:"),
        tr("The new mesh will be added to the list on the 'Meshes' asset bar.  A new 'Zone' "
           "generator will be added in the 'Generation Editor'.  Add 'Spine', 'Leaf', or 'Proxy' "
           "generators as a child of the 'Zone' to grow objects from it."));
    m_pwAddAsModelMesh = AddChoice(
        *layout, "m_pwAddAsModelMesh", "label_5", tr("As an object that is part of the model"),
        tr("The new mesh will be added to the list on the 'Meshes' asset bar. A new force mesh "
           "will be added to the scene at the origin with 'Include in model' checked.  You can "
           "assign a material to the mesh either by dropping one on the geometry or via the "
           "'Material' property of the force mesh in the scene."));
    // This choice has no query of its own; it holds when the other three answer false.
    m_pwJustAddIt->setChecked(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->setObjectName("m_pwButtonBox");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Escape ends in reject as well. The buttons keep their state then, so only the dialog's
    // result tells a cancelled run from an accepted one.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool CMeshWizardDialog::IsAddAsForceMesh() const
{
    return m_pwAddAsForceMesh->isChecked();
}

bool CMeshWizardDialog::IsAddAsModelMesh() const
{
    return m_pwAddAsModelMesh->isChecked();
}

bool CMeshWizardDialog::IsAddAsZone() const
{
    return m_pwAddAsZone->isChecked();
}
