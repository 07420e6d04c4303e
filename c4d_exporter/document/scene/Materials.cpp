/*
 * Creates, identifies and copies materials, and reads and writes the chunk of a channel. A type
 * without a class of its own lives in a placeholder, whose disk type is one shared number while
 * m_iRepresentedType keeps the real one. Alloc sets up this pair, GetType and IsInstanceOf look
 * through it, and CopyTo and GetClone carry it over. Material adds the channel switches and the
 * standard defaults.
 */
#include "c4d_exporter/document/scene/Materials.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <algorithm>

namespace c4d
{
namespace
{
// Chunks of the legacy channel record that hold nothing
constexpr int32_t c_iEmptyChunkA = 5706;
constexpr int32_t c_iEmptyChunkB = 5707;

// From this level on, the legacy record holds a file path as well.
constexpr int32_t c_iLegacyLevelWithPath = 1;

// Indices into the channel states; the constructor uses them unchecked, so they must stay below
// c_uChannelCount.
constexpr std::array c_aChannelsOnAtStart = {0, 8};
} // namespace

// The chunk is empty but can't be left out, because Material::Read expects one after every channel
// switch.
void BaseChannel::Write(HyperFile& file)
{
    file.WriteChunkStart(c_iType, 0);
    file.WriteChunkEnd();
}

bool BaseChannel::Read(HyperFile& file, int32_t id, int32_t level)
{
    switch (id)
    {
    case c_iLegacyChunk:
    {
        Vector vector;
        double number = 0.0;
        WideString text;
        int32_t whole = 0;
        bool flag = false;
        // Nothing here is kept. The same locals are overwritten repeatedly, and their types alone
        // spell out the record's layout.
        file.ReadValues(vector, number, text, number, whole, whole, vector, number, number);
        if (!file.IsOlderThan7500())
        {
            file.ReadValues(flag, flag);
        }
        if (FilePath path; level >= c_iLegacyLevelWithPath)
        {
            file.ReadFilePath(path);
        }
        return file.SkipToChunkEnd();
    }
    // With no content to pass over, reporting them as handled is enough.
    case c_iEmptyChunkA:
    case c_iEmptyChunkB:
        return true;
    default:
        return false;
    }
}

BaseMaterial::BaseMaterial(int32_t type, int32_t represented)
    : BaseList2D(type), m_iRepresentedType(represented)
{
    // The literals' types become the parameters' types: 1117 has to be an integer, which
    // UpgradeOldParameters tests for in older files.
    GetDataInstance() = {
        {1100, int32_t{1}}, {1101, int32_t{1}}, {1102, 1.0},          {1112, 1.0},
        {1115, 1.0},        {1116, 1.0},        {1114, 1.0},          {1113, 1.0},
        {1108, int32_t{1}}, {1109, int32_t{1}}, {1110, 10.0},         {1111, 100.0},
        {1118, int32_t{0}}, {1117, int32_t{0}}, {1119, int32_t{128}}, {1103, 0.65},
        {1105, 1.0},        {1106, int32_t{0}}, {1107, int32_t{0}},   {1104, int32_t{0}},
        {500, int32_t{0}},  {501, int32_t{0}},
    };
}

// An unknown type such as 8803 yields a placeholder that represents 8803. Asked for the
// placeholder type itself, it yields one with c_iNoType, whose real type arrives with the plugin
// chunk in Read.
std::unique_ptr<BaseMaterial> BaseMaterial::Alloc(int32_t type)
{
    switch (type)
    {
    case c_iStandardType:
        return MakeNode<Material>();
    case c_iPlaceholderType:
        return MakeNode<BaseMaterial>(c_iPlaceholderType, c_iNoType);
    default:
        return MakeNode<BaseMaterial>(c_iPlaceholderType, type);
    }
}

int32_t BaseMaterial::GetType() const
{
    return GetDiskType() == c_iPlaceholderType ? m_iRepresentedType : GetDiskType();
}

bool BaseMaterial::IsInstanceOf(int32_t type) const
{
    // A placeholder for 8803 answers to 8803 too, on top of whatever the base class accepts.
    return BaseList2D::IsInstanceOf(type) ||
           (GetDiskType() == c_iPlaceholderType && type == m_iRepresentedType);
}

bool BaseMaterial::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<BaseMaterial*>(&destination);
    if (!copy)
    {
        return false;
    }
    if ((flags & CopyNoPreview) == 0)
    {
        copy->m_cPreview = m_cPreview;
    }
    if (!BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    // Disk types other than the placeholder's leave the destination's represented type untouched.
    if (GetDiskType() == c_iPlaceholderType)
    {
        copy->m_iRepresentedType = m_iRepresentedType;
    }
    return true;
}

std::unique_ptr<BaseList2D> BaseMaterial::GetClone(uint32_t flags, TransArray* translation) const
{
    // GetType gives the represented type, so a placeholder for 8803 goes through Alloc's default
    // case and comes out as the same kind.
    std::unique_ptr<BaseMaterial> clone = Alloc(GetType());
    return clone && CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

Material::Material() : BaseMaterial(c_iStandardType)
{
    for (const int32_t channel : c_aChannelsOnAtStart)
    {
        m_aStates[channel] = true;
    }
    // Comes after the base constructor, which has just assigned the whole container and would
    // replace anything merged earlier.
    GetDataInstance().MergeFrom(GetStandardDefaults());
}

void Material::SetChannelState(int32_t channel, bool on)
{
    // A channel out of range is ignored here and reads as off in GetChannelState.
    if (channel >= 0 && channel < static_cast<int32_t>(c_uChannelCount))
    {
        m_aStates[channel] = on;
    }
}

bool Material::GetChannelState(int32_t channel) const
{
    // The range tests must stand before the array access, which they keep from running with a bad
    // index.
    return channel >= 0 && channel < static_cast<int32_t>(c_uChannelCount) && m_aStates[channel];
}

bool Material::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<Material*>(&destination);
    // A placeholder is refused as destination although it is a BaseMaterial, since it has no
    // channel states.
    if (!copy)
    {
        return false;
    }
    copy->m_aStates = m_aStates;
    return BaseMaterial::CopyTo(destination, flags, translation);
}
} // namespace c4d
