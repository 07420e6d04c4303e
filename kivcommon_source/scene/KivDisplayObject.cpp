#include "scene/KivDisplayObject.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"

#include <algorithm>
#include <cassert>
#include <utility>

KivDisplayObject::~KivDisplayObject()
{
    if (m_pParent != nullptr && !m_bDetached)
    {
        m_pParent->RemoveChild(this, false);
    }
    // Only the children that still point here; one that was listed without its link belongs
    // to someone else.
    for (KivDisplayObject* child : m_vChildren)
    {
        if (child->m_pParent == this)
        {
            child->m_pParent = nullptr;
            child->OnSceneGraphChanged();
        }
    }
}

bool KivDisplayObject::Lists(const KivDisplayObject* child) const
{
    return m_pChildIndex ? m_pChildIndex->contains(child)
                         : std::ranges::find(m_vChildren, child) != m_vChildren.end();
}

void KivDisplayObject::IndexChildren()
{
    if (m_pChildIndex)
    {
        m_pChildIndex->insert(m_vChildren.front());
        m_pChildIndex->insert(m_vChildren.back());
    }
    else if (m_vChildren.size() > c_uUnindexedChildren)
    {
        m_pChildIndex = std::make_unique<ChildIndex>(m_vChildren.begin(), m_vChildren.end());
    }
}

std::array<float, 4> KivDisplayObject::GetIconColor() const
{
    return IsHidden() ? std::array{0.75f, 0.87f, 1.0f, 1.0f} : std::array{0.5f, 0.75f, 1.0f, 1.0f};
}

void KivDisplayObject::AddChild(KivDisplayObject* child, bool setParent)
{
    if (child == this)
    {
        return;
    }
    for (const KivDisplayObject* ancestor = this; ancestor != nullptr;
         ancestor = ancestor->m_pParent)
    {
        if (ancestor == child)
        {
            KivContainerWarning(
                this, "Adding %s to %s would create an invalid scene graph (no link created)\n",
                child->GetName().c_str(), GetName().c_str());
            return;
        }
    }
    assert(child != nullptr);

    if (Lists(child))
    {
        OnSceneGraphChanged();
        return;
    }
    const bool goesFirst = child->DrawFirst() && !KivSysApp::Get().IsReadingDocument();
    m_vChildren.insert(goesFirst ? m_vChildren.begin() : m_vChildren.end(), child);
    IndexChildren();
    if (setParent)
    {
        // Finds itself listed already, so this is told a second time.
        child->SetParent(this, true);
    }
    OnSceneGraphChanged();
}

void KivDisplayObject::SetParent(KivDisplayObject* parent, bool keepLists)
{
    if (parent == m_pParent || parent == this)
    {
        return;
    }
    for (const KivDisplayObject* ancestor = parent; ancestor != nullptr;
         ancestor = ancestor->m_pParent)
    {
        if (ancestor == this)
        {
            KivContainerWarning(
                this, "Linking %s to %s would create an invalid scene graph (no link created)\n",
                GetName().c_str(), parent->GetName().c_str());
            return;
        }
    }

    if (keepLists && m_pParent != nullptr)
    {
        std::exchange(m_pParent, nullptr)->RemoveChild(this, false);
    }
    m_pParent = parent;
    if (keepLists && parent != nullptr)
    {
        parent->AddChild(this, true);
    }
    OnSceneGraphChanged();
}

void KivDisplayObject::RemoveChild(KivDisplayObject* child, bool clearParent)
{
    if (!Lists(child))
    {
        return;
    }
    const auto found = std::find(m_vChildren.rbegin(), m_vChildren.rend(), child);
    if (clearParent)
    {
        child->SetParent(nullptr, false);
    }
    m_vChildren.erase(std::next(found).base());
    if (m_pChildIndex)
    {
        m_pChildIndex->erase(child);
    }
    OnSceneGraphChanged();
}

KivDisplayObject::Objects
KivDisplayObject::RemoveChildrenIf(const std::function<bool(const KivDisplayObject&)>& condition)
{
    Objects removed;
    Objects kept;
    for (KivDisplayObject* child : m_vChildren)
    {
        (condition(*child) ? removed : kept).push_back(child);
    }
    if (removed.empty())
    {
        return removed;
    }

    m_vChildren.swap(kept);
    m_pChildIndex.reset();
    if (!m_vChildren.empty())
    {
        IndexChildren();
    }
    for (KivDisplayObject* child : removed)
    {
        if (child->m_pParent == this)
        {
            child->m_pParent = nullptr;
            child->OnSceneGraphChanged();
        }
    }
    // From a destructor this reaches the answer of the class being destroyed, as it should.
    OnSceneGraphChanged(); // NOLINT(clang-analyzer-optin.cplusplus.VirtualCall)
    return removed;
}

KivDisplayObject::Objects KivDisplayObject::RemoveAllChildren()
{
    return RemoveChildrenIf([](const KivDisplayObject&) { return true; });
}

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
