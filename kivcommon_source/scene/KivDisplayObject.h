#pragma once

#include "scene/KivNode.h"

#include <functional>

struct SViewRecord;

/// An object of the scene graph, with what a renderer asks of it while walking the graph.
///
/// The graph is a forest whose links always agree: an object is in the child list of its parent
/// and in no other. Links do not own, and a destroyed object takes itself out of the graph.
///
/// A tree has these by the hundred thousand, so a new one allocates nothing and linking it takes
/// no search. There is no lock: a link changes only the two objects, and threads may work on
/// separate branches at once.
class KivDisplayObject : public KivNode
{
public:
    using Objects = std::vector<KivDisplayObject*>;

    ~KivDisplayObject() override;

    KivCategory GetCategory() const override { return KivCategory::DisplayObject; }
    std::array<float, 4> GetIconColor() const override;

    // The graph

    KivDisplayObject* GetParent() const { return m_pParent; }

    /// In drawing order. Walk a copy if the walk adds, removes or destroys children.
    const Objects& GetChildren() const { return m_vChildren; }

    /// Takes the child from any other parent. A link that would close a loop is refused.
    void AddChild(KivDisplayObject* child);

    /// The same seen from the child; null makes it a root.
    void SetParent(KivDisplayObject* parent);

    /// The child becomes a root. The search starts at the last child.
    void RemoveChild(KivDisplayObject* child);

    /// Make roots of many children in one pass, and answer them in their order. Do this before
    /// destroying them, or each will search the list for itself.
    Objects RemoveChildrenIf(const std::function<bool(const KivDisplayObject&)>& condition);
    Objects RemoveAllChildren();

    /// Whether the object is added at the head of its parent's list, except by a document reader.
    virtual bool DrawFirst() const { return false; }

    /// The object's parent or its list of children has changed.
    virtual void OnSceneGraphChanged() {}

    // Gathering. The walks include this object, go depth first and append.

    void CollectObjects(Objects& objects, bool skipHidden = false);
    void CollectSelected(Objects& objects);
    void SetSelectedRecursive(bool selected);

    /// The root first and the parent last.
    Objects GetAncestors() const;

    // World space

    /// What was last stored, usually by the renderer; at first the identity.
    virtual KivMatrix4 GetWorldMatrix() const;

    /// False, and nothing is stored, for an object that is not transformable.
    bool SetWorldMatrix(const KivMatrix4& matrix);

    /// The local matrix times those of all ancestors, as they are now.
    KivMatrix4 ComputeWorldMatrix() const;

    /// `includeOrigin` first extends the local box to the object's own origin.
    KivBox GetWorldBoundingBox(bool includeOrigin = false) const;

    /// Extends `extents` by the boxes of this object and its descendants, as far as they are shown
    /// and contribute. The descendants' boxes always include their origins.
    void AccumulateExtents(KivBox& extents, const KivMatrix4& parentMatrix = {},
                           bool includeOrigin = false) const;

    /// Passes the news down the whole sub-tree.
    void OnTransformChanged(bool fromParent) override;

    // Drawing

    virtual bool Supports3DRendering() const { return false; }

    /// Whether drawing may be skipped when the bounds lie outside the view.
    virtual bool IsCullable() const { return true; }

    /// Draws in local coordinates; by default a cube. `screenSize` is that of the bounds in pixels.
    virtual void Draw(int screenSize, bool culled, const SViewRecord& view);

    /// Marks the corners of a selected object's bounds.
    virtual void DrawBoundingBox(int screenSize, bool culled, const SViewRecord& view);

    /// Called when the object and everything below it are drawn, unless it was culled.
    virtual void AfterTraversal() {}

    /// An object that answers true hands the renderer lists of its own in place of its children.
    virtual bool HasTraversalOverride() const { return false; }

    /// Fills the list of pass 0, 1, 2 and so on; false when there is no such pass.
    virtual bool GetTraversalPass(int /*pass*/, Objects& /*objects*/) { return false; }

    /// Offers the object a selection box in world space, for it to select parts of its own.
    virtual void SelectInBox(const KivBox& /*box*/) {}

private:
    bool IsSelfOrDescendantOf(const KivDisplayObject* object) const;
    void MoveTo(KivDisplayObject* parent);
    void EraseChild(const KivDisplayObject* child);

    KivDisplayObject* m_pParent = nullptr;
    Objects m_vChildren;
    std::unique_ptr<KivMatrix4> m_pWorldMatrix;
};
