#pragma once

#include "c4d_exporter/document/nodes/GeAliasLink.h"
#include "c4d_exporter/document/nodes/PrivateChunk.h"

#include <array>

namespace c4d
{
enum class BitChange
{
    Set = 1,
    Clear = 2,
    Toggle = 3,
};

/// A node that links can reach. It also carries 128 bits for its heirs to use.
class GeListNode : public PrivateChunk
{
public:
    using NodeBits = std::array<uint32_t, 4>;

    /// A base list writes its alias goal itself.
    virtual bool IsBaseList() const { return false; }

    GeAliasGoal& GetAliasGoal() { return m_cGoal; }
    const GeAliasGoal& GetAliasGoal() const { return m_cGoal; }

    bool GetBit(unsigned bit) const;

    /// Answers whether the bit changed.
    bool ChangeBits(unsigned bit, BitChange change);

    const NodeBits& GetBitWords() const { return m_aBits; }
    void SetBitWords(const NodeBits& bits) { m_aBits = bits; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    GeAliasGoal m_cGoal{this};
    NodeBits m_aBits = {};
};
} // namespace c4d
