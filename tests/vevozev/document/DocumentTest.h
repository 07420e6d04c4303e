#pragma once

#include "assets/Assets.h"
#include "document/HeadlessApp.h"
#include "generation/ForceObject.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"
#include "tests/support/TempFolder.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <functional>
#include <gtest/gtest.h>

/// An application whose user's answers the test chooses.
class CScriptedApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;

    bool IsAutosaving() const override { return m_bAutosaving; }
    bool IsAltDown() const override { return m_bAltDown; }
    bool ConfirmNodeEditLoss(int) override { return m_bAcceptsLosses; }
    bool UpdateProgress(int, const std::string&) override
    {
        if (m_fnDuringProgress)
        {
            m_fnDuringProgress();
        }
        return !m_bCancels;
    }
    KivConflictAnswer ResolveNodeGeneratorConflict(const std::string&, const std::string&) override
    {
        return m_eConflictAnswer;
    }
    void SelectionChanged() override { ++m_iSelectionChanges; }

    bool m_bAutosaving = false;
    bool m_bAltDown = false;
    bool m_bAcceptsLosses = true;
    bool m_bCancels = false;
    KivConflictAnswer m_eConflictAnswer = KivConflictAnswer::Cancel;
    int m_iSelectionChanges = 0;
    std::function<void()> m_fnDuringProgress; ///< What else the user does while a compute runs.
};

/// A document without a window, and the edits that a user would make to it, each as one undo step.
/// A message that the test does not take fails it.
class CDocumentTest : public testing::Test
{
protected:
    using Fixture = CModelFixture;

    CDocumentTest();
    ~CDocumentTest() override;

    CTreeDocument& Document() { return m_cApp.GetDocument(); }
    CTreeModel& Model() { return m_cApp.GetModel(); }
    CGenerator& Tree() { return *Model().GetTreeGenerator(); }

    /// The first generator of that name.
    CGenerator& Named(const std::string& name);
    CNode& NodeOf(const std::string& name, size_t index)
    {
        return Fixture::Node(Named(name), index);
    }

    /// `count` branches on each node of the parent.
    CGenerator& AddBranches(const std::string& name, CGenerator& parent, int count);

    /// One "Trunk" with three "Limbs", each with two "Twigs".
    void GrowTree();

    void Edit(KivPropertyContainer& object, const std::string& name, const KivVariant& value);
    void EditNode(CNode& node, float size);
    void Select(std::initializer_list<KivDisplayObject*> objects);
    void Delete(KivDisplayObject& object);
    int AddMaterial(const std::string& name);

    /// Draws a straight stroke that starts halfway along `parent`.
    CNode& DrawStroke(CNode& parent, int part = 0);

    void Undo();
    void Redo();

    /// The text of the file that an autosave would write, but for the title.
    std::string Stored();

    /// The vertex positions and the material numbers of the raw file.
    std::vector<float> Geometry();

    /// Loads `Stored` with the first match of a regular expression replaced.
    bool LoadAltered(const std::string& pattern, const std::string& replacement);

    /// All messages since the last call, joined.
    std::string TakeMessages();

    CTempFolder m_cFolder;
    CScriptedApp m_cApp;
};

/// Says where two long texts part, rather than printing both.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected);

/// As far as the six digits of a document keep it.
testing::AssertionResult SameGeometry(const std::vector<float>& actual,
                                      const std::vector<float>& expected);

int CountOccurrences(std::string_view text, std::string_view part);
