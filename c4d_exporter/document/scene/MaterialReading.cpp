/*
 * Reads materials back from files of several generations. BaseMaterial::Read takes the common node
 * part, the identity of a placeholder and the preview, and Material::Read adds the channels. Files
 * older than 7500 go through ReadOldSettings, a flat run of values without ids; later ones hold a
 * chunk per channel, after which UpgradeOldParameters converts what has changed since. The file's
 * version picks the path, so it must be set before a material is read.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/scene/Materials.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace c4d
{
namespace
{
constexpr int32_t c_iPluginChunk = 110064;
constexpr int32_t c_iPreviewChunk = 110012;

/// Files up to this version hold one channel less.
constexpr int32_t c_iLastVersionWith13Channels = 9399;
} // namespace

// True means that the chunk was consumed. False stands both for an id that is not handled here and
// for a failed read.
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
        // Only the represented type is kept; on writing, GetPluginName looks the name up again.
        return file.ReadValues(m_iRepresentedType, ignored, name) && file.SkipToChunkEnd();
    }
    case c_iPreviewChunk:
    {
        WideString name;
        ImageHolder dropped;
        // Three images follow each other and the first is the preview. The other two still have to
        // be read in turn, as nothing else marks where one ends.
        if (!file.ReadString(name) || !file.ReadImage(m_cPreview) || !file.ReadImage(dropped) ||
            !file.ReadImage(dropped))
        {
            return false;
        }
        // The name in this chunk counts for old files alone; for later ones it is read and
        // discarded.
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
    if (id == c_iHeaderChunk)
    {
        // The default name waits until the header has been read, so that a stored name wins.
        const bool read = BaseMaterial::Read(file, id, level);
        NameIfUnnamed("Mat");
        return read;
    }
    if (BaseMaterial::Read(file, id, level))
    {
        return true;
    }
    if (id != c_iStandardType)
    {
        return false;
    }
    if (file.IsOlderThan7500())
    {
        return ReadOldSettings(file, level);
    }

    // Version 9399 still reads one channel less and 9400 reads them all. The last channel of an
    // older file keeps the state from the constructor.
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
        // Set only after the channel's chunk has been read, so a failure leaves this state as it
        // was.
        m_aStates[channel] = on;
    }
    // Works on parameters that must have been read by now; the writer puts the common part ahead
    // of this chunk. A second run would divide parameter 1009 again.
    UpgradeOldParameters(file.GetFileVersion());
    return file.SkipToChunkEnd();
}

// The ids in the calls below are not in the file: their order is the file's layout, and moving one
// would assign every later value wrongly.
bool Material::ReadOldSettings(HyperFile& file, int32_t level)
{
    GeContainer& parameters = GetDataInstance();
    const auto readSwitches = [&](std::initializer_list<int32_t> ids)
    {
        for (const int32_t id : ids)
        {
            bool on = false;
            if (!file.ReadBool(on))
            {
                return false;
            }
            parameters.SetInt32(id, on);
        }
        return true;
    };
    const auto readFloats = [&](std::initializer_list<int32_t> ids)
    {
        for (const int32_t id : ids)
        {
            double value = 0.0;
            if (!file.ReadFloat(value))
            {
                return false;
            }
            parameters.SetFloat(id, value);
        }
        return true;
    };

    // Level 0 holds two channels less than today, any higher level one less.
    const size_t channels = level > 0 ? c_uChannelCount - 1 : c_uChannelCount - 2;
    for (size_t channel = 0; channel < channels; ++channel)
    {
        bool on = false;
        if (!file.ReadBool(on))
        {
            return false;
        }
        m_aStates[channel] = on;
    }

    double brightness = 0.0;
    Vector color;
    bool first = false;
    bool second = false;
    double width = 0.0;
    int32_t mode = 0;
    // The chain reads strictly from left to right and stops at the first failure, with the values
    // before it already stored.
    if (!readSwitches({1003, 1004}) || !readFloats({1005, 1006, 1007, 1008}) ||
        !file.ReadFloat(brightness) || !readSwitches({1010}) || !file.ReadVector(color) ||
        !readSwitches({1012}) || !file.ReadValues(first, second, width))
    {
        return false;
    }
    // These files kept the value in percent and the width as its cube.
    parameters.SetFloat(1009, brightness / 100.0);
    parameters.SetVector(1011, color);
    // A stored 27.0 becomes a width of 3.0.
    parameters.SetFloat(1016, std::cbrt(width));
    if (!readFloats({1017}) || !file.ReadInt32(mode))
    {
        return false;
    }
    parameters.SetInt32(1018, mode);
    if (!readFloats({1019, 1020, 1021, 1022, 1023}) || !readSwitches({1024}) ||
        !readFloats({1025, 1026}))
    {
        return false;
    }
    // This path returns before UpgradeOldParameters, so the two zeros which that method sets for
    // versions below 8080 and 8620 are set here.
    parameters.SetInt32(1028, 0);
    parameters.SetInt32(3210, 0);
    // Files of this layout all come from before these two switches moved.
    parameters.SetInt32(1013, first);
    parameters.SetInt32(1014, second);

    GeContainer dropped;
    // Each level appends a part. At level 2 the switches 1000 to 1002 are read, and the container
    // and 1027 are left out.
    const bool read =
        (level < 1 || readSwitches({1000, 1001})) && (level < 2 || readSwitches({1002})) &&
        (level < 3 || file.ReadContainer(dropped)) && (level < 4 || readSwitches({1027}));
    return read && file.SkipToChunkEnd();
}

// The steps build on each other: a file of version 7600 passes through all of them, one of 10900
// only through the last.
void Material::UpgradeOldParameters(int32_t version)
{
    GeContainer& parameters = GetDataInstance();
    if (version < 7802)
    {
        // The value was a percentage before: 80.0 becomes 0.8.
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
        // A size becomes its power of two, rounded down and held between 1 and 12: 1024 gives 10,
        // 100 gives 6, 1 gives 1 and 8192 gives 12. Zero and negative numbers skip the logarithm,
        // whose result could not be converted to an integer.
        const int32_t stored = parameters.GetInt32(3203);
        const int32_t exponent = stored > 0 ? static_cast<int32_t>(std::log2(stored)) : 1;
        parameters.SetInt32(3203, std::clamp(exponent, 1, 12));
    }
    // An integer already there keeps its value; anything else gives way to 0.
    if (version < 10881 && parameters.Find(1117).GetTypeCode() != DataType::Int32)
    {
        parameters.RemoveData(1117);
        parameters.SetInt32(1117, 0);
    }
    if (version < 11002)
    {
        // Differs on purpose from a new material, where BaseMaterial's constructor sets 1107 to 0.
        parameters.SetInt32(1107, 1);
    }
}
} // namespace c4d
