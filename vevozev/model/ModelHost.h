#pragma once

#include <string>

class CForceObject;
class KivBase;

/// What the next click in the viewport chooses.
enum class EPickMode
{
    Selection,
    NavigationFocus,
    ComputeFocus
};

/// What a model tells and asks the document or window that it lives in. The defaults serve a model
/// that has neither.
class CModelHost
{
public:
    virtual ~CModelHost() = default;

    /// Nodes may have come and gone.
    virtual void OnComputeFinished() {}

    /// A compute has left nodes without the children that they asked for, as the tree would have
    /// held more than memory allows.
    virtual void OnTreeCutBack() {}

    /// What is saved changed without an undo step, and closing must ask first.
    virtual void MarkModified() {}

    /// An object of the model is about to be destroyed. This comes for every node that a compute
    /// drops, too; one that was ever selected has edit properties.
    virtual void OnObjectDeleted(KivBase* /*object*/) {}

    /// Whether the pointer is choosing the node on which a stroke is to start.
    virtual bool IsChoosingStrokeParent() const { return false; }
    virtual EPickMode GetPickMode() const { return EPickMode::Selection; }

    /// Appends a template's generators and links, unattached, unselected and without undo.
    virtual bool LoadInternalTemplate(const std::string& /*path*/) { return false; }

    /// Makes a force, with an undo step. A code is an `EForceType`, or `c_iFirstMeshForceCode` plus
    /// the index of the mesh asset that the force is to be made of. Null for any other.
    virtual CForceObject* AddForce(int /*code*/) { return nullptr; }
    static constexpr int c_iFirstMeshForceCode = 9;
};
