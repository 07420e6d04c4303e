/*
 * Builds, fills and clones a document, which owns its nodes through root lists. The constructor
 * lays down the default information and settings and adds one render settings node; the insert
 * methods then move nodes into the lists and tell them their document. `GetClone` has a fresh
 * document filled through `CopyToTranslated`, and `CopyTo` copies first the members and then the
 * lists, with one translation table for both. The selector of the value sets decides which set
 * both `GetValueSet` overloads return.
 */
#include "c4d_exporter/document/scene/BaseDocument.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/TransArray.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/SceneDefaults.h"
#include "c4d_exporter/document/scene/Views.h"
#include "c4d_exporter/document/tags/BaseTag.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace c4d
{
namespace
{
/// The bits that a new document has in its first word.
constexpr std::array c_aNewDocumentBits = {18u, 19u, 20u, 21u};

// Values of the selector of the value sets, for the first three
constexpr int32_t c_iFirstValueSet = 200000088;
// Also the set for each selector value that is none of the first three.
constexpr size_t c_uLastValueSet = 3;
} // namespace

BaseDocument::BaseDocument() : BaseList2D(c_iType)
{
    for (const unsigned bit : c_aNewDocumentBits)
    {
        ChangeBits(bit, BitChange::Set);
    }
    // Marked active only when first asked for, as `GetActiveRenderData` does.
    m_cRenderData.AppendChunk(std::make_unique<RenderData>()).SetDocument(this);

    // A reference, so the assignment replaces the node's own container. The creator's entries have
    // to follow it, or the defaults would wipe them out.
    GeContainer& information = GetDataInstance();
    information = GetDocumentDefaults();
    m_aSettings[0] = GetDocumentSettingsDefaults();

    int32_t creatorId = 0;
    WideString creator;
    GetWriter(creatorId, creator);
    // The day number is a double kept bit for bit in an integer entry; a numeric conversion would
    // lose the time of day. `ComposeDate` turns the bits back.
    information.SetInt64(c_iCreationDate, std::bit_cast<int64_t>(GetUtcNow().ToDayNumber()));
    information.SetString(c_iCreatorName, creator);
    information.SetInt32(c_iCreatorId, creatorId);
}

// May change the document: if no settings are marked, the first get the flag, and later calls find
// them in the loop. With several marked, the first in the list wins.
RenderData* BaseDocument::GetActiveRenderData()
{
    for (RenderData& settings : m_cRenderData)
    {
        if (settings.HasFlags(RenderData::c_iFlagActive))
        {
            return &settings;
        }
    }
    RenderData* const first = m_cRenderData.GetFirst();
    if (!first)
    {
        ReportLibraryError();
        return nullptr;
    }
    first->SetFlags(RenderData::c_iFlagActive);
    return first;
}

std::unique_ptr<BaseDocument> BaseDocument::Alloc()
{
    return MakeNode<BaseDocument>();
}

// Members are destroyed in reverse order of declaration, which would take layers and materials
// before `m_cObjects`, the first declared of the lists.
BaseDocument::~BaseDocument()
{
    // Objects may link materials and layers; they go first, as they came last.
    m_cObjects.FreeAll();
}

BaseObject& BaseDocument::InsertObject(std::unique_ptr<BaseObject> object, BaseObject* parent,
                                       BaseObject* previous)
{
    BaseObject* inserted = nullptr;
    // `previous` outranks `parent`, and its own list takes the object, at whatever depth that is.
    // A `previous` that is in no list is passed over.
    if (previous && previous->GetList())
    {
        inserted = &previous->GetList()->InsertAfter(std::move(object), previous);
    }
    else if (parent)
    {
        inserted = &parent->GetChildren().AppendChunk(std::move(object));
    }
    else
    {
        inserted = &m_cObjects.AppendChunk(std::move(object));
    }
    inserted->SetDocument(this);
    return *inserted;
}

BaseMaterial& BaseDocument::InsertMaterial(std::unique_ptr<BaseMaterial> material,
                                           BaseMaterial* previous)
{
    // `previous` should be one of this document's materials, since the insertion goes through
    // `m_cMaterials`, not through the list of `previous`.
    BaseMaterial& inserted = previous ? m_cMaterials.InsertAfter(std::move(material), previous)
                                      : m_cMaterials.AppendChunk(std::move(material));
    inserted.SetDocument(this);
    return inserted;
}

std::array<int32_t, 4>& BaseDocument::GetValueSet()
{
    // Selector 200000088 gives set 0 and 200000090 set 2; 200000091 gives 3, which is the last
    // set. A smaller selector such as 0 gives a negative difference, which turns into a huge
    // unsigned number and so ends at the last set too.
    const auto set = static_cast<size_t>(m_iValueSetSelector - c_iFirstValueSet);
    return m_aValueSets[set < c_uLastValueSet ? set : c_uLastValueSet];
}

const std::array<int32_t, 4>& BaseDocument::GetValueSet() const
{
    // Casting const away is harmless here, as the other overload only picks a set and changes
    // nothing; the choice stays in one place.
    return const_cast<BaseDocument*>(this)->GetValueSet();
}

std::unique_ptr<BaseList2D> BaseDocument::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<BaseDocument>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

// The caller's table is left unused, and a destination that is no document is refused before
// anything changes.
bool BaseDocument::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray*) const
{
    auto* const copy = dynamic_cast<BaseDocument*>(&destination);
    if (!copy)
    {
        return false;
    }

    // One table for the whole document, so that links between its nodes lead to the copies.
    TransArray translation;
    if (!BaseList2D::CopyTo(*copy, flags | CopyInDocument, &translation))
    {
        return false;
    }
    // The first path stays as the destination has it.
    copy->m_aPaths[1] = m_aPaths[1];
    m_cPrefs.CopyTo(copy->m_cPrefs, flags, &translation);
    copy->m_cTime = m_cTime;
    copy->m_iSettingsWord = m_iSettingsWord;
    copy->m_iValueSetSelector = m_iValueSetSelector;
    copy->m_cPreview = m_cPreview;
    for (size_t index = 0; index < m_aSettings.size(); ++index)
    {
        m_aSettings[index].CopyTo(copy->m_aSettings[index], &translation);
    }

    // The flag is taken out so that a caller who passes `CopyNoChildren` still gets the contents
    // of the lists.
    const uint32_t listFlags = (flags & ~CopyNoChildren) | CopyInDocument;
    const std::initializer_list<std::pair<const RootList2D*, RootList2D*>> lists = {
        {&m_cRenderData, &copy->m_cRenderData},
        {&m_cViewPanels, &copy->m_cViewPanels},
        {&m_cMaterials, &copy->m_cMaterials},
        {&m_cObjects, &copy->m_cObjects},
        {&m_cLayers, &copy->m_cLayers}};
    // Stops at the first list that fails; those behind it are not tried.
    const bool copied = std::ranges::all_of(
        lists, [&](const auto& list)
        { return list.first->CopyToTranslated(*list.second, listFlags, &translation); });
    // Comes after the lists, because a node may link one that is copied later, as an object does
    // with a layer.
    translation.Finish(true);
    if (!copied)
    {
        // A failed copy keeps no materials, objects or layers, but the members copied above stay
        // in it.
        copy->m_cMaterials.FreeAll();
        copy->m_cObjects.FreeAll();
        copy->m_cLayers.FreeAll();
        return false;
    }
    return true;
}
} // namespace c4d
