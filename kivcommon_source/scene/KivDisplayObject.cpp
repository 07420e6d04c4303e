/*
 * Keeps the scene graph: each object points to its parent and lists its children, and the two
 * sides must agree once a change is done. AddChild and SetParent refuse links that would form a
 * cycle, then leave the relinking to MoveTo, which sends OnSceneGraphChanged to the objects
 * concerned. Removal unlinks children without deleting them. The recursive walks over selection,
 * extents and transforms end only because the graph has no cycles.
 */
#include "scene/KivDisplayObject.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"

#include <cassert>
#include <utility>

// The parent forgets this object first, then the children are orphaned but not deleted, so no link
// to it remains.
KivDisplayObject::~KivDisplayObject()
{
    if (m_pParent != nullptr)
    {
        m_pParent->EraseChild(this);
    }
    RemoveAllChildren();
}

std::array<float, 4> KivDisplayObject::GetIconColor() const
{
    return IsHidden() ? std::array{0.75f, 0.87f, 1.0f, 1.0f} : std::array{0.5f, 0.75f, 1.0f, 1.0f};
}

void KivDisplayObject::AddChild(KivDisplayObject* child)
{
    assert(child != nullptr);
    if (child == this)
    {
        return;
    }

    if (child->m_pParent == this)
    {
        // Already a child: its place in the list stays, and only the notice is sent.
        OnSceneGraphChanged();
    }
    else if (IsSelfOrDescendantOf(child))
    {
        KivContainerWarning(
            this, "Adding %s to %s would create an invalid scene graph (no link created)\n",
            child->GetName().c_str(), GetName().c_str());
    }
    else
    {
        child->MoveTo(this);
    }
}

void KivDisplayObject::SetParent(KivDisplayObject* parent)
{
    if (parent == m_pParent || parent == this)
    {
        return;
    }

    if (parent != nullptr && parent->IsSelfOrDescendantOf(this))
    {
        KivContainerWarning(
            this, "Linking %s to %s would create an invalid scene graph (no link created)\n",
            GetName().c_str(), parent->GetName().c_str());
        return;
    }
    MoveTo(parent);
}

void KivDisplayObject::RemoveChild(KivDisplayObject* child)
{
    if (child != nullptr && child->m_pParent == this)
    {
        child->MoveTo(nullptr);
    }
}

KivDisplayObject::Objects
KivDisplayObject::RemoveChildrenIf(const std::function<bool(const KivDisplayObject&)>& condition)
{
    Objects removed;
    for (KivDisplayObject* child : m_vChildren)
    {
        if (condition(*child))
        {
            removed.push_back(child);
        }
    }
    if (removed.empty())
    {
        return removed;
    }

    for (KivDisplayObject* child : removed)
    {
        // The null parent marks a child for the erase below, so one pass over the list suffices.
        // Notices wait until both sides of the links agree.
        child->m_pParent = nullptr;
    }
    std::erase_if(m_vChildren, [](const KivDisplayObject* child) { return !child->m_pParent; });

    std::ranges::for_each(removed, &KivDisplayObject::OnSceneGraphChanged);
    // From the destructor this reaches the empty base answer, as it should: an object being
    // destroyed needs no notice of its own; its children, still whole, had theirs above.
    OnSceneGraphChanged(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    return removed;
}

KivDisplayObject::Objects KivDisplayObject::RemoveAllChildren()
{
    return RemoveChildrenIf([](const KivDisplayObject&) { return true; });
}

// Climbs from this object to the root; a null argument is never matched and gives false.
bool KivDisplayObject::IsSelfOrDescendantOf(const KivDisplayObject* object) const
{
    const KivDisplayObject* ancestor = this;
    while (ancestor != nullptr && ancestor != object)
    {
        ancestor = ancestor->m_pParent;
    }
    return ancestor != nullptr;
}

// Does no checks of its own: the caller must have ruled out a cycle. The old parent is notified
// first, then the new one, then this object.
void KivDisplayObject::MoveTo(KivDisplayObject* parent)
{
    if (KivDisplayObject* previous = std::exchange(m_pParent, nullptr))
    {
        previous->EraseChild(this);
    }
    if (parent != nullptr)
    {
        Objects& siblings = parent->m_vChildren;
        // While a document is read, objects that draw first are appended too, so children keep the
        // order they arrive in.
        const bool goesFirst = DrawFirst() && !KivSysApp::Get().IsReadingDocument();
        siblings.insert(goesFirst ? siblings.begin() : siblings.end(), this);
        m_pParent = parent;
        parent->OnSceneGraphChanged();
    }
    OnSceneGraphChanged();
}

void KivDisplayObject::EraseChild(const KivDisplayObject* child)
{
    const auto found = std::find(m_vChildren.rbegin(), m_vChildren.rend(), child);
    // A reverse iterator's base lies one element further on, so stepping once before base() lands
    // on the child itself. The child must be in the list.
    m_vChildren.erase(std::next(found).base());
    OnSceneGraphChanged();
}

// With skipHidden, a hidden object is left out, but its children are still visited unless it hides
// its subtree. Parents come before their children.
void KivDisplayObject::CollectObjects(Objects& objects, bool skipHidden)
{
    if (!skipHidden || !IsHidden())
    {
        objects.push_back(this);
    }
    else if (HidesSubtree())
    {
        return;
    }
    for (KivDisplayObject* child : m_vChildren)
    {
        child->CollectObjects(objects, skipHidden);
    }
}

void KivDisplayObject::CollectSelected(Objects& objects)
{
    if (IsSelected())
    {
        objects.push_back(this);
    }
    for (KivDisplayObject* child : m_vChildren)
    {
        child->CollectSelected(objects);
    }
}

void KivDisplayObject::SetSelectedRecursive(bool selected)
{
    SetSelected(selected);

    // By index, since selecting an object can give it or its siblings handles as new children.
    for (size_t child = 0; child < m_vChildren.size(); ++child)
    {
        m_vChildren[child]->SetSelectedRecursive(selected);
    }
}

KivDisplayObject::Objects KivDisplayObject::GetAncestors() const
{
    Objects ancestors;
    for (KivDisplayObject* ancestor = m_pParent; ancestor; ancestor = ancestor->m_pParent)
    {
        ancestors.push_back(ancestor);
    }
    std::ranges::reverse(ancestors);
    return ancestors;
}

KivMatrix4 KivDisplayObject::GetWorldMatrix() const
{
    return m_pWorldMatrix ? *m_pWorldMatrix : KivMatrix4();
}

// Storage is made on the first call, and only for a transformable object; false means that nothing
// was stored.
bool KivDisplayObject::SetWorldMatrix(const KivMatrix4& matrix)
{
    if (m_pWorldMatrix)
    {
        *m_pWorldMatrix = matrix;
    }
    else if (IsTransformable())
    {
        m_pWorldMatrix = std::make_unique<KivMatrix4>(matrix);
    }
    return m_pWorldMatrix != nullptr;
}

// Multiplies afresh up to the root on each call. The object's own matrix stands left of its
// parent's, and AccumulateExtents must keep the same order.
KivMatrix4 KivDisplayObject::ComputeWorldMatrix() const
{
    return m_pParent != nullptr ? GetMatrix() * m_pParent->ComputeWorldMatrix() : GetMatrix();
}

KivBox KivDisplayObject::GetWorldBoundingBox(bool includeOrigin) const
{
    KivBox box = GetBoundingBox();
    if (includeOrigin)
    {
        box.Extend(KivVec3());
    }
    if (box.IsValid())
    {
        box.Transform(ComputeWorldMatrix());
    }
    return box;
}

// A hidden object adds no box of its own, yet its children are still counted. The includeOrigin
// argument governs only the starting object; every object below it gets true.
void KivDisplayObject::AccumulateExtents(KivBox& extents, const KivMatrix4& parentMatrix,
                                         bool includeOrigin) const
{
    const KivMatrix4 world = GetMatrix() * parentMatrix;
    if (KivBox box = GetBoundingBox(); box.IsValid() && !IsHidden() && ContributesToExtents())
    {
        if (includeOrigin)
        {
            box.Extend(KivVec3());
        }
        box.Transform(world);
        if (box.IsValid())
        {
            extents.Extend(box);
        }
    }

    if (!HasTraversalOverride())
    {
        for (const KivDisplayObject* child : m_vChildren)
        {
            child->AccumulateExtents(extents, world, true);
        }
    }
}

void KivDisplayObject::OnTransformChanged(bool)
{
    for (KivDisplayObject* child : m_vChildren)
    {
        child->OnTransformChanged(true);
    }
}
