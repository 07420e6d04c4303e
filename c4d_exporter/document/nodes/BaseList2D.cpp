/*
 * Implements what document nodes have in common: their place in an owning list, their chunks in a
 * file, copying, and the freeing of whole trees. Nodes move between lists as unique_ptr, and the
 * insert functions give them the document of their new neighbour or parent. Write emits tracks,
 * header and application entries as chunks before the base class adds its own part, and Read takes
 * them back one chunk at a time by ID. WriteHeader and ReadHeader have to agree on the order of
 * fields, which the chunk's level extends step by step.
 */
#include "c4d_exporter/document/nodes/BaseList2D.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/HeaderReaders.h"
#include "c4d_exporter/document/nodes/NodeData.h"

#include <new>
#include <utility>
#include <vector>

namespace c4d
{
BaseList2D::BaseList2D(int32_t type) : m_aUniqueId(CreateGuid()), m_iType(type) {}

BaseList2D::~BaseList2D() = default;

bool BaseList2D::IsInstanceOf(int32_t type) const
{
    return type == 0 || type == m_iType;
}

std::unique_ptr<BaseList2D> BaseList2D::GetClone(uint32_t, TransArray*) const
{
    return nullptr;
}

BaseList2D* BaseList2D::GetListOwner() const
{
    RootList2D* const list = GetList();
    return list ? list->GetOwner() : nullptr;
}

BaseList2D* BaseList2D::GetNext() const
{
    return static_cast<BaseList2D*>(GetNextNode());
}

std::unique_ptr<BaseList2D> BaseList2D::Remove()
{
    std::unique_ptr<GeToolNode2D> node = GeToolNode2D::Remove();
    return std::unique_ptr<BaseList2D>(static_cast<BaseList2D*>(node.release()));
}

BaseList2D* BaseList2D::InsertAfter(std::unique_ptr<BaseList2D> node, BaseList2D& previous)
{
    RootList2D* const list = previous.GetList();
    if (!list)
    {
        return nullptr;
    }
    // Has to come before the move, which leaves `node` empty. Only this node gets the document;
    // its descendants keep the one they had.
    node->SetDocument(previous.GetDocument());
    return &list->InsertAfter(std::move(node), &previous);
}

BaseList2D* BaseList2D::InsertUnderLast(std::unique_ptr<BaseList2D> node, BaseList2D& parent)
{
    RootList2D* const children = parent.GetChildList();
    if (!children)
    {
        return nullptr;
    }
    node->SetDocument(parent.GetDocument());
    return &children->InsertFirst(std::move(node));
}

void BaseList2D::InsertTrack(std::unique_ptr<BaseList2D> track)
{
    m_cTracks.AppendChunk(std::move(track));
}

UniqueIdEntry& BaseList2D::AddUniqueIdEntry(int32_t application)
{
    if (!m_oApplicationIds)
    {
        m_oApplicationIds.emplace();
    }
    // The reference handed out holds until the next entry is added, which may move the vector's
    // storage.
    UniqueIdEntry& entry = m_oApplicationIds->emplace_back();
    entry.m_iApplication = application;
    return entry;
}

void BaseList2D::Write(HyperFile& file)
{
    if (!m_cTracks.IsEmpty())
    {
        file.WriteChunkStart(c_iTracksChunk, 0);
        m_cTracks.Write(file);
        file.WriteChunkEnd();
    }

    WriteHeader(file);

    if (m_oApplicationIds)
    {
        file.WriteChunkStart(c_iApplicationIdsChunk, 1);
        file.WriteCount(m_oApplicationIds->size());
        for (const UniqueIdEntry& entry : *m_oApplicationIds)
        {
            file.WriteInt32(entry.m_iApplication);
            file.WriteMemory(entry.m_vData);
        }
        file.WriteChunkEnd();
    }

    GeListNode::Write(file);
}

void BaseList2D::WriteHeader(HyperFile& file)
{
    file.WriteChunkStart(c_iHeaderChunk, c_iHeaderLevel);
    file.WriteValues(m_iFlags, int32_t{0}, m_cParameters);

    // A goal without links has identity 0 and nothing in the file could refer to it, so only the
    // zero byte is written for it.
    const bool hasGoal = GetAliasGoal().HasLinks();
    file.WriteUInt8(hasGoal);
    if (hasGoal)
    {
        GetAliasGoal().Write(file);
    }

    file.WriteString(m_strName);
    if (m_cData.IsEmpty())
    {
        file.WriteInt32(0);
    }
    else
    {
        file.WriteValues(int32_t{1}, m_cData);
    }
    file.WriteValues(int32_t{1}, int32_t{0}, m_cLayerLink, uint8_t{1});
    file.WriteMemory(m_aUniqueId);
    file.WriteBool(false);
    file.WriteChunkEnd();
}

bool BaseList2D::Read(HyperFile& file, int32_t id, int32_t level)
{
    // The base class is asked first; only chunks that it does not take reach the switch.
    if (GeListNode::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iHeaderChunk:
        // The skip passes over whatever ReadHeader leaves unread, which for the oldest files is
        // all but the first two numbers.
        return ReadHeader(file, level) && file.SkipToChunkEnd();
    case c_iApplicationIdsChunk:
        return ReadUniqueIdEntries(file) && file.SkipToChunkEnd();
    case c_iShadersChunk:
        return file.Require(m_cShaders.ReadChunks(file));
    case c_iTracksChunk:
        return file.Require(m_cTracks.ReadChunks(file));
    default:
        return false;
    }
}

bool BaseList2D::PlaceReadParametersOverDefaults(NodeData& data)
{
    // The entries read are moved, not copied: links that a reader has yet to join point at them.
    GeContainer read = std::exchange(m_cParameters, GeContainer());
    // The ID is set before Init runs, so that the defaults go into a container that already
    // carries it.
    m_cParameters.SetId(read.GetId());
    if (!data.Init())
    {
        // Drops whatever defaults were placed before the failure.
        m_cParameters = std::move(read);
        return false;
    }
    // Values read win over defaults: with A=1 read and defaults A=0 and B=2, the node ends up with
    // A=1 and B=2.
    read.PlaceOverDefaults(m_cParameters);
    m_cParameters = std::move(read);
    return true;
}

bool BaseList2D::ReadHeader(HyperFile& file, int32_t level)
{
    int32_t ignored = 0;
    if (!file.ReadValues(m_iFlags, ignored))
    {
        return false;
    }
    if (file.IsOlderThan7500())
    {
        return true;
    }

    uint8_t hasGoal = 0;
    if (!file.ReadContainer(m_cParameters) || !file.ReadUInt8(hasGoal) ||
        (hasGoal != 0 && !GetAliasGoal().Read(file)) || !file.ReadString(m_strName))
    {
        return false;
    }
    // Each level adds fields behind those of the level below, so they are read in ascending order.
    // A header of level 1 ends after this container; the layer link then keeps its value and the
    // unique ID stays the one made by the constructor.
    if (level >= 1 && !ReadDataContainer(m_cData, file))
    {
        return false;
    }
    if (level >= 2 && !SkipLegacyEntries(file, false))
    {
        return false;
    }
    // Files of this age hold one more number from level 3 and a counted list of numbers from level
    // 4. They are read only to reach the fields behind them; below level 4 the count stays 0 and
    // the loop does not run.
    if (file.IsOlderThan11600())
    {
        size_t count = 0;
        if ((level >= 3 && !file.ReadInt32(ignored)) ||
            (level >= 4 && !file.ReadCount(count, sizeof(int32_t))))
        {
            return false;
        }
        for (size_t index = 0; index < count; ++index)
        {
            if (!file.ReadInt32(ignored))
            {
                return false;
            }
        }
    }
    if (level >= 5 && !m_cLayerLink.Read(file))
    {
        return false;
    }
    return level < 6 || ReadUniqueId(m_aUniqueId, file);
}

bool BaseList2D::ReadUniqueIdEntries(HyperFile& file)
{
    int32_t count = 0;
    if (!file.ReadInt32(count))
    {
        return false;
    }
    // A count below one leaves the entries there as they are.
    if (count <= 0)
    {
        return true;
    }
    // Starts an empty list, so entries from an earlier chunk are replaced and not added to.
    m_oApplicationIds.emplace();
    for (int32_t index = 0; index < count; ++index)
    {
        int32_t application = 0;
        MemoryBlock data;
        if (!file.ReadInt32(application) || !file.ReadMemory(data))
        {
            // The count promised more entries than could be read. Those read so far stay in the
            // node.
            return file.Require(false);
        }
        AddUniqueIdEntry(application).m_vData = std::move(data);
    }
    return true;
}

// The destination keeps its own type, document and application entries. On failure it may be
// partly filled, since members are copied before the lists of shaders and tracks.
bool BaseList2D::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseList2D*>(&destination);
    if (!copy)
    {
        return false;
    }

    if ((flags & CopyKeepFlags) == 0)
    {
        copy->m_iFlags = m_iFlags;
    }
    m_cParameters.CopyTo(copy->m_cParameters, translation);
    // A copy is a node of its own, so it gets a new ID and never shares that of its source.
    copy->m_aUniqueId = CreateGuid();
    m_cLayerLink.CopyTo(copy->m_cLayerLink, translation);
    copy->m_strName = m_strName;
    copy->SetBitWords(GetBitWords());
    if ((flags & CopyWithoutGoal) == 0)
    {
        // Enters the copy in the table under this node's identity, so that links copied through
        // the same table can lead to the copy instead of the source.
        GetAliasGoal().CopyTo(copy->GetAliasGoal(), translation);
    }
    // No table is passed here, unlike for the parameters, so nothing in this data is redirected to
    // copies.
    m_cData.CopyTo(copy->m_cData, nullptr);

    if ((flags & CopyNoList) == 0 &&
        !m_cShaders.CopyToTranslated(copy->m_cShaders, flags, translation))
    {
        return false;
    }
    return (flags & CopyNoTracks) != 0 ||
           m_cTracks.CopyToTranslated(copy->m_cTracks, flags, translation);
}

bool BaseList2D::GetParameter(const ParamPath& path, GeVariant& value) const
{
    return m_cParameters.GetParameter(path, value);
}

bool BaseList2D::SetParameter(const ParamPath& path, const GeVariant& value)
{
    return m_cParameters.SetParameter(path, value);
}

BaseList4D::BaseList4D(int32_t type, std::unique_ptr<RootList2D> children)
    : BaseList2D(type), m_pChildren(std::move(children))
{
    // A node without its child list would be half made; its factory answers null instead.
    if (!m_pChildren)
    {
        throw std::bad_alloc();
    }
    // Without this, GetListOwner of a child would not find this node as its parent.
    m_pChildren->SetOwner(this);
}

BaseList4D::~BaseList4D()
{
    FreeDescendants();
}

void BaseList4D::FreeDescendants()
{
    // Each child hands its own children up to this node before it goes, so that a tree of any
    // depth is freed without a list of its path, and so without asking for memory.
    RootList2D* const children = m_pChildren.get();
    if (!children)
    {
        return;
    }
    // For children A and D, where A holds B and C, A is taken out, C and then B go to the front,
    // and A is freed. The list is now B, C, D: taking the last and inserting it first keeps the
    // order. Each node is thus freed before its former children, and its own destructor finds an
    // empty list.
    while (BaseList2D* const first = children->GetFirst())
    {
        std::unique_ptr<BaseList2D> child = first->Remove();
        if (RootList2D* const grandchildren = child->GetChildList())
        {
            while (BaseList2D* const last = grandchildren->GetLast())
            {
                children->InsertFirst(last->Remove());
            }
        }
    }
}

std::unique_ptr<BaseList2D> BaseList4D::Remove()
{
    std::unique_ptr<BaseList2D> node = BaseList2D::Remove();
    // Happens even when the node was in no list and the result is null. `node` keeps this object
    // alive until the return.
    SetDocument(nullptr);
    return node;
}
} // namespace c4d
