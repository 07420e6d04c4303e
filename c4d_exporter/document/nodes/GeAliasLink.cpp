/*
 * Keeps links and the goals they point to in step while nodes die, are copied, or go through a
 * file. Each goal heads a doubly linked chain of its links, and AttachToGoal is the one place that
 * links enter or leave it, so a dying goal can unlink them all. Copying and reading go through a
 * TransArray, which matches links to goals by identity. In a file, both are memory blocks of a tag
 * and an identity.
 */
#include "c4d_exporter/document/nodes/GeAliasLink.h"

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/GeListNode.h"
#include "c4d_exporter/document/nodes/TransArray.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace c4d
{
namespace
{
// Both are stored as a memory block of a tag and a little-endian identity. A link's name may
// follow, behind its big-endian length.
constexpr std::string_view c_strGoalTag = "agoal1";
constexpr std::string_view c_strLinkTag = "alias2";
// Both tags have six characters, so this end, 6 + 8 = 14, holds for links too. A name's length
// then fills bytes 14 to 17, and its text starts at 18.
constexpr size_t c_uIdentityEnd = c_strGoalTag.size() + sizeof(uint64_t);
constexpr size_t c_uNameStart = c_uIdentityEnd + sizeof(uint32_t);

// Incremented before use, so serials start at 1 and 0 stays free to mean no identity. Being
// atomic, it gives goals made on different threads different numbers.
std::atomic<uint64_t> g_uLastSerial = 0;

template <class TNumber>
void AppendNumber(MemoryBlock& block, TNumber value)
{
    for (const uint8_t byte : std::bit_cast<std::array<uint8_t, sizeof(value)>>(value))
    {
        block.push_back(byte);
    }
}

// Reads the number whose last byte lies just before `end`. The caller must have checked that the
// block reaches that far.
template <class TNumber>
TNumber GetNumberBefore(const MemoryBlock& block, size_t end)
{
    TNumber value = 0;
    std::memcpy(&value, &block[end - sizeof(value)], sizeof(value));
    return value;
}

MemoryBlock MakeBlock(std::string_view tag, uint64_t identity)
{
    MemoryBlock block(tag.begin(), tag.end());
    AppendNumber(block, identity);
    return block;
}

bool HasTag(const MemoryBlock& block, std::string_view tag)
{
    return block.size() >= c_uIdentityEnd && std::equal(tag.begin(), tag.end(), block.begin());
}
} // namespace

GeAliasGoal::GeAliasGoal(GeListNode* owner) : m_pOwner(owner), m_uSerial(++g_uLastSerial) {}

void GeAliasGoal::MoveLinksTo(GeAliasGoal& other)
{
    // Attaching takes the first link out of this chain, which is what ends the loop. With itself
    // as the target, each link would return to the front and the loop would never end.
    while (&other != this && HasLinks())
    {
        m_pFirstLink->AttachToGoal(&other);
    }
}

void GeAliasGoal::DetachLinks()
{
    while (HasLinks())
    {
        m_pFirstLink->AttachToGoal(nullptr);
    }
}

bool GeAliasGoal::Write(HyperFile& file) const
{
    return file.WriteMemory(MakeBlock(c_strGoalTag, file.NumberIdentity(GetIdentity())));
}

bool GeAliasGoal::Read(HyperFile& file)
{
    MemoryBlock block;
    if (!file.ReadMemory(block))
    {
        return false;
    }
    // A goal has no name, so its block must be exactly 14 bytes long. Any other block counts as
    // identity 0, which is not looked up.
    const bool isGoal = block.size() == c_uIdentityEnd && HasTag(block, c_strGoalTag);
    const uint64_t identity = isGoal ? GetNumberBefore<uint64_t>(block, c_uIdentityEnd) : 0;

    // A writer gives every goal its own identity. Were a second goal to take the links of the
    // first, a file of many links and many such goals would take quadratic time to read.
    TransArray& translation = file.GetTransArray();
    const GeAliasGoal* const earlier = identity != 0 ? translation.FindGoal(identity) : nullptr;
    if (!file.Require(!earlier || earlier == this))
    {
        return false;
    }
    translation.ResolveGoal(identity, *this);
    return true;
}

void GeAliasGoal::CopyTo(GeAliasGoal& destination, TransArray* translation) const
{
    // Uses the source's identity, the same number that GeAliasLink::CopyTo passes for links to it.
    // Without a table, links to the source stay with the source.
    if (translation)
    {
        translation->ResolveGoal(GetIdentity(), destination);
    }
}

GeAliasLink& GeAliasLink::operator=(const GeAliasLink& other) noexcept
{
    if (this == &other)
    {
        return *this;
    }
    other.CopyTo(*this, nullptr);
    return *this;
}

void GeAliasLink::SetLink(GeListNode* node)
{
    AttachToGoal(node ? &node->GetAliasGoal() : nullptr);
}

void GeAliasLink::AttachToGoal(GeAliasGoal* goal)
{
    // The links are chained through themselves, so that attaching never asks for memory.
    if (m_pGoal)
    {
        (m_pPreviousLink ? m_pPreviousLink->m_pNextLink : m_pGoal->m_pFirstLink) = m_pNextLink;
        // In a chain c, b, a, taking out b makes a follow c. A link without a previous one is the
        // first, so there the goal's own pointer moves on instead.
        if (m_pNextLink)
        {
            m_pNextLink->m_pPreviousLink = m_pPreviousLink;
        }
        // Both must be null before the link joins another goal at the front, as a null previous
        // link marks the first of a chain.
        m_pNextLink = nullptr;
        m_pPreviousLink = nullptr;
    }
    m_pGoal = goal;
    if (goal)
    {
        m_pNextLink = std::exchange(goal->m_pFirstLink, this);
        if (m_pNextLink)
        {
            m_pNextLink->m_pPreviousLink = this;
        }
    }
}

void GeAliasLink::CopyTo(GeAliasLink& destination, TransArray* translation) const
{
    if (translation)
    {
        translation->TranslateLink(GetIdentity(), destination, m_pGoal);
    }
    else
    {
        destination.AttachToGoal(m_pGoal);
    }
    destination.m_strName = m_strName;
}

bool GeAliasLink::Write(HyperFile& file) const
{
    MemoryBlock block;
    // Only building the block is guarded, so a false answer here is reported as lack of memory,
    // apart from errors of the write itself.
    const bool built = AnswerWithoutMemory(
        false,
        [&]
        {
            block = MakeBlock(c_strLinkTag, file.NumberIdentity(GetIdentity()));
            if (m_strName.IsPopulated())
            {
                const std::string name = m_strName.ToText(TextEncoding::CodePage);
                // Counts encoded bytes, not characters. A name of 5 bytes gives a block of 14 + 4
                // + 5 = 23 bytes; without a name it ends at 14.
                AppendNumber(block, ReverseBytes(static_cast<uint32_t>(name.size())));
                block.insert(block.end(), name.begin(), name.end());
            }
            return true;
        });
    return built ? file.WriteMemory(block) : file.SetError(FileError::OutOfMemory);
}

bool GeAliasLink::Read(HyperFile& file)
{
    MemoryBlock block;
    // A block that is too short or has another tag is passed over: the link stays as it was, and
    // reading goes on if the file is still good.
    if (!file.ReadMemory(block) || !HasTag(block, c_strLinkTag))
    {
        return file.IsGood();
    }

    const auto identity = GetNumberBefore<uint64_t>(block, c_uIdentityEnd);
    file.GetTransArray().TranslateLink(identity, *this, nullptr);
    // A block of 14 to 17 bytes has no complete length, so the name is left unchanged.
    if (block.size() >= c_uNameStart)
    {
        const uint32_t length = ReverseBytes(GetNumberBefore<uint32_t>(block, c_uNameStart));
        const std::string rest(block.begin() + c_uNameStart, block.end());
        // substr stops at the end of the block, so a stored length of 100 with only 5 bytes behind
        // it yields those 5.
        m_strName = WideString::FromText(rest.substr(0, length), TextEncoding::CodePage);
    }
    return true;
}
} // namespace c4d
