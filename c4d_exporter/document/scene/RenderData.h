#pragma once

#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
/// A step that runs after rendering; it keeps its own type, and is written under one ID for all.
class BaseVideoPost : public BaseList2D
{
public:
    static constexpr int32_t c_iDiskType = 110066;

    explicit BaseVideoPost(int32_t type = c_iDiskType) : BaseList2D(type) {}

    int32_t GetDiskType() const override { return c_iDiskType; }

    /// Also true for the ID under which all are written.
    bool IsInstanceOf(int32_t type) const override
    {
        return type == c_iDiskType || BaseList2D::IsInstanceOf(type);
    }

    GeContainer& GetSettings() { return m_cSettings; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    GeContainer m_cSettings;
};

/// One pass that rendering writes out separately.
class MultipassObject : public BaseList4D
{
public:
    static constexpr int32_t c_iType = 300001048;
    static constexpr int32_t c_iParam1002 = 1002;

    MultipassObject();

    GeContainer& GetSettings() { return m_cSettings; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    GeContainer m_cSettings;
};

/// A set of render settings; a document has one at least.
class RenderData : public BaseList4D
{
public:
    static constexpr int32_t c_iType = 110304;

    /// Set on the render settings that a document uses.
    static constexpr int32_t c_iFlagActive = 0x10000000;

    RenderData();

    RootRenderData& GetChildren() const { return static_cast<RootRenderData&>(*GetChildList()); }
    RootVideoPost& GetVideoPosts() { return m_cVideoPosts; }
    RootMultipass& GetMultipasses() { return m_cMultipasses; }
    GeContainer& GetSettings() { return m_cSettings; }

    /// Brings settings of files older than 8080, when `older`, to their present meaning.
    static void UpgradeOldSettings(GeContainer& settings, bool older);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    RootVideoPost m_cVideoPosts{this};
    RootMultipass m_cMultipasses{this};
    GeContainer m_cSettings;
};
} // namespace c4d
