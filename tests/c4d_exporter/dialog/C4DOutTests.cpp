#include "c4d_exporter/dialog/C4DOut.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QSettings>

using namespace testing;

namespace
{
class C4DDialog : public Test
{
protected:
    C4DDialog()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cFolder.Path()));
        m_sRaw.lods[0].facingLeaves.clear();
        m_cDialog.LoadSettings(&m_sRaw, m_cFolder.Path("Oak.xml"));
    }

    QComboBox& List(const char* key) const { return *m_cDialog.findChild<QComboBox*>(key); }

    std::string ObjectCount() const
    {
        for (const QLabel* label : m_cDialog.findChildren<QLabel*>())
        {
            if (label->text().startsWith("Object count:"))
            {
                return label->text().toStdString();
            }
        }
        return "none";
    }

    int m_iArgumentCount = 0;
    QApplication m_cApplication{m_iArgumentCount, nullptr};
    CTempFolder m_cFolder;
    SRawData m_sRaw = ReadBack(MakeSampleTree(2));
    CC4DOut m_cDialog;
};

TEST_F(C4DDialog, StartsWithFeetAndNoExtraData)
{
    const SC4DOptions options = m_cDialog.GetOptions();
    EXPECT_EQ(options.unitCode, 9);
    EXPECT_EQ(options.extra, EC4DExtra::None);
    EXPECT_FALSE(List("WindFormat").isEnabled());

    List("Units").setCurrentText("Kilometers");
    EXPECT_EQ(m_cDialog.GetOptions().unitCode, 1);
}

TEST_F(C4DDialog, CountsJointsAndOpensTheWindRowsForTheExtraData)
{
    // One object of level 0; three bones, one of which starts away from its parent's end.
    EXPECT_EQ(ObjectCount(), "Object count:1");
    for (const auto& [extra, count, wind] : {std::tuple("Wind", "Object count:1", true),
                                             std::tuple("Wind+bones", "Object count:5", true),
                                             std::tuple("Bones", "Object count:5", false)})
    {
        List("Extra").setCurrentText(extra);
        EXPECT_EQ(ObjectCount(), count) << extra;
        EXPECT_EQ(List("WindFormat").isEnabled(), wind) << extra;
    }
}
} // namespace
