/*
 * Saves documents, damages or moves the files, loads them again and checks the model, the file on
 * disk and the messages. The usual path is to grow a tree, take Stored or Geometry as the
 * reference, load a file and compare after Settle. A refused load or failed save has to leave both
 * the open document and the older file as they were. Tests that provoke messages must take them,
 * or the fixture fails them at the end. The last two tests need no document and check path
 * handling alone.
 */
#include "core/KivMultiProperty.h"
#include "document/DocumentPaths.h"
#include "generation/CollisionObject.h"
#include "leaf/LeafSlots.h"
#include "model/UnwrapSettings.h"
#include "model/Visibility.h"
#include "scene/KivLight.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/FullDisk.h"
#include "tests/vevozev/document/DocumentTest.h"
#include "wind/Fan.h"
#include "xml/KivCompression.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using FileTest = CDocumentTest;

TEST_F(FileTest, ALoadedTreeIsTheOneThatWasSaved)
{
    // In force for the whole test: a number written or parsed with a decimal comma would not
    // survive the round trip.
    const CDecimalCommaLocale locale;
    GrowTree();
    Edit(*Document().AddForce(FT_GNARL), "Force:Strength", 0.75f);
    CreateCollisionObject(&Model())->SetShape({.m_bCapsule = true, .m_vecEnd = {0, 0, 4}});
    // Instances count from 0, so three are needed before "Materials:Branch:2:Material" can be set
    // below.
    dynamic_cast<KivMultiProperty&>(Fixture::Property(Named("Limbs"), "Materials:Branch"))
        .SetInstanceCount(3);
    // The ampersand and angle brackets in the name have to be escaped in the XML and restored on
    // reading.
    Edit(Named("Limbs"), "Materials:Branch:2:Material", AddMaterial("Moss & <bark>"));
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    m_cApp.AddUndoStep(&leaves, "add", true);
    m_cApp.AddUndoStep(CreateLink(&Model(), &Named("Twigs"), &Fixture::SetCount(leaves, 4)), "add",
                       true);
    leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    EditNode(NodeOf("Twigs", 3), 0.5f);
    Delete(NodeOf("Limbs", 2));

    // The first pass saves compressed and without what can be generated again, the second plain
    // and in full. The second pass works on the document that the first one loaded last.
    for (const bool compatible : {false, true})
    {
        Edit(Tree(), "File:Maximize compatibility", compatible);
        Edit(Tree(), "File:Use compression", !compatible);
        const std::vector<float> geometry = Geometry();
        // Two empty lists would also compare as equal, so the reference must hold a real amount of
        // geometry.
        ASSERT_GT(geometry.size(), 1000U);
        ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
        // These two bytes open every gzip file.
        EXPECT_EQ(m_cFolder.Read("oak.qpm").starts_with("\x1f\x8b"), !compatible);

        // Emptying the document first ensures that what is compared below came from the file and
        // not from the model still in memory.
        m_cApp.NewDocument();
        ASSERT_TRUE(Document().Load(m_cFolder.Path("oak.qpm")));
        m_cApp.Settle();
        EXPECT_EQ(Document().GetName(), "oak.qpm");
        // A deleted node keeps its place in the generator's list and is only marked, so the index
        // still finds it.
        EXPECT_TRUE(NodeOf("Limbs", 2).IsDeleted());
        EXPECT_EQ(NodeOf("Twigs", 3).GetSizeEdit(), 0.5f);
        EXPECT_TRUE(SameGeometry(Geometry(), geometry));
        // Four leaves on each twig of the two limbs that are left.
        EXPECT_EQ(CountOccurrences(m_cFolder.Read("raw.xml"), "\"FacingLeaf\""), 2 * 2 * 4);

        // Unpacked, the file says the same.
        std::string error;
        const std::string plain = ReadPlainOrGzipFile(m_cFolder.Path("oak.qpm"), error).value();
        m_cApp.NewDocument();
        ASSERT_TRUE(Document().Load(m_cFolder.Write("plain.qpm", plain)));
        m_cApp.Settle();
        EXPECT_TRUE(SameGeometry(Geometry(), geometry));
    }
}

TEST_F(FileTest, SmartSaveLeavesOutWhatGeneratorsMakeAgain)
{
    GrowTree();
    // Untouched, the tree needs only its own node and the trunk in the file.
    EXPECT_EQ(CountOccurrences(Stored(), "<Node "), 2);
    EditNode(NodeOf("Twigs", 3), 0.5f);
    // One edited twig brings in the three limbs and both twigs of its limb, 7 nodes in all; the
    // four other twigs are still left out.
    EXPECT_EQ(CountOccurrences(Stored(), "<Node "), 2 + 3 + 2);
    EXPECT_EQ(CountOccurrences(Stored(), "_node_"), 0);

    Edit(Tree(), "File:Maximize compatibility", true);
    // In full, the tree's own node, the trunk, 3 limbs and 6 twigs make 11, and each is written
    // with its name.
    EXPECT_EQ(CountOccurrences(Stored(), "_node_"), 2 + 3 + 6);
}

TEST_F(FileTest, NodesTakeBackTheNamesTheyWereSavedWith)
{
    GrowTree();
    Edit(Tree(), "File:Maximize compatibility", true);
    const std::string name = NodeOf("Limbs", 1).GetName();
    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));

    m_cApp.NewDocument();
    ASSERT_TRUE(Document().Load(m_cFolder.Path("oak.qpm")));
    // The qualified call skips any override and reads the name held in the base class. There is no
    // Settle before it, so this is the name as loaded.
    EXPECT_EQ(NodeOf("Limbs", 1).KivBase::GetName(), name);
    EXPECT_EQ(Document().GetName(), "oak.qpm");
}

// Children read from a file stand in the file's order, whatever order generation would give them.
TEST_F(FileTest, ReadChildrenKeepTheOrderOfTheFile)
{
    GrowTree();
    AddBranches("Spurs", Named("Trunk"), 1);
    // The search below finds elements by node names, which are written only in this mode.
    Edit(Tree(), "File:Maximize compatibility", true);
    const auto childOrder = [&]
    {
        std::string names;
        for (const auto& child : NodeOf("Trunk", 0).GetChildNodes())
        {
            names += child->GetGenerator()->GetName() + " ";
        }
        return names;
    };
    // Generation puts the spur first although its generator was added last, so the order after
    // loading can only come from the file.
    ASSERT_EQ(childOrder(), "Spurs Limbs Limbs Limbs ");

    // The spur's element moves behind those of the limbs.
    std::string text = Stored();
    // Takes the nearest opening tag before the position and the nearest closing tag after it,
    // which is right only as long as Node elements do not contain one another.
    const auto elementAround = [&](size_t inside)
    {
        const size_t begin = text.rfind("<Node ", inside);
        const size_t end = text.find("</Node>", inside) + std::string_view("</Node>").size();
        return std::pair(begin, end);
    };
    const auto [spurBegin, spurEnd] = elementAround(text.find(">Spurs_node_"));
    const size_t limbsEnd = elementAround(text.rfind(">Limbs_node_")).second;
    ASSERT_LT(spurEnd, limbsEnd);
    const std::string spur = text.substr(spurBegin, spurEnd - spurBegin);
    // Inserting at the later place first leaves spurBegin valid; erasing first would shift
    // limbsEnd by the length of the spur.
    text.insert(limbsEnd, spur);
    text.erase(spurBegin, spur.size());

    ASSERT_TRUE(Document().Load(m_cFolder.Write("moved.qpm", text)));
    m_cApp.Settle();
    EXPECT_EQ(childOrder(), "Limbs Limbs Limbs Spurs ");
}

TEST_F(FileTest, TheTriangleCountIsOfWhatIsShown)
{
    GrowTree();
    CGenerator& leaves = *CreateGenerator(&Model(), Model().FindNodeTemplate("Leaf"));
    CreateLink(&Model(), &Named("Twigs"), &Fixture::SetCount(leaves, 4));
    leaves.AssignMesh(c_iNoAsset, {.m_iSlot = SLeafSlot::LeafType, .m_bAllRows = true});
    m_cApp.Settle();
    const auto countTriangles = [&]
    {
        // The match results point into this string, so it needs a name and must outlive them.
        const std::string stored = Stored();
        std::smatch count;
        EXPECT_TRUE(std::regex_search(stored, count, std::regex("<TotalTriangles>(\\d+)<")));
        return std::stoi(count[1]);
    };
    const int all = countTriangles();

    // Two triangles a card, four cards on each of the six twigs.
    Select({&leaves});
    VisibilityAction(Model(), EVisibilityAction::ToggleHidden);
    m_cApp.Settle();
    EXPECT_EQ(countTriangles(), all - 6 * 4 * 2);
    // The leaves are still selected, so the same action shows them again.
    VisibilityAction(Model(), EVisibilityAction::ToggleHidden);
    m_cApp.Settle();
    EXPECT_EQ(countTriangles(), all);
}

TEST_F(FileTest, TexturesAreFoundWhenTheFolderHasMoved)
{
    const std::string texture = m_cFolder.Write("old/maps/bark.tga", "");
    const int material = AddMaterial("Bark");
    Model().GetAssets().GetMaterial(material)->Layers[LAYER_DIFFUSE].Filename = texture;
    ASSERT_TRUE(Document().Save(m_cFolder.Path("old/oak.qpm")));
    // The absolute path of the texture is now gone, and only its place relative to the document,
    // maps/bark.tga, still leads to it.
    std::filesystem::rename(m_cFolder.Path("old"), m_cFolder.Path("new"));

    ASSERT_TRUE(Document().Load(m_cFolder.Path("new/oak.qpm")));
    EXPECT_EQ(Model().GetAssets().GetMaterial(material)->Layers[LAYER_DIFFUSE].Filename,
              m_cFolder.Path("new/maps/bark.tga"));

    // Saving with true also copies the texture, directly beside the document and without its maps
    // folder.
    ASSERT_TRUE(Document().Save(m_cFolder.Write("gift/oak.qpm", ""), true));
    EXPECT_TRUE(std::filesystem::exists(m_cFolder.Path("gift/bark.tga")));
}

TEST_F(FileTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string path = m_cFolder.Path("oak.qpm");
    ASSERT_TRUE(Document().Save(path));
    const std::string old = m_cFolder.Read("oak.qpm");
    // Compared at the end, this list shows that neither failed save leaves a partial or temporary
    // file behind.
    const std::vector<std::string> files = m_cFolder.List();
    GrowTree();

    const CFullDisk disk(1000);
    EXPECT_FALSE(Document().Save());
    EXPECT_EQ(TakeMessages(), "<alert>There was an error saving to the file [" + path + "]\n");
    m_cApp.m_bAutosaving = true;
    // A failed autosave reports nothing: a message here would stay untaken and fail the test in
    // the fixture's destructor.
    EXPECT_FALSE(Document().Save(m_cFolder.Path("oak.qbk")));

    EXPECT_TRUE(m_cFolder.Read("oak.qpm") == old);
    EXPECT_EQ(m_cFolder.List(), files);
    // The asterisk stays, so the document still counts as modified after both failures.
    EXPECT_EQ(Document().GetName(), "oak.qpm*");
}

TEST_F(FileTest, ASaveCutShortByTheSystemLeavesTheOldFileWhole)
{
    const std::string path = m_cFolder.Path("oak.qpm");
    GrowTree();
    ASSERT_TRUE(Document().Save(path));
    const std::string old = m_cFolder.Read("oak.qpm");
    // Plain and in full, the new file is larger than the old compressed one, so saving is sure to
    // pass the limit set to the old size.
    Edit(Tree(), "File:Use compression", false);
    Edit(Tree(), "File:Maximize compatibility", true);

    // The system stops a copy of this program at the first byte beyond the limit, as a crash
    // would. The copy does nothing else, so that the threads that it lacks do not matter.
    const pid_t child = fork();
    if (child == 0)
    {
        // The child is meant to die, and a limit of zero keeps it from leaving a core dump.
        const rlimit noCore = {};
        setrlimit(RLIMIT_CORE, &noCore);
        const rlimit room = {.rlim_cur = old.size(), .rlim_max = RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &room);
        // The default action ends the process. If the signal were ignored, the write would merely
        // fail with an error, which is another case.
        std::signal(SIGXFSZ, SIG_DFL);
        alarm(60); // rather than wait for ever
        Document().Save();
        // Reached only if the save was not stopped. _exit runs no destructors, so the child cannot
        // remove the folder that the parent still uses, and the check for a signal then fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Naming the signal also tells the intended stop from the alarm or a crash.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;

    EXPECT_TRUE(m_cFolder.Read("oak.qpm") == old);
    ASSERT_TRUE(Document().Load(path));
    EXPECT_EQ(Document().GetName(), "oak.qpm");
}

TEST_F(FileTest, ADamagedFileIsRefusedAndChangesNothing)
{
    GrowTree();
    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    // Made after the save, so the open document has an unsaved change that a refused load could
    // lose.
    EditNode(NodeOf("Twigs", 3), 0.5f);
    const std::string before = Stored();
    const std::vector<float> geometry = Geometry();
    // The compressed bytes left by the Stored call above, copied now because expectRefused calls
    // Stored again and overwrites the file.
    const std::string zipped = m_cFolder.Read("stored.qbk");

    // The message names the file, and the open model stays as it was, changes and all.
    const auto expectRefused = [&](bool loaded, const std::string& name, const char* message)
    {
        EXPECT_FALSE(loaded) << name;
        const std::string messages = TakeMessages();
        EXPECT_EQ(CountOccurrences(messages, message), 1) << messages;
        EXPECT_EQ(CountOccurrences(messages, "[" + m_cFolder.Path(name) + "]"), 1) << messages;
        EXPECT_EQ(CountOccurrences(messages, "\n"), 1) << "the refusal alone: " << messages;
        EXPECT_TRUE(SameText(Stored(), before));
        EXPECT_EQ(Document().GetName(), "oak.qpm*");
        EXPECT_TRUE(Document().IsModified());
        EXPECT_EQ(NodeOf("Twigs", 3).GetSizeEdit(), 0.5f);
    };
    const std::pair<std::string, std::string> damaged[] = {
        {"empty.qpm", ""},
        {"cut.qpm", zipped.substr(0, zipped.size() - 20)},
        {"half.qpm", before.substr(0, before.size() / 2)},
        {"garbled.qpm", std::string(zipped).replace(zipped.size() / 2, 64, 64, '\x55')}};
    for (const auto& [name, bytes] : damaged)
    {
        expectRefused(Document().Load(m_cFolder.Write(name, bytes)), name, "invalid or corrupt");
    }
    expectRefused(Document().Load(m_cFolder.Path("missing.qpm")), "missing.qpm", "cannot be found");
    for (const char* text : {"<Other><Window/></Other>", "<Arbolix/>"})
    {
        expectRefused(Document().Load(m_cFolder.Write("other.qpm", text)), "other.qpm",
                      "not a valid Arbolix file");
    }
    for (const char* kind : {"Generator", "Node"})
    {
        // Drops the Type attribute and leaves the rest of the element, so the XML is still well
        // formed.
        expectRefused(LoadAltered(kind + std::string(" Type=\"Tree\""), kind), "altered.qpm",
                      "invalid or corrupt");
    }
    // Removes four characters, which leaves the identifier too short.
    expectRefused(LoadAltered("<GeneratorGUID>....", "<GeneratorGUID>"), "altered.qpm",
                  "invalid or corrupt");

    // The content is a valid document, so the extension alone causes this refusal.
    EXPECT_FALSE(Document().Load(m_cFolder.Write("tree.qrt", before)));
    EXPECT_EQ(CountOccurrences(TakeMessages(), "compiled Arbolix Model"), 1);
    EXPECT_TRUE(SameGeometry(Geometry(), geometry));
}

TEST_F(FileTest, AFileDamagedAtRandomIsReadOrRefusedWithoutHarm)
{
    GrowTree();
    Document().AddForce(FT_GNARL);
    EditNode(NodeOf("Twigs", 3), 0.5f);
    Delete(NodeOf("Limbs", 1));
    Edit(Tree(), "File:Maximize compatibility", true);
    const std::string text = Stored();

    // Numbers turn absurd, identifiers name other objects, and text goes missing.
    std::vector<std::pair<size_t, size_t>> numbers;
    std::vector<std::pair<size_t, size_t>> ids;
    // Both patterns capture only the text between the tags, and the places kept are those of the
    // capture. An identifier is 22 base64 characters followed by "==", which is 16 bytes.
    for (const auto& [pattern, places] : {std::pair(std::regex(">(-?[0-9.]+)<"), &numbers),
                                          std::pair(std::regex(">([A-Za-z0-9+/]{22}==)<"), &ids)})
    {
        for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern);
             match != std::sregex_iterator(); ++match)
        {
            places->emplace_back(match->position(1), match->length(1));
        }
    }
    ASSERT_GT(ids.size(), 20U);
    // The standard fixes the sequence of this generator, and taking remainders avoids
    // library-specific distributions, so each run does the same damage.
    std::mt19937 random(7);
    const auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    const auto damage = [&]
    {
        std::string damaged = text;
        const char* absurd[] = {"-1", "0", "2147483647", "-2147483648", "1e30", "nan", "99999"};
        for (int edit = 0; edit < 3; ++edit)
        {
            const auto [at, length] = pick(numbers);
            const auto [from, idLength] = pick(ids);
            const auto [to, sameLength] = pick(ids);
            // The identifier goes first: it is as long as the one it replaces and so does not move
            // the number replaced next.
            damaged.replace(to, sameLength, text.substr(from, idLength));
            damaged.replace(at, length, pick(absurd));
        }
        if (random() % 3 == 0)
        {
            const size_t cut = random() % damaged.size();
            // Erases up to the next tag. If there is none, the count is huge and erase stops at
            // the end of the text.
            damaged.erase(cut, damaged.find('<', cut + 1) - cut);
        }
        return damaged;
    };

    const std::string path = m_cFolder.Path("damaged.qpm");
    int refused = 0;
    for (int round = 0; round < 40; ++round)
    {
        // Taken anew in each round, because a damaged file that was accepted is now the open
        // document.
        const std::string open = Stored();
        const bool loaded = Document().Load(m_cFolder.Write("damaged.qpm", damage()));
        // Computes the accepted model, since absurd values may do harm only there.
        m_cApp.Settle();
        const std::string messages = TakeMessages();
        if (!loaded)
        {
            ++refused;
            EXPECT_EQ(CountOccurrences(messages, "[" + path + "]"), 1) << messages;
            EXPECT_TRUE(SameText(Stored(), open)) << round;
        }
    }
    // Both outcomes have to occur, or one of the two paths would go untested.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 40);
}

TEST_F(FileTest, WhatCannotBeRightIsMendedOnReading)
{
    GrowTree();
    // Each LoadAltered starts from what the load before it left, so these alterations add up and
    // their order matters.
    ASSERT_TRUE(LoadAltered("<TextureSize>2048", "<TextureSize>2000000000"));
    EXPECT_EQ(SUnwrapSettings::Get().TextureSize, 8192U);
    ASSERT_TRUE(LoadAltered("<Suffix>_Unwrapped", "<Suffix>/../..\\x"));
    // The settings are shared by the whole program, so the exchange reads the suffix and puts the
    // defaults back. Slashes and the backslash are dropped, while the dots stay.
    EXPECT_EQ(std::exchange(SUnwrapSettings::Get(), {}).Suffix, "....x");
    ASSERT_TRUE(LoadAltered("<Samples>10", "<Samples>-4"));
    EXPECT_EQ(Model().GetAoSettings().m_nSamples, 1);
    ASSERT_TRUE(LoadAltered("<BlurPercentage>.*</BlurPercentage>", "<Blur>25</Blur>"));
    // The file holds a percentage under this other element name, and 25 is read as 0.25.
    EXPECT_EQ(Model().GetAoSettings().m_fBlurPercentage, 0.25f);
    ASSERT_TRUE(LoadAltered("Version=\"7\"", "Version=\"6.5\""));
    EXPECT_TRUE(Stored().starts_with("<Arbolix Version=\"6.5\">"));
    // Looks for 6.5 and not 7, because the version that was read is also the one written.
    ASSERT_TRUE(LoadAltered("Version=\"6.5\"", "Version=\"999\""));
    EXPECT_TRUE(Stored().starts_with("<Arbolix Version=\"999\">")) << "a newer one is kept too";

    ASSERT_TRUE(LoadAltered("<MultiPropertyChildren>\\d+", "<MultiPropertyChildren>-5"));
    ASSERT_TRUE(LoadAltered("<MultiPropertyChildren>\\d+", "<MultiPropertyChildren>2000000000"));
    EXPECT_EQ(CountOccurrences(TakeMessages(), "cannot have 2000000000 entries"), 1);

    // The two-digit form $01 ends the group number, so this writes 77; "$177" could be taken for
    // group 17. No material has that id, and the property falls back to 0.
    ASSERT_TRUE(LoadAltered("(0:Material</Name>\\s*<Value>)0", "$0177"));
    EXPECT_EQ(Fixture::Property(Named("Trunk"), "Materials:Branch:0:Material").GetInt(), 0);

    ASSERT_TRUE(LoadAltered("(Spine:Length</Name>\\s*<Value>)[^<]*", "$0142"));
    // Turns the curve into a plain property. [^] also matches line breaks, which a dot does not,
    // and *? stops at the first closing tag.
    ASSERT_TRUE(LoadAltered("<SplineProperty>(\\s*<Name>Spine:Length</Name>[^]*?)</SplineProperty>",
                            "<Property>$1</Property>"));
    const CSplineProperty& length = Fixture::Curve(Named("Trunk"), "Spine:Length");
    // The plain value, set to 42 by the load before, applies along the whole curve.
    EXPECT_EQ(length.Evaluate(0.1f, nullptr, false), 42.0f);
}

TEST_F(FileTest, APropertyWithoutAValueReadsAsFalseOrZero)
{
    GrowTree();
    struct SCase
    {
        const char* m_pName;
        // A function rather than a reference, so that the object is looked up again after a load.
        std::function<KivPropertyContainer&()> m_fnObject;
        KivVariant m_cRead;
    };
    const SCase cases[] = {
        {"Global Motion:Enabled", [&]() -> KivPropertyContainer& { return *Model().GetFan(); },
         false},
        {"Light:Type", [&]() -> KivPropertyContainer& { return *Model().GetLight(); }, 0},
        {"Spotlight:Angle", [&]() -> KivPropertyContainer& { return *Model().GetLight(); }, 0.0f},
    };
    for (const SCase& row : cases)
    {
        const KivProperty& before = *row.m_fnObject().FindProperty(row.m_pName);
        // If the value already were what is expected, the test would pass even when the property
        // was not read at all.
        ASSERT_NE(before.GetValue(), row.m_cRead) << row.m_pName;
        ASSERT_TRUE(LoadAltered(
            "(<Name>" + std::string(row.m_pName) + "</Name>)\\s*<Value>[^<]*</Value>", "$1"));
        EXPECT_EQ(row.m_fnObject().FindProperty(row.m_pName)->GetValue(), row.m_cRead)
            << row.m_pName;
    }
}

TEST_F(FileTest, NumbersOutOfRangeAreClampedOrRefusedWithOneWarningThatNamesTheFile)
{
    GrowTree();
    const std::string stored = Stored();
    // The decimal point is required, so whole numbers stay untouched.
    const std::string real = "<Value>-?[0-9]*\\.[0-9]+(e[-+][0-9]+)?</Value>";
    // Matches no level of 0, so only levels from 1 up are damaged.
    const std::string level = "<Level>[1-9][0-9]*</Level>";
    struct SCase
    {
        std::string pattern;
        std::string replacement;
        bool everywhere;
        std::function<bool()> readAsItCan;
    };
    const auto keptDefaults = [&]
    {
        const std::vector<float> read = Geometry();
        const float length = Fixture::Curve(Named("Trunk"), "Spine:Length").GetReal();
        // all_of is true for an empty list, so emptiness is checked first.
        return !read.empty() &&
               std::ranges::all_of(read, [](float x) { return std::isfinite(x); }) &&
               std::isfinite(length) && length > 0.0f;
    };
    const auto noSecondStart = [&]
    { return Named("Twigs").GetLevel() >= 1 && !Geometry().empty(); };
    const SCase cases[] = {
        {real, "<Value>nan</Value>", true, keptDefaults},
        {real, "<Value>-inf</Value>", true, keptDefaults},
        {real, "<Value>1e39</Value>", true, keptDefaults},
        {"(Spine:Length</Name>\\s*<Value>)[^<]*", "$01inf", false, keptDefaults},
        {level, "<Level>99999999999999999999</Level>", true, noSecondStart},
        {level, "<Level>-2147483648</Level>", true, noSecondStart},
    };
    for (const SCase& damage : cases)
    {
        const auto flags = damage.everywhere ? std::regex_constants::format_default
                                             : std::regex_constants::format_first_only;
        // Starts from the same sound text in each case, unlike LoadAltered, so the damage does not
        // add up.
        const std::string altered =
            std::regex_replace(stored, std::regex(damage.pattern), damage.replacement, flags);
        ASSERT_NE(altered, stored) << damage.replacement;
        const std::string path = m_cFolder.Write("damaged.qpm", altered);
        ASSERT_TRUE(Document().Load(path)) << damage.replacement;
        m_cApp.Settle();
        EXPECT_TRUE(damage.readAsItCan()) << damage.replacement;
        const std::string messages = TakeMessages();
        // One warning for the file, even where the pattern replaced many numbers.
        EXPECT_EQ(CountOccurrences(messages, "<warning>File [" + path + "] holds"), 1) << messages;
        EXPECT_EQ(CountOccurrences(messages, "ERROR"), 0) << messages;
    }
}

TEST_F(FileTest, ALinkThatClosesALoopIsLeftOut)
{
    GrowTree();
    // The link starts without ends and gets them one at a time. Settle is not called before the
    // save, so the test asks for no compute while the loop exists.
    CLink* const loop = CreateLink(&Model(), nullptr, nullptr);
    loop->SetSource(&Named("Twigs"));
    loop->SetTarget(&Named("Trunk"));
    ASSERT_TRUE(Document().Save(m_cFolder.Path("loop.qpm")));

    m_cApp.NewDocument();
    ASSERT_TRUE(Document().Load(m_cFolder.Path("loop.qpm")));
    m_cApp.Settle();
    EXPECT_EQ(CountOccurrences(TakeMessages(), "from [Twigs] to [Trunk] would make a loop"), 1);
    // 1 trunk with 3 limbs of 2 twigs each gives 6, so the other links were kept.
    EXPECT_EQ(Named("Twigs").GetNodeCount(), 6);
}

TEST_F(FileTest, AnIncrementalSaveNeverOverwrites)
{
    EXPECT_FALSE(Document().SaveIncremental());
    EXPECT_EQ(CountOccurrences(TakeMessages(), "no current save file"), 1);

    ASSERT_TRUE(Document().Save(m_cFolder.Path("oak.qpm")));
    EXPECT_TRUE(Document().SaveIncremental());
    // The document takes the new name, so the next attempt is for oak_002.qpm.
    EXPECT_EQ(Document().GetName(), "oak_001.qpm");

    m_cFolder.Write("oak_002.qpm", "precious");
    // A taken number is refused rather than passed over for oak_003.qpm.
    EXPECT_FALSE(Document().SaveIncremental());
    EXPECT_EQ(CountOccurrences(TakeMessages(), "already exists"), 1);
    EXPECT_EQ(m_cFolder.Read("oak_002.qpm"), "precious");
}

TEST(DocumentPaths, CountsVersions)
{
    // Only digits right after the last underscore of the file name count, so "oak_v2" gains a
    // number of its own and the folder "a_1.b" is ignored. Results have at least three digits:
    // 00009 becomes 010 and 999 becomes 1000. The last case exceeds 32 bits, and a path without an
    // extension still gets the dot.
    const std::pair<const char*, const char*> cases[] = {
        {"oak.qpm", "oak_001.qpm"},       {"oak_001.qpm", "oak_002.qpm"},
        {"oak_v2.qpm", "oak_v2_001.qpm"}, {"oak_999.qpm", "oak_1000.qpm"},
        {"oak_.qpm", "oak_001.qpm"},      {"oak_00009.qpm", "oak_010.qpm"},
        {"a_1.b/oak", "a_1.b/oak_001."},  {"oak_99999999999.qpm", "oak_100000000000.qpm"}};
    for (const auto& [path, next] : cases)
    {
        EXPECT_EQ(MakeIncrementedPath(path), next);
    }
}

TEST(DocumentPaths, ResolvesPathsFromAnySystem)
{
    // Backslashes separate folders too, and a drive letter makes a path absolute, but the colon in
    // "at 10:30.png" does not. A leading asterisk is removed and the rest is left unresolved.
    const std::pair<const char*, const char*> cases[] = {
        {"../maps/bark.png", "/art/maps/bark.png"}, {"maps\\bark.png", "/art/oak/maps/bark.png"},
        {"/maps/bark.png", "/maps/bark.png"},       {"C:\\bark.png", "C:/bark.png"},
        {"at 10:30.png", "/art/oak/at 10:30.png"},  {"*bark.png", "bark.png"}};
    for (const auto& [stored, path] : cases)
    {
        EXPECT_EQ(MakePathAbsolute(stored, "/art/oak"), path);
    }
    EXPECT_EQ(MakePathRelative("/art/maps/bark.png", "/art/oak"), "../maps/bark.png");
    // No relative path leads from /art/oak to a drive, so the path comes back unchanged.
    EXPECT_EQ(MakePathRelative("C:/bark.png", "/art/oak"), "C:/bark.png");
}
