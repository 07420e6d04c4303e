/*
 * Drives the mesh export end to end on a headless document, with a shell script in place of the
 * exporter program and canned answers in place of the dialogs. The fixture fills one temporary
 * folder with exporter descriptions and the script, and another with the export's target. A run
 * passes from the answers to raw mesh files and on to the script, which leaves a record of its
 * arguments beside itself. The tests then compare that record, the output folder and the
 * application's messages. The last group needs no document and checks the naming, ranking, filter
 * and argument functions directly.
 */
#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "nodes/ObjectManager.h"
#include "shell/ExportCommand.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QFile>
#include <QInputDialog>

#include <filesystem>

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;
using testing::IsEmpty;

/// Answers the export's questions as a user would, and remembers what it was offered.
class CAnsweringExport : public CExportCommand
{
public:
    using CExportCommand::CExportCommand;

    // Returned as the answer while m_bAskVariations is false, so no dialog opens.
    int m_iVariations = 1;
    bool m_bAskVariations = false; ///< Puts the real question instead.
    // Left empty, it stands for a cancelled save dialog.
    QString m_strTarget;
    QString m_strFilter; ///< Empty keeps the one offered first.
    QString m_strOfferedFilters;
    QString m_strOfferedName;
    int m_iNotices = 0;

protected:
    int AskVariationCount() override
    {
        return m_bAskVariations ? CExportCommand::AskVariationCount() : m_iVariations;
    }
    // Agrees without touching the settings, so an unwrap would run with the values it was handed.
    bool AskUnwrapSettings(SUnwrapSettings&) override { return true; }
    // The filter goes in and out: the caller passes its first choice, and leaving it alone accepts
    // that. The offered values are recorded even when the returned target is empty.
    QString AskTarget(const QString& filters, const QString& defaultName, QString& filter) override
    {
        m_strOfferedFilters = filters;
        m_strOfferedName = defaultName;
        if (!m_strFilter.isEmpty())
        {
            filter = m_strFilter;
        }
        return m_strTarget;
    }
    void ShowVariationsNotice() override { ++m_iNotices; }
};

// Gives each test a tree with one trunk, three exporter descriptions and a target whose folder
// exists but is empty.
class ExportCommand : public CShellTest
{
protected:
    ExportCommand()
    {
        CTreeModel& model = m_cApp.GetModel();
        CGenerator* trunk = CreateGenerator(&model, model.FindNodeTemplate("Spine"));
        CreateLink(&model, model.GetTreeGenerator(), trunk);
        m_cApp.Settle();

        // The stand-in records its arguments and what each raw file held when it ran.
        m_cExporters.Write("StandIn.qme", Description("Stand-in", "standin", "Stand-in (*.fbx)",
                                                      "-binary \"two words\"", 20));
        // The lower rank, 10 against 20, puts it second in the offered filters. Its program is
        // never written, as no test chooses it.
        m_cExporters.Write("Other.qme", Description("Other", "other", "Other (*.obj)", "", 10));
        // The root element is not closed, so this description must be passed over: the first test
        // expects filters from the other two and the raw one alone.
        m_cExporters.Write("Broken.qme", "<ArbolixMeshExporter><Name>No program</Name>");
        // One argument goes on each line of standin.args, so an argument with a space still counts
        // once. The second loop skips arguments that are not files, such as -binary, and cksum
        // reads from standard input so that no file name gets into the sums.
        m_cExporters.Write("standin", "#!/bin/sh\n"
                                      "for a in \"$@\"; do echo \"$a\" >> \"$0.args\"; done\n"
                                      "for a in \"$@\"; do [ -f \"$a\" ] && cksum < \"$a\" >> "
                                      "\"$0.sums\"; done\n");
        // A freshly written text file lacks the execute permission, without which the script could
        // not be started.
        std::filesystem::permissions(m_cExporters.Path("standin"),
                                     std::filesystem::perms::owner_all);
        // The dot and the space are deliberate: the dot must not be taken for the start of an
        // extension, and the space must not split the path into two arguments.
        std::filesystem::create_directories(m_cOutput.Path("a.b c"));
        m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("a.b c/tree.fbx"));
    }

    // The values go into the XML unescaped, so they must not hold markup characters such as < or
    // &. Double quotes are fine in element text.
    static std::string Description(const std::string& name, const std::string& program,
                                   const std::string& filter, const std::string& extra, int rank)
    {
        return "<ArbolixMeshExporter><Name>" + name + "</Name><Executable>" + program +
               "</Executable><FileFilter>" + filter + "</FileFilter><ExtraArguments>" + extra +
               "</ExtraArguments><Rank>" + std::to_string(rank) + "</Rank></ArbolixMeshExporter>";
    }

    // The tests count on an empty list when the program never ran and so left no record.
    std::vector<std::string> Lines(const std::string& name) const
    {
        std::vector<std::string> lines;
        std::istringstream text(m_cExporters.Read(name));
        for (std::string line; std::getline(text, line);)
        {
            lines.push_back(line);
        }
        return lines;
    }

    // The order of these members matters: m_cExport is built from the path of m_cExporters, and
    // destruction in reverse order ends the command before its folders go.
    CHeadlessApp m_cApp{StagedPath("bin")};
    CTempFolder m_cExporters;
    CTempFolder m_cOutput;
    CAnsweringExport m_cExport{nullptr, m_cExporters.Path()};
};

TEST_F(ExportCommand, HandsEveryVariationToTheExporterAndCleansUp)
{
    const std::string folder = m_cOutput.Path("a.b c/");
    // Occupies the name that the second variation's raw file needs. The export has to use that
    // name and still leave this content in place afterwards.
    m_cOutput.Write("a.b c/tree_2.xml", "the user's own");
    m_cExport.m_iVariations = 3;
    m_cExport.Run(m_cApp.GetDocument(), {.m_bVariations = true});

    EXPECT_EQ(m_cExport.m_strOfferedFilters.toStdString(),
              "Stand-in (*.fbx);;Other (*.obj);;Arbolix Raw Mesh (*.xml)");
    // The extra arguments come first, with "two words" joined by its quotes, then the raw files in
    // order: tree.fbx gives tree.xml, tree_2.xml and tree_3.xml.
    EXPECT_THAT(Lines("standin.args"), ElementsAre("-binary", "two words", folder + "tree.xml",
                                                   folder + "tree_2.xml", folder + "tree_3.xml"));
    const std::vector<std::string> sums = Lines("standin.sums");
    // Three sums mean that all the raw files existed together while the program ran. It is an
    // assertion because the next lines index the list.
    ASSERT_EQ(sums.size(), 3u);
    // Sums that differ in pairs show that every raw file holds a mesh of its own, not one mesh
    // written three times.
    EXPECT_NE(sums[0], sums[1]);
    EXPECT_NE(sums[1], sums[2]);
    EXPECT_NE(sums[0], sums[2]);

    // The raw files are gone after the run, and the script makes no tree.fbx, so the user's file
    // is alone again.
    EXPECT_THAT(m_cOutput.List(), ElementsAre("a.b c/tree_2.xml"));
    EXPECT_EQ(m_cOutput.Read("a.b c/tree_2.xml"), "the user's own");
    EXPECT_EQ(m_cExport.m_iNotices, 1);
    EXPECT_TRUE(m_cApp.GetDocument().IsModified()) << "It holds the last variation";
}

TEST_F(ExportCommand, TheRawFilterKeepsTheFilesAndStartsNothing)
{
    m_cExport.m_strTarget = QString::fromStdString(m_cOutput.Path("a.b c/tree.xml"));
    m_cExport.m_strFilter = "Arbolix Raw Mesh (*.xml)";
    // The document needs a path for this check: the offered name comes from its file name, oak,
    // without the folder.
    m_cApp.GetDocument().SetFilePath(m_cOutput.Path("a.b c/oak.qpm"));
    m_cExport.Run(m_cApp.GetDocument(), {});
    EXPECT_EQ(m_cExport.m_strOfferedName.toStdString(), "oak.fbx") << "Not beside the model";
    EXPECT_THAT(m_cOutput.List(), ElementsAre("a.b c/tree.xml"));
    EXPECT_THAT(Lines("standin.args"), IsEmpty());
    EXPECT_EQ(m_cExport.m_iNotices, 0);
}

TEST_F(ExportCommand, CancellingTheSaveDialogWritesNothing)
{
    m_cExport.m_iVariations = 2;
    // Clearing the target acts as Cancel. Two variations are requested, so the unmodified document
    // below shows that none is made before a target is known.
    m_cExport.m_strTarget.clear();
    m_cExport.Run(m_cApp.GetDocument(), {.m_bVariations = true});
    EXPECT_THAT(m_cOutput.List(), IsEmpty());
    EXPECT_THAT(Lines("standin.args"), IsEmpty());
    EXPECT_FALSE(m_cApp.GetDocument().IsModified()) << "Cancelling made no variation";
}

TEST_F(ExportCommand, DismissingTheVariationsQuestionExportsItsFive)
{
    m_cExport.m_bAskVariations = true;
    // The driver changes nothing in the dialog and, with false, dismisses it instead of accepting.
    // The export still goes ahead with the question's own number.
    const CDialogDriver<QInputDialog> dismiss([](QInputDialog&) {}, false);
    m_cExport.Run(m_cApp.GetDocument(), {.m_bVariations = true});
    EXPECT_EQ(Lines("standin.args").size(), 2u + 5u) << "The extra arguments and five raw files";
    EXPECT_EQ(m_cExport.m_iNotices, 1);
}

TEST_F(ExportCommand, OnlyAnExporterThatNeverStartsOrIsKilledIsAnAlertThatNamesTheTarget)
{
    const std::string target = m_cExport.m_strTarget.toStdString();
    // The path in brackets is the target the user chose, not the raw file that was to be handed
    // over.
    const std::string alert = "<alert>The export to [" + target + "] failed.\n";
    struct SCase
    {
        const char* what;
        const char* script; ///< None: no program is there.
        // Compared as a whole and in order, the warning before the alert. An empty list demands
        // complete silence, as for an ordinary exit with 1 or 2.
        std::vector<std::string> messages;
    };
    // The second script kills itself through $$, its own process number, so it ends by a signal
    // and has no exit code. That is what separates it from the last two.
    const SCase cases[] = {
        {"cannot start",
         nullptr,
         {"<warning> The exporter application [standin] could not be started.\n", alert}},
        {"killed",
         "#!/bin/sh\nkill -9 $$\n",
         {"<warning> There may have been a problem with the exporter application [standin].\n",
          alert}},
        {"exits with 1", "#!/bin/sh\nexit 1\n", {}},
        {"exits with 2", "#!/bin/sh\nexit 2\n", {}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        // Clears the script of the previous round. Removing a file that is already absent, as
        // after the first case, is not an error.
        std::filesystem::remove(m_cExporters.Path("standin"));
        if (test.script != nullptr)
        {
            m_cExporters.Write("standin", test.script);
            std::filesystem::permissions(m_cExporters.Path("standin"),
                                         std::filesystem::perms::owner_all);
        }
        // Drops whatever was reported before, so that the comparison sees this run's messages
        // alone.
        m_cApp.TakeMessages();
        m_cExport.Run(m_cApp.GetDocument(), {});
        EXPECT_EQ(m_cApp.TakeMessages(), test.messages);
        EXPECT_THAT(m_cOutput.List(), IsEmpty()) << "The raw file goes whatever the outcome";
    }
}

TEST_F(ExportCommand, WhatAnExporterSaysReachesWhereOursGoesHoweverMuch)
{
    // Its failures it reports itself, on these channels; more than a pipe holds, on both.
    m_cExporters.Write("standin", "#!/bin/sh\n"
                                  "head -c 300000 /dev/zero | tr '\\0' o\n"
                                  "head -c 300000 /dev/zero | tr '\\0' e >&2\n"
                                  "for a in \"$@\"; do echo \"$a\" >> \"$0.args\"; done\n");
    // Needed by the first run here only if the rewritten file lost its permissions; setting them
    // again makes the script startable either way.
    std::filesystem::permissions(m_cExporters.Path("standin"), std::filesystem::perms::owner_all);
    // The capture redirects the file descriptors themselves, so it also catches what a child
    // process writes to the channels it inherits.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    m_cExport.Run(m_cApp.GetDocument(), {});
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The count is exact: a lost byte lowers it, and an o printed by anything else would raise it.
    EXPECT_EQ(std::ranges::count(output, 'o'), 300000) << "it went where ours goes";
    EXPECT_EQ(std::ranges::count(errors, 'e'), 300000);
    // The script records its arguments after both floods, so these lines also prove that it was
    // not left blocked on a full pipe.
    EXPECT_EQ(Lines("standin.args").size(), 3u) << "the extra arguments and the raw file";
}

TEST_F(ExportCommand, ARawFileThatCannotBeWrittenIsAnAlertWithTheCauseAndNothingStarts)
{
    // A plain file where the target needs a folder makes creating the raw file fail with ENOTDIR,
    // whatever the user's permissions.
    m_cOutput.Write("plain", "a file, not a folder");
    const std::string target = m_cOutput.Path("plain/tree.fbx");
    m_cExport.m_strTarget = QString::fromStdString(target);
    m_cApp.TakeMessages();
    m_cExport.Run(m_cApp.GetDocument(), {});
    EXPECT_THAT(m_cApp.TakeMessages(),
                testing::Contains("<alert>The export to [" + target +
                                  "] failed: " + std::generic_category().message(ENOTDIR) + ".\n"));
    EXPECT_THAT(Lines("standin.args"), IsEmpty());
    // The obstructing file is still there, and no partial raw file has joined it.
    EXPECT_THAT(m_cOutput.List(), ElementsAre("plain"));
}

TEST(ExporterDescriptions, NameTheFilesOfAnExport)
{
    struct SCase
    {
        std::string target;
        // Counts from zero, while the names count from one: index 0 adds no number, 1 gives _2 and
        // 2 gives _3.
        int index;
        std::string raw;
    };
    // Only the last extension is replaced, so tree.v2.obj keeps .v2. A dot before a separator
    // belongs to a folder, and the backslash counts as a separator too, so a.b/tree simply gains
    // .xml.
    const SCase cases[] = {
        {"out/tree.fbx", 0, "out/tree.xml"}, {"out/tree.fbx", 2, "out/tree_3.xml"},
        {"a.b/tree", 0, "a.b/tree.xml"},     {"a.b\\tree", 1, "a.b\\tree_2.xml"},
        {"tree.v2.obj", 0, "tree.v2.xml"},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(RawExportPath(test.target, test.index), test.raw) << test.target;
    }
    // A bare name: the save dialog puts it in the folder last used for exports.
    EXPECT_EQ(DefaultExportName("C:\\trees\\oak.v1.qpm", "Oak").toStdString(), "oak.v1.fbx");
    EXPECT_EQ(DefaultExportName("/trees/oak", "Oak").toStdString(), "oak.fbx");
    // Without a path the title serves instead, and its asterisk is dropped.
    EXPECT_EQ(DefaultExportName("", "Untitled*").toStdString(), "Untitled.fbx");
    // A suffix becomes part of a file name, so one with either separator is refused: it could lead
    // the file into another folder.
    EXPECT_FALSE(IsSafeFileSuffix("/../x"));
    EXPECT_FALSE(IsSafeFileSuffix("a\\b"));
    EXPECT_TRUE(IsSafeFileSuffix("_Unwrapped"));
}

TEST(ExporterDescriptions, HigherRanksComeFirstAndEqualOnesByName)
{
    CTempFolder folder;
    const auto describe = [&](const std::string& name, const std::string& rank)
    {
        folder.Write(name + ".qme", "<ArbolixMeshExporter><Name>" + name +
                                        "</Name><Executable>x</Executable><FileFilter>" + name +
                                        " (*.x)</FileFilter>" + rank + "</ArbolixMeshExporter>");
    };
    // Without a rank the exporter counts as 0, which puts it after the tens and before -1. Bravo
    // is described before Alpha, so their final order comes from the names and not from the order
    // of writing.
    describe("Unranked", "");
    describe("Bravo", "<Rank>10</Rank>");
    describe("Alpha", "<Rank>10</Rank>");
    // The blanks around the number must not hinder reading it as 20.
    describe("Spaced", "<Rank> 20 </Rank>");
    describe("Negative", "<Rank>-1</Rank>");
    std::vector<std::string> names;
    for (const SExporterDescription& exporter : ReadExporterDescriptions(folder.Path()))
    {
        names.push_back(exporter.Name + " " + std::to_string(exporter.Rank));
    }
    EXPECT_THAT(names,
                ElementsAre("Spaced 20", "Alpha 10", "Bravo 10", "Unranked 0", "Negative -1"));
}

TEST(ExporterDescriptions, ATypedExtensionChoosesItsExporter)
{
    const std::vector<SExporterDescription> exporters = {
        {.FileFilter = "FBX binary (*.fbx)"}, {.FileFilter = "Wavefront OBJ (*.obj *.OBJ)"}};
    const QString fbx = "FBX binary (*.fbx)";
    // The extension in the typed name outweighs the filter chosen in the dialog. The dot in the
    // folder a.b plays no part.
    EXPECT_EQ(ResolveExportFilter(exporters, fbx, "a.b/tree.obj"), "Wavefront OBJ (*.obj *.OBJ)");
    EXPECT_EQ(ResolveExportFilter(exporters, fbx, "tree.fbx"), fbx);
    // The raw format has no description in the list, yet .xml selects it.
    EXPECT_EQ(ResolveExportFilter(exporters, fbx, "tree.xml"), "Arbolix Raw Mesh (*.xml)");
    // With no extension there is nothing to go by, and the chosen filter stands.
    EXPECT_EQ(ResolveExportFilter(exporters, fbx, "tree"), fbx);
}

TEST(ExporterDescriptions, QuotesInPathsStayInTheirArgument)
{
    // No extra arguments here, so the result is just the paths. They must not go through the
    // splitting at blanks and quotes that the extra arguments get.
    const SExporterDescription exporter{.Executable = "x", .ExtraArguments = ""};
    const std::vector<std::string> paths = {"my \"tree\".xml", "a b.xml"};
    EXPECT_EQ(ExporterArguments(exporter, paths), QStringList({"my \"tree\".xml", "a b.xml"}));
}

} // namespace
