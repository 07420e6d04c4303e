#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/scene/Materials.h"

#include <algorithm>
#include <cmath>

namespace c4d
{
namespace
{
constexpr int32_t c_iPluginChunk = 110064;
constexpr int32_t c_iPreviewChunk = 110012;

/// Files up to this version hold one channel less.
constexpr int32_t c_iLastVersionWith13Channels = 9399;
} // namespace

bool BaseMaterial::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iPluginChunk:
    {
        int32_t ignored = 0;
        WideString name;
        return file.ReadValues(m_iRepresentedType, ignored, name) && file.SkipToChunkEnd();
    }
    case c_iPreviewChunk:
    {
        WideString name;
        ImageHolder dropped;
        if (!file.ReadString(name) || !file.ReadImage(m_cPreview) || !file.ReadImage(dropped) ||
            !file.ReadImage(dropped))
        {
            return false;
        }
        if (file.IsOlderThan7500())
        {
            SetName(std::move(name));
        }
        return file.SkipToChunkEnd();
    }
    default:
        return false;
    }
}

bool Material::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (BaseMaterial::Read(file, id, level))
    {
        return true;
    }
    if (id != c_iStandardType || file.IsOlderThan7500())
    {
        return false;
    }

    const size_t channels = file.GetFileVersion() <= c_iLastVersionWith13Channels
                                ? c_uChannelCount - 1
                                : c_uChannelCount;
    for (size_t channel = 0; channel < channels; ++channel)
    {
        bool on = false;
        int32_t channelId = 0;
        int32_t channelLevel = 0;
        if (!file.ReadBool(on) || !file.ExpectCode(ValueCode::ChunkStart) ||
            !file.ReadChunkHeader(channelId, channelLevel) || !file.Require(ReadChunks(file)))
        {
            return false;
        }
        m_aStates[channel] = on;
    }
    UpgradeOldParameters(file.GetFileVersion());
    return file.SkipToChunkEnd();
}

void Material::UpgradeOldParameters(int32_t version)
{
    GeContainer& parameters = GetDataInstance();
    if (version < 7802)
    {
        parameters.SetFloat(1009, parameters.GetFloat(1009) / 100.0);
    }
    if (version < 8080)
    {
        parameters.SetInt32(1028, 0);
    }
    if (version < 8620)
    {
        parameters.SetInt32(3210, 0);
    }
    if (version < 8650)
    {
        const int32_t stored = parameters.GetInt32(3203);
        const int32_t exponent = stored > 0 ? static_cast<int32_t>(std::log2(stored)) : 1;
        parameters.SetInt32(3203, std::clamp(exponent, 1, 12));
    }
    if (version < 10881 && parameters.Find(1117).GetTypeCode() != DataType::Int32)
    {
        parameters.RemoveData(1117);
        parameters.SetInt32(1117, 0);
    }
    if (version < 11002)
    {
        parameters.SetInt32(1107, 1);
    }
}
} // namespace c4d
