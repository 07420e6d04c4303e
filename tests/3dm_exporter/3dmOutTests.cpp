/*
 * Drives the 3dm export dialog without showing it: widgets are looked up by their Qt object names,
 * and the embed box is read before and after LoadSettings, with and without a stored value.
 */
#include "3dm_exporter/3dmOut.h"

#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/WidgetTest.h"

#include <QCheckBox>

namespace
{
using Dialog3dm = CWidgetTest;

TEST_F(Dialog3dm, ControlsBearTheFormsNamesAndKeepTheirSettingsKeys)
{
    // Must be stored before LoadSettings runs. With nothing stored that call ticks the embed box,
    // so false is the value that proves the key was read.
    QSettings("Qelvo, Inc.", "3DMOut").setValue("EmbedTextures", false);
    SRawData raw = ReadBack(MakeSampleTree(2));
    C3dmOut dialog;
    dialog.LoadSettings(&raw, "Tree.xml");

    EXPECT_EQ(dialog.objectName(), "C3dmOutClass");
    for (const char* name : {"m_pwBranches", "m_pwLod", "m_pwCoordinateSystem",
                             "m_pwTextureFormatLabel", "pushExport", "pushButton"})
    {
        EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr) << name;
    }
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("m_pwEmbed")->isChecked());
    EXPECT_EQ(dialog.findChild<QCheckBox*>("m_pwMeshes")->text(), QString(QChar(0x00A0)));
    EXPECT_EQ(dialog.findChild<QCheckBox*>("m_pwBranches")->text(), "");
}

TEST_F(Dialog3dm, TheEmbedBoxIsOffUntilSettingsWithNoneStoredTurnItOn)
{
    SRawData raw = ReadBack(MakeSampleTree(2));
    C3dmOut dialog;
    const QCheckBox& embed = *dialog.findChild<QCheckBox*>("m_pwEmbed");
    EXPECT_FALSE(embed.isChecked());
    dialog.LoadSettings(&raw, "Tree.xml");
    EXPECT_TRUE(embed.isChecked());
}
} // namespace
