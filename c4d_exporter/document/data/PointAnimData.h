#pragma once

#include "c4d_exporter/document/data/CustomDataType.h"
#include "c4d_exporter/document/nodes/PointTags.h"

#include <optional>

namespace c4d
{
/// The shape of an object at one key of a point-level track. It can be moved into a variant
/// without copying the points.
class PointAnimData
{
public:
    static constexpr int32_t c_iType = 100004811;
    static constexpr int32_t c_iLevel = 0;

    /// A record with its two tags, or none when either cannot be made.
    static std::optional<PointAnimData> Alloc();

    PointTag& GetPointTag() { return *m_pPoints; }
    const PointTag& GetPointTag() const { return *m_pPoints; }
    TangentTag& GetTangentTag() { return *m_pTangents; }
    const TangentTag& GetTangentTag() const { return *m_pTangents; }

    bool CopyTo(PointAnimData& destination, TransArray* translation) const;
    bool operator==(const PointAnimData& other) const;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);

private:
    template <CustomData>
    friend class iCustomDataType;

    // Throws when the tags cannot be made; the library makes records only where it answers so.
    PointAnimData() = default;

    std::unique_ptr<PointTag> m_pPoints = std::make_unique<PointTag>();
    std::unique_ptr<TangentTag> m_pTangents = std::make_unique<TangentTag>();
};
} // namespace c4d
