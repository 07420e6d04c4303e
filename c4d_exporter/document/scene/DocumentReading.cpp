#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/image/BitmapFiles.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/Views.h"

#include <array>

namespace c4d
{
namespace
{
constexpr int32_t c_iInformationChunk = 110024;
constexpr int32_t c_iMaterialsChunk = 110308;
constexpr int32_t c_iObjectsChunk = 110107;
constexpr int32_t c_iLayersChunk = 110134;
constexpr int32_t c_iRenderDataChunk = 110106;
constexpr int32_t c_iViewPanelsChunk = 110123;
constexpr int32_t c_iOldViewChunk = 110125;

/// Set when an old file's first settings word asked for what it now means.
constexpr int32_t c_iOldModeParameter = 50016;

struct SettingsRenaming
{
    int32_t m_iStored;
    int32_t m_iToday;
};

/// The numbers that old files give the second settings word.
constexpr std::array<SettingsRenaming, 7> c_aSettingsRenamings = {{
    {12110, 200000089},
    {12111, 200000090},
    {12152, 200000088},
    {12256, 200000086},
    {12572, 200000084},
    {12573, 200000085},
    {12574, 200000083},
}};

int32_t RenameSettingsWord(int32_t stored)
{
    for (const SettingsRenaming& renaming : c_aSettingsRenamings)
    {
        if (renaming.m_iStored == stored)
        {
            return renaming.m_iToday;
        }
    }
    return stored;
}

template <class... TValues>
bool Drop(HyperFile& file)
{
    std::tuple<TValues...> values;
    return std::apply([&](auto&... value) { return file.ReadValues(value...); }, values);
}

bool DropBools(HyperFile& file, size_t count)
{
    for (size_t index = 0; index < count; ++index)
    {
        if (!Drop<bool>(file))
        {
            return false;
        }
    }
    return true;
}

/// The first `count` of the flags.
template <size_t Size>
bool ReadBools(HyperFile& file, std::array<bool, Size>& flags, size_t count = Size)
{
    for (size_t index = 0; index < count; ++index)
    {
        if (!file.ReadBool(flags[index]))
        {
            return false;
        }
    }
    return true;
}

/// A chunk that held a node of its own, read and dropped.
bool DropNodeChunk(HyperFile& file)
{
    int32_t id = 0;
    int32_t level = 0;
    BaseList2D dropped;
    return file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level) &&
           file.Require(dropped.ReadChunks(file));
}

/// The preview as pixels, which is how the document keeps and writes it.
bool DecodePreview(HyperFile& file, ImageHolder& preview)
{
    if (preview.GetEncodedBytes().empty())
    {
        return true;
    }
    const MemoryBlock encoded(preview.GetEncodedBytes().begin(), preview.GetEncodedBytes().end());
    FilePath source;
    source.SetMemoryReadMode(encoded);
    return file.Require(JpgLoader::Load(source, preview) == ImageResult::Done);
}

bool ReadList(HyperFile& file, RootList2D& list)
{
    return file.Require(list.ReadChunks(file));
}
} // namespace

bool BaseDocument::ReadDocument(HyperFile& file, uint32_t readFlags)
{
    m_uReadFlags = readFlags;
    int32_t id = 0;
    int32_t level = 0;
    bool finished = false;
    const auto readAll = [&]
    {
        const bool read = file.ExpectCode(ValueCode::ChunkStart) &&
                          file.ReadChunkHeader(id, level) && file.Require(id == c_iType) &&
                          file.Require(ReadChunks(file));
        finished = true;
        return read;
    };
    const bool read = AnswerWithoutMemory(false, readAll);
    // A document whose reading runs out of memory fails the file, as one whose writing does.
    if (!finished)
    {
        file.SetError(FileError::OutOfMemory);
    }
    m_uReadFlags = c_uReadAll;
    return read;
}

bool BaseDocument::Read(HyperFile& file, int32_t id, int32_t level)
{
    // The common part comes first, as for every node: it holds the document's parameters, among
    // them the unit of its geometry.
    if (BaseList2D::Read(file, id, level))
    {
        return true;
    }
    switch (id)
    {
    case c_iInformationChunk:
        return ReadInformation(file, level);
    case DocumentPref::c_iChunk:
        return m_cPrefs.Read(file, id, level);
    case c_iType:
        // No layout of the settings has a negative level: such a chunk is skipped whole.
        return (level < 0 || ReadSettings(file, level)) && file.SkipToChunkEnd();
    case c_iRenderDataChunk:
        return ReadList(file, m_cRenderData);
    case c_iViewPanelsChunk:
        return ReadList(file, m_cViewPanels);
    case c_iLayersChunk:
        return ReadList(file, m_cLayers);
    case c_iObjectsChunk:
        return (m_uReadFlags & c_uReadObjects) != 0 && ReadList(file, m_cObjects);
    case c_iMaterialsChunk:
        return (m_uReadFlags & c_uReadMaterials) != 0 && ReadList(file, m_cMaterials);
    case c_iOldViewChunk:
    default:
        return false;
    }
}

bool BaseDocument::ReadInformation(HyperFile& file, int32_t level)
{
    int32_t version = 0;
    if (!file.ReadInt32(version))
    {
        return false;
    }
    // Every reader after this one follows the layout of the document's version.
    file.SetFileVersion(version);
    bool flag = false;
    bool hasPreview = false;
    if ((level > 0 && !file.ReadBool(flag)) || (level > 1 && !file.ReadBool(hasPreview)))
    {
        return false;
    }
    if (level > 0)
    {
        m_iDocumentFlag = flag ? 1 : 0;
    }
    if (hasPreview)
    {
        if (!file.ReadImage(m_cPreview) || !DecodePreview(file, m_cPreview))
        {
            return false;
        }
        // Left inside the chunk, the reading takes the chunk's end for the document's.
        if ((m_uReadFlags & c_uReadPreviewOnly) != 0)
        {
            return true;
        }
    }
    return file.SkipToChunkEnd();
}

bool BaseDocument::ReadSettings(HyperFile& file, int32_t level)
{
    int32_t word = 0;
    if (!file.ReadValues(m_cTime, word))
    {
        return false;
    }
    if (word == 2)
    {
        SetParameterById(c_iOldModeParameter, int32_t{1});
    }
    m_iSettingsWord = word == 2 || word == 8 || word == 10 ? 11 : word;

    if (!file.ReadInt32(word))
    {
        return false;
    }
    m_iValueSetSelector = RenameSettingsWord(word);

    GeContainer dropped;
    const bool common = ReadBools(file, m_aSettingsFlags) && DropBools(file, 16) &&
                        Drop<FilePath, bool, int32_t, FilePath, int32_t>(file) &&
                        file.ReadValues(m_aSettings[0], m_aSettings[1], m_aSettings[2],
                                        m_aSettings[3], dropped, m_aSettings[4]);
    if (!common || (level > 0 && !file.ReadContainer(dropped)) ||
        (level > 1 && !Drop<Vector, Vector, Vector>(file)) || (level > 2 && !DropNodeChunk(file)) ||
        (level > 3 && !Drop<bool, int32_t, int32_t, double, double, bool, bool>(file)) ||
        (level > 4 && !Drop<int32_t>(file)) || (level > 5 && !Drop<bool>(file)) ||
        (level > 6 && !file.ReadContainer(m_aSettings[5])) ||
        (level > 7 && !file.ReadInt32(m_iValueSetSelector)) ||
        (level > 8 &&
         (!file.ReadInt32(m_iSettingsWord3) || !ReadBools(file, m_aLastSettingsFlags, 11))) ||
        (level == 10 && !Drop<int32_t>(file)) ||
        (level > 11 && !file.ReadBool(m_aLastSettingsFlags[11])))
    {
        return false;
    }
    return true;
}
} // namespace c4d
