#include "obj_exporter/ObjOut.h"

#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/WidgetTest.h"

#include <QCheckBox>
#include <QLabel>

namespace
{
using ObjDialog = CWidgetTest;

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

    dialog.findChild<QCheckBox*>("CopyTextures")->click();
    EXPECT_EQ(ListDisabledRows(dialog),
              "SeparateAlpha InvertAlpha InvertNormalGreen TextureFormat ");
    dialog.findChild<QCheckBox*>("CopyTextures")->click();
    EXPECT_EQ(ListDisabledRows(dialog), "InvertAlpha TextureFormat ");
    dialog.findChild<QCheckBox*>("SeparateAlpha")->click();
    EXPECT_EQ(ListDisabledRows(dialog), "");

    raw.fromCompiler = true;
    CObjOut compiled;
    compiled.LoadSettings(&raw, "Tree.xml");
    EXPECT_EQ(ListDisabledRows(compiled), "CopyTextures SeparateAlpha InvertAlpha TextureFormat ");
}
} // namespace
