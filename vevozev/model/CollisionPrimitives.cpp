/*
 * Generates a tree's collision objects: capsules along its branches and spheres around leaves,
 * fronds, zones and force meshes. Capsules are taken level by level from the root, the largest
 * nodes of a level first. Spheres are collected as candidates, cut down to the largest and then
 * merged to the wanted number. Both kinds end in one helper that adds the object to the display
 * system and the undo history.
 */
#include "model/CollisionPrimitives.h"

#include "branch/SpineNode.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "model/BoundingSpheres.h"
#include "model/NodeOrder.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/KivDisplaySystem.h"
#include "zone/ZoneNode.h"

namespace
{

constexpr char c_szUndoLabel[] = "generate collision primitives";

/// A leaf's anchor sphere is smaller than the leaf.
constexpr float c_fLeafReach = 1.5f;

void DeleteExisting(CTreeModel& model)
{
    // The bar may show one of them, and must let go of it first.
    KivSysApp::Get().ClearPropertyBar();
    // A copy of the list, so that deleting from the model does not disturb the loop.
    const std::vector<CCollisionObject*> objects = model.GetCollisionObjects();
    for (CCollisionObject* object : objects)
    {
        // Recorded before the deletion, while the object is still there.
        KivSysApp::Get().AddUndoStep(object, c_szUndoLabel);
        model.DeleteCollisionObject(object, false);
    }
}

void AddPrimitive(CTreeModel& model, const std::string& name, const SCollisionShape& shape)
{
    CCollisionObject* const object = CreateCollisionObject(&model);
    object->SetShape(shape);
    object->SetName(name);

    KivSysApp& app = KivSysApp::Get();
    // Relies on GenerateCollisionPrimitives having found an active display system.
    app.GetActiveDisplaySystem()->AddObject(object);
    app.AddUndoStep(object, c_szUndoLabel, true);
}

std::vector<const CNode*> ListChildrenBySize(const std::vector<const CNode*>& parents)
{
    std::vector<const CNode*> children;
    for (const CNode* parent : parents)
    {
        for (const auto& child : parent->GetChildNodes())
        {
            if (child->IsTraversable())
            {
                children.push_back(child.get());
            }
        }
    }
    // Sorts the children of all parents together, so a large branch comes first whichever parent
    // it has. Equal sizes keep the tree's order.
    std::ranges::stable_sort(children, std::greater(), &CNode::GetSizeMetric);
    return children;
}

void AddCapsules(CTreeModel& model, const SCollisionSettings& settings)
{
    int count = 0;
    for (std::vector<const CNode*> level = {model.GetRootNode()}; !level.empty();
         level = ListChildrenBySize(level))
    {
        for (const CNode* node : level)
        {
            // Checked before each node, so a limit of 0 makes no capsule. Nodes that offer no
            // primitive do not count towards it.
            if (count >= settings.m_nBranchCapsules)
            {
                return;
            }
            if (const auto capsule = node->GetCollisionPrimitive(settings.m_fEncompassPercentage))
            {
                AddPrimitive(model, KivFormat("%s Cylinder %d", node->GetName().c_str(), ++count),
                             {.m_vecStart = capsule->m_vecStart,
                              .m_fRadius = capsule->m_fRadius,
                              .m_bCapsule = true,
                              .m_vecEnd = capsule->m_vecEnd});
            }
        }
    }
}

void AddBoxSphere(const KivBox& box, std::vector<SLeafSphere>& spheres)
{
    if (box.IsValid())
    {
        // Half the diagonal reaches the corners: a box of 2 x 3 x 6 has a diagonal of 7 and gets
        // radius 3.5.
        spheres.push_back({box.GetCenter(), 0.5f * box.GetSize().Length()});
    }
}

void AddNodeSphere(const CNode& node, const SCollisionSettings& settings,
                   std::vector<SLeafSphere>& spheres)
{
    const auto* const branch = dynamic_cast<const CSpineNode*>(&node);
    if (settings.m_bSphereLeaves && node.IsLeafNode())
    {
        const SLeafSphere anchor = node.GetAnchorPoint(false);
        // A leaf without an anchor radius gets no sphere at all; it does not fall back to its box.
        if (anchor.m_fRadius > 0.0f)
        {
            spheres.push_back({anchor.m_vecCenter, anchor.m_fRadius * c_fLeafReach});
        }
    }
    else if ((settings.m_bSphereLeaves && branch && branch->UsesLeafStyleFronds()) ||
             (settings.m_bSphereZones && dynamic_cast<const CZoneNode*>(&node)))
    {
        AddBoxSphere(node.GetBoundingBox(), spheres);
    }
}

std::vector<SLeafSphere> ListCandidates(const CTreeModel& model, const SCollisionSettings& settings)
{
    std::vector<SLeafSphere> spheres;
    for (const CNode* node : ListBreadthFirst(*model.GetRootNode()))
    {
        if (node->IsActive())
        {
            AddNodeSphere(*node, settings, spheres);
        }
    }
    for (const CForceObject* force : model.GetForces())
    {
        // The box of a mesh force without a mesh is a point, which stands for no geometry.
        KivBox box = force->GetBoundingBox();
        if (settings.m_bSphereForces && force->IsIncludedMesh() && box.GetLongestSide() > 0.0f)
        {
            box.Transform(force->GetMatrix());
            AddBoxSphere(box, spheres);
        }
    }
    return spheres;
}

void AddSpheres(CTreeModel& model, const SCollisionSettings& settings)
{
    const size_t wanted = settings.m_nLeafSpheres;
    const float share = settings.m_fLeafEncompassPercentage;

    std::vector<SLeafSphere> spheres = ListCandidates(model, settings);
    // Keeps about half the share, but never aims below the wanted number, since merging cannot add
    // spheres. For 100 candidates and a share of 0.8 the first term is 40.5 before conversion; if
    // 60 are wanted, 60 is the limit.
    const size_t kept = std::max(SaturateToInt<size_t>(spheres.size() * share * 0.5 + 0.5), wanted);
    if (kept < spheres.size())
    {
        std::ranges::stable_sort(spheres, std::greater(), &SLeafSphere::m_fRadius);
        spheres.resize(kept);
    }

    for (int number = 1; const SLeafSphere& sphere : MergeSpheres(std::move(spheres), wanted))
    {
        // The share shrinks the radius only after merging: 2 at a share of 0.8 becomes 1.6.
        AddPrimitive(model, KivFormat("Leaf Sphere %d", number++),
                     {.m_vecStart = sphere.m_vecCenter, .m_fRadius = sphere.m_fRadius * share});
    }
}

} // namespace

void GenerateCollisionPrimitives(CTreeModel& model)
{
    // The objects are made for the view that shows them.
    KivSysApp& app = KivSysApp::Get();
    // Tested before the wait cursor starts, so this return leaves none behind.
    if (!app.GetActiveDisplaySystem())
    {
        return;
    }
    const SCollisionSettings& settings = model.GetCollisionSettings();
    app.BeginWaitCursor();

    if (settings.m_bClearExisting)
    {
        DeleteExisting(model);
    }
    if (settings.m_bCapsules)
    {
        AddCapsules(model, settings);
    }
    // The test for 0 is needed here, because MergeSpheres would still leave one sphere.
    if (settings.m_bSpheres && settings.m_nLeafSpheres > 0)
    {
        AddSpheres(model, settings);
    }

    app.SelectionChanged();
    app.EndWaitCursor();
}
