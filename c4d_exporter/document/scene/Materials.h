#pragma once

#include "c4d_exporter/document/image/ImageHolder.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

#include <array>

namespace c4d
{
/// One channel of a standard material. Its settings are parameters of the material, so it writes
/// no more than its place.
class BaseChannel : public PrivateChunk
{
public:
    static constexpr int32_t c_iType = 5899;
    static constexpr int32_t c_iLegacyChunk = 5704;

    bool IsInstanceOf(int32_t type) const override { return type == 0 || type == c_iType; }
    int32_t GetType() const override { return c_iType; }

    /// An empty chunk.
    void Write(HyperFile& file) override;

    /// Reads the record of old files, which it drops.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

    GeContainer& GetData() { return m_cData; }

private:
    GeContainer m_cData;
};

/// A material of the document's material list. One of a type without a class of its own is a
/// placeholder, written under `c_iPlaceholderType`, that stands for that type.
class BaseMaterial : public BaseList2D
{
public:
    static constexpr int32_t c_iStandardType = 5703;
    static constexpr int32_t c_iPlaceholderType = 5705;
    static constexpr int32_t c_iNoType = -1;

    /// Set on one without a preview when it is written.
    static constexpr int32_t c_iFlagNoPreview = 0x20;

    /// `represented` is the type that a placeholder stands for.
    explicit BaseMaterial(int32_t type = c_iPlaceholderType, int32_t represented = c_iNoType);

    /// A standard material for its type, otherwise a placeholder for the type.
    static std::unique_ptr<BaseMaterial> Alloc(int32_t type);

    int32_t GetType() const override;
    int32_t GetDiskType() const override { return BaseList2D::GetType(); }
    bool IsInstanceOf(int32_t type) const override;

    ImageHolder& GetPreview() { return m_cPreview; }

    /// The plugin and the preview.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;

private:
    int32_t m_iRepresentedType;
    ImageHolder m_cPreview;
};

/// The standard material, with its 14 channels and which of them are on.
class Material : public BaseMaterial
{
public:
    static constexpr size_t c_uChannelCount = 14;

    Material();

    /// Channels beyond the last are ignored.
    void SetChannelState(int32_t channel, bool on);
    bool GetChannelState(int32_t channel) const;

    /// The channels' states, and the parameters of old files as they are named today.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    /// The fixed record that files before parameters held in place of the channel states.
    bool ReadOldSettings(HyperFile& file, int32_t level);
    void UpgradeOldParameters(int32_t version);

    /// The parameters of a new standard material beside those of every material, in their order.
    static const GeContainer& GetStandardDefaults();

    std::array<BaseChannel, c_uChannelCount> m_aChannels;
    std::array<bool, c_uChannelCount> m_aStates = {};
};
} // namespace c4d
