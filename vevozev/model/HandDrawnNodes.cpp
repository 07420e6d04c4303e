// Starting a stroke, and converting nodes between generated and drawn.

#include "core/KivNumberText.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "math/Saturate.h"
#include "model/HandDrawing.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"

#include <ctime>
#include <ranges>

namespace
{

constexpr const char* c_szDrawLabel = "hand drawn node";
constexpr const char* c_szToggleLabel = "Toggle hand drawn";

constexpr unsigned c_uiBranchTemplate = 1;
constexpr int c_iTrunkLevel = 1;
constexpr int c_iMinConvertedPoints = 100;

/// Where the node of a new stroke belongs. A cage between it and its parent stands in for that.
struct SStrokePlace
{
    // The generator that a newly made one is linked from: the parent's own, or the cage's.
    CGenerator* m_pSource = nullptr;
    // The node that the new one is attached to, which below a cage can differ from the node the
    // stroke starts on.
    CNode* m_pAnchor = nullptr;
    CGenerator* m_pGenerator = nullptr; ///< Null when none takes strokes here yet.
    bool m_bBelowCage = false;
};

CTreeModel::Generators GetChildren(const CTreeModel& model, const CGenerator* parent)
{
    CTreeModel::Generators children;
    model.GetLinkTargets(parent, children);
    return children;
}

// Answers the first flagged hand-drawn child in link order, or null, so a second flagged sibling
// is not considered.
CGenerator* FindDrawTarget(const CTreeModel& model, const CGenerator* parent)
{
    for (CGenerator* child : GetChildren(model, parent))
    {
        if (child->IsHandDrawn() && child->m_bHandDrawnTarget)
        {
            return child;
        }
    }
    return nullptr;
}

// A draw target directly below the parent's generator wins. Only without one are the cages among
// its children searched, and the first that has a target of its own settles the place. If none
// has, the last cage in link order stays as the source, ready for a new generator to be linked
// from it.
SStrokePlace FindStrokePlace(const CTreeModel& model, CNode& parent)
{
    SStrokePlace place{.m_pSource = parent.GetGenerator(),
                       .m_pAnchor = &parent,
                       .m_pGenerator = FindDrawTarget(model, parent.GetGenerator())};
    for (CGenerator* child : GetChildren(model, parent.GetGenerator()))
    {
        if (place.m_pGenerator || !child->GetTemplate()->IsCageNode())
        {
            continue;
        }
        place.m_bBelowCage = true;
        place.m_pSource = child;
        place.m_pGenerator = FindDrawTarget(model, child);
        // The stroke's node hangs on the cage's first node. If the cage has no nodes yet, or the
        // parent is itself a subdivision node, the anchor is not moved.
        if (!child->GetNodes().empty() && !parent.IsSubDivNode())
        {
            place.m_pAnchor = child->GetNodes().front();
        }
    }
    return place;
}

std::string GetTemplatePath(const CNode& parent, const SStrokePlace& place, int level)
{
    const char* name = place.m_bBelowCage ? "__SubD Trunk" : "Branch";
    // The parent's kind is asked first, then the level, and only then does the cage count. A
    // parent generator at level 0 puts the new one at level 1, which gets the trunk template.
    if (parent.IsSubDivNode())
    {
        name = "_SubD Branch";
    }
    else if (level == c_iTrunkLevel)
    {
        name = "Trunk";
    }
    return KivSysApp::Get().GetApplicationFolder() + "/../templates/_Hand Drawn/" + name + ".qtt";
}

/// Moves the template's generators to that level and below, and answers the last of its top ones.
CGenerator* LoadTemplateAt(CTreeModel& model, const std::string& path, int level)
{
    // The count must be taken before loading, since the new generators are recognised by standing
    // behind the old ones in the model's list.
    const size_t oldCount = model.GetGenerators().size();
    model.GetHost().LoadInternalTemplate(path);
    const std::span loaded = std::span(model.GetGenerators()).subspan(oldCount);
    if (loaded.empty())
    {
        return nullptr;
    }

    // The smallest level, where a level of 0 counts as none yet; of the generators at that level,
    // the last.
    int lowest = 0;
    for (const CGenerator* generator : loaded)
    {
        if (lowest == 0 || generator->GetLevel() < lowest)
        {
            lowest = generator->GetLevel();
        }
    }
    CGenerator* top = nullptr;
    for (CGenerator* generator : loaded)
    {
        top = generator->GetLevel() == lowest ? generator : top;
    }
    // Every loaded generator moves by the same amount, which keeps their relative order: a
    // template with levels 1 and 2 that is wanted at level 3 shifts by 2, to 3 and 4.
    const int shift = level - lowest;
    for (CGenerator* generator : loaded)
    {
        generator->SetLevel(generator->GetLevel() + shift);
    }
    return top;
}

// Makes a generator for strokes below the place's source, from a template file or, when that
// brings no generators, from a plain node template. The caller records it for undo together with
// whatever else the template brought.
CGenerator* CreateDrawTarget(CTreeModel& model, const CNode& parent, const SStrokePlace& place)
{
    const int level = place.m_pSource->GetLevel() + 1;
    CGenerator* generator = LoadTemplateAt(model, GetTemplatePath(parent, place, level), level);
    if (!generator)
    {
        generator = CreateGenerator(&model, model.GetNodeTemplate(c_uiBranchTemplate));
    }

    // The fallback generator has no level from the template's shift, so the level is set here for
    // both cases.
    generator->SetLevel(level);
    generator->SetHandDrawn(true);
    generator->m_bHandDrawnTarget = true;
    // Below a cage or on a subdivision node, the generator keeps the name it came with.
    if (!parent.IsSubDivNode() && !place.m_bBelowCage)
    {
        generator->SetName(level == c_iTrunkLevel ? "Trunk" : "Branches");
    }
    CreateLink(&model, place.m_pSource, generator);
    generator->m_bEverBeenLinked = true;
    generator->UpdateIfPending();
    return generator;
}

/// On a forked parent an even number stands on the left fork, and an odd one on the right.
uint32_t ChooseNumber(int part)
{
    CRandomStream clock(static_cast<uint32_t>(std::time(nullptr)));
    const auto number = SaturateToInt<uint32_t>(clock.Next() * 2147483648.0f);
    const bool isOdd = number % 2 != 0;
    // Adding one switches parity: on part 1 a 7 becomes 8, and on part 2 an 8 becomes 9. Any other
    // part keeps the number as drawn.
    return (part == 1 && isOdd) || (part == 2 && !isOdd) ? number + 1 : number;
}

// Needs `place.m_pGenerator` to be set. The frame is computed on the stroke's parent, even when
// the node is attached to a cage's node instead.
CNode* BeginDrawnNode(CTreeModel& model, CNode& parent, const SStrokePlace& place,
                      const SSpineHit& start)
{
    CGenerator& generator = *place.m_pGenerator;
    const uint32_t number = ChooseNumber(start.m_iPart);
    SChildFrame frame;
    parent.ComputeChildFrame({.m_fPosition = start.m_fPosition,
                              .m_fRoll = start.m_fRoll,
                              .m_iNumber = static_cast<int>(number),
                              .m_pGenerator = &generator},
                             frame);

    // A drawn node keeps these as the document stores them, so that a reload places it the same.
    CNode* const node = place.m_pAnchor->AttachChild(generator.CreateNode());
    node->SetPosition(RoundToGeneral(start.m_fPosition));
    node->SetDistributionParameter(RoundToGeneral(start.m_fPosition));
    node->SetRoll(RoundToGeneral(start.m_fRoll));
    node->SetNumber(number);
    node->SetParentScale(parent.GetScale());
    generator.ApplyToNode(node, false, true);

    // The hand-drawing state names the stroke's parent rather than the anchor, so the next stroke
    // from it searches for its place afresh.
    model.SetHandDrawing({.m_pStrokeParent = &parent,
                          .m_pHandDrawnNode = node,
                          .m_fParameter = start.m_fPosition,
                          .m_vecOrigin = frame.m_vecPosition,
                          .m_matFrame = frame.m_matFrame});
    node->BeginStroke({.m_vecPosition = frame.m_vecPosition,
                       .m_matFrame = frame.m_matFrame,
                       .m_fSpacing = node->GetHandDrawnScalar()});
    return node;
}

// Records as newly created whatever was appended since `oldCount`, so the count must be taken
// before anything is made.
template <typename T>
void RecordCreatedSince(const std::vector<T*>& objects, size_t oldCount)
{
    for (T* object : std::span(objects).subspan(oldCount))
    {
        KivSysApp::Get().AddUndoStep(object, c_szDrawLabel, true);
    }
}

void MakeProcedural(CTreeModel& model, CNode& node)
{
    node.DeleteStroke();
    node.MarkDirty();
    model.DetachNodeManipulators(&node, true);
}

void MakeHandDrawn(CNode& node)
{
    std::vector<KivVec3> spine;
    node.CopySpineVertices(spine);
    // Without a spine there is nothing to trace, and the node stays generated.
    if (spine.empty())
    {
        return;
    }
    std::vector<KivVec3> points;
    // Short spines are resampled to 100 points and longer ones keep their count: 30 vertices give
    // 100 points, 250 give 250.
    ResamplePolyline(spine, points,
                     std::max(static_cast<int>(spine.size()), c_iMinConvertedPoints));

    // The generated value and its edit are added into one: a position of 0.4 with an edit of 0.1
    // is set as 0.5. Rounding makes it the value that a saved document gives back.
    node.SetPosition(RoundToGeneral(node.GetPosition() + node.GetPositionEdit()));
    node.SetRoll(RoundToGeneral(node.GetRoll() + node.GetRotationEdit()));

    // The base is read while the node is still generated, and the cursor gets it once the stroke
    // has begun, before the points are added.
    const SSpineBase base = node.GetSpineBase();
    node.BeginStroke({.m_vecPosition = node.GetOrigin(),
                      .m_matFrame = node.GetFrame(),
                      .m_fSpacing = node.GetHandDrawnScalar()});
    node.SetStrokeCursor(base.m_vecPosition, base.m_fTexcoordU, base.m_vecUp);
    node.UpdateStroke(points, node.GetHandDrawnScalar(), node.GetHandDrawnStyle());
}

// Called once after a whole batch of conversions, so that many nodes share one computation
// request.
void ShowConversion(CTreeModel& model)
{
    model.RequestCompute();
    KivSysApp::Get().RequestRedraw();
    KivSysApp::Get().RefreshPropertyBar(true, true);
}

/// The draw target moves to the converted generator from its siblings, and the conversion's undo
/// must give it back to them.
void RecordDrawTargetsBeside(const CTreeModel& model, const CGenerator& generator)
{
    CTreeModel::Generators parents;
    model.GetLinkSources(&generator, parents);
    // `SetDrawTarget` clears siblings under this same condition. The two tests must agree, or undo
    // would miss flags that were cleared.
    if (parents.size() != 1)
    {
        return;
    }
    CTreeModel::Generators siblings;
    model.GetLinkTargets(parents.front(), siblings);
    for (CGenerator* sibling : siblings)
    {
        // Only siblings that hold the flag can lose it. The generator itself already has its own
        // undo step.
        if (sibling != &generator && sibling->m_bHandDrawnTarget)
        {
            KivSysApp::Get().AddUndoStep(sibling, c_szToggleLabel);
        }
    }
}

} // namespace

// Does nothing unless a stroke parent has been set. Otherwise it records the parent, finds or
// makes the generator, begins the node and then records all that was created.
void ConvertToHandDrawn(CTreeModel& model, const SSpineHit& start)
{
    CNode* const parent = model.GetHandDrawing().m_pStrokeParent;
    if (!parent)
    {
        return;
    }

    KivSysApp& app = KivSysApp::Get();
    app.SelectAll(false);
    app.AddUndoStep(parent, c_szDrawLabel);
    model.SetEditFocusObject(nullptr);

    // Both counts are taken before anything can be made, as they mark where the new objects start.
    const size_t oldGenerators = model.GetGenerators().size();
    const size_t oldLinks = model.GetLinks().size();
    SStrokePlace place = FindStrokePlace(model, *parent);
    if (place.m_pGenerator)
    {
        // An existing generator is recorded before it gains a node. A new one is recorded
        // afterwards, as created, with the rest of its template.
        app.AddUndoStep(place.m_pGenerator, c_szDrawLabel);
    }
    else
    {
        place.m_pGenerator = CreateDrawTarget(model, *parent, place);
    }
    app.RefreshGenerationEditor();

    // A template may have brought several generators, and undo must take them all.
    app.AddUndoStep(BeginDrawnNode(model, *parent, place, start), c_szDrawLabel, true);
    RecordCreatedSince(model.GetGenerators(), oldGenerators);
    RecordCreatedSince(model.GetLinks(), oldLinks);
    app.RequestRedraw();
}

void ConvertNodeHandDrawn(CTreeModel& model, CNode* node, EStrokeConversion conversion)
{
    // A node that is already in the wanted state is left without an undo step: one with a stroke
    // when asked for `ToHandDrawn`, one without when asked for `ToProcedural`. `Toggle` equals
    // neither, so it always goes on.
    if (!node || !node->SupportsHandDrawing() ||
        conversion ==
            (node->HasStroke() ? EStrokeConversion::ToHandDrawn : EStrokeConversion::ToProcedural))
    {
        return;
    }

    node->RefreshNodeProperties();
    // Recorded ahead of the change, so that undo has the node as it was.
    KivSysApp::Get().AddUndoStep(node, c_szToggleLabel);
    if (node->HasStroke())
    {
        MakeProcedural(model, *node);
    }
    else
    {
        MakeHandDrawn(*node);
    }
}

void ToggleHandDrawn(CTreeModel& model, CGenerator* generator)
{
    if (generator->IsHandDrawn() || generator->GetNodes().empty())
    {
        return;
    }

    KivSysApp::Get().AddUndoStep(generator, c_szToggleLabel);
    // Works on a copy of the list, so the loop does not depend on the generator's own list staying
    // unchanged.
    for (CNode* node : std::vector(generator->GetNodes()))
    {
        ConvertNodeHandDrawn(model, node, EStrokeConversion::ToHandDrawn);
    }
    // Has to precede `SetDrawTarget`, which gives the flag only to a hand-drawn generator.
    generator->SetHandDrawn(true);
    // The siblings must be recorded while they still hold their flags, which the next call clears.
    RecordDrawTargetsBeside(model, *generator);
    SetDrawTarget(model, generator);
    ShowConversion(model);
}

void ToggleHandDrawnSelected(CTreeModel& model)
{
    std::vector<CNode*> nodes;
    model.CollectSelectedNodes(nodes);
    for (CNode* node : nodes)
    {
        // Each node flips by its own state, so a mixed selection swaps. The generators' own
        // hand-drawn flags are not touched.
        ConvertNodeHandDrawn(model, node, EStrokeConversion::Toggle);
    }
    ShowConversion(model);
}
