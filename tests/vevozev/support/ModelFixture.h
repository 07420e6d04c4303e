#pragma once

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "tests/support/TestApp.h"

/// A test application that does for one model what the main window would.
class CModelApp : public CTestApp
{
public:
    /// Fixes the seeds that new generators get.
    CModelApp();

    void AddUndoStep(KivBase* object, const std::string& label, bool created) override;
    void SelectAll(bool select) override;
    bool AskWindWizard(SWindWizardAnswers& answers) override
    {
        return m_fnWindWizard && m_fnWindWizard(answers);
    }
    std::string AskOpenFileName(const std::string&, const std::string&,
                                const std::string& start = {}) override
    {
        m_strOpenStart = start;
        return m_strChosenFile;
    }
    std::string AskSaveFileName(const std::string&, const std::string&, const std::string&) override
    {
        return m_strChosenFile;
    }

    CTreeModel* m_pModel = nullptr;
    std::string m_strChosenFile; ///< The answer to every file dialog.
    std::string m_strOpenStart;  ///< Where the last open dialog was asked to start.
    std::function<bool(SWindWizardAnswers&)> m_fnWindWizard;
    std::function<void()> m_fnMakeCurrent; ///< What a window does when its context becomes current.

    void MakeCurrent() override
    {
        if (m_fnMakeCurrent)
        {
            m_fnMakeCurrent();
        }
    }
};

/// A real model without a window, and the means to grow a tree in it. Hold one, or derive from it
/// and `testing::Test`. Asking for a kind or a property that does not exist throws.
class CModelFixture
{
public:
    CModelFixture();
    ~CModelFixture();

    CStartNode& Root() const { return *m_cModel.GetRootNode(); }
    CGenerator& Tree() const { return *m_cModel.GetTreeGenerator(); }

    /// A linked generator with all its defaults. `kind` is "Spine", "Leaf", "Zone" and so on.
    CGenerator& Add(const std::string& kind, CGenerator& parent);

    /// The same for a kind of node that only tests have.
    template <typename TNode>
    CGenerator& Add(CGenerator& parent)
    {
        return AddWithTemplate(*m_vTestTemplates.emplace_back(std::make_unique<TNode>()), parent);
    }

    /// Makes the generator put exactly `count` nodes on each parent, evenly spaced.
    static CGenerator& SetCount(CGenerator& generator, int count);

    /// Of a curve property this sets the value. The object is brought up to date.
    static void Set(KivPropertyContainer& object, const std::string& name, const KivVariant& value);

    /// A curve property that gives `value` everywhere: no variance, and flat curves.
    static void SetConstant(KivPropertyContainer& object, const std::string& name, float value);
    static void RemoveVariances(CGenerator& generator);

    static KivProperty& Property(const KivPropertyContainer& object, const std::string& name);
    static CSplineProperty& Curve(const KivPropertyContainer& object, const std::string& name);

    /// Computes, and takes the idle step that follows. False when cancelled.
    bool Compute();

    /// A model's second compute rebuilds all geometry once more. After this one, only what is dirty
    /// is rebuilt.
    void Settle();

    /// Without the root.
    int CountNodes() const { return Root().CountNodes() - 1; }

    template <typename TNode = CNode>
    static TNode& Node(const CGenerator& generator, size_t index = 0)
    {
        return dynamic_cast<TNode&>(*generator.GetNodes().at(index));
    }

    CModelApp m_cApp;

private:
    CGenerator& AddWithTemplate(CNode& nodeTemplate, CGenerator& parent);

    std::vector<std::unique_ptr<CNode>> m_vTestTemplates; ///< They outlive the model.

public:
    CTreeModel m_cModel;
};

/// Runs parallel loops on so many threads for as long as it lives.
class CThreadCount
{
public:
    explicit CThreadCount(int threads);
    ~CThreadCount();

private:
    int m_iPrevious;
};
