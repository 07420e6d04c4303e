#include "c4d_exporter/document/data/PointAnimData.h"

#include "c4d_exporter/document/host/HostMemory.h"

#include <cstring>

namespace c4d
{
std::optional<PointAnimData> PointAnimData::Alloc()
{
    return AnswerWithoutMemory<std::optional<PointAnimData>>(std::nullopt,
                                                             [] { return PointAnimData(); });
}

bool PointAnimData::CopyTo(PointAnimData& destination, TransArray* translation) const
{
    // Both tags are copied, whatever the first copy answered.
    const bool points = m_pPoints->CopyToTranslated(*destination.m_pPoints, 0, translation);
    const bool tangents = m_pTangents->CopyToTranslated(*destination.m_pTangents, 0, translation);
    return points && tangents;
}

namespace
{
/// Compared as stored, so that -0 differs from 0 and a NaN equals its own bits.
template <class TElement>
bool HaveSameBytes(const std::vector<TElement>& a, const std::vector<TElement>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TElement)) == 0);
}
} // namespace

bool PointAnimData::operator==(const PointAnimData& other) const
{
    return HaveSameBytes(m_pPoints->GetPoints(), other.m_pPoints->GetPoints()) &&
           HaveSameBytes(m_pTangents->GetTangents(), other.m_pTangents->GetTangents());
}

// Both answer 1: what failed leaves its error in the file, which its writer or reader checks.
bool PointAnimData::Write(HyperFile& file) const
{
    m_pPoints->WriteInChunk(file, PointTag::c_iType);
    m_pTangents->WriteInChunk(file, TangentTag::c_iType);
    return true;
}

bool PointAnimData::Read(HyperFile& file, int32_t level)
{
    if (level >= 0)
    {
        m_pPoints->ReadChunksAfterHeader(file, true);
        m_pTangents->ReadChunksAfterHeader(file, true);
    }
    return true;
}
} // namespace c4d
