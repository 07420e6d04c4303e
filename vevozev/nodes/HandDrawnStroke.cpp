#include "nodes/HandDrawnStroke.h"

#include "xml/KivXMLInterface.h"

#include <array>
#include <cmath>

namespace
{

/// Where a new anchor and its two handles go, as shares of the stretch that they are put on.
constexpr std::array<float, c_iPointsPerSegment> c_afInsertionShares = {0.2f, 0.5f, 0.8f};

template <typename T>
void WriteList(KivXMLInterface& xml, const std::string& name, const std::vector<T>& list)
{
    xml.WriteInt("Num" + name, static_cast<int>(list.size()));
    if (!list.empty())
    {
        xml.WriteBinary(name, list.data(), list.size() * sizeof(T));
    }
}

template <typename T>
bool ReadList(const KivXMLInterface& xml, const std::string& name, std::vector<T>& list)
{
    const int count = xml.ReadInt("Num" + name);
    if (count < 0 || count * sizeof(T) > xml.GetBinaryCapacity(name))
    {
        return false;
    }
    list.resize(count);
    return count == 0 || xml.ReadBinary(name, list.data(), count * sizeof(T));
}

bool AreFinite(std::span<const KivVec3> points)
{
    return std::ranges::all_of(points, &KivVec3::IsFinite);
}

template <typename T>
void KeepOnly(std::vector<T>& list, const std::vector<int>& indices)
{
    if (!list.empty())
    {
        std::ranges::transform(indices, list.begin(), [&](int index) { return list[index]; });
        list.resize(indices.size());
    }
}

} // namespace

void SHandDrawnStroke::SetStart(const KivVec3& position, const KivMatrix3& frame)
{
    m_vecStartPos = position;
    m_matStart = frame;
    m_matStartInverse = frame;
    m_matStartInverse.Invert();
}

void SHandDrawnStroke::Fit(const SStrokeFit& fit)
{
    m_vControlPoints = FitStrokeControlPoints(m_vDrawnPoints, {fit.m_fSpacing, fit.m_eStyle});

    std::vector<KivVec3> localPoints = m_vDrawnPoints;
    for (KivVec3& point : localPoints)
    {
        point = (point - m_vecStartPos) * m_matStartInverse;
    }
    m_vTransformedControlPoints = FitStrokeControlPoints(localPoints, fit);

    m_vControlPointStyles.assign(m_vTransformedControlPoints.size(), fit.m_eStyle);
    m_vDeletionMarks.clear();
    if (m_vControlPointOffsets.size() != m_vTransformedControlPoints.size())
    {
        m_vControlPointOffsets.clear();
    }
}

KivVec3 SHandDrawnStroke::GetEditedPoint(size_t index) const
{
    const KivVec3& point = m_vTransformedControlPoints[index];
    return index < m_vControlPointOffsets.size() ? point + m_vControlPointOffsets[index] : point;
}

void SHandDrawnStroke::InsertAfterAnchor(int index)
{
    const int count = static_cast<int>(m_vTransformedControlPoints.size());
    if (index < 0 || index >= count || !IsAnchorIndex(index))
    {
        return;
    }

    // Between the segment's two handles, or else onward in the direction in which the chain ends.
    // A chain cut short by deletions may end in a handle, which nothing is appended after, or be a
    // single anchor, which has no direction to go on in.
    const bool isLast = index + 2 >= count;
    if (isLast && (index != count - 1 || index == 0))
    {
        return;
    }
    const int at = isLast ? count : index + 2;
    const KivVec3 from = GetEditedPoint(at - 1);
    const KivVec3 step = isLast ? from - GetEditedPoint(index - 1) : GetEditedPoint(at) - from;

    std::array<KivVec3, c_iPointsPerSegment> points;
    std::ranges::transform(c_afInsertionShares, points.begin(),
                           [&](float share) { return from + step * share; });

    m_vControlPointOffsets.resize(count);
    m_vTransformedControlPoints.insert(m_vTransformedControlPoints.begin() + at, points.begin(),
                                       points.end());
    m_vControlPointOffsets.insert(m_vControlPointOffsets.begin() + at, points.size(), KivVec3());
    m_vControlPointStyles.insert(m_vControlPointStyles.begin() + at, points.size(),
                                 EControlPointStyle::Corner);
}

bool SHandDrawnStroke::MarkAnchorForDeletion(int index)
{
    const int count = static_cast<int>(m_vTransformedControlPoints.size());
    if (count <= 2)
    {
        return false;
    }
    m_vDeletionMarks.resize(count);
    if (index < 0 || index >= count)
    {
        return true;
    }

    // An inner anchor goes with both its handles; an end goes with the two points next to it.
    int first = index - 1;
    if (index == 0)
    {
        first = 0;
    }
    else if (index == count - 1)
    {
        first = count - c_iPointsPerSegment;
    }
    std::fill_n(m_vDeletionMarks.begin() + first, c_iPointsPerSegment, true);
    return true;
}

void SHandDrawnStroke::DeleteMarkedAnchors()
{
    std::vector<int> kept;
    for (int index = 0; index < std::ssize(m_vTransformedControlPoints); ++index)
    {
        if (index >= std::ssize(m_vDeletionMarks) || !m_vDeletionMarks[index])
        {
            kept.push_back(index);
        }
    }

    KeepOnly(m_vTransformedControlPoints, kept);
    KeepOnly(m_vControlPointOffsets, kept);
    KeepOnly(m_vControlPointStyles, kept);
    m_vDeletionMarks.clear();
}

void SHandDrawnStroke::WriteXml(KivXMLInterface& xml) const
{
    WriteList(xml, "HandDrawnPoints", m_vDrawnPoints);
    WriteList(xml, "ControlPoints", m_vControlPoints);
    WriteList(xml, "TransformedControlPoints", m_vTransformedControlPoints);
    // Offsets that move nothing are stored as none, which is what they amount to: showing the
    // control points sizes the offsets, and an undo must give back the document it was given.
    const bool isMoved = std::ranges::any_of(m_vControlPointOffsets, [](const KivVec3& offset)
                                             { return offset != KivVec3(); });
    WriteList(xml, "ControlPointOffsets",
              isMoved ? m_vControlPointOffsets : std::vector<KivVec3>());
    WriteList(xml, "ControlPointStyles", m_vControlPointStyles);

    xml.WriteBinary("m_vecStartPos", &m_vecStartPos, sizeof m_vecStartPos);
    xml.WriteBinary("m_matStart", &m_matStart, sizeof m_matStart);
    xml.WriteBinary("m_matStartInverse", &m_matStartInverse, sizeof m_matStartInverse);
    xml.WriteFloat("m_fStartSizeScalar", m_fStartSizeScalar);
    xml.WriteFloat("m_fControlPointScalar", m_fControlPointScalar);
    // The bark's turn is measured once, against the generated branch that the stroke replaced,
    // which is gone after a reload or an undo.
    xml.WriteFloat("m_fRollCorrection", m_fRollCorrection);
}

SHandDrawnStroke::EReadResult SHandDrawnStroke::ReadXml(KivXMLInterface& xml)
{
    const bool listsRead = ReadList(xml, "HandDrawnPoints", m_vDrawnPoints) &&
                           ReadList(xml, "ControlPoints", m_vControlPoints) &&
                           ReadList(xml, "TransformedControlPoints", m_vTransformedControlPoints) &&
                           ReadList(xml, "ControlPointOffsets", m_vControlPointOffsets) &&
                           ReadList(xml, "ControlPointStyles", m_vControlPointStyles);

    xml.ReadBinary("m_vecStartPos", &m_vecStartPos, sizeof m_vecStartPos);
    xml.ReadBinary("m_matStart", &m_matStart, sizeof m_matStart);
    xml.ReadBinary("m_matStartInverse", &m_matStartInverse, sizeof m_matStartInverse);
    m_fStartSizeScalar = xml.ReadFloat("m_fStartSizeScalar", m_fStartSizeScalar);
    m_fControlPointScalar = xml.ReadFloat("m_fControlPointScalar", m_fControlPointScalar);
    // Files from before it was kept read as a stroke drawn freely: no turn to correct.
    m_fRollCorrection = xml.ReadFloat("m_fRollCorrection");
    if (!std::isfinite(m_fRollCorrection))
    {
        return EReadResult::Damaged;
    }
    m_vDeletionMarks.clear();

    const size_t count = m_vTransformedControlPoints.size();
    const bool listsAgree =
        m_vControlPointStyles.size() == count &&
        (m_vControlPointOffsets.empty() || m_vControlPointOffsets.size() == count);
    const bool startIsFinite = m_vecStartPos.IsFinite() && AreFinite(m_matStart.m_avecRows) &&
                               AreFinite(m_matStartInverse.m_avecRows);

    if (!listsRead || !listsAgree || !startIsFinite || !AreFinite(m_vControlPoints) ||
        !AreFinite(m_vTransformedControlPoints) || !AreFinite(m_vDrawnPoints) ||
        !AreFinite(m_vControlPointOffsets))
    {
        return EReadResult::Damaged;
    }

    return EReadResult::Read;
}
