// Where the boxes go: levels, rows, bounds, order values, and the automatic arrangement.

#include "generation_editor/GenerationEditor.h"

#include "generation_editor/Descendants.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"

#include <algorithm>
#include <deque>
#include <set>

// The rows come out by rising level, each in list order, with negative levels counted as 0. Levels
// 0, 1, 1 and 5 give three rows, so a row's index is not its level and callers must ask a
// generator for that. No row is ever empty, and the callers' use of front() and size() - 1 depends
// on it.
std::vector<std::vector<CGenerator*>> CGenerationEditor::GroupByLevel(bool includeCollapsed) const
{
    // Only the levels that occur get a row: a level read from a file may be any number.
    std::map<int, std::vector<CGenerator*>> byLevel;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (includeCollapsed || !generator->m_bHiddenByCollapse)
        {
            byLevel[std::max(generator->GetLevel(), 0)].push_back(generator);
        }
    }
    std::vector<std::vector<CGenerator*>> levels;
    levels.reserve(byLevel.size());
    for (auto& entry : byLevel)
    {
        levels.push_back(std::move(entry.second));
    }
    return levels;
}

// Only reports and never stops the layout. The first row counts as the start row only if it is
// level 0 or below; if the lowest level is higher, the count is 0.
void CGenerationEditor::CheckStartNode(const std::vector<std::vector<CGenerator*>>& levels) const
{
    const bool hasLevelZero = !levels.empty() && levels.front().front()->GetLevel() <= 0;
    const size_t roots = hasLevelZero ? levels.front().size() : 0;
    if (roots != 1)
    {
        KivPrintf("<error>Failure to find exactly one start node (found %d).\n",
                  static_cast<int>(roots));
    }
}

// Drops stored pointers to generators that have left the tree. The pointers are only compared,
// never followed, since what they point to may be gone. Losing one generator of a dragged branch
// cancels the whole move, because the rest could no longer be placed as one piece. Without a tree
// the list is empty, so everything counts as vanished.
void CGenerationEditor::ForgetVanishedGenerators()
{
    static const std::vector<CGenerator*> none;
    const auto& generators = m_pTreeModel != nullptr ? m_pTreeModel->GetGenerators() : none;
    const std::set<const CGenerator*> present(generators.begin(), generators.end());
    if (m_pHoverGenerator != nullptr && !present.contains(m_pHoverGenerator))
    {
        m_pHoverGenerator = nullptr;
    }
    const bool moveLost = (m_pMoveGenerator != nullptr && !present.contains(m_pMoveGenerator)) ||
                          std::ranges::any_of(m_mapDragged, [&](const auto& entry)
                                              { return !present.contains(entry.first); });
    if (moveLost)
    {
        m_mapDragged.clear();
        m_vDropZones.clear();
        m_bMoveDrag = false;
        m_pMoveGenerator = nullptr;
        for (CGenerator* generator : generators)
        {
            generator->m_bDragged = false;
        }
    }
}

void CGenerationEditor::Rebuild()
{
    ForgetVanishedGenerators();
    static const std::vector<CGenerator*> none;
    const auto& generators = m_pTreeModel != nullptr ? m_pTreeModel->GetGenerators() : none;

    const float extent = 1.25f * c_fBox + 1.98f;
    if (generators.empty())
    {
        m_cBounds = {-10.0f, 0.0f, 10.0f, 2.5f};
    }
    else
    {
        const auto levels = GroupByLevel(false);
        CheckStartNode(levels);
        float widest = 0.0f;
        for (size_t level = 0; level < levels.size(); ++level)
        {
            const auto& row = levels[level];
            // Centres each row on x = 0. Three generators get a width of two spacings and stand at
            // -c_fSpacing, 0 and c_fSpacing, while a single one stands at 0.
            const float width = c_fSpacing * static_cast<float>(row.size() - 1);
            for (size_t index = 0; index < row.size(); ++index)
            {
                const KivVector2 target{-width / 2.0f + c_fSpacing * static_cast<float>(index),
                                        c_fSpacing * static_cast<float>(row[index]->GetLevel())};
                row[index]->SetEditorPosition(target, false);
            }
            widest = std::max(widest, width);
        }
        // The rows are sorted by level, so the last one is the highest. There may be none at all
        // if every generator is hidden by a collapse.
        const int topLevel = levels.empty() ? 0 : std::max(0, levels.back().front()->GetLevel());
        const float halfWidth = widest / 2.0f + 0.5f + c_fBox;
        m_cBounds = {-halfWidth, -2.0f, halfWidth,
                     c_fSpacing * static_cast<float>(topLevel) + c_fBox + 0.5f - 0.1f * c_fBox +
                         0.75f};
    }
    // Keeps the bounds from becoming smaller than a fixed area around the origin, as with a lone
    // start node.
    m_cBounds.Extend({-extent, -extent});
    m_cBounds.Extend({extent, extent});

    if (m_pTreeModel == nullptr)
    {
        return;
    }
    if (CGenerator* root = m_pTreeModel->GetTreeGenerator())
    {
        // Comes after the rows have their targets and before the numbering, which sorts by the
        // editor positions, hidden generators included.
        root->PullCollapsedDescendants(m_fAnimProgress);
    }
    SortLevelsAndNumber();

    std::vector<CGenerator*> descendants;
    for (CGenerator* generator : generators)
    {
        descendants.clear();
        std::ranges::copy(CollectDescendants(*m_pTreeModel, generator),
                          std::back_inserter(descendants));
        // A generator with nothing below it gets true as well, since all_of holds for an empty
        // list.
        generator->m_bOnlyLeavesBelow =
            std::ranges::all_of(descendants, [](const CGenerator* below)
                                { return below->GetTemplate()->IsLeafNode(); });
    }
}

// Numbers the generators level by level and from left to right, without restarting at a new row:
// rows of one, two and one get 0, then 1 and 2, then 3. Collapsed generators are counted too, so
// folding a branch leaves no gaps.
void CGenerationEditor::SortLevelsAndNumber()
{
    if (m_pTreeModel == nullptr || m_pTreeModel->GetGenerators().empty())
    {
        return;
    }
    auto levels = GroupByLevel(true);
    CheckStartNode(levels);
    int number = 0;
    bool changed = false;
    for (auto& row : levels)
    {
        // Stable, so that generators at the same x keep their list order and their numbers do not
        // swap from one call to the next.
        std::ranges::stable_sort(
            row, {}, [](const CGenerator* generator) { return generator->GetEditorPosition().x; });
        for (CGenerator* generator : row)
        {
            if (generator->m_nOrderValue != number)
            {
                generator->m_nOrderValue = number;
                changed = true;
            }
            ++number;
        }
    }
    // Rebuild runs for many small changes, so the tree is invalidated only when at least one
    // number is really different.
    if (changed)
    {
        m_pTreeModel->InvalidateTree();
    }
}

void CGenerationEditor::UpdateDescendantFlags()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    CTreeModel::Links links;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        links.clear();
        m_pTreeModel->GetLinksFromSource(generator, links);
        generator->m_bHasDescendants = !links.empty();
    }
}

void CGenerationEditor::SlotArrangeGenerators()
{
    ArrangeGenerators();
}

void CGenerationEditor::ArrangeGenerators()
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    // Breadth-first from the generators without parents. Each is visited once, so that a cycle or
    // a second parent in a damaged file neither repeats nor loses one.
    const CTreeModel::Generators& all = m_pTreeModel->GetGenerators();
    std::deque<CGenerator*> queue;
    std::set<CGenerator*> reached;
    CTreeModel::Generators order;
    CTreeModel::Generators related;
    for (CGenerator* generator : all)
    {
        related.clear();
        m_pTreeModel->GetLinkSources(generator, related);
        // Generators without a parent keep the level they have, and the levels below are counted
        // from there. A child with two parents gets its level from the one reached first.
        if (related.empty() && reached.insert(generator).second)
        {
            queue.push_back(generator);
        }
    }
    while (!queue.empty())
    {
        CGenerator* parent = queue.front();
        queue.pop_front();
        order.push_back(parent);
        related.clear();
        m_pTreeModel->GetLinkTargets(parent, related);
        for (CGenerator* child : related)
        {
            if (reached.insert(child).second)
            {
                child->SetLevel(parent->GetLevel() + 1);
                queue.push_back(child);
            }
        }
    }
    // What the walk did not reach, such as a closed cycle, keeps its level and goes to the end, so
    // the list passed on still holds each generator.
    for (CGenerator* generator : all)
    {
        if (!reached.contains(generator))
        {
            order.push_back(generator);
        }
    }
    m_pTreeModel->ReorderGenerators(order);

    StartAnimation();
    ReorderLevelByParents(1);
    if (CGenerator* root = m_pTreeModel->GetTreeGenerator())
    {
        root->PullCollapsedDescendants(m_fAnimProgress);
    }
    KivSysApp::Get().RequestRedrawAll(false);
}

// Sorts one level by where the parents stand in the list, so that siblings end up side by side.
// With parents at 4 and 2, the child of 2 comes first. Generators with no parent or several get -1
// and lead the row. Ends in Rebuild, so callers get new positions as well.
void CGenerationEditor::ReorderLevelByParents(int level)
{
    if (m_pTreeModel == nullptr)
    {
        return;
    }
    const CTreeModel::Generators& all = m_pTreeModel->GetGenerators();
    std::vector<std::pair<int, CGenerator*>> onLevel;
    CTreeModel::Generators rest;
    CTreeModel::Generators parents;
    for (CGenerator* generator : all)
    {
        if (generator->GetLevel() != level)
        {
            rest.push_back(generator);
            continue;
        }
        parents.clear();
        m_pTreeModel->GetLinkSources(generator, parents);
        int parentIndex = -1;
        if (parents.size() == 1)
        {
            parentIndex = static_cast<int>(std::ranges::find(all, parents.front()) - all.begin());
        }
        onLevel.emplace_back(parentIndex, generator);
    }
    std::ranges::stable_sort(onLevel, {}, &std::pair<int, CGenerator*>::first);
    CTreeModel::Generators order;
    for (const auto& entry : onLevel)
    {
        order.push_back(entry.second);
    }
    // The sorted level moves to the front of the list. That does not disturb the layout, because
    // GroupByLevel sorts by level and only the order within a level counts.
    order.insert(order.end(), rest.begin(), rest.end());
    m_pTreeModel->ReorderGenerators(order);
    Rebuild();
}

// Ends an armed or running move and can be called when there is none. The hover and the drop zones
// are left as they are; BeginMove builds the zones anew.
void CGenerationEditor::ClearDrag()
{
    if (m_pTreeModel != nullptr)
    {
        for (CGenerator* generator : m_pTreeModel->GetGenerators())
        {
            generator->m_bDragged = false;
        }
    }
    m_bMoveDrag = false;
    m_mapDragged.clear();
    m_pMoveGenerator = nullptr;
}
