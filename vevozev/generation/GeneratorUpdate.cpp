// What an edit of a generator's properties makes stale.

#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "generation/GenerationAlgorithm.h"
#include "generation/Generator.h"
#include "generation/PropertyChanges.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"

namespace
{

// Looks at the cells and not at the list's own changed flag, which callers test separately.
// Properties that are not lists give false.
bool HasChangedCell(const KivProperty& property)
{
    return property.IsMultiProperty() &&
           std::ranges::any_of(static_cast<const KivMultiProperty&>(property).GetAllChildren(),
                               &KivProperty::IsChanged);
}

} // namespace

/// What is left to do once all the changes have been looked at.
struct CGenerator::SUpdateNotes
{
    bool m_bValues = false; ///< Those that draw from a seed marked as changed.
    bool m_bForces = false;
    // Not set by changes that come from reading a document.
    bool m_bStrokes = false;
    // Has an effect when the template is a subdivision node, and is ignored by ActOn otherwise.
    bool m_bCages = false;
    bool m_bEnables = false;
    bool m_bPropertyBar = false;
};

// Goes through the changes in stages that fill the notes, then does the costly work once in ActOn
// however many properties changed. Some stages also act at once, for example by marking nodes
// dirty. A faulty record ends the pass before seeds, collections and forces are looked at, while
// the placement changes have been dealt with by then.
void CGenerator::OnUpdate()
{
    if (!m_bConstructed || !m_pTemplate)
    {
        return;
    }
    if (m_sShared.m_pMasks->IsChanged())
    {
        UpdateMaskChoices(m_pModel->GetAssets().GetMaskNames());
    }

    SUpdateNotes notes;
    NotePlacementChanges(notes);
    if (!NoteDerivedChanges(notes))
    {
        return;
    }
    NoteSeedChanges(notes);
    NoteCollectionChanges();
    NoteForceChanges(notes);
    ActOn(notes);
}

void CGenerator::NotePlacementChanges(SUpdateNotes& notes)
{
    const SSharedProperties& shared = m_sShared;
    if (shared.m_pMode->IsChanged())
    {
        const int mode = shared.m_pMode->GetInt();
        // The mode is an index into m_vAlgorithms. With 3 algorithms, a stored 3 or -1 falls back
        // to Classic.
        const bool exists = mode >= 0 && mode < std::ssize(m_vAlgorithms);
        m_eMode = exists ? static_cast<EGenerationMode>(mode) : EGenerationMode::Classic;
        notes.m_bPropertyBar = true;
    }

    const bool reseeded = shared.m_pGenerationSeed->IsChanged();
    if (m_bTemplateIsRoot && shared.m_pSizeScalar->IsChanged() && !m_vNodes.empty())
    {
        ApplyRootScale(*m_vNodes.front());
    }
    // An undo step does not throw the nodes away here. The changed seed still marks their children
    // dirty further down.
    if (!m_bTemplateIsRoot && reseeded && !KivSysApp::Get().IsApplyingUndo())
    {
        ClearAndRegenerate();
    }
    if (m_bHandDrawn && shared.m_pSizeScalar->IsChanged())
    {
        RefreshHandDrawnScales();
    }
    if (m_bHandDrawn && shared.m_pSink->IsChanged())
    {
        RefreshHandDrawnSinks();
    }

    CGenerationAlgorithm& algorithm = GetAlgorithm();
    algorithm.UpdatePropertyFlags();
    // Added to the note and not assigned, or a rebuild already asked for by a change of mode would
    // be lost.
    notes.m_bPropertyBar |= algorithm.NeedsPropertyBarRebuild();

    // These decide where this generator's nodes sit on their parents, so it is the parents that
    // have to place their children again. A new seed, below, concerns the children of this
    // generator's own nodes.
    if (algorithm.IsDirty() ||
        AnyChanged({shared.m_pMode, shared.m_pFirst, shared.m_pLast, shared.m_pSizeScalar,
                    shared.m_pSink, shared.m_pDegradationStyle, shared.m_pPruning}))
    {
        MarkParentNodesChildrenDirty();
        notes.m_bCages = true;
    }
    if (reseeded)
    {
        MarkNodesChildrenDirty();
        notes.m_bCages = true;
    }
}

/// False when a record names a seed that does not exist.
bool CGenerator::NoteDerivedChanges(SUpdateNotes& notes)
{
    // First of all, since a count that becomes a real number has to be handed out anew.
    notes.m_bEnables = std::ranges::any_of(
        GetRecords(), [this](const SPropertyRecord& record)
        { return record.m_bUpdateEnables && m_vProperties[record.m_iSlot]->IsChanged(); });
    if (notes.m_bEnables)
    {
        m_pTemplate->UpdatePropertyFlags(*this);
    }

    // Lists depend on the template's profile property, so a change of it counts as a change of
    // each list. A slot out of range means that there is no such property.
    const int syncSlot = m_pTemplate->GetProfilePropertyIndex();
    const bool syncChanged = syncSlot >= 0 && syncSlot < std::ssize(m_vProperties) &&
                             m_vProperties[syncSlot]->IsChanged();

    for (const SPropertyRecord& record : GetRecords())
    {
        const KivProperty& property = *m_vProperties[record.m_iSlot];
        // A change in a mere cell skips the record's flags but still goes on to the redraw below.
        // Records with neither kind of change are passed over.
        if (property.IsChanged() || (record.m_bMultiProperty && syncChanged))
        {
            NoteRecordFlags(record, notes);
        }
        else if (!HasChangedCell(property))
        {
            continue;
        }

        // Records that share a seed draw one after the other, so they are all drawn again.
        if (record.m_iSeed == c_iNoSeed)
        {
            // Without a seed there is no shared sequence to keep in step, so the value is handed
            // out right away and for this slot alone.
            ApplyPropertyToAllNodes(record.m_iSlot);
        }
        else if (record.m_iSeed < std::ssize(m_vSeeds))
        {
            // Postponed until ActOn. If records 1 and 4 share seed 0 and just record 4 was edited,
            // both are drawn again from the start of that seed's sequence, and record 1 gets the
            // numbers it had before.
            m_vSeeds[record.m_iSeed].m_bChanged = true;
        }
        else
        {
            KivPrintf("<error>[INTERNAL ERROR] '%s' seed reference greater than the number of "
                      "reported seeds.\n",
                      property.GetName().c_str());
            return false;
        }
    }
    return true;
}

// Sorts a changed record's consequences into immediate marks and notes. While a document is read,
// neither regeneration nor a refit of strokes is asked for. Render batches and the property bar
// are treated alike in both cases.
void CGenerator::NoteRecordFlags(const SPropertyRecord& record, SUpdateNotes& notes)
{
    const bool reading = KivSysApp::Get().IsReadingDocument();
    if (record.m_bRegenerate && !reading)
    {
        MarkParentNodesChildrenDirty();
    }
    if (record.m_bInvalidateRenderBatches)
    {
        m_pModel->OnNodePropertyChanged();
        m_pModel->RequestBatchRebuild();
    }
    notes.m_bStrokes |= record.m_bRefitHandDrawn && !reading;
    notes.m_bCages |= !record.m_bInvalidateRenderBatches;
    notes.m_bPropertyBar |= record.m_bRefreshBar || record.m_bRefreshBarIfSelected;
}

void CGenerator::NoteSeedChanges(SUpdateNotes& notes)
{
    for (SSeed& seed : m_vSeeds)
    {
        // Keeps a mark set by NoteDerivedChanges, so a seed counts as changed through its own
        // value or through a record that draws from it.
        seed.m_bChanged |= seed.m_pProperty->IsChanged();
        notes.m_bValues |= seed.m_bChanged;
    }

    // The lists that follow the first one's row have to follow it when it is drawn again.
    if (!notes.m_bValues || m_iLeadMaterialGroup == c_iNoSlot ||
        !m_pTemplate->HasCustomProfile(*this))
    {
        return;
    }
    const auto findSeed = [this](const SPropertyRecord& record)
    {
        const bool exists = record.m_iSeed >= 0 && record.m_iSeed < std::ssize(m_vSeeds);
        return exists && record.m_bMultiProperty ? &m_vSeeds[record.m_iSeed] : nullptr;
    };
    // Null when the lead list draws from no seed, and then nothing follows it. With the lead on
    // seed 0 and another list on seed 2, a change of seed 0 marks seed 2 as well, and with it each
    // further record that draws from seed 2.
    const SSeed* const lead = findSeed(GetRecords()[m_iLeadMaterialGroup]);
    for (const SPropertyRecord& record : GetRecords())
    {
        if (SSeed* const seed = findSeed(record); seed && lead)
        {
            seed->m_bChanged |= lead->m_bChanged;
        }
    }
}

// Rebuilds those collections whose property changed and whose mesh still is a collection. The
// nodes are marked once at the end, not for each collection.
void CGenerator::NoteCollectionChanges()
{
    bool changed = false;
    for (const SCollectionEntry& entry : m_vCollections)
    {
        if (entry.m_pProperty->IsChanged() && m_pModel->GetAssets().IsCollectionMesh(entry.m_iId))
        {
            m_pModel->RequestCollectionRebuild(entry.m_iId);
            changed = true;
        }
    }
    if (changed)
    {
        MarkNodesDirty();
    }
}

void CGenerator::NoteForceChanges(SUpdateNotes& notes) const
{
    notes.m_bForces = AnyChanged({m_sShared.m_pForceSeed, m_sShared.m_pAllowForces}) ||
                      std::ranges::any_of(m_vForceGroups, &CForceGroup::IsChanged);
}

void CGenerator::ActOn(const SUpdateNotes& notes)
{
    KivSysApp& app = KivSysApp::Get();
    if (notes.m_bValues || notes.m_bForces)
    {
        // The nodes read m_bChanged to learn which seeds to restart, so the marks may be cleared
        // only after all of them are done. Clearing is needed, or the next edit would draw these
        // seeds again.
        ApplyToAllNodes(notes.m_bForces);
        for (SSeed& seed : m_vSeeds)
        {
            seed.m_bChanged = false;
        }
    }
    if (notes.m_bStrokes)
    {
        RefitStrokes();
    }
    // The list and its cells are both tested, since an edit may concern the number of masks or
    // just the choice in one row. The caches go first, before the parents are marked to place
    // their children again.
    if (m_sShared.m_pMasks->IsChanged() || HasChangedCell(*m_sShared.m_pMasks))
    {
        ClearParentNodeAssetCaches();
        MarkParentNodesChildrenDirty();
    }
    if (m_pTemplate->IsSubDivNode() && (notes.m_bCages || notes.m_bValues || notes.m_bForces))
    {
        m_pModel->InvalidateGenerators(this);
    }

    if (notes.m_bForces)
    {
        EnableForceGroups();
    }
    if (notes.m_bEnables || m_sShared.m_pAllowForces->IsChanged())
    {
        app.RefreshPropertyBar(false, false);
    }
    if (notes.m_bPropertyBar)
    {
        app.RefreshPropertyBar(true, false);
    }
    app.RequestRedraw();
}
