/*
 * Stores a node's flag bits in 32-bit words and carries them, with its alias goal, through files
 * and copies. Testing and changing a bit share one split of its number into word and mask. On disk
 * a single chunk holds the word count, the words, a byte that tells whether a goal follows, and
 * the goal, so reading must keep that order.
 */
#include "c4d_exporter/document/nodes/GeListNode.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
namespace
{
constexpr int32_t c_iNodeBitsChunk = 110069;
constexpr int32_t c_iLevelWithGoal = 2;
constexpr unsigned c_uBitsPerWord = 32;

// Bit 37 lies in word 1 under mask 1 << 5. A number past 127 stays inside the array but shares a
// bit of the last word: 130 gives word 3 and mask 1 << 2, as 98 does.
size_t GetWordIndex(unsigned bit)
{
    return std::min<size_t>(bit / c_uBitsPerWord, std::tuple_size_v<GeListNode::NodeBits> - 1);
}

uint32_t GetMask(unsigned bit)
{
    return 1u << bit % c_uBitsPerWord;
}
} // namespace

bool GeListNode::GetBit(unsigned bit) const
{
    return (m_aBits[GetWordIndex(bit)] & GetMask(bit)) != 0;
}

bool GeListNode::ChangeBits(unsigned bit, BitChange change)
{
    // Set flips a bit that is clear and Clear one that is set, so the XOR below serves all three
    // changes.
    const bool flips = change == BitChange::Toggle || GetBit(bit) != (change == BitChange::Set);
    if (flips)
    {
        m_aBits[GetWordIndex(bit)] ^= GetMask(bit);
    }
    return flips;
}

bool GeListNode::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iNodeBitsChunk)
    {
        return false;
    }

    // A count below one reads no words.
    int32_t wordCount = 0;
    file.ReadInt32(wordCount);
    for (int32_t index = 0; index < wordCount && file.IsGood(); ++index)
    {
        // Words past the fourth are read and dropped, which leaves the file at the goal byte.
        if (int32_t word = 0; file.ReadInt32(word) && index < static_cast<int32_t>(m_aBits.size()))
        {
            m_aBits[index] = word;
        }
    }
    if (uint8_t hasGoal = 0; level >= c_iLevelWithGoal && file.ReadUInt8(hasGoal) && hasGoal != 0)
    {
        m_cGoal.Read(file);
    }
    return file.SkipToChunkEnd();
}

void GeListNode::Write(HyperFile& file)
{
    file.WriteChunkStart(c_iNodeBitsChunk, c_iLevelWithGoal);
    file.WriteCount(m_aBits.size());
    for (const uint32_t word : m_aBits)
    {
        file.WriteInt32(word);
    }

    // A base list gets a 0 here too, since the reader expects the byte at this level.
    const bool hasGoal = !IsBaseList() && m_cGoal.HasLinks();
    file.WriteUInt8(hasGoal);
    if (hasGoal)
    {
        m_cGoal.Write(file);
    }
    file.WriteChunkEnd();
}

bool GeListNode::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const copy = dynamic_cast<GeListNode*>(&destination);
    if (!copy)
    {
        return false;
    }
    copy->m_aBits = m_aBits;
    if ((flags & CopyWithoutGoal) == 0)
    {
        m_cGoal.CopyTo(copy->m_cGoal, translation);
    }
    return true;
}
} // namespace c4d
