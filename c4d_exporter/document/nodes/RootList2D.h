#pragma once

#include "c4d_exporter/document/nodes/PrivateChunk.h"

#include <memory>

namespace c4d
{
class BaseList2D;

/// The chunk that holds the elements of every list in a file.
constexpr int32_t c_iListChunk = 110100;

/// A list of document nodes, which it owns, and the node whose list it is. It writes its elements
/// one chunk each, and makes them again from such chunks.
///
/// Elements are `BaseList2D`, and a `BaseList2D` lives in no other kind of list, which is how a
/// node finds its list. A typed face is `RootListOf`.
class RootList2D : public PrivateChunk, public GeTempPublicList2D<BaseList2D>
{
public:
    explicit RootList2D(BaseList2D* owner = nullptr) : m_pOwner(owner) {}
    ~RootList2D() override;

    bool IsRootList() const override { return true; }

    BaseList2D* GetOwner() const { return m_pOwner; }
    void SetOwner(BaseList2D* owner) { m_pOwner = owner; }

    /// The list that holds `node`; null when it is in none.
    static RootList2D* GetListOf(const BaseList2D& node);

    /// The element that a node chunk of this ID stands for; null when this list makes none.
    virtual std::unique_ptr<BaseList2D> AllocElement(int32_t id);

    /// Takes the list chunk, which replaces the elements, and the node chunks inside it.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

    /// Replaces the destination's elements by clones; with `CopyNoList` it copies nothing.
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

protected:
    /// Each element inside a chunk of its disk type, or of `elementChunk` when that is not 0. An
    /// empty list writes nothing unless `evenEmpty`.
    void WriteElements(HyperFile& file, int32_t elementChunk, bool evenEmpty);

    /// The form of the lists of objects, tags, materials, layers and render data: nothing when
    /// empty, and each element in a chunk of its disk type.
    void WriteNodes(HyperFile& file) { WriteElements(file, 0, false); }

    /// Reads a node chunk into `element` and, when that succeeds, appends it.
    bool ReadElement(HyperFile& file, std::unique_ptr<BaseList2D> element);

private:
    BaseList2D* m_pOwner;
};

/// A `RootList2D` walked as its own element type.
template <class TNode>
class RootListOf : public RootList2D
{
public:
    using RootList2D::RootList2D;

    class Iterator
    {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = TNode;

        Iterator() = default;
        explicit Iterator(GeTempPublicList2D<BaseList2D>::Iterator place) : m_itPlace(place) {}

        TNode& operator*() const { return static_cast<TNode&>(*m_itPlace); }
        Iterator& operator++()
        {
            ++m_itPlace;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_itPlace;
            return before;
        }
        bool operator==(const Iterator&) const = default;

    private:
        GeTempPublicList2D<BaseList2D>::Iterator m_itPlace;
    };

    Iterator begin() const { return Iterator(RootList2D::begin()); }
    Iterator end() const { return Iterator(RootList2D::end()); }

    TNode* GetFirst() const { return static_cast<TNode*>(RootList2D::GetFirst()); }
    TNode* GetLast() const { return static_cast<TNode*>(RootList2D::GetLast()); }
};

class BaseObject;
class BaseTag;
class BaseShader;
class BaseMaterial;
class LayerObject;
class RenderData;
class ViewPanel;
class BaseDraw;
class BaseVideoPost;
class MultipassObject;

/// Objects, at the top of a document or under a parent object.
class RootObject : public RootListOf<BaseObject>
{
public:
    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override { WriteNodes(file); }
};

/// The tags of an object, which is the owner.
class RootTag : public RootListOf<BaseTag>
{
public:
    using RootListOf::RootListOf;

    BaseObject* GetObject() const;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override { WriteNodes(file); }
};

/// The shaders of a node, or the children of a shader.
class RootShader : public RootListOf<BaseShader>
{
public:
    static constexpr int32_t c_iElementChunk = 5707;

    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteElements(file, c_iElementChunk, true); }
};

class RootMaterial : public RootListOf<BaseMaterial>
{
public:
    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteNodes(file); }
};

class RootLayer : public RootListOf<LayerObject>
{
public:
    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteNodes(file); }
};

class RootRenderData : public RootListOf<RenderData>
{
public:
    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteNodes(file); }
};

class RootViewPanel : public RootListOf<ViewPanel>
{
public:
    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteElements(file, 0, true); }
};

class RootBaseDraw : public RootListOf<BaseDraw>
{
public:
    static constexpr int32_t c_iElementChunk = 110305;

    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteElements(file, c_iElementChunk, true); }
};

class RootVideoPost : public RootListOf<BaseVideoPost>
{
public:
    static constexpr int32_t c_iElementChunk = 110066;

    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteElements(file, c_iElementChunk, true); }
};

class RootMultipass : public RootListOf<MultipassObject>
{
public:
    static constexpr int32_t c_iElementChunk = 300001048;

    using RootListOf::RootListOf;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;
    void Write(HyperFile& file) override { WriteElements(file, c_iElementChunk, true); }
};

/// The animation tracks of a node. Its elements are written under their disk types.
class RootCTrack : public RootList2D
{
public:
    using RootList2D::RootList2D;

    std::unique_ptr<BaseList2D> AllocElement(int32_t id) override;

    void Write(HyperFile& file) override { WriteElements(file, 0, true); }
};

/// The keys of an animation curve.
class RootCKey : public RootList2D
{
public:
    static constexpr int32_t c_iElementChunk = 5352;

    using RootList2D::RootList2D;

    void Write(HyperFile& file) override { WriteElements(file, c_iElementChunk, true); }
};
} // namespace c4d
