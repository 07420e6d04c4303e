#pragma once

#include "c4d_exporter/document/base/WideString.h"
#include "c4d_exporter/document/file/FilePath.h"
#include "c4d_exporter/document/image/ImageHolder.h"

#include <vector>

namespace c4d
{
class HyperFile;
class TransArray;

/// One entry of a sky's object list: a name, numbers, files, switches and a small preview. Nothing
/// in the library interprets them; they are kept so that a document holding them survives.
struct SkyObject
{
    static constexpr int c_iPreviewSize = 20;

    /// What older lists lack: a single-precision 0.1, widened.
    static constexpr double c_fDefaultValue4 = static_cast<double>(0.1f);

    SkyObject();

    double m_fValue1 = 0.0;
    double m_fValue2 = 0.0;
    double m_fValue3 = 0.0;
    WideString m_strName;
    FilePath m_cFirstFile;
    bool m_bFirstSwitch = false;
    bool m_bSecondSwitch = false;
    double m_fValue4 = c_fDefaultValue4;
    FilePath m_cSecondFile;

    ImageHolder m_cPreview;

    /// The preview as last read, written back unchanged; not copied.
    std::optional<MemoryBlock> m_oReadPreview;

    /// Compares all but the previews.
    bool operator==(const SkyObject& other) const;

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t version);
};

/// The list of objects of a sky, as a parameter value, with a counter that travels along.
struct SkyObjects
{
    static constexpr int32_t c_iType = 450000019;
    static constexpr int32_t c_iLevel = 0;

    /// The layout of the entries that this library writes.
    static constexpr int32_t c_iElementVersion = 2;

    std::vector<SkyObject> m_vEntries;
    int32_t m_iCounter = 0;

    /// Copies leave out the previews as read, which they show in their holders.
    bool CopyTo(SkyObjects& destination, TransArray* translation) const;
    bool operator==(const SkyObjects&) const = default;
    bool Write(HyperFile& file) const;

    /// A chunk of level 0 holds no counter: the list counts its entries instead.
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
