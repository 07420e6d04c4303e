/*
 * Holds a document's frame rate, time bounds and time range, and copies, writes and reads them.
 * The setters correct a bad value instead of refusing it, and keep the minimum, range start, range
 * end and maximum in that order. `Write` and `Read` must agree on the order of the fields, whose
 * last part depends on the chunk's level.
 */
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/scene/BaseDocument.h"

#include <algorithm>

namespace c4d
{
namespace
{
constexpr int32_t c_iMaxFramesPerSecond = 1000;

const BaseTime& GetEarliest()
{
    static const BaseTime earliest = BaseTime::FromSeconds(DocumentPref::c_fEarliest);
    return earliest;
}

/// Within the bounds, and the bounds themselves kept in order first.
BaseTime Clamp(const BaseTime& time, const BaseTime& low, const BaseTime& high)
{
    // Needs `low` not to lie after `high`; the setters settle the bounds before they call this.
    if (time < low)
    {
        return low;
    }
    return high < time ? high : time;
}
} // namespace

void DocumentPref::SetFramesPerSecond(int32_t frames)
{
    m_iFramesPerSecond = std::clamp(frames, 1, c_iMaxFramesPerSecond);
}

void DocumentPref::SetMinTime(const BaseTime& time)
{
    m_cMinTime = time < GetEarliest() ? GetEarliest() : time;
    // The maximum does not give way. With bounds of 0 and 3 seconds, a minimum of 5 becomes 3, and
    // the range shrinks to that single time.
    if (m_cMaxTime < m_cMinTime)
    {
        m_cMinTime = m_cMaxTime;
    }
    m_cRangeStart = Clamp(m_cRangeStart, m_cMinTime, m_cMaxTime);
    m_cRangeEnd = Clamp(m_cRangeEnd, m_cMinTime, m_cMaxTime);
}

void DocumentPref::SetMaxTime(const BaseTime& time)
{
    // Here the minimum holds: with a minimum of 0, a maximum of -5 becomes 0.
    m_cMaxTime = time < m_cMinTime ? m_cMinTime : time;
    m_cRangeStart = Clamp(m_cRangeStart, m_cMinTime, m_cMaxTime);
    m_cRangeEnd = Clamp(m_cRangeEnd, m_cMinTime, m_cMaxTime);
}

void DocumentPref::SetRangeStart(const BaseTime& time)
{
    m_cRangeStart = Clamp(time, m_cMinTime, m_cMaxTime);
    // The end stays put and stops the start: in a range of 0 to 2 seconds within bounds of 0 to 3,
    // a start of 2.5 becomes 2. To move the whole range later, set the end first.
    if (m_cRangeEnd < m_cRangeStart)
    {
        m_cRangeStart = m_cRangeEnd;
    }
}

void DocumentPref::SetRangeEnd(const BaseTime& time)
{
    m_cRangeEnd = Clamp(time, m_cMinTime, m_cMaxTime);
    if (m_cRangeEnd < m_cRangeStart)
    {
        m_cRangeEnd = m_cRangeStart;
    }
}

bool DocumentPref::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<DocumentPref*>(&destination);
    if (!copy)
    {
        return false;
    }
    // Assigned directly, since the setters would fit each time to the bounds the copy still has.
    copy->m_fValue = m_fValue;
    copy->m_aFlags = m_aFlags;
    copy->m_iFramesPerSecond = m_iFramesPerSecond;
    copy->m_cMinTime = m_cMinTime;
    copy->m_cMaxTime = m_cMaxTime;
    copy->m_cRangeStart = m_cRangeStart;
    copy->m_cRangeEnd = m_cRangeEnd;
    return GeListNode::CopyTo(destination, flags, translation);
}

void DocumentPref::Write(HyperFile& file)
{
    file.WriteChunkStart(c_iChunk, c_iLevel);
    file.WriteValues(int32_t{0}, m_iFramesPerSecond, m_cMinTime, m_cMaxTime, m_cRangeStart,
                     m_cRangeEnd);
    // Flag 0 is left for later, because it belongs to the part that `Read` expects from level 2
    // on. Flags go out as bools, so a 7 comes back as 1.
    for (size_t flag = 1; flag < m_aFlags.size(); ++flag)
    {
        file.WriteBool(m_aFlags[flag] != 0);
    }
    file.WriteValues(m_fValue, m_aFlags[0] != 0, false, false);
    file.WriteChunkEnd();
}

bool DocumentPref::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iChunk)
    {
        return GeListNode::Read(file, id, level);
    }
    int32_t ignored = 0;
    bool flag = false;
    file.ReadValues(ignored, m_iFramesPerSecond, m_cMinTime, m_cMaxTime, m_cRangeStart,
                    m_cRangeEnd);
    if (m_cMinTime < GetEarliest())
    {
        m_cMinTime = GetEarliest();
    }
    for (size_t index = 1; index < m_aFlags.size(); ++index)
    {
        file.ReadBool(flag);
        m_aFlags[index] = flag;
    }
    // Each level adds one field at the end, and a chunk of a lower level leaves the member as it
    // was. At level 1 the value is read, but `m_aFlags[0]` is not touched.
    if (level >= 1)
    {
        file.ReadFloat(m_fValue);
    }
    if (level >= 2)
    {
        file.ReadBool(flag);
        m_aFlags[0] = flag;
    }
    // This field and the next are read only to move past them; `Write` fills both with false.
    if (level >= 3)
    {
        file.ReadBool(flag);
    }
    if (level >= 4)
    {
        file.ReadBool(flag);
    }
    return file.SkipToChunkEnd();
}
} // namespace c4d
