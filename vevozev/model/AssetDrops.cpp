/*
 * Applies an asset dragged out of a pane to whatever lies under the pointer, and packs and unpacks
 * the bytes of such a drag. DropAsset sorts by target: nodes, forces or empty space. For nodes,
 * materials, meshes and displacements each fill in an SSlotDrop, and DropIntoSlot uses it to
 * decide between generators and single nodes, record undo steps and request the regeneration.
 * Colour sets and masks take shorter paths of their own.
 */
#include "model/AssetDrops.h"

#include "assets/Assets.h"
#include "core/KivLittleEndian.h"
#include "core/KivSysApp.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/ModelHost.h"
#include "model/Selection.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

/// How one kind of asset gets into a slot that both generators and single nodes can set.
struct SSlotDrop
{
    const char* m_szUndoLabel;
    const char* m_szConflict;
    const char* m_szQuestion;
    // Whether the node has its own value in the slot, which would hide a change made to its
    // generator.
    bool m_bHasEdit;
    // The three functions capture the caller's locals by reference and may run only while
    // DropIntoSlot does.
    std::function<void()> m_fnClearEdit;
    std::function<void(CGenerator&)> m_fnToGenerator;
    std::function<void(CNode&)> m_fnToNode;
};

// Checks both ends, so a negative index, such as one that stands for no slot, is refused too.
bool IsSlotOf(const CNode& node, int slot)
{
    return slot >= 0 && slot < std::ssize(node.GetPropertyRecords());
}

/// A slot's number means something only for one kind of node.
std::vector<CGenerator*> GetGeneratorsOfKind(const CTreeModel& model, const CNode& node)
{
    std::vector<CGenerator*> generators;
    GetDropTargets(model, node.GetGenerator(), generators);
    // The drop targets may include generators of other templates, where the same number would be a
    // different slot.
    std::erase_if(generators, [&node](const CGenerator* generator)
                  { return generator->GetTemplate() != node.GetGenerator()->GetTemplate(); });
    return generators;
}

std::vector<CNode*> GetNodesOfKind(CTreeModel& model, CNode& node)
{
    std::vector<CNode*> nodes;
    GetDropTargetNodes(model, &node, nodes);
    // Classes are compared by address, so only nodes that share the very same class object remain.
    std::erase_if(nodes,
                  [&node](const CNode* other) { return &other->GetClass() != &node.GetClass(); });
    return nodes;
}

void ShowResult(CTreeModel& model)
{
    model.RequestRegeneration();
    KivSysApp::Get().RefreshPropertyBar(true, true);
}

// Asks the user only if there is a real conflict. In node editing the nodes receive the asset;
// outside it, a node without an edit of its own simply follows the generator.
KivConflictAnswer ChooseReceiver(const CTreeModel& model, const SSlotDrop& drop)
{
    if (model.IsNodeEditing())
    {
        return KivConflictAnswer::Node;
    }
    if (!drop.m_bHasEdit)
    {
        return KivConflictAnswer::Generator;
    }
    KivSysApp::Get().RequestRedraw();
    return KivSysApp::Get().ResolveNodeGeneratorConflict(drop.m_szConflict, drop.m_szQuestion);
}

template <typename T>
void ApplyToEach(const std::vector<T*>& targets, const char* undoLabel,
                 const std::function<void(T&)>& apply)
{
    // The undo step comes before the change, so that it holds the target's earlier state.
    for (T* target : targets)
    {
        KivSysApp::Get().AddUndoStep(target, undoLabel);
        apply(*target);
    }
}

// Carries out the choice of ChooseReceiver. The targets are collected only after the answer, so a
// cancelled drop touches nothing.
void DropIntoSlot(CTreeModel& model, CNode& node, const SSlotDrop& drop)
{
    switch (ChooseReceiver(model, drop))
    {
    case KivConflictAnswer::GeneratorClearingNodeEdit:
        // The node's own value is cleared first, with an undo step of its own; then the case falls
        // through, so the generators get the asset as well.
        KivSysApp::Get().AddUndoStep(&node, drop.m_szUndoLabel);
        drop.m_fnClearEdit();
        [[fallthrough]];
    case KivConflictAnswer::Generator:
        ApplyToEach(GetGeneratorsOfKind(model, node), drop.m_szUndoLabel, drop.m_fnToGenerator);
        break;
    case KivConflictAnswer::Node:
        ApplyToEach(GetNodesOfKind(model, node), drop.m_szUndoLabel, drop.m_fnToNode);
        break;
    case KivConflictAnswer::Cancel:
        // Leaves before ShowResult, as nothing has changed.
        return;
    }
    ShowResult(model);
}

// The slot is the one the picked material came from. A pick without a valid slot ends the drop
// before anything is asked or changed.
void DropMaterial(CTreeModel& model, CNode& node, int material, const SMaterialBinding& picked)
{
    const int slot = picked.m_iContext;
    if (!IsSlotOf(node, slot))
    {
        return;
    }

    // The generator is told which material was under the cursor as well as the slot, while a node
    // gets only the slot.
    const SAssetDropTarget rows{.m_iSlot = slot, .m_iMaterialUnderCursor = picked.m_iMaterialId};
    DropIntoSlot(
        model, node,
        {.m_szUndoLabel = "dropped material",
         .m_szConflict = "You've dropped a material on a node with a user edited material while "
                         "not in node editing mode.  Applying the material to the generator will "
                         "have no effect on the node you dropped the material on.",
         .m_szQuestion = "What should the material be applied to?",
         .m_bHasEdit = node.IsPropertyValueAssigned(slot),
         .m_fnClearEdit = [&] { node.RefreshPropertyValue(slot); },
         .m_fnToGenerator = [&](CGenerator& target) { target.AssignMaterial(material, rows); },
         .m_fnToNode = [&](CNode& target) { target.SetNodePropertyMember(material, slot); }});
}

void DropDisplacement(CTreeModel& model, CNode& node, int map, const SMaterialBinding& picked)
{
    // The picked row leads to the slot by way of GetRecordValueIndex. The row is checked before
    // the lookup and the result after it, since either may be no valid slot.
    const int slot =
        IsSlotOf(node, picked.m_iContext) ? node.GetRecordValueIndex(picked.m_iContext) : c_iNoSlot;
    if (!IsSlotOf(node, slot))
    {
        return;
    }

    DropIntoSlot(model, node,
                 {.m_szUndoLabel = "dropped displacement",
                  .m_szConflict =
                      "You've dropped a displacement map on a node with a user edited "
                      "displacement source while not in node editing mode.  Applying the "
                      "displacement map to the generator will have no effect on the node you "
                      "dropped the it on.",
                  .m_szQuestion = "What should the displacement map be applied to?",
                  .m_bHasEdit = node.IsPropertyValueAssigned(slot),
                  .m_fnClearEdit = [&] { node.RefreshPropertyValue(slot); },
                  .m_fnToGenerator = [&](CGenerator& target) { target.SetPropertyInt(map, slot); },
                  .m_fnToNode = [&](CNode& target) { target.SetNodePropertyInt(map, slot); }});
}

// Unlike a material, a mesh goes to the slot that the node itself names, whatever row was picked.
void DropMesh(CTreeModel& model, CNode& node, int mesh, const SMaterialBinding& picked)
{
    const int slot = node.GetMeshAssetPropertyIndex();
    if (!IsSlotOf(node, slot))
    {
        return;
    }

    const SAssetDropTarget rows{.m_iSlot = slot,
                                .m_iMaterialUnderCursor = picked.m_iMaterialId,
                                .m_iGeometryUnderCursor = node.GetMeshAsset()};
    DropIntoSlot(
        model, node,
        {.m_szUndoLabel = "dropped mesh",
         .m_szConflict = "You've dropped a mesh on a node with a user edited mesh while not in "
                         "node editing mode.  Applying the mesh to the generator will have no "
                         "effect on the node you dropped the mesh on.",
         .m_szQuestion = "What should the mesh be applied to?",
         .m_bHasEdit = node.HasAssignedMesh(),
         .m_fnClearEdit = [&] { node.RefreshMeshAsset(); },
         .m_fnToGenerator = [&](CGenerator& target) { target.AssignMesh(mesh, rows); },
         .m_fnToNode = [&](CNode& target) { target.SetNodePropertyPrimaryMember(mesh, slot); }});
}

// In node editing this changes the picked material in the library rather than the node. Otherwise
// the generators of the node's kind get the colour set for the picked slot.
void DropColorSet(CTreeModel& model, CNode& node, int colorSet, const SMaterialBinding& picked)
{
    if (model.IsNodeEditing())
    {
        model.GetAssets().SetMaterialColorSet(picked.m_iMaterialId, colorSet);
    }
    else if (IsSlotOf(node, picked.m_iContext))
    {
        for (CGenerator* generator : GetGeneratorsOfKind(model, node))
        {
            generator->AssignColorSet(colorSet, picked.m_iContext);
        }
    }
    // Colour sets ask for new batches only, not for a regeneration as ShowResult does.
    model.RequestBatchRebuild();
}

// A mask is assigned without a slot number, so the targets need not be of the same kind as the
// node.
void DropMask(CTreeModel& model, const CNode& node, int mask)
{
    std::vector<CGenerator*> generators;
    GetDropTargets(model, node.GetGenerator(), generators);
    for (CGenerator* generator : generators)
    {
        generator->AssignMask(mask);
    }
    ShowResult(model);
}

void DropOnNode(CTreeModel& model, const SAssetDragData& asset, CNode& node)
{
    const SMaterialBinding picked = model.GetAssets().GetCommittedMaterial();
    switch (asset.m_eKind)
    {
    case EAssetKind::ColorSet:
        DropColorSet(model, node, asset.m_iId, picked);
        break;
    case EAssetKind::Material:
        DropMaterial(model, node, asset.m_iId, picked);
        break;
    case EAssetKind::Mesh:
        DropMesh(model, node, asset.m_iId, picked);
        break;
    case EAssetKind::Displacement:
        DropDisplacement(model, node, asset.m_iId, picked);
        break;
    case EAssetKind::Mask:
        DropMask(model, node, asset.m_iId);
        break;
    }
}

// Forces take colour sets, materials and meshes; a displacement or mask falls through without
// effect.
void DropOnForce(CTreeModel& model, const SAssetDragData& asset, CForceObject& droppedOn)
{
    std::vector<CForceObject*> forces;
    GetDropTargetForces(model, &droppedOn, forces);
    for (CForceObject* force : forces)
    {
        if (asset.m_eKind == EAssetKind::ColorSet)
        {
            force->OnColorSetDropped(asset.m_iId);
        }
        else if (asset.m_eKind == EAssetKind::Material)
        {
            force->OnMaterialDropped(asset.m_iId);
        }
        else if (asset.m_eKind == EAssetKind::Mesh)
        {
            force->OnMeshDropped(asset.m_iId);
        }
    }
    // A force's own properties bring their changes to the model; a colour set changes only the
    // material in the library.
    if (asset.m_eKind == EAssetKind::ColorSet)
    {
        model.RequestBatchRebuild();
    }
}

void DropMeshOnEmptySpace(CTreeModel& model, int meshIndex)
{
    KivSysApp& app = KivSysApp::Get();
    // Holding Alt skips the menu, because the second condition is then not evaluated. Otherwise
    // only the first entry, number 0, adds the force.
    if (app.IsAltDown() || app.ChooseFromMenu({"Add mesh force to the scene", "Cancel"}) == 0U)
    {
        // The mesh's index is carried inside the command code: index 3 gives the first code plus
        // 3.
        model.GetHost().AddForce(CModelHost::c_iFirstMeshForceCode + meshIndex);
    }
}

} // namespace

// Writes byte by byte, so the result does not depend on the machine's byte order. Kind 2, index 0
// and id 258 become 02 00 00 00, 00 00 00 00, 02 01 00 00.
std::string EncodeAssetDragBytes(const SAssetDragData& data)
{
    std::string bytes;
    for (const int value : {static_cast<int>(data.m_eKind), data.m_iIndex, data.m_iId})
    {
        // Converted to unsigned before shifting, so that negative values keep their bit pattern
        // and decode to the same number.
        const auto word = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
        }
    }
    return bytes;
}

std::optional<SAssetDragData> DecodeAssetDragBytes(std::string_view bytes)
{
    constexpr size_t payloadSize = 12;
    if (bytes.size() != payloadSize)
    {
        return std::nullopt;
    }
    const auto word = [&](size_t index)
    { return static_cast<int>(ReadLittleEndian<uint32_t>(bytes, index * 4)); };
    const int kind = word(0);
    // Checked before the cast, so that no unknown kind gets into the enum. The test relies on
    // ColorSet being the lowest kind, Mask the highest, and no gaps between them.
    if (kind < static_cast<int>(EAssetKind::ColorSet) || kind > static_cast<int>(EAssetKind::Mask))
    {
        return std::nullopt;
    }
    return SAssetDragData{
        .m_eKind = static_cast<EAssetKind>(kind), .m_iIndex = word(1), .m_iId = word(2)};
}

// Target types are tried in turn. An object that is neither node nor force is not treated as empty
// space; that needs a null target, a mesh and an index that is not negative.
void DropAsset(CTreeModel& model, const SAssetDragData& asset, KivDisplayObject* target)
{
    if (auto* const node = dynamic_cast<CNode*>(target))
    {
        DropOnNode(model, asset, *node);
    }
    else if (auto* const force = dynamic_cast<CForceObject*>(target))
    {
        DropOnForce(model, asset, *force);
    }
    else if (!target && asset.m_eKind == EAssetKind::Mesh && asset.m_iIndex >= 0)
    {
        DropMeshOnEmptySpace(model, asset.m_iIndex);
    }
    // Reached on every path, even after a cancelled question or a drop that had no effect.
    model.InvalidateGenerators(nullptr);
}
