/*
 * Writes a document as one outer chunk that holds the information chunk, the common node part, the
 * element lists, the preferences and the settings. Write wraps WriteDocument so that running out
 * of memory ends as an error on the file. WriteDocument first stamps date and writer into the
 * document's own parameters, ahead of the BaseList2D part. The information chunk leads because
 * ReadInformation takes from it the version that later readers follow. Values carry no names, so
 * their order and types have to agree with ReadInformation and ReadSettings.
 */
#include "c4d_exporter/document/data/DateTime.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/scene/BaseDocument.h"

#include <bit>

namespace c4d
{
namespace
{
constexpr int32_t c_iInformationChunk = 110024;
// From level 2 on, ReadInformation expects two flags after the version, the second telling whether
// a preview follows.
constexpr int32_t c_iInformationLevel = 2;
constexpr int32_t c_iVersion = 13051;
// At level 12 ReadSettings takes all of its optional parts except the number that it expects at
// level 10 alone.
constexpr int32_t c_iSettingsLevel = 12;

constexpr int32_t c_iMaterialsChunk = 110308;
constexpr int32_t c_iObjectsChunk = 110107;
constexpr int32_t c_iLayersChunk = 110134;
constexpr int32_t c_iRenderDataChunk = 110106;
constexpr int32_t c_iViewPanelsChunk = 110123;

constexpr int32_t c_iPreviewFormat = 1104;

constexpr const char* c_pSaverName = "PEXOLIN Saver V5.1";
constexpr int32_t c_iSaverId = 200000219;

/// What readers map to their own number for the same setting.
constexpr int32_t c_iSettingsConstant = 12574;

void WriteRoot(HyperFile& file, int32_t id, RootList2D& list)
{
    if (list.IsEmpty())
    {
        return;
    }
    file.WriteChunkStart(id, 0);
    list.Write(file);
    file.WriteChunkEnd();
}

template <size_t Count>
void WriteBools(HyperFile& file, const std::array<bool, Count>& values)
{
    for (const bool value : values)
    {
        file.WriteBool(value);
    }
}
} // namespace

// A host name "Host" gives "Host - " followed by the saver's name; an empty one gives the saver's
// name alone. The saver's id steps in only when the host leaves 0.
void BaseDocument::GetWriter(int32_t& id, WideString& name)
{
    HostGetWriterInfo(id, name);
    if (name.IsPopulated())
    {
        name.Append(WideString::FromText(" - "));
    }
    name.Append(WideString::FromText(c_pSaverName));
    if (id == 0)
    {
        id = c_iSaverId;
    }
}

void BaseDocument::Write(HyperFile& file)
{
    // A document whose writing runs out of memory leaves a file that its close reports as failed.
    const auto write = [&]
    {
        WriteDocument(file);
        // With a fixed answer of true, the fallback false can only mean that memory ran out.
        return true;
    };
    if (!AnswerWithoutMemory(false, write))
    {
        file.SetError(FileError::OutOfMemory);
    }
}

void BaseDocument::WriteDocument(HyperFile& file)
{
    GeContainer& parameters = GetDataInstance();
    // The bit pattern is stored, not a converted number, so whoever reads the parameter has to
    // cast it back.
    parameters.SetInt64(c_iWriteDate, std::bit_cast<int64_t>(GetUtcNow().ToDayNumber()));
    int32_t writerId = 0;
    WideString writer;
    GetWriter(writerId, writer);
    parameters.SetString(c_iWriterName, writer);
    parameters.SetInt32(c_iWriterId, writerId);

    // The settings chunk inside uses this same id: ReadDocument requires it for the outer chunk,
    // and Read meets it again as the settings.
    file.WriteChunkStart(c_iType, 0);
    WriteInformation(file);
    BaseList2D::Write(file);
    WriteRoot(file, c_iMaterialsChunk, m_cMaterials);
    WriteRoot(file, c_iObjectsChunk, m_cObjects);
    WriteRoot(file, c_iLayersChunk, m_cLayers);
    WriteRoot(file, c_iRenderDataChunk, m_cRenderData);
    WriteRoot(file, c_iViewPanelsChunk, m_cViewPanels);
    m_cPrefs.Write(file);
    WriteSettings(file);
    file.WriteChunkEnd();
}

void BaseDocument::WriteInformation(HyperFile& file) const
{
    const bool hasPreview = m_cPreview.GetWidth() > 0 && m_cPreview.GetHeight() > 0;
    file.WriteChunkStart(c_iInformationChunk, c_iInformationLevel);
    file.WriteValues(c_iVersion, false, hasPreview);
    if (hasPreview)
    {
        file.WriteImage(&m_cPreview, c_iPreviewFormat);
    }
    file.WriteChunkEnd();
}

void BaseDocument::WriteSettings(HyperFile& file) const
{
    static constexpr std::array<bool, 8> c_aNoFlags = {};
    const GeContainer empty;

    file.WriteChunkStart(c_iType, c_iSettingsLevel);
    // RenameSettingsWord turns the constant 12574 into 200000083 on reading, until the selector
    // further down replaces it.
    file.WriteValues(m_cTime, m_iSettingsWord, c_iSettingsConstant);
    WriteBools(file, m_aSettingsFlags);
    // Two runs of eight make up the 16 flags that ReadSettings drops.
    WriteBools(file, c_aNoFlags);
    WriteBools(file, c_aNoFlags);
    file.WriteValues(FilePath(), false, int32_t{0}, FilePath(), int32_t{0});
    // These fill the slots of settings 0 to 3 and of the container that the reader drops. With
    // another count, m_aSettings[4] would land in the wrong slot.
    for (int container = 0; container < 5; ++container)
    {
        file.WriteContainer(empty);
    }
    file.WriteValues(m_aSettings[4], empty, Vector{}, Vector{}, Vector{});

    // DropNodeChunk expects a node in a chunk of its own here, so an empty one holds the place.
    BaseList2D unnamed;
    unnamed.WriteInChunk(file, 0);

    // The literals' types choose the kind of value written, so int32_t{0} and false can't stand in
    // for each other.
    file.WriteValues(false, int32_t{0}, int32_t{0}, 0.5, 0.5, false, false, int32_t{0}, false,
                     m_aSettings[5], m_iValueSetSelector, m_iSettingsWord3);
    // Elements 0 to 10 answer the reader's part from level 9 on, element 11 the one from level 12
    // on.
    WriteBools(file, m_aLastSettingsFlags);
    file.WriteChunkEnd();
}
} // namespace c4d
