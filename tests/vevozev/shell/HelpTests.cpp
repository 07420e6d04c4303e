#include "core/KivProperty.h"
#include "document/HeadlessApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "scene/KivLight.h"
#include "shell/ConsoleView.h"
#include "shell/HelpPages.h"
#include "shell/Preferences.h"
#include "shell/main_window/MainWindow.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/ShellTest.h"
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

QSet<QString> AnchorsOfGuide()
{
    QFile guide(QString::fromStdString(StagedPath("help/index.html")));
    EXPECT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
    QSet<QString> anchors;
    const QString text = QString::fromUtf8(guide.readAll());
    for (const auto& match : QRegularExpression(R"re(\bid="([^"]+)")re").globalMatch(text))
    {
        anchors.insert(match.captured(1));
    }
    return anchors;
}

/// Every topic key that the code asks for, found in the sources so that a new one is checked too.
QStringList TopicsAskedForInTheSources()
{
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
        const QUrl url = HelpTopicUrl(QUrl("file:///guide.html"), topic.toStdString());
        EXPECT_TRUE(anchors.contains(url.fragment())) << topic.toStdString();
    }
}

/// The groups of properties that the property bar shows for an object, each with the object's type.
void AddGroupTopics(const KivPropertyContainer& object, std::set<std::string>& topics)
{
    for (const KivProperty* property : object.GetProperties())
    {
        const std::string& name = property->GetName();
        const std::string group = name.substr(0, name.find(':'));
        if (group != "Reserved" && object.IsPropertyVisible(property))
        {
            topics.insert(PropertyGroupTopic(object.GetTypeName(), group));
        }
    }
}

TEST(HelpPages, TheGuideDescribesEveryGroupOfPropertiesOfEveryKindOfGenerator)
{
    EnsureQtApplication();
    CStagedApp app;
    std::set<std::string> topics;
    QDirIterator templates(QString::fromStdString(StagedPath("templates")), {"*.qtt"}, QDir::Files,
                           QDirIterator::Subdirectories);
    while (templates.hasNext())
    {
        CTreeWindow tree;
        ASSERT_TRUE(tree.LoadTemplate(templates.next().toStdString()));
        for (const CGenerator* generator : tree.GetModel().GetGenerators())
        {
            AddGroupTopics(*generator, topics);
        }
    }
    CTreeWindow tree;
    AddGroupTopics(*tree.GetModel().GetFan(), topics);
    AddGroupTopics(*tree.GetModel().GetLight(), topics);
    AddGroupTopics(CForceObject(&tree.GetModel()), topics);
    EXPECT_GT(topics.size(), 60u);

    const QSet<QString> anchors = AnchorsOfGuide();
    for (const std::string& topic : topics)
    {
        EXPECT_TRUE(anchors.contains(QString::fromStdString(topic))) << topic;
    }
}

TEST(HelpPages, AddressesComeFromThePreferencesAndOnlyTheGuideHasADefault)
{
    SPreferences preferences;
    const QUrl guide = HelpPageUrl(EHelpPage::Guide, preferences, "/opt/arbolix/bin");
    EXPECT_EQ(guide, QUrl::fromLocalFile("/opt/arbolix/help/index.html"));
    EXPECT_TRUE(HelpPageUrl(EHelpPage::Store, preferences, "/opt/arbolix/bin").isEmpty());
    EXPECT_TRUE(HelpPageUrl(EHelpPage::Videos, preferences, "/opt/arbolix/bin").isEmpty());

    preferences.m_strDocumentationAddress = " https://docs.example.org/guide.html ";
    preferences.m_strVideoAddress = "videos.example.org";
    EXPECT_EQ(HelpPageUrl(EHelpPage::Guide, preferences, "/opt/arbolix/bin"),
              QUrl("https://docs.example.org/guide.html"));
    EXPECT_EQ(HelpPageUrl(EHelpPage::Videos, preferences, "/opt/arbolix/bin").host(),
              "videos.example.org");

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
    bool OpenUrl(const QUrl& url) override
    {
        m_vOpened.push_back(url);
        return true;
    }
};

class HelpMenu : public CShellTest
{
protected:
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
        return text();
    }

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
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 4u);
    EXPECT_EQ(m_pWindow->m_vOpened[2].fragment(), "properties.fan.gusting");
    EXPECT_EQ(m_pWindow->m_vOpened[3].fragment(), "properties.fan");

    Entry("&Store").trigger();
    Entry("&Video tutorials").trigger();
    EXPECT_EQ(m_pWindow->m_vOpened.size(), 4u);
    const std::string console = ConsoleText(
        {"No address is set for the store", "No address is set for the video tutorials"});
    EXPECT_THAT(console, HasSubstr("No address is set for the store"));
    EXPECT_THAT(console, HasSubstr("No address is set for the video tutorials"));
}

TEST_F(HelpMenu, OpensTheAddressesOfThePreferencesAndNamesAMissingGuide)
{
    QSettings().setValue("preferences/store_address", "https://store.example.org/trees");
    QSettings().setValue("preferences/documentation_address", "/nowhere/guide.html");
    m_pWindow = std::make_unique<CStagedMainWindow>();

    Entry("&Store").trigger();
    ASSERT_EQ(m_pWindow->m_vOpened.size(), 1u);
    EXPECT_EQ(m_pWindow->m_vOpened[0], QUrl("https://store.example.org/trees"));

    m_pWindow->ShowHelpTopic("forces");
    EXPECT_EQ(m_pWindow->m_vOpened.size(), 1u);
    EXPECT_THAT(ConsoleText({"[/nowhere/guide.html] is missing"}),
                HasSubstr("[/nowhere/guide.html] is missing"));
}

} // namespace
