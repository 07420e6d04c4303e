// A generator's choices among the model's assets, and assets that are dropped on it.

#include "assets/AssetChoices.h"
#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "generation/MaterialList.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

/// Rows that are added later get the same choices.
void OfferInColumn(KivMultiProperty& table, size_t column, const CAssetChoices& choices)
{
    table.SetChildEnumeration(column, choices.GetNames(), choices.GetIds());
    for (size_t row = 0; row < table.GetInstanceCount(); ++row)
    {
        choices.DropStaleChoice(*table.GetChild(row, column));
    }
}

// For a multi property the choices go to one column of its rows; for a plain property `column` is
// ignored.
void Offer(KivProperty& property, size_t column, const CAssetChoices& choices)
{
    if (property.IsMultiProperty())
    {
        OfferInColumn(static_cast<KivMultiProperty&>(property), column, choices);
    }
    else
    {
        choices.OfferIn(property);
    }
}

// The first entry always stands for `c_iNoAsset` and only its label varies, with cards taking
// precedence over spikes. A record that offers spikes and inherited meshes gives "Spikes", then
// "Inherited".
AssetNames ListBuiltInMeshes(const SPropertyRecord& record)
{
    const char* const none = record.m_bOfferCards    ? "Cards"
                             : record.m_bOfferSpikes ? "Spikes"
                                                     : "None";
    AssetNames meshes = {{none, c_iNoAsset}};
    if (record.m_bOfferInherited)
    {
        meshes.push_back({"Inherited", c_iInheritedMesh});
    }
    if (record.m_bOfferSimpleLeaf)
    {
        meshes.push_back({"Simple leaf", c_iSimpleLeafMesh});
    }
    return meshes;
}

/// False when no row took it.
bool ReplaceMaterial(const SMaterialList& list, bool allRows, int old, int material)
{
    // Reading a row would update the generator for each of those already set.
    std::vector<KivProperty*> cells;
    for (size_t row = 0; row < list.GetRowCount(); ++row)
    {
        // With materials 3, 5, 3 in the rows and `old` at 3, the first and last rows are
        // collected; with `allRows` all three are, whatever `old` is.
        if (allRows || list.Material(row).GetInt() == old)
        {
            cells.push_back(&list.Material(row));
        }
    }
    for (KivProperty* cell : cells)
    {
        cell->SetInt(material);
    }
    // An empty list gives false even with `allRows`, which lets the caller go on to add a row.
    return !cells.empty();
}

// Holding Alt during a drop has the same effect as a target that asks to append.
bool AsksForNewRow(const SAssetDropTarget& target)
{
    return target.m_bAppend || KivSysApp::Get().IsAltDown();
}

} // namespace

// ---- Choices

void CGenerator::UpdateMaterialChoices(const AssetNames& materials)
{
    for (const SPropertyRecord& record : GetRecords())
    {
        if (record.m_bMaterialChoice)
        {
            const char* const none = m_pTemplate->IsSpineNode() ? "Inherited" : "None";
            // The material sits in the second column only where the record also has a geometry
            // column; otherwise it is in the first. The column has no effect on a plain property.
            Offer(*m_vProperties[record.m_iSlot], record.m_bGeometryColumn ? 1 : 0,
                  CAssetChoices({{none, c_iNoAsset}}, materials));
        }
    }
}

void CGenerator::UpdateMeshChoices(const AssetNames& meshes)
{
    for (const SPropertyRecord& record : GetRecords())
    {
        if (record.m_bMaterialChoice && record.m_bGeometryColumn)
        {
            // Lists and single properties differ in which ids outside the offered names may stay,
            // so the rule is picked per record.
            const auto kept = record.m_bMultiProperty ? CAssetChoices::EKept::Negative
                                                      : CAssetChoices::EKept::Listed;
            Offer(*m_vProperties[record.m_iSlot], SMaterialList::c_uiGeometryColumn,
                  CAssetChoices(ListBuiltInMeshes(record), meshes, kept));
        }
    }

    BuildCollectionProperties(*this, m_vCollections, meshes, "Generation:Collections:");
    if (KivSysApp::Get().IsReadingDocument())
    {
        Update();
    }
}

void CGenerator::UpdateDisplacementChoices(const AssetNames& maps)
{
    const CAssetChoices choices(
        {{"Noise", c_iNoiseDisplacement}, {"Use material", c_iMaterialDisplacement}}, maps,
        CAssetChoices::EKept::Negative);
    for (const SPropertyRecord& record : GetRecords())
    {
        if (record.m_bDisplacementChoice)
        {
            choices.OfferIn(*m_vProperties[record.m_iSlot]);
        }
    }
}

void CGenerator::UpdateMaskChoices(const AssetNames& masks)
{
    OfferInColumn(*m_sShared.m_pMasks, 0,
                  CAssetChoices({{"None", c_iNoMask}}, masks, CAssetChoices::EKept::Negative));
}

// ---- Drops

KivMultiProperty* CGenerator::FindDropList(int slot) const
{
    // The slot of a drop target defaults to -1, so a drop on no list ends quietly here. A slot in
    // range that holds something other than a list is reported below.
    if (slot < 0 || slot >= std::ssize(m_vProperties))
    {
        return nullptr;
    }
    KivMultiProperty* const list = GetListProperty(slot);
    if (!list)
    {
        KivPrintf("<error>[INTERNAL ERROR - '%s'] property index %d should be a multiproperty but "
                  "isn't.\n",
                  GetName().c_str(), slot);
    }
    return list;
}

// The common end of material, mesh and color set drops: the generator handles its changed
// properties first, then the visible nodes are marked.
void CGenerator::FinishDrop()
{
    Update();
    MarkNodesDirty();
}

void CGenerator::AssignMaterial(int material, const SAssetDropTarget& target)
{
    KivMultiProperty* const table = FindDropList(target.m_iSlot);
    if (!table)
    {
        return;
    }

    // `FindDropList` has to come first, because it establishes that the slot is in range before
    // the records are indexed with it.
    const SMaterialList list(*table, GetRecords()[target.m_iSlot]);
    const bool allRows = IsSelected() || target.m_bAllRows;
    const int old = target.m_iMaterialUnderCursor;
    // The order of the tries matters: first the rows that match the cursor (or all rows), then
    // rows still without a material, and only then a new row. With rows 3 and none, and 7 under
    // the cursor, nothing matches 7, so the empty row takes the material and the list does not
    // grow.
    const bool taken =
        !AsksForNewRow(target) && (ReplaceMaterial(list, allRows, old, material) ||
                                   ReplaceMaterial(list, false, c_iNoAsset, material));
    if (!taken && table->AddInstance())
    {
        // The new row is the last one, hence the count after adding, minus one.
        list.Material(list.GetRowCount() - 1).SetInt(material);
    }
    // Runs even when no row could be added, so the template must not assume that the list changed.
    m_pTemplate->OnMaterialAssigned(*this);
    FinishDrop();
}

void CGenerator::AssignMesh(int mesh, const SAssetDropTarget& target)
{
    KivMultiProperty* const table = FindDropList(target.m_iSlot);
    // The null test also guards the index into the records: it fails for a slot out of range.
    // Lists without a geometry column take no mesh.
    if (!table || !GetRecords()[target.m_iSlot].m_bGeometryColumn)
    {
        return;
    }

    const SMaterialList list(*table, GetRecords()[target.m_iSlot]);
    // An empty list gets a row straight away. Unlike a material drop, a mesh drop on a filled list
    // adds none when no row matches; the rows then stay as they are.
    if (AsksForNewRow(target) || list.GetRowCount() == 0)
    {
        if (KivProperty* const geometry = table->AddInstance())
        {
            geometry->SetInt(mesh);
        }
    }
    else
    {
        // -1 means that no particular mesh was under the cursor, so every row takes the new one.
        const bool allRows =
            IsSelected() || target.m_bAllRows || target.m_iGeometryUnderCursor == -1;
        for (size_t row = 0; row < list.GetRowCount(); ++row)
        {
            // Mesh and material must both match, as one mesh may be listed with several materials.
            // With rows (2, 5) and (2, 6) and the cursor on mesh 2, material 6, only the second
            // row changes.
            if (allRows || (list.Geometry(row).GetInt() == target.m_iGeometryUnderCursor &&
                            list.Material(row).GetInt() == target.m_iMaterialUnderCursor))
            {
                list.Geometry(row).SetInt(mesh);
            }
        }
    }
    m_pTemplate->OnMeshAssigned(*this);
    FinishDrop();
}

void CGenerator::AssignColorSet(int colorSet, int slot)
{
    KivMultiProperty* const table = FindDropList(slot);
    if (!table)
    {
        return;
    }

    const SMaterialList list(*table, GetRecords()[slot]);
    for (size_t row = 0; row < list.GetRowCount(); ++row)
    {
        // This changes the model's materials, not the list, so other generators that use the same
        // materials are affected too.
        m_pModel->GetAssets().SetMaterialColorSet(list.Material(row).GetInt(), colorSet);
    }
    FinishDrop();
}

void CGenerator::AssignMask(int mask)
{
    // The undo step comes before the row is added, so that it precedes the change. Each drop asks
    // for a new row; a mask that is already listed is not looked for.
    KivSysApp::Get().AddUndoStep(this, "dropped mask");
    if (KivProperty* const row = m_sShared.m_pMasks->AddInstance())
    {
        row->SetInt(mask);
    }
}

// ---- Masks and collections

void CGenerator::GetMaskIndices(std::vector<int>& masks) const
{
    for (size_t row = 0; row < m_sShared.m_pMasks->GetInstanceCount(); ++row)
    {
        // Rows set to "None" are included as `c_iNoMask`, so callers must expect that value.
        masks.push_back(m_sShared.m_pMasks->GetChild(row, 0)->GetInt());
    }
}

size_t CGenerator::CountListedMeshVertices(int slot) const
{
    // The slot is not checked here and must be in range.
    const SPropertyRecord& record = GetRecords()[slot];
    if (!record.m_bGeometryColumn)
    {
        return 0;
    }
    const SMaterialList list(*m_vProperties[slot], record);
    const CAssets& assets = m_pModel->GetAssets();
    size_t most = 0;
    for (size_t row = 0; row < list.GetRowCount(); ++row)
    {
        most = std::max(most, assets.CountMeshVertices(list.Geometry(row).GetInt()));
    }
    return most;
}

// Counts rows, not chosen masks: a single row set to "None" already gives true.
bool CGenerator::HasMasks() const
{
    return m_sShared.m_pMasks->GetInstanceCount() != 0;
}

void CGenerator::GetActiveCollections(std::vector<int>& collections) const
{
    CollectionEntriesActiveIds(m_vCollections, collections);
}

bool CGenerator::IsInAnyCollection() const
{
    return CollectionEntriesAnyOn(m_vCollections);
}

void CGenerator::EnableCollection(int collection)
{
    SwitchOnCollection(m_vCollections, collection);
}
