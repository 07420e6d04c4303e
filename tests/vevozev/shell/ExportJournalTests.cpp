/*
 * Checks that an export journal survives writing and reading, that a bare list of moves is still
 * read, and that anything else is refused as a whole.
 */
#include "shell/ExportJournal.h"

#include <gmock/gmock.h>

namespace
{

TEST(ExportJournal, ReadsBackWhatItWritesAndTheListOfMovesOfEarlierVersions)
{
    const SExportJournal journal = {
        .m_vFolders = {"/home/ann/trees", "/"},
        .m_vMoved = {{"/home/ann/trees/Oak \"2\".xml", "/home/ann/trees/~Oak \"2\".xml.1.aside"},
                     {"/Elm.xml", MakeAsidePath("/Elm.xml", 999)}},
    };
    const QByteArray written = FormatExportJournal(journal);
    EXPECT_EQ(ParseExportJournal(written.toStdString()), journal);

    // The older form is only the array of pairs, so the folders stay empty.
    const SExportJournal earlier = {.m_vMoved = {{"/a/Oak.xml", "/a/~Oak.xml.2.aside"}}};
    EXPECT_EQ(ParseExportJournal(R"([["/a/Oak.xml", "/a/~Oak.xml.2.aside"]])"), earlier);

    // Each text breaks one rule: folder paths are absolute, no unknown keys, aside numbers stop at
    // 999 and are not negative, the aside name matches its original, and entries are pairs of
    // clean file paths.
    for (const char* foreign : {
             R"({"folders": ["trees"], "moved": []})",
             R"({"folders": [], "moved": [], "run": "/bin/sh"})",
             R"([["/a/Oak.xml", "/a/~Oak.xml.1000.aside"]])",
             R"([["/a/Oak.xml", "/a/~Oak.xml.-1.aside"]])",
             R"([["/a/Oak.xml", "/a/~Elm.xml.1.aside"]])",
             R"([["/a/Oak.xml", "/a/~Oak.xml.1.aside", "/b"]])",
             R"([["/a//Oak.xml", "/a//~Oak.xml.1.aside"]])",
             R"([["/a/", "/a/~.1.aside"]])",
             "",
         })
    {
        EXPECT_EQ(ParseExportJournal(foreign), std::nullopt) << foreign;
    }
}

} // namespace
