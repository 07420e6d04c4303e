#pragma once

#include "c4d_exporter/document/base/Guid.h"
#include "c4d_exporter/document/base/WideString.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/nodes/GeListNode.h"
#include "c4d_exporter/document/nodes/RootList2D.h"

#include <optional>
#include <vector>

namespace c4d
{
class BaseDocument;
class BaseShader;
class FilePath;
class NodeData;

/// Bytes that an application keeps with a node under its own ID.
struct UniqueIdEntry
{
    int32_t m_iApplication = 0;
    MemoryBlock m_vData;
};

/// A named, typed document node, with the parameters, shaders and tracks that every element of a
/// document may have. Its common part is written first by every heir.
///
/// Lists own their elements: a node is created alone, handed to a list as a `unique_ptr`, and
/// handed back by `Remove`.
class BaseList2D : public GeListNode
{
public:
    static constexpr int32_t c_iHeaderChunk = 110050;
    static constexpr int32_t c_iHeaderLevel = 7;
    static constexpr int32_t c_iApplicationIdsChunk = 110068;
    static constexpr int32_t c_iTracksChunk = 110417;
    static constexpr int32_t c_iShadersChunk = 110131;

    /// Set by a traversal on the nodes that it reaches.
    static constexpr int32_t c_iFlagVisited = 0x200;

    explicit BaseList2D(int32_t type = 0);
    ~BaseList2D() override;

    bool IsBaseList() const override { return true; }

    /// True for its type and for 0.
    bool IsInstanceOf(int32_t type) const override;
    int32_t GetType() const override { return m_iType; }
    void SetType(int32_t type) { m_iType = type; }

    /// The ID of the chunk under which a list writes the node.
    virtual int32_t GetDiskType() const { return GetType(); }

    /// Null when the node cannot be copied.
    virtual std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const;

    /// The common part, the application IDs and the lists of shaders and tracks.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    // Place

    /// The list that holds the node; null when it is in none.
    RootList2D* GetList() const { return RootList2D::GetListOf(*this); }

    /// The owner of that list: the parent object, shader or layer, or the object of a tag.
    BaseList2D* GetListOwner() const;
    BaseList2D* GetNext() const;

    BaseDocument* GetDocument() const { return m_pDocument; }
    void SetDocument(BaseDocument* document) { m_pDocument = document; }

    /// Takes the node out of its list and hands it over; null when it is in none. The document
    /// stays, except for a `BaseList4D`.
    virtual std::unique_ptr<BaseList2D> Remove();

    /// Behind `previous`, in its list and document. Null, and the node deleted, when `previous` is
    /// in no list.
    static BaseList2D* InsertAfter(std::unique_ptr<BaseList2D> node, BaseList2D& previous);

    /// Links the node in FRONT of the children of `parent`, in its document, so that nodes inserted
    /// one after another come out in reverse. `BaseShader::InsertUnderLast` appends. Null, and
    /// the node deleted, when `parent` has no child list.
    static BaseList2D* InsertUnderLast(std::unique_ptr<BaseList2D> node, BaseList2D& parent);

    // Common members

    const WideString& GetName() const { return m_strName; }
    void SetName(WideString name) { m_strName = std::move(name); }

    /// Readers of some classes name the nodes that a file left unnamed.
    void NameIfUnnamed(const char* name)
    {
        if (!m_strName.IsPopulated())
        {
            m_strName = WideString::FromText(name);
        }
    }

    void SetFlags(int32_t mask) { m_iFlags |= mask; }
    void ClearFlags(int32_t mask) { m_iFlags &= ~mask; }
    bool HasFlags(int32_t mask) const { return (m_iFlags & mask) != 0; }

    const Guid& GetUniqueId() const { return m_aUniqueId; }

    GeAliasLink& GetLayerLink() { return m_cLayerLink; }
    const GeAliasLink& GetLayerLink() const { return m_cLayerLink; }

    /// The parameters.
    GeContainer& GetDataInstance() { return m_cParameters; }
    const GeContainer& GetDataInstance() const { return m_cParameters; }

    /// Lets `data`, the new data of the node's type, put its defaults into an empty set of
    /// parameters, and lays the parameters read so far over them, as
    /// `GeContainer::PlaceOverDefaults` does. False, with the parameters as read, if `data` fails.
    bool PlaceReadParametersOverDefaults(NodeData& data);

    /// Data that is not a parameter, written only when it has entries.
    GeContainer& GetDataContainer() { return m_cData; }
    const GeContainer& GetDataContainer() const { return m_cData; }

    RootShader& GetShaders() { return m_cShaders; }
    const RootShader& GetShaders() const { return m_cShaders; }

    RootCTrack& GetTracks() { return m_cTracks; }
    const RootCTrack& GetTracks() const { return m_cTracks; }

    /// Appends a track node.
    void InsertTrack(std::unique_ptr<BaseList2D> track);

    /// The node that the parameter links; otherwise a new bitmap shader of the file, which joins
    /// the node's shaders and is linked there. The link goes straight into the container.
    BaseList2D* MakeBitmapShader(int32_t id, const FilePath& path);

    /// A new shader of the type, which joins the node's shaders and is linked by the parameter.
    BaseShader* MakeShader(int32_t id, int32_t type);

    /// A new entry of the application, without data, after all others: entries keep the order in
    /// which they came, from a file too.
    UniqueIdEntry& AddUniqueIdEntry(int32_t application);
    const std::optional<std::vector<UniqueIdEntry>>& GetUniqueIdEntries() const
    {
        return m_oApplicationIds;
    }

    /// The child list of a `BaseList4D`; null for others.
    virtual RootList2D* GetChildList() const { return nullptr; }

private:
    void WriteHeader(HyperFile& file);
    bool ReadHeader(HyperFile& file, int32_t level);
    bool ReadUniqueIdEntries(HyperFile& file);

    WideString m_strName;
    GeAliasLink m_cLayerLink;
    Guid m_aUniqueId;
    std::optional<std::vector<UniqueIdEntry>> m_oApplicationIds;
    GeContainer m_cData;
    BaseDocument* m_pDocument = nullptr;
    int32_t m_iType;
    RootShader m_cShaders;
    int32_t m_iFlags = 0;
    RootCTrack m_cTracks;
    GeContainer m_cParameters;
};

/// A node with children of its kind: objects, shaders, layers, render settings.
class BaseList4D : public BaseList2D
{
public:
    /// `children` becomes owned by the node, as its child list.
    BaseList4D(int32_t type, std::unique_ptr<RootList2D> children);
    ~BaseList4D() override;

    RootList2D* GetChildList() const override { return m_pChildren.get(); }

    /// Also leaves the document.
    std::unique_ptr<BaseList2D> Remove() override;

protected:
    /// Frees every descendant, each after its own children, in list order. A node dies with no
    /// children left, so a chain as deep as a long skeleton takes no deeper a stack than one.
    void FreeDescendants();

private:
    std::unique_ptr<RootList2D> m_pChildren;
};
} // namespace c4d
