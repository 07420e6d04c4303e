#include "asset_panes/MeshWizardDialog.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

using MeshWizardDialog = CGlWidgetTest;

TEST_F(MeshWizardDialog, OkAloneJustAddsTheMeshAndEachChoiceGivesItsRole)
{
    const std::pair<const char*, EMeshRole> choices[] = {
        {nullptr, EMeshRole::JustAdd},
        {"m_pwAddAsForceMesh", EMeshRole::ClingForce},
        {"m_pwAddAsZone", EMeshRole::Zone},
        {"m_pwAddAsModelMesh", EMeshRole::ModelMesh},
    };
    for (const auto& [button, role] : choices)
    {
        CMeshWizardDialog dialog;
        dialog.show();
        if (button != nullptr)
        {
            QTest::mouseClick(dialog.findChild<QRadioButton*>(button), Qt::LeftButton);
        }
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetRole(), role) << (button ? button : "none");
    }

    CMeshWizardDialog escaped;
    escaped.show();
    Screenshot(escaped, "mesh_wizard_dialog");
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

} // namespace
