/*
 * Runs the mesh wizard dialog once for each choice and once untouched, confirms it with OK and
 * reads the answers from its three queries. A dialog closed with Escape must report a rejection.
 */
#include "asset_panes/MeshWizardDialog.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace
{

using MeshWizardDialog = CGlWidgetTest;

// A fresh dialog is built for each case, so no choice carries over to the next. At most one query
// may answer true, and none does when OK is pressed alone.
TEST_F(MeshWizardDialog, OkAloneJustAddsTheMeshAndEachChoiceAnswersItsQuery)
{
    struct SCase
    {
        const char* button; ///< None: OK without touching anything.
        bool forceMesh;
        bool zone;
        bool modelMesh;
    };
    const SCase choices[] = {
        {nullptr, false, false, false},
        {"m_pwAddAsForceMesh", true, false, false},
        {"m_pwAddAsZone", false, true, false},
        {"m_pwAddAsModelMesh", false, false, true},
    };
    for (const SCase& choice : choices)
    {
        // Names the case in any failure below, since all four share the same checks.
        SCOPED_TRACE(choice.button ? choice.button : "none");
        CMeshWizardDialog dialog;
        dialog.show();
        if (choice.button != nullptr)
        {
            QTest::mouseClick(dialog.findChild<QRadioButton*>(choice.button), Qt::LeftButton);
        }
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.IsAddAsForceMesh(), choice.forceMesh);
        EXPECT_EQ(dialog.IsAddAsZone(), choice.zone);
        EXPECT_EQ(dialog.IsAddAsModelMesh(), choice.modelMesh);
    }

    CMeshWizardDialog escaped;
    escaped.show();
    Screenshot(escaped, "mesh_wizard_dialog");
    QTest::keyClick(&escaped, Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
}

} // namespace
