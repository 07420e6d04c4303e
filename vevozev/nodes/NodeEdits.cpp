// The properties with which the user changes a single node, and what follows from changing them.

#include "core/KivScopedValue.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/SplineProperty.h"
#include "wind/Fan.h"

#include <cassert>

namespace
{

// One row for each number, with a pointer to the member that holds its property. Creating,
// resetting and checking for changes all loop over the same table, so a new number needs only a
// member and a row.
struct SCommonEdit
{
    KivProperty* SNodeEdits::*m_pMember;
    const char* m_pName;
    KivPropertyType m_eType = KPT_REAL;
    bool m_bBasic = true;
};

/// The numbers that all kinds of node let the user edit, in the order of the property bar.
constexpr SCommonEdit c_asNumberEdits[] = {
    {.m_pMember = &SNodeEdits::m_pPosition, .m_pName = "Common:Position"},
    {.m_pMember = &SNodeEdits::m_pRotation, .m_pName = "Common:Rotation"},
    {.m_pMember = &SNodeEdits::m_pSizeScalar, .m_pName = "Common:Size scalar"},
    {.m_pMember = &SNodeEdits::m_pChildCount,
     .m_pName = "Common:Number of children",
     .m_eType = KPT_INTEGER,
     .m_bBasic = false},
    {.m_pMember = &SNodeEdits::m_pX, .m_pName = "Common:X", .m_bBasic = false},
    {.m_pMember = &SNodeEdits::m_pY, .m_pName = "Common:Y", .m_bBasic = false},
    {.m_pMember = &SNodeEdits::m_pZ, .m_pName = "Common:Z", .m_bBasic = false},
    {.m_pMember = &SNodeEdits::m_pSink, .m_pName = "Common:Sink", .m_bBasic = false},
};

} // namespace

// Makes the properties on first need, so a node that nobody edits has none and m_pEdits stays
// null. Later calls return the same set.
const SNodeEdits& CNode::CreateNodeProperties()
{
    if (m_pEdits)
    {
        return *m_pEdits;
    }

    // While this is set, OnUpdate returns before it looks for changes. Otherwise the initial
    // values would count as edits by the user and mark the node dirty.
    const KivScopedValue refreshing(m_bRefreshing, true);
    m_pEdits = std::make_unique<SNodeEdits>();
    // Sized beforehand because the loop below follows the display order: with the order 2, 0, 1
    // the entry at index 2 is written first.
    m_pEdits->m_vSlots.resize(GetPropertyRecords().size());

    m_pEdits->m_pClear = AddProperty("Common:Clear node edits", KPT_BOOLEAN, KPF_SAVED);
    for (const SCommonEdit& edit : c_asNumberEdits)
    {
        KivProperty* const property = AddProperty(edit.m_pName, edit.m_eType, KPF_SAVED);
        property->SetBasic(edit.m_bBasic);
        (*m_pEdits).*edit.m_pMember = property;
    }
    m_pEdits->m_pAllowForces = AddProperty("Forces:Allow forces", KPT_BOOLEAN, KPF_SAVED);

    for (SForceProperty& entry : m_vForceProperties)
    {
        InitForceProperty(entry);
    }
    for (const int slot : GetPropertyOrder())
    {
        m_pEdits->m_vSlots[slot] =
            SNodePropertyValue::CreateNodeProperty(*this, GetPropertyRecords()[slot]);
    }

    // Has to come after the loops, as it writes to every property created above.
    ResetNodePropertyValues();
    if (m_pGenerator)
    {
        m_pGenerator->NoteNodeProperties(this);
    }
    return *m_pEdits;
}

void CNode::ResetNodePropertyValues()
{
    if (!m_pEdits)
    {
        return;
    }

    const KivScopedValue refreshing(m_bRefreshing, true);
    ResetEditProperties();
    // ResetEditProperties leaves this property alone, so it is set here. ClearNodeEdits, which
    // calls only that method, keeps the user's choice.
    m_pEdits->m_pAllowForces->SetBool(true);
    UpdatePropertyEnables();
    Update();
}

void CNode::ResetEditProperties()
{
    for (const SCommonEdit& edit : c_asNumberEdits)
    {
        ((*m_pEdits).*edit.m_pMember)->SetValue(KivVariant(edit.m_eType));
    }
    for (const int slot : GetPropertyOrder())
    {
        Value(slot).ClearEdit();
    }
    for (const SForceProperty& entry : m_vForceProperties)
    {
        entry.ClearEdit();
    }
}

void CNode::ClearNodeEdits()
{
    if (m_pEdits)
    {
        ResetEditProperties();
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
    MarkDirty();
    Update();
    // Cleared after the update, because the change handling in OnUpdate can only set or keep this
    // mark, never remove it.
    m_bEdited = false;
    // Also brings back a node that MarkDeleted had taken away.
    m_bDeleted = false;
}

void CNode::RefreshNodeProperties()
{
    // What the user changed must not be taken for part of the refresh.
    UpdateIfPending();

    const KivScopedValue refreshing(m_bRefreshing, true);
    CreateNodeProperties();
    UpdateAssetChoices(false);
    if (m_pStroke)
    {
        BuildControlPoints();
    }
    Update();

    // For the editors, which know a selected node only as one of the framework's objects.
    SetName(GetName());
}

// Compares addresses, not names. Besides a slot's main property it recognizes the material and
// mesh choices, which are generated as children of it. Common properties such as the position
// belong to no slot and give `c_iNoSlot`, as does null.
int CNode::FindSlot(const KivProperty* property) const
{
    if (!m_pEdits || !property)
    {
        return c_iNoSlot;
    }

    for (const int slot : GetPropertyOrder())
    {
        const SNodePropertyValue value = Value(slot);
        if (property == value.GetEdit() ||
            (property->IsGeneratedChild() &&
             (property == value.GetMaterialEdit() || property == value.GetMeshEdit())))
        {
            return slot;
        }
    }
    return c_iNoSlot;
}

int CNode::GetRecordValueIndex(int slot) const
{
    return IsSlot(slot) ? GetPropertyRecords()[slot].m_iLinkedProperty : c_iNoSlot;
}

bool CNode::IsSlot(int slot) const
{
    return slot >= 0 && slot < std::ssize(GetPropertyRecords());
}

void CNode::SetNodePropertyInt(int value, int slot)
{
    ApplyEdit(&SNodePropertyValue::GetEdit, slot, value);
}

void CNode::SetNodePropertyMember(int material, int slot)
{
    ApplyEdit(&SNodePropertyValue::GetMaterialEdit, slot, material);
}

void CNode::SetNodePropertyPrimaryMember(int mesh, int slot)
{
    ApplyEdit(&SNodePropertyValue::GetMeshEdit, slot, mesh);
}

// The getter picks which of a slot's properties is written. An unknown slot is ignored before any
// properties are created, and a slot that lacks the chosen property leaves the node unmarked.
void CNode::ApplyEdit(KivProperty* (SNodePropertyValue::*getEdit)() const, int slot, int value)
{
    if (!IsSlot(slot))
    {
        return;
    }

    CreateNodeProperties();
    if (KivProperty* edit = (Value(slot).*getEdit)())
    {
        edit->SetInt(value);
        MarkDirty();
        Update();
    }
}

// Only the X, Y and Z offsets are scaled: a factor of 2 turns an offset of 1.5 into 3, while
// position, rotation and size scalar stay. A node without edits has no offsets, but its children
// are still visited.
void CNode::ScaleProperties(float factor, const std::string& undoLabel)
{
    if (m_pEdits)
    {
        // Recorded before the offsets change, so that undoing restores the old ones.
        KivSysApp::Get().AddUndoStep(this, undoLabel);
        for (KivProperty* offset : {m_pEdits->m_pX, m_pEdits->m_pY, m_pEdits->m_pZ})
        {
            offset->SetReal(offset->GetReal() * factor);
        }
    }
    for (const auto& child : m_vChildNodes)
    {
        child->ScaleProperties(factor, undoLabel);
    }
}

// The node stays in the tree and is only flagged. Drawing and batching skip it, and ClearNodeEdits
// can undo the deletion.
void CNode::MarkDeleted()
{
    m_bDeleted = true;
    if (CTreeModel* model = GetModel())
    {
        model->DetachNodeManipulators(this, false);
    }
    SetSelected(false);
}

// Outside node editing a node is never selected itself: selecting it selects its generator
// instead, and the base class is told false. Needs both a generator and a model.
bool CNode::SetSelected(bool selected)
{
    assert(m_pGenerator);
    CTreeModel* const model = GetModel();

    if (!model->IsNodeEditing())
    {
        if (selected)
        {
            m_pGenerator->SetSelected(true);
        }
        return KivDisplayObject::SetSelected(false);
    }

    if (selected)
    {
        // Comes before the base class call, so that the properties exist and are current by the
        // time the node counts as selected.
        RefreshNodeProperties();
    }
    else if (m_pStroke)
    {
        model->AddManipulatorNode(this);
    }
    return KivDisplayObject::SetSelected(selected);
}

void CNode::SetHidden(bool hidden)
{
    KivDisplayObject::SetHidden(hidden);
    // IsComputable is false for a hidden node, so its marks were not worked off in the meantime.
    MarkDirty();

    // A hidden node misses the changes of its generator.
    if (m_pGenerator && !IsHidden() && !KivSysApp::Get().IsReadingDocument())
    {
        m_pGenerator->ApplyToNode(this, false, true);
    }
}

bool CNode::IsActionProperty(const KivProperty* property) const
{
    if (!m_pEdits || property->GetType() != KPT_BOOLEAN)
    {
        return false;
    }
    const int slot = FindSlot(property);
    // A property outside the slots can only be the clear button. For a slot, the record says
    // whether its boolean is a command or an ordinary value.
    return slot == c_iNoSlot ? property == m_pEdits->m_pClear
                             : GetPropertyRecords()[slot].m_bCommand;
}

void CNode::OnAction(KivProperty* property)
{
    KivSysApp& app = KivSysApp::Get();
    // Loading and undo also write to these booleans, and the command must not run again because of
    // it.
    if (app.IsReadingDocument() || app.IsApplyingUndo())
    {
        return;
    }

    if (property == m_pEdits->m_pClear)
    {
        // Taken before the edits are cleared, as it has to hold them.
        app.AddUndoStep(this, "node reset");
        ClearNodeEdits();
    }
    else
    {
        OnNodeCommand(FindSlot(property));
    }
}

void CNode::OnUpdate()
{
    KivDisplayObject::OnUpdate();
    if (!m_pEdits || m_bRefreshing)
    {
        return;
    }

    // The force entries are looked at only when no common edit changed.
    if (NoteCommonEdits() || NoteForceEdits())
    {
        MarkDirty();
        if (CNode* cage = FindSubDivAncestor())
        {
            cage->MarkDirty();
        }
        KivSysApp::Get().RequestRedraw();
    }
    // Runs even if a common edit was found, since the slots carry their own flags for what becomes
    // stale.
    OnValuesChanged();
}

bool CNode::NoteCommonEdits()
{
    // Switching forces on or off calls for a new compute but does not make the node count as
    // edited.
    bool changed = m_pEdits->m_pAllowForces->IsChanged();
    for (const SCommonEdit& edit : c_asNumberEdits)
    {
        const KivProperty* const property = (*m_pEdits).*edit.m_pMember;
        if (property->IsChanged())
        {
            changed = true;
            // Zero is the neutral value. Setting the size scalar to 0.5 marks the node as edited,
            // and setting it back to 0 leaves the mark, which then goes only with ClearNodeEdits.
            m_bEdited = m_bEdited || property->GetReal() != 0.0f;
        }
    }

    for (const KivProperty* moved : {m_pEdits->m_pPosition, m_pEdits->m_pRotation})
    {
        if (moved->IsChanged())
        {
            KivSysApp::Get().NotifyNodeChanged();
        }
    }
    if (m_pEdits->m_pSizeScalar->IsChanged())
    {
        PropagateScale();
    }
    return changed;
}

/// Only the first changed entry counts.
bool CNode::NoteForceEdits()
{
    for (const SForceProperty& entry : m_vForceProperties)
    {
        if (entry.m_pProperty->IsChanged())
        {
            m_bEdited = m_bEdited || entry.IsEdited();
            return true;
        }
    }
    return false;
}

// Marks what is stale record by record, but gathers the wishes for the property bar and acts on
// them once after the loop. The enables are updated first, so that a rebuilt bar finds them
// current.
void CNode::OnValuesChanged()
{
    KivSysApp& app = KivSysApp::Get();
    bool updateEnables = false;
    bool rebuildBar = false;

    for (const SPropertyRecord& record : GetPropertyRecords())
    {
        const SNodePropertyValue value = Value(record.m_iSlot);
        if (!value.IsDirty())
        {
            continue;
        }

        m_bEdited = m_bEdited || !value.IsUnassigned();
        updateEnables = updateEnables || record.m_bUpdateEnables;
        const bool reshapesBar =
            record.m_bRefreshBarIfSelected || (record.m_bUpdateEnables && RetypingReshapesBar());
        // Some records rebuild the bar in any case, others only if this node is selected and the
        // bar may thus be showing its properties.
        rebuildBar = rebuildBar || record.m_bRefreshBar || (reshapesBar && IsSelected());
        MarkStaleFor(record);
    }

    if (updateEnables)
    {
        UpdatePropertyEnables();
    }
    if (rebuildBar)
    {
        app.RefreshPropertyBar(true, false);
    }
}

// A record that rebuilds the bar marks nothing here, whatever its other flags say. Among the rest,
// recomputing the node takes precedence over recomputing the geometry, because MarkDirty sets the
// geometry mark as well.
void CNode::MarkStaleFor(const SPropertyRecord& record)
{
    if (record.m_bRefreshBar)
    {
        return;
    }

    if (record.m_bRecomputeNode)
    {
        MarkDirty();
    }
    else if (record.m_bRecomputeGeometry)
    {
        MarkGeometryDirty();
    }

    if (record.m_bRefitHandDrawn && !KivSysApp::Get().IsReadingDocument())
    {
        FinishStroke();
    }
    if (CTreeModel* model = GetModel(); model && record.m_bInvalidateRenderBatches)
    {
        model->OnNodePropertyChanged();
        model->RequestBatchRebuild();
    }
}

void CNode::BuildPropertyGroups(std::vector<SToolbarGroup>& groups) const
{
    // Null says that the groups are for a node and not for a generator.
    groups = GetPropertyGroups(nullptr);
}

bool CNode::IsGeneratorCommandProperty(const KivProperty* property,
                                       const CGenerator& generator) const
{
    if (property->GetType() != KPT_BOOLEAN)
    {
        return false;
    }
    // The slot is found among the generator's properties and then used in this node's records,
    // which works because both number the slots of the same kind.
    const int slot = generator.FindSlot(property);
    return slot != c_iNoSlot && GetPropertyRecords()[slot].m_bCommand;
}

void CNode::SelectWindSource() const
{
    KivSysApp& app = KivSysApp::Get();
    // Everything is deselected first, so that the fan ends up as the only selection. The
    // application is told last, when the selection is complete.
    app.SelectAll(false);
    GetModel()->GetFan()->SetSelected(true);
    app.ShowProperty("");
    app.SelectionChanged();
}
