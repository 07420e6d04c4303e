/*
 * Types names into the save dialog and checks the path that comes back, above all for names with
 * double quotes in them. A driver fills the name field of the open dialog and accepts it, and the
 * call then returns the chosen path. The fixture gathers the message boxes, which shows whether
 * the user was asked before a file is replaced.
 */
#include "shell/TypedSaveDialog.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QLineEdit>

#include <gmock/gmock.h>

namespace
{

class TypedSaveDialog : public CShellTest
{
protected:
    /// What the dialog answers when `typed` is typed into its name field in `start`'s folder.
    static QString TypeAndAccept(const QString& start, const QString& typed)
    {
        // The OBJ filter is chosen from the start, so the typed .obj names agree with it although
        // `start` ends in .fbx.
        QString filter = "Wavefront OBJ (*.obj)";
        const CDialogDriver<QFileDialog> driver(
            [&](QFileDialog& dialog)
            {
                auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(field, nullptr);
                field->setText(typed);
            },
            true);
        // A native dialog has no Qt child widgets, so the name field could not be found in it.
        return GetTypedSaveFileName(nullptr, "Export Mesh", start,
                                    "FBX binary (*.fbx);;Wavefront OBJ (*.obj)", &filter,
                                    QFileDialog::DontUseNativeDialog);
    }

    CTempFolder m_cFolder;
};

TEST_F(TypedSaveDialog, TakesANameWithQuotesAsItWasTyped)
{
    m_cFolder.Write("some folder/\"old\" tree.obj", "");
    const QString folder = QString::fromStdString(m_cFolder.Path("some folder"));
    const QString start = folder + "/oak.fbx";
    // The second case is an absolute path, and its "x/.." is folded away although no folder x was
    // made.
    const std::pair<QString, QString> cases[] = {
        {"\"dq\" tree.obj", folder + "/\"dq\" tree.obj"},
        {folder + "/x/../\"dq\".obj", folder + "/\"dq\".obj"},
        {"plain.obj", folder + "/plain.obj"},
    };
    for (const auto& [typed, path] : cases)
    {
        EXPECT_EQ(TypeAndAccept(start, typed), path) << typed.toStdString();
    }
    EXPECT_THAT(m_vBoxTexts, testing::IsEmpty());

    // A file that is there already is replaced only when the user says so.
    Answer({QMessageBox::Yes});
    EXPECT_EQ(TypeAndAccept(start, "\"old\" tree.obj"), folder + "/\"old\" tree.obj");
    ASSERT_EQ(m_vBoxTexts.size(), 1u);
    EXPECT_THAT(m_vBoxTexts[0].toStdString(), testing::HasSubstr("\"old\" tree.obj"));
}

} // namespace
