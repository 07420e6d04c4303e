// The settings chunks that tags of older files have; today those settings are parameters.

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/tags/DisplayTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iOldDisplayChunk = 110009;
// Later files may use the same chunk ID, but DisplayTag::Read then leaves it to BaseTag.
constexpr int32_t c_iLastVersionWithDisplayChunk = 11610;
constexpr int32_t c_iTextureChunk = 110010;

/// Reads Bools into Int32 parameters.
bool ReadSwitches(HyperFile& file, BaseList2D& node, std::initializer_list<int32_t> ids)
{
    // Goes through the node's SetParameterById and not into its container, because DisplayTag
    // keeps IDs such as 1001 in fields that a container entry would not reach. The order of the
    // IDs is the order in the file, and those read before a failure stay set.
    for (const int32_t id : ids)
    {
        bool on = false;
        if (!file.ReadBool(on))
        {
            return false;
        }
        node.SetParameterById(id, int32_t{on});
    }
    return true;
}

template <class TValue>
bool ReadInto(HyperFile& file, GeContainer& parameters, std::initializer_list<int32_t> ids)
{
    // Writes straight into the container, so it suits tags whose settings all live there. The list
    // gives the file's order, which need not be the numeric one.
    for (const int32_t id : ids)
    {
        TValue value{};
        if (!file.ReadValues(value))
        {
            return false;
        }
        parameters.SetData(id, value);
    }
    return true;
}

/// Six pairs of a switch and a number, each under IDs counted up from their first.
bool ReadPairs(HyperFile& file, GeContainer& parameters, int32_t firstSwitch, int32_t firstNumber)
{
    for (int32_t pair = 0; pair < 6; ++pair)
    {
        bool on = false;
        int32_t number = 0;
        if (!file.ReadValues(on, number))
        {
            return false;
        }
        // With 1010 and 1110 as first IDs, the third pair sets 1012 and 1112.
        parameters.SetInt32(firstSwitch + pair, on);
        parameters.SetInt32(firstNumber + pair, number);
    }
    return true;
}

/// A link read in place of the parameter's.
bool ReadLink(HyperFile& file, GeContainer& parameters, int32_t id)
{
    GeAliasLink link;
    if (!link.Read(file))
    {
        return false;
    }
    // A copy waits for the same goal as the link that was read.
    parameters.SetData(id, link);
    return true;
}

double Ratio(double numerator, double denominator)
{
    // The parameters are doubles, so whole numbers are not divided as integers: 1920 and 1080 give
    // about 1.778. A denominator of 0 gives the neutral 1.0.
    return denominator != 0.0 ? numerator / denominator : 1.0;
}

} // namespace

// Handles two chunks: the tag's own, which carries no settings, and the old one, whose fields grow
// with its level. Each level only appends, so every value has to be consumed in file order, even
// one that is dropped, or the values after it would be misread.
bool DisplayTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id == c_iType && level >= 0)
    {
        // Nothing is kept in it; anything but a nested chunk or the end is damage.
        ValueCode code = {};
        if (!file.ReadValueHeader(code))
        {
            return false;
        }
        // The header just read was already the end of the chunk, so it is closed here;
        // SkipToChunkEnd serves the other path, where the end still lies ahead.
        if (code == ValueCode::ChunkEnd)
        {
            return file.ReadChunkEnd();
        }
        return file.Require(code == ValueCode::ChunkStart) && file.SkipValue(code) &&
               file.SkipToChunkEnd();
    }
    if (id != c_iOldDisplayChunk || level < 0 ||
        file.GetFileVersion() > c_iLastVersionWithDisplayChunk)
    {
        return BaseTag::Read(file, id, level);
    }

    // Three leading values have no parameter and are read just to get past them.
    int32_t ignoredNumber = 0;
    bool ignored = false;
    if (!file.ReadValues(ignoredNumber, ignored, ignored) ||
        !ReadSwitches(file, *this, {1001, 1002}))
    {
        return false;
    }
    // Level 1 adds the switch 1010 and the number 1004; a chunk of level 0 leaves both as they
    // were.
    if (double value = 0.0; level > 0)
    {
        if (!ReadSwitches(file, *this, {1010}) || !file.ReadFloat(value))
        {
            return false;
        }
        SetParameterById(1004, value);
    }
    if (level < 2)
    {
        // Chunks below level 2 do not store these three switches. They are turned on here,
        // although a new tag starts with them off.
        for (const int32_t shown : {1007, 1008, 1009})
        {
            SetParameterById(shown, int32_t{1});
        }
    }
    else
    {
        double value = 0.0;
        Vector dropped;
        // Level 2 stores three switches, one dropped switch, 1012, the number for 1006 and a
        // dropped vector.
        if (!ReadSwitches(file, *this, {1007, 1008, 1009}) || !file.ReadBool(ignored) ||
            !ReadSwitches(file, *this, {1012}) || !file.ReadFloat(value) ||
            !file.ReadVector(dropped))
        {
            return false;
        }
        SetParameterById(1006, value);
    }
    if (level > 2 && !ReadSwitches(file, *this, {1014, 1015}))
    {
        return false;
    }
    // Passes over whatever a higher level may have added.
    return file.SkipToChunkEnd();
}

bool CompositingTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iType || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }
    GeContainer& parameters = GetDataInstance();
    bool ignored = false;
    double ignoredValue = 0.0;
    // Each line adds what one level brought, and a level that is too low satisfies its line
    // without reading. At level 2 the chain reads 1000 to 1007 and the dropped pair, then stops;
    // 1016, 1017 and the numbered pairs keep the values they had. The lines must stay in this
    // order, as it is the order in the file.
    const bool read = ReadSwitches(file, *this, {1000, 1001, 1002, 1003, 1004}) &&
                      (level < 1 || (ReadSwitches(file, *this, {1005}) &&
                                     ReadInto<int32_t>(file, parameters, {1006, 1007}))) &&
                      (level < 2 || file.ReadValues(ignored, ignoredValue)) &&
                      (level < 3 || (ReadInto<double>(file, parameters, {1016}) &&
                                     ReadPairs(file, parameters, 1010, 1110))) &&
                      (level < 4 || ReadSwitches(file, *this, {1017})) &&
                      (level < 5 || ReadPairs(file, parameters, 1136, 1120));
    return read && file.SkipToChunkEnd();
}

bool TextureTag::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id == c_iHeaderChunk)
    {
        // The name is filled in only after the header is read, so a name from the file takes
        // precedence.
        const bool read = BaseTag::Read(file, id, level);
        NameIfUnnamed("Texture");
        return read;
    }
    if (id != c_iTextureChunk || level < 0)
    {
        return BaseTag::Read(file, id, level);
    }

    GeContainer& parameters = GetDataInstance();
    const bool old = file.IsOlderThan11600();
    Matrix droppedMatrix;
    int32_t droppedNumber = 0;
    bool droppedSwitch = false;
    WideString restriction;
    // The conditions run from left to right and follow the file's layout. Files older than 11600
    // carry two more matrices, two more numbers and, from level 2 on, one more switch; all of
    // these are read and dropped to keep the position right.
    if (!ReadInto<Vector>(file, parameters, {1011, 1012, 1013}) ||
        (old && !file.ReadValues(droppedMatrix, droppedMatrix)) ||
        !ReadInto<double>(file, parameters, {1000, 1001, 1002, 1003}) ||
        !ReadSwitches(file, *this, {1007, 1008, 1009}) ||
        !ReadInto<int32_t>(file, parameters, {1004, 1005}) ||
        (old && !file.ReadValues(droppedNumber, droppedNumber)))
    {
        return false;
    }
    if (level > 0)
    {
        if (!file.ReadString(restriction))
        {
            return false;
        }
        parameters.SetString(c_iRestriction, restriction);
    }
    // The switch depends on both version and level, the links on the level alone: level 3 brings
    // the material and level 4 the link 1017.
    if ((old && level > 1 && !file.ReadBool(droppedSwitch)) ||
        (level > 2 && !ReadLink(file, parameters, c_iMaterial)) ||
        (level > 3 && !ReadLink(file, parameters, 1017)))
    {
        return false;
    }
    if (level > 4)
    {
        int32_t filmWidth = 0;
        int32_t filmHeight = 0;
        double pixelWidth = 0.0;
        double pixelHeight = 0.0;
        // Four stored sizes become two ratios; the sizes themselves are not kept.
        if (!file.ReadValues(filmWidth, filmHeight, pixelWidth, pixelHeight))
        {
            return false;
        }
        parameters.SetFloat(c_iFilmAspect, Ratio(filmWidth, filmHeight));
        parameters.SetFloat(c_iPixelAspect, Ratio(pixelWidth, pixelHeight));
    }
    if (level > 5 && !ReadSwitches(file, *this, {1200}))
    {
        return false;
    }
    return file.SkipToChunkEnd();
}

} // namespace c4d
