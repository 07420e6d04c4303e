/*
 * Holds the shipped guide against the program, so that help does not open at a missing or empty
 * place. The guide is read as text and taken apart with regular expressions into anchors, headings
 * and described terms. What it has to contain is gathered from the sources and from the properties
 * of live objects, so a new topic or property is checked without a change here. Further tests
 * cover how addresses are built, and drive the Help menu of a real main window whose OpenUrl
 * records pages instead of opening them.
 */
#include "core/KivProperty.h"
#include "document/HeadlessApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/ObjectManager.h"
#include "scene/KivLight.h"
#include "shell/ConsoleView.h"
#include "shell/HelpPages.h"
#include "shell/Preferences.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <set>

namespace
{

using testing::HasSubstr;

/// Finds the templates where the program would.
class CStagedApp : public CHeadlessApp
{
public:
    CStagedApp() : CHeadlessApp(StagedPath("bin")) {}
};

// A guide that cannot be opened is reported here, but the function still returns, with an empty
// text. Callers then find no anchors or headings and fail on their own checks too.
QString TextOfGuide()
{
    QFile guide(QString::fromStdString(StagedPath("help/index.html")));
    EXPECT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
    return QString::fromUtf8(guide.readAll());
}

QSet<QString> AnchorsOfGuide()
{
    QSet<QString> anchors;
    // The raw string needs its delimiter "re", because the pattern itself contains a bracket
    // followed by a quote, which would end a plain raw string.
    for (const auto& match : QRegularExpression(R"re(\bid="([^"]+)")re").globalMatch(TextOfGuide()))
    {
        anchors.insert(match.captured(1));
    }
    return anchors;
}

/// Every topic key that the code asks for, found in the sources so that a new one is checked too.
QStringList TopicsAskedForInTheSources()
{
    // The search below finds only calls with a literal key as their sole argument. A key that
    // reaches ShowHelpTopic in another way has to be listed by hand, as this one is.
    QStringList topics = {"Modeling.simplify"};
    const QRegularExpression call(R"re(ShowHelpTopic\("([^"]+)"\))re");
    QDirIterator files(QString::fromStdString(SourcePath("vevozev")), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QFile file(files.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const auto& match : call.globalMatch(QString::fromUtf8(file.readAll())))
        {
            topics.append(match.captured(1));
        }
    }
    // The topics of whole types are computed from their names, so no literal in the sources shows
    // them: "Tree Window" becomes "properties.tree_window".
    for (const char* type :
         {"Tree Generator", "Spine Generator", "Leaf Generator", "Zone Generator",
          "Proxy Generator", "Tree Window", "Fan", "Light", "Force", "Collision", "Camera"})
    {
        topics.append(QString::fromStdString(PropertyGroupTopic(type)));
    }
    return topics;
}

TEST(HelpPages, TheGuideHasAnAnchorForEveryTopicThatTheProgramOpens)
{
    const QSet<QString> anchors = AnchorsOfGuide();
    for (const QString& topic : TopicsAskedForInTheSources())
    {
        // The base address does not matter, as only the fragment is compared. Going through
        // HelpTopicUrl applies the program's own conversion, such as "preferences#navigation" to
        // "preferences.navigation".
        const QUrl url = HelpTopicUrl(QUrl("file:///guide.html"), topic.toStdString());
        EXPECT_TRUE(anchors.contains(url.fragment())) << topic.toStdString();
    }
}

// Tags go first and entities are decoded last; the other way round, a decoded "<" in the text
// would be taken for the start of a tag. The parameter is a copy because remove works in place.
QString PlainText(QString html)
{
    html.remove(QRegularExpression("<[^>]*>"));
    return html.simplified().replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
}

/// What the guide says under each anchor of the properties: from the element with the anchor to
/// the next element with an anchor of the properties.
struct SPropertySection
{
    QString m_strText;          ///< Without markup.
    QSet<QString> m_sDescribed; ///< The terms of its lists that have a description.
};

// Works in two passes, since a section's end is known only from the start of the next: first the
// anchors with their offsets, then the text between them.
std::map<QString, SPropertySection> PropertySectionsOfGuide()
{
    const QString guide = TextOfGuide();
    const QRegularExpression anchor(R"re(<[a-z0-9]+[^>]*\bid="(properties\.[^"]+)")re");
    // Terms and descriptions may run over several lines, hence the option that lets a dot match a
    // line feed. The lazy groups stop at the first closing tag.
    const QRegularExpression entry(R"re(<dt>(.*?)</dt>\s*<dd>(.*?)</dd>)re",
                                   QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::pair<QString, qsizetype>> starts;
    for (const auto& match : anchor.globalMatch(guide))
    {
        // The offset is that of the element's opening bracket, not of its id, so that PlainText
        // gets the whole tag and can strip it.
        starts.emplace_back(match.captured(1), match.capturedStart());
    }
    std::map<QString, SPropertySection> sections;
    for (size_t index = 0; index < starts.size(); ++index)
    {
        // With anchors at 100 and 250 the first section is the 150 characters from 100 on; the
        // last section runs to the end of the guide.
        const qsizetype end = index + 1 < starts.size() ? starts[index + 1].second : guide.size();
        const QString html = guide.mid(starts[index].second, end - starts[index].second);
        // If an anchor occurs twice, the later text replaces the earlier one, while the described
        // terms of both are kept.
        SPropertySection& section = sections[starts[index].first];
        section.m_strText = PlainText(html);
        for (const auto& match : entry.globalMatch(html))
        {
            // A term with an empty description is left out, so the test reports it as not
            // described.
            if (!PlainText(match.captured(2)).isEmpty())
            {
                section.m_sDescribed.insert(PlainText(match.captured(1)));
            }
        }
    }
    return sections;
}

/// The terms under which the guide describes the properties of a group, by the anchor that the
/// group's help opens: a property's name as the property bar shows it, without the group's, its
/// levels parted by commas ("Classic, Orientation, Sweep"). A property that is not in a group
/// is described with its type.
using DescribedTerms = std::map<std::string, std::set<std::string>>;

// Adds the visible properties of one object to `terms`. Names are copied as strings, so the object
// may be a temporary. Calls for several objects add up: a property needs a description as soon as
// one of them shows it.
void AddTermsOf(const KivPropertyContainer& object, const QUrl& guide, DescribedTerms& terms)
{
    for (const KivProperty* property : object.GetProperties())
    {
        // The display name holds the levels parted by colons, the group first. A name without a
        // colon is a property outside any group.
        QStringList path = QString::fromStdString(property->GetDisplayName()).split(':');
        if (path.front() == "Reserved" || !object.IsPropertyVisible(property))
        {
            continue;
        }
        std::string topic = PropertyGroupTopic(object.GetTypeName());
        if (path.size() > 1)
        {
            // The guide is passed along because the answer depends on it: a group without a
            // section of its own falls back to its type's topic, and its properties must then be
            // described there.
            topic = PropertyGroupHelpTopic(guide, object.GetTypeName(), path.front().toStdString());
            path.removeFirst();
        }
        // The elements of a list are numbered rows of the same properties.
        path.removeIf([](const QString& level) { return level.toUInt() > 0 || level == "0"; });
        // A display name "A:B:3:C" ends up as the term "B, C" under the topic of group A: the
        // group and the row number are gone. All rows of a list thus fall together in the set.
        terms[topic].insert(path.join(", ").toStdString());
    }
}

TEST(HelpPages, TheGuideDescribesEveryPropertyUnderTheAnchorThatItsGroupsHelpOpens)
{
    EnsureQtApplication();
    CStagedApp app;
    const QUrl guide = QUrl::fromLocalFile(QString::fromStdString(StagedPath("help/index.html")));
    DescribedTerms terms;
    QDirIterator templates(QString::fromStdString(StagedPath("templates")), {"*.qtt"}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (templates.hasNext())
    {
        // A fresh window for each template keeps the generators of one from mixing with those of
        // the next.
        CTreeWindow tree;
        ASSERT_TRUE(tree.LoadTemplate(templates.next().toStdString()));
        for (const CGenerator* generator : tree.GetModel().GetGenerators())
        {
            AddTermsOf(*generator, guide, terms);
        }
    }
    // The remaining kinds of object are not among the generators, so they are taken from an empty
    // tree or made on the spot.
    CTreeWindow tree;
    AddTermsOf(tree, guide, terms);
    AddTermsOf(*tree.GetModel().GetFan(), guide, terms);
    AddTermsOf(*tree.GetModel().GetLight(), guide, terms);
    AddTermsOf(CForceObject(&tree.GetModel()), guide, terms);
    AddTermsOf(*CreateCollisionObject(&tree.GetModel()), guide, terms);
    AddTermsOf(C3dCamera(), guide, terms);
    // Guards against passing on nothing: if no templates were found, the loops below would have
    // little to check.
    EXPECT_GT(terms.size(), 60u);

    const std::map<QString, SPropertySection> sections = PropertySectionsOfGuide();
    for (const auto& [topic, names] : terms)
    {
        const auto section = sections.find(QString::fromStdString(topic));
        // Must end the test when the anchor is missing, since the next line reads through the
        // iterator.
        ASSERT_NE(section, sections.end()) << "No anchor " << topic;
        // More than 40 characters are asked for, so that an anchor with a bare heading does not
        // pass as a description.
        EXPECT_GT(section->second.m_strText.size(), 40) << "Next to nothing under " << topic;
        for (const std::string& name : names)
        {
            EXPECT_TRUE(section->second.m_sDescribed.contains(QString::fromStdString(name)))
                << topic << " does not describe " << name;
        }
    }
}

/// A note that sends the user to a section of the guide by its title, found in the sources.
TEST(HelpPages, TheGuideHasEverySectionThatANoteNames)
{
    const QString guide = TextOfGuide();
    // A dot does not match a line feed here, so a heading is found only if it stands on one line.
    const QRegularExpression heading(R"re(<h[1-4][^>]*>(.*?)</h[1-4]>)re");
    QSet<QString> headings;
    for (const auto& match : heading.globalMatch(guide))
    {
        headings.insert(PlainText(match.captured(1)));
    }
    // The optional quotes let a note run over two adjacent string literals, broken before
    // "documentation". From "see the Wind section of the documentation" the captured title is
    // "Wind".
    const QRegularExpression note(
        R"re(see the ([A-Z][^"]*?) section of the\s*"?\s*"?\s*documentation)re");
    int notes = 0;
    QDirIterator files(QString::fromStdString(SourcePath("vevozev")), {"*.cpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
    {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        for (const auto& match : note.globalMatch(QString::fromUtf8(file.readAll())))
        {
            ++notes;
            EXPECT_TRUE(headings.contains(match.captured(1))) << match.captured(1).toStdString();
        }
    }
    // Without a single match the loop would check nothing, for instance after a change in how the
    // notes are worded.
    EXPECT_GT(notes, 0);
}

TEST(HelpPages, AddressesComeFromThePreferencesAndOnlyTheGuideHasADefault)
{
    SPreferences preferences;
    const QUrl guide = HelpPageUrl(EHelpPage::Guide, preferences, "/opt/arbolix/bin");
    // The default is found from the program's folder: its parent holds "help" beside "bin".
    EXPECT_EQ(guide, QUrl::fromLocalFile("/opt/arbolix/help/index.html"));
    EXPECT_TRUE(HelpPageUrl(EHelpPage::Store, preferences, "/opt/arbolix/bin").isEmpty());
    EXPECT_TRUE(HelpPageUrl(EHelpPage::Videos, preferences, "/opt/arbolix/bin").isEmpty());

    // The blanks around the address must be trimmed, and the next address lacks a scheme. QUrl
    // alone would read a bare "videos.example.org" as a path and leave the host empty, so the
    // check on the host shows that one was supplied.
    preferences.m_strDocumentationAddress = " https://docs.example.org/guide.html ";
    preferences.m_strVideoAddress = "videos.example.org";
    EXPECT_EQ(HelpPageUrl(EHelpPage::Guide, preferences, "/opt/arbolix/bin"),
              QUrl("https://docs.example.org/guide.html"));
    EXPECT_EQ(HelpPageUrl(EHelpPage::Videos, preferences, "/opt/arbolix/bin").host(),
              "videos.example.org");

    // The "#" in the topic becomes a dot, as the address already uses that sign to set off its
    // fragment.
    EXPECT_EQ(HelpTopicUrl(guide, "preferences#navigation").toString(),
              "file:///opt/arbolix/help/index.html#preferences.navigation");
    EXPECT_EQ(PropertyGroupTopic("Tree Window"), "properties.tree_window");
}

/// Takes the pages that it would open in the browser.
class CStagedMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }

    std::vector<QUrl> m_vOpened;

protected:
    // Returning true tells the window that the page was opened, so it has no failure to report.
    bool OpenUrl(const QUrl& url) override
    {
        m_vOpened.push_back(url);
        return true;
    }
};

class HelpMenu : public CShellTest
{
protected:
    // Compares the text with its ampersand, the mark of the shortcut key, so callers write
    // "&Store". An unknown entry throws, since a reference cannot stand for nothing, and the test
    // fails with the name in the message.
    QAction& Entry(const QString& text)
    {
        for (QAction* menu : m_pWindow->menuBar()->actions())
        {
            if (menu->text() == "&Help")
            {
                for (QAction* action : menu->menu()->actions())
                {
                    if (action->text() == text)
                    {
                        return *action;
                    }
                }
            }
        }
        throw std::invalid_argument("No help entry " + text.toStdString());
    }

    /// The console's text once each of `awaited` shows in it, or after a generous while: the
    /// console gathers what is written and shows it at its next refresh.
    std::string ConsoleText(std::initializer_list<const char*> awaited) const
    {
        const auto text = [this]
        { return m_pWindow->findChild<CConsoleView*>("ConsoleView")->toPlainText().toStdString(); };
        WaitUntil(
            [&]
            {
                const std::string shown = text();
                return std::all_of(awaited.begin(), awaited.end(),
                                   [&](const char* line)
                                   { return shown.find(line) != std::string::npos; });
            });
        // Returned even when the wait ran out, so that the caller's own check fails and prints
        // what the console did show.
        return text();
    }

    // Empty until a test makes the window itself, which leaves it time to store preferences first.
    std::unique_ptr<CStagedMainWindow> m_pWindow;
};

TEST_F(HelpMenu, OpensTheShippedGuideAndSaysWhenAPageHasNoAddress)
{
    m_pWindow = std::make_unique<CStagedMainWindow>();
    Entry("&User guide").trigger();
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 1u);
    EXPECT_TRUE(QFile::exists(m_pWindow->m_vOpened[0].toLocalFile()));

    m_pWindow->ShowHelpTopic("Modeling.simplify");
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 2u);
    EXPECT_EQ(m_pWindow->m_vOpened[1].fragment(), "Modeling.simplify");

    // A group's help opens its own description, or its kind's where the guide has none.
    m_pWindow->ShowPropertyGroupHelp("Fan", "Gusting");
    m_pWindow->ShowPropertyGroupHelp("Fan", "No such group");
    // A group that several types have alike is described once for all of them.
    m_pWindow->ShowPropertyGroupHelp("Fan", "Transform");
    // One page from the menu, one topic and three groups make five. The size is asserted before
    // the entries are read by index.
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 5u);
    EXPECT_EQ(m_pWindow->m_vOpened[2].fragment(), "properties.fan.gusting");
    EXPECT_EQ(m_pWindow->m_vOpened[3].fragment(), "properties.fan");
    EXPECT_EQ(m_pWindow->m_vOpened[4].fragment(), "properties.shared.transform");

    Entry("&Store").trigger();
    Entry("&Video tutorials").trigger();
    // Still five: without an address the two entries open nothing and only write to the console.
    EXPECT_EQ(m_pWindow->m_vOpened.size(), 5u);
    const std::string console = ConsoleText(
        {"No address is set for the store", "No address is set for the video tutorials"});
    EXPECT_THAT(console, HasSubstr("No address is set for the store"));
    EXPECT_THAT(console, HasSubstr("No address is set for the video tutorials"));
}

TEST_F(HelpMenu, OpensTheAddressesOfThePreferencesAndNamesAMissingGuide)
{
    // Stored before the window is made, so that the preferences are in place however early it
    // reads them.
    QSettings().setValue("preferences/store_address", "https://store.example.org/trees");
    QSettings().setValue("preferences/documentation_address", "/nowhere/guide.html");
    m_pWindow = std::make_unique<CStagedMainWindow>();

    Entry("&Store").trigger();
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 1u);
    EXPECT_EQ(m_pWindow->m_vOpened[0], QUrl("https://store.example.org/trees"));

    m_pWindow->ShowHelpTopic("forces");
    // Still only the store's page: a local guide that does not exist is not opened, and the
    // console names its path instead.
    EXPECT_EQ(m_pWindow->m_vOpened.size(), 1u);
    EXPECT_THAT(ConsoleText({"[/nowhere/guide.html] is missing"}),
                HasSubstr("[/nowhere/guide.html] is missing"));
}

} // namespace
