/*
 * Performs a user's edits on a document without a window and reads the outcome back as text or
 * numbers that tests can compare. The edit helpers record an undo step where they change the model
 * directly, then call Settle, so a test sees the finished state. Stored and Geometry write to
 * fixed names in the temporary folder, so each call replaces the file of the one before. Messages
 * gather in the application until TakeMessages is called.
 */
#include "tests/vevozev/document/DocumentTest.h"

#include "document/RawFile.h"
#include "model/HandDrawing.h"
#include "xml/KivCompression.h"

#include <iterator>
#include <regex>
#include <sstream>

CDocumentTest::CDocumentTest() : m_cApp(m_cFolder.Path("bin"))
{
    m_cFolder.Write("bin/program", "");
    // The same seed source for each test keeps grown trees repeatable, which comparisons of
    // geometry need.
    CGenerator::SetSeedSource(1);
    m_cApp.Settle();
}

CDocumentTest::~CDocumentTest()
{
    // Comparing with the empty string prints whatever message was left over.
    EXPECT_EQ(TakeMessages(), "");
}

CGenerator& CDocumentTest::Named(const std::string& name)
{
    const CTreeModel::Generators& generators = Model().GetGenerators();
    // For an unknown name the index equals the size, so at() throws instead of the end being
    // dereferenced.
    return *generators.at(std::ranges::find(generators, name, &CGenerator::GetName) -
                          generators.begin());
}

CGenerator& CDocumentTest::AddBranches(const std::string& name, CGenerator& parent, int count)
{
    CGenerator& generator = *CreateGenerator(&Model(), Model().FindNodeTemplate("Spine"));
    generator.SetName(name);
    Fixture::SetCount(generator, count);
    // With no breaks and no forks, the number of nodes is exactly `count` for each parent node.
    Fixture::SetConstant(generator, "Spine:Break chance", 0.0f);
    Fixture::SetConstant(generator, "Bifurcation:Chance", 0.0f);
    Fixture::SetConstant(generator, "Generation:First", 0.25f);
    Fixture::SetConstant(generator, "Generation:Last", 0.75f);
    Fixture::SetConstant(generator, "Spine:Length", parent.IsRoot() ? 16.0f : 4.0f);
    // An addition is recorded once the object exists, whereas Edit and EditNode record before they
    // change theirs.
    m_cApp.AddUndoStep(&generator, "add", true);
    m_cApp.AddUndoStep(CreateLink(&Model(), &parent, &generator), "add", true);
    m_cApp.Settle();
    return generator;
}

void CDocumentTest::GrowTree()
{
    // The innermost call runs first and returns the parent for the next, giving 1 trunk, 3 limbs
    // and 6 twigs.
    AddBranches("Twigs", AddBranches("Limbs", AddBranches("Trunk", Tree(), 1), 3), 2);
}

void CDocumentTest::Edit(KivPropertyContainer& object, const std::string& name,
                         const KivVariant& value)
{
    m_cApp.AddUndoStep(&object, "property change");
    Fixture::Set(object, name, value);
    m_cApp.Settle();
}

void CDocumentTest::EditNode(CNode& node, float size)
{
    m_cApp.AddUndoStep(&node, "property change");
    node.CreateNodeProperties().m_pSizeScalar->SetReal(size);
    m_cApp.Settle();
}

void CDocumentTest::Select(std::initializer_list<KivDisplayObject*> objects)
{
    // Clearing first makes the selection exactly the objects given, so an empty list deselects
    // everything.
    m_cApp.SelectAll(false);
    for (KivDisplayObject* object : objects)
    {
        object->SetSelected(true);
    }
}

void CDocumentTest::Delete(KivDisplayObject& object)
{
    // Node editing has to suit the kind of object before it is selected, and is switched off again
    // so that the next edit starts from the same mode.
    Model().SetNodeEditing(dynamic_cast<CNode*>(&object) != nullptr);
    Select({&object});
    Document().DeleteSelection();
    Select({});
    Model().SetNodeEditing(false);
    m_cApp.Settle();
}

int CDocumentTest::AddMaterial(const std::string& name)
{
    CAssets& assets = Model().GetAssets();
    m_cApp.AddUndoStep(&assets, "add material");
    const int index = assets.AddMaterial(name);
    Model().OnMaterialsChanged();
    m_cApp.Settle();
    // Returns the material's id, not its index in the list; GetMaterial and material properties
    // are given this id.
    return assets.GetMaterialNames().at(index).m_iId;
}

CNode& CDocumentTest::DrawStroke(CNode& parent, int part)
{
    Model().SetHandDrawing({.m_pStrokeParent = &parent});
    ConvertToHandDrawn(Model(), {.m_fPosition = 0.5f, .m_fRoll = 0.25f, .m_iPart = part});

    // A copy, because the node pointer is still needed after EndHandDrawing.
    const SHandDrawing drawing = Model().GetHandDrawing();
    std::vector<KivVec3> points;
    for (int i = 0; i < 20; ++i)
    {
        // The first point is the origin itself and the last lies 19 steps on, at an offset of
        // (4.75, 0, 9.5).
        points.push_back(drawing.m_vecOrigin + KivVec3(0.25f, 0.0f, 0.5f) * static_cast<float>(i));
    }
    Model().AddHandDrawnPoints(points);
    Model().Compute();
    Model().EndHandDrawing();
    m_cApp.Settle();
    return *drawing.m_pHandDrawnNode;
}

void CDocumentTest::Undo()
{
    Document().Undo();
    m_cApp.Settle();
}

void CDocumentTest::Redo()
{
    Document().Redo();
    m_cApp.Settle();
}

std::string CDocumentTest::Stored()
{
    const std::string path = m_cFolder.Path("stored.qbk");
    m_cApp.m_bAutosaving = true;
    EXPECT_TRUE(Document().Save(path));
    m_cApp.m_bAutosaving = false;

    std::string error;
    std::string text = ReadPlainOrGzipFile(path, error).value();
    const std::string title = "<Name>" + Document().GetName() + "</Name>";
    // The title changes when the document is modified, as in "oak.qpm*", which would make equal
    // models differ. A title that is not found makes erase throw.
    return text.erase(text.find(title), title.size());
}

std::vector<float> CDocumentTest::Geometry()
{
    EXPECT_TRUE(WriteRawFile(Model(), m_cFolder.Path("raw.xml")));
    const std::string text = m_cFolder.Read("raw.xml");

    std::vector<float> numbers;
    for (const std::string_view column : {"<Offset", "MaterialID=\""})
    {
        for (size_t at = text.find(column); at != std::string::npos; at = text.find(column, at + 1))
        {
            // Starts after the next quote or bracket and stops at the following quote or "<", so
            // both MaterialID="3" and the space-separated text of an element are read. Closing
            // tags do not match "<Offset", because of their slash.
            const size_t start = text.find_first_of("\">", at) + 1;
            std::istringstream values(text.substr(start, text.find_first_of("\"<", start) - start));
            numbers.insert(numbers.end(), std::istream_iterator<float>(values), {});
        }
    }
    return numbers;
}

bool CDocumentTest::LoadAltered(const std::string& pattern, const std::string& replacement)
{
    const std::string text = Stored();
    const std::string altered = std::regex_replace(text, std::regex(pattern), replacement,
                                                   std::regex_constants::format_first_only);
    // A pattern that matches nothing would load an undamaged file and prove nothing, so that fails
    // the test.
    EXPECT_TRUE(altered != text) << pattern;
    return Document().Load(m_cFolder.Write("altered.qpm", altered));
}

std::string CDocumentTest::TakeMessages()
{
    std::string text;
    for (const std::string& message : m_cApp.TakeMessages())
    {
        text += message;
    }
    return text;
}

testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
    {
        return testing::AssertionSuccess();
    }
    constexpr size_t context = 160;
    const size_t parting = std::ranges::mismatch(actual, expected).in1 - actual.begin();
    // The minimum keeps the subtraction from wrapping near the beginning: a difference at 100
    // shows from 0, one at 1000 shows 840 to 1160.
    const size_t start = parting - std::min(parting, context);
    return testing::AssertionFailure() << "found\n"
                                       << actual.substr(start, 2 * context) << "\ninstead of\n"
                                       << expected.substr(start, 2 * context);
}

int CountOccurrences(std::string_view text, std::string_view part)
{
    int count = 0;
    // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

testing::AssertionResult SameGeometry(const std::vector<float>& actual,
                                      const std::vector<float>& expected)
{
    // A NaN is near nothing, not even another NaN, so it makes the comparison fail.
    const auto isNear = [](float first, float second) { return std::abs(first - second) < 1e-3f; };
    if (std::ranges::equal(actual, expected, isNear))
    {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult result = testing::AssertionFailure();
    result << actual.size() << " numbers against " << expected.size();
    const auto parting = std::ranges::mismatch(actual, expected, isNear);
    // When one list is merely the beginning of the other there is no pair to show, and the sizes
    // alone tell the difference.
    if (parting.in1 != actual.end() && parting.in2 != expected.end())
    {
        result << "; number " << parting.in1 - actual.begin() << " is " << *parting.in1
               << " instead of " << *parting.in2;
    }
    return result;
}
