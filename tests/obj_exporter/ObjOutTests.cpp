/*
 * Opens the export dialog on a sample tree and looks its widgets up by object name. The tests
 * click the check boxes and compare which texture rows are greyed out, for ordinary trees and for
 * those marked as coming from the compiler. Others put values into QSettings before the dialog
 * loads and check that they show up in it.
 */
#include "obj_exporter/ObjOut.h"

#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/WidgetTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>

namespace
{
using ObjDialog = CWidgetTest;

// Gives the names of the disabled controls, a space after each, in the order in which findChildren
// meets their labels; the expected strings depend on that order. A label without a buddy would
// crash here, so the dialog's labels all need one.
std::string ListDisabledRows(const CObjOut& dialog)
{
    std::string keys;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
    {
        EXPECT_EQ(label->isEnabled(), label->buddy()->isEnabled());
        keys += label->isEnabled() ? "" : label->buddy()->objectName().toStdString() + " ";
    }
    return keys;
}

TEST_F(ObjDialog, TextureRowsFollowCopyingAndSeparating)
{
    SRawData raw = ReadBack(MakeSampleTree(2));
    CObjOut dialog;
    dialog.LoadSettings(&raw, "Tree.xml");
    EXPECT_EQ(ListDisabledRows(dialog), "");

    dialog.findChild<QCheckBox*>("m_pwCopyTextures")->click();
    EXPECT_EQ(ListDisabledRows(dialog),
              "m_pwSeparateAlpha m_pwInvertAlpha m_pwInvertNormalGreen m_pwTextureFormat ");
    // Switching copying off and on again does not restore the first state: two rows stay disabled
    // until alpha separation is clicked as well.
    dialog.findChild<QCheckBox*>("m_pwCopyTextures")->click();
    EXPECT_EQ(ListDisabledRows(dialog), "m_pwInvertAlpha m_pwTextureFormat ");
    dialog.findChild<QCheckBox*>("m_pwSeparateAlpha")->click();
    EXPECT_EQ(ListDisabledRows(dialog), "");

    raw.fromCompiler = true;
    CObjOut compiled;
    compiled.LoadSettings(&raw, "Tree.xml");
    EXPECT_EQ(ListDisabledRows(compiled),
              "m_pwCopyTextures m_pwSeparateAlpha m_pwInvertAlpha m_pwTextureFormat ");
}

TEST_F(ObjDialog, ACompilerFilesStoredSettingsStillSetItsFixedRows)
{
    // Compiler trees have a settings group of their own, apart from the plain "OBJOut" used below.
    // The values must be in place before LoadSettings runs.
    QSettings stored("Qelvo, Inc.", "OBJOut (Compiler)");
    stored.setValue("SeparateAlpha", true);
    stored.setValue("TextureFormat", 4);
    SRawData raw = ReadBack(MakeSampleTree(2));
    raw.fromCompiler = true;
    CObjOut dialog;
    dialog.LoadSettings(&raw, "Tree.xml");

    EXPECT_TRUE(dialog.findChild<QCheckBox*>("m_pwSeparateAlpha")->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox*>("m_pwTextureFormat")->currentIndex(), 4);
    // The rows show the stored values although the user cannot change them.
    EXPECT_EQ(ListDisabledRows(dialog),
              "m_pwCopyTextures m_pwSeparateAlpha m_pwInvertAlpha m_pwTextureFormat ");
}

TEST_F(ObjDialog, ControlsBearTheFormsNamesAndKeepTheirSettingsKeys)
{
    QSettings("Qelvo, Inc.", "OBJOut").setValue("CopyTextures", false);
    SRawData raw = ReadBack(MakeSampleTree(2));
    CObjOut dialog;
    dialog.LoadSettings(&raw, "Tree.xml");

    EXPECT_EQ(dialog.objectName(), "CObjOutClass");
    for (const char* name : {"m_pwLod", "m_pwCoordinateSystem", "m_pwCopyLabel", "m_pwMeshes",
                             "m_pwTextureFormatLabel", "pushExport", "pushButton"})
    {
        EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("m_pwCopyTextures")->isChecked());
    // This text is a no-break space, which an ordinary space or an empty text would not equal.
    EXPECT_EQ(dialog.findChild<QCheckBox*>("m_pwMeshes")->text(), QString(QChar(0x00A0)));
    EXPECT_EQ(dialog.findChild<QCheckBox*>("m_pwBranches")->text(), "");
}
} // namespace
