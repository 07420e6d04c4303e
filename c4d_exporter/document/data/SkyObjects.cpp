/*
 * Stores a sky's object list in a HyperFile and reads it back. The list writes its entry count and
 * one version number for all entries, lets each SkyObject write itself, and ends with the counter.
 * On reading, the version tells an entry which trailing fields to expect, while the chunk's level
 * tells whether the counter comes from the file or from the number of entries. A preview that was
 * read lives on twice, in its holder and as raw bytes, and the raw bytes win when the entry is
 * written.
 */
#include "c4d_exporter/document/data/SkyObjects.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
/// Three Floats, two texts, two Bools and a block.
constexpr size_t c_uMinEntryBytes = 3 * 5 + 2 * 5 + 2 * 2 + 5;

constexpr int32_t c_iVersionWithValue4 = 1;
constexpr int32_t c_iVersionWithSecondFile = 2;
constexpr int32_t c_iLevelWithCounter = 1;
} // namespace

SkyObject::SkyObject()
{
    m_cPreview.Init(c_iPreviewSize, c_iPreviewSize, PixelKind::Rgb);
}

bool SkyObject::operator==(const SkyObject& other) const
{
    return m_fValue1 == other.m_fValue1 && m_fValue2 == other.m_fValue2 &&
           m_fValue3 == other.m_fValue3 && m_fValue4 == other.m_fValue4 &&
           m_strName == other.m_strName && m_cFirstFile == other.m_cFirstFile &&
           m_cSecondFile == other.m_cSecondFile && m_bFirstSwitch == other.m_bFirstSwitch &&
           m_bSecondSwitch == other.m_bSecondSwitch;
}

bool SkyObject::Write(HyperFile& file) const
{
    const ByteView preview =
        m_oReadPreview ? ByteView(*m_oReadPreview) : m_cPreview.GetEncodedBytes();
    file.WriteValues(m_fValue1, m_fValue2, m_fValue3, m_strName, m_cFirstFile, m_bFirstSwitch,
                     m_bSecondSwitch);
    // The preview stands between the oldest fields and the two later ones, so Read has to take it
    // before it looks at the version.
    file.WriteMemory(preview);
    return file.WriteValues(m_fValue4, m_cSecondFile);
}

bool SkyObject::Read(HyperFile& file, int32_t version)
{
    file.ReadValues(m_fValue1, m_fValue2, m_fValue3, m_strName, m_cFirstFile, m_bFirstSwitch,
                    m_bSecondSwitch);
    MemoryBlock preview;
    if (!file.ReadMemory(preview))
    {
        return false;
    }
    m_cPreview.SetEncodedBytes(preview);
    m_oReadPreview = std::move(preview);
    // An entry of version 0 ends with the preview and keeps the default here; one of version 1 has
    // this value but no second file.
    if (version >= c_iVersionWithValue4)
    {
        file.ReadFloat(m_fValue4);
    }
    if (version >= c_iVersionWithSecondFile)
    {
        file.ReadFilePath(m_cSecondFile);
    }
    return file.IsGood();
}

bool SkyObjects::CopyTo(SkyObjects& destination, TransArray*) const
{
    destination.m_vEntries.clear();
    for (const SkyObject& entry : m_vEntries)
    {
        SkyObject& copy = destination.m_vEntries.emplace_back();
        copy = entry;
        // From here on the copy writes what its holder encodes.
        copy.m_oReadPreview.reset();
    }
    destination.m_iCounter = m_iCounter;
    return true;
}

bool SkyObjects::Write(HyperFile& file) const
{
    file.WriteCount(m_vEntries.size());
    file.WriteInt32(c_iElementVersion);
    for (const SkyObject& entry : m_vEntries)
    {
        entry.Write(file);
    }
    return file.WriteInt32(m_iCounter);
}

bool SkyObjects::Read(HyperFile& file, int32_t level)
{
    m_vEntries.clear();
    size_t count = 0;
    int32_t version = 0;
    file.ReadCount(count, c_uMinEntryBytes);
    file.ReadInt32(version);
    while (file.IsGood() && m_vEntries.size() < count)
    {
        // An entry that fails is not added, but those read before it stay in the list.
        SkyObject entry;
        if (!entry.Read(file, version))
        {
            return false;
        }
        m_vEntries.push_back(std::move(entry));
    }
    if (level < c_iLevelWithCounter)
    {
        m_iCounter = static_cast<int32_t>(m_vEntries.size());
        return file.IsGood();
    }
    return file.ReadInt32(m_iCounter);
}
} // namespace c4d
