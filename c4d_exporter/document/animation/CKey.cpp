/*
 * Gives a key its file format, its copies and its parameters. `Read` and `Write` must name the
 * same values in the same order, since the chunk stores no names for them. A parameter ID is
 * looked up in turn among the node bits, the key's own members and the entries of the key data,
 * and goes to `BaseList2D` if none of them claims it.
 */
#include "c4d_exporter/document/animation/CKey.h"

#include "c4d_exporter/document/file/HyperFile.h"

#include <algorithm>
#include <array>

namespace c4d
{
namespace
{
/// The parameters that are node bits of a key.
struct SKeyBit
{
    int32_t m_iId;
    unsigned m_uBit;
};

// Both parameter methods go through this table, so a new pair is readable and settable at once. ID
// 915, for example, stands for node bit 42.
constexpr std::array c_aKeyBits = {
    SKeyBit{902, 40}, SKeyBit{915, 42}, SKeyBit{917, 44},  SKeyBit{918, 45},
    SKeyBit{919, 46}, SKeyBit{921, 48}, SKeyBit{922, 49},  SKeyBit{923, 41},
    SKeyBit{925, 38}, SKeyBit{926, 39}, SKeyBit{1234, 54},
};

/// Answered without a value, and taking none.
constexpr int32_t c_iInertId = 910;

/// The copy of a key takes the node bits of these words.
constexpr size_t c_uCopiedBitWords = 2;

// Null means that the ID is not a node bit, and the caller goes on to its other cases. The pointer
// leads into a constant table and stays valid.
const SKeyBit* FindKeyBit(int32_t id)
{
    const auto found = std::ranges::find(c_aKeyBits, id, &SKeyBit::m_iId);
    return found == c_aKeyBits.end() ? nullptr : &*found;
}

// Both ends belong to the range: 10001, 10002 and 10003 pass.
bool IsKeyDataId(int32_t id)
{
    return id >= CKey::c_iFirstDataId && id <= CKey::c_iLastDataId;
}
} // namespace

// `CCurve::InsertKey` resets a key that is already indexed, so the time must not change here: the
// index is ordered by it.
void CKey::Reset()
{
    m_fValueA = 0.0;
    m_fValueB = 0.0;
    m_fValueC = 0.0;
    m_cTimeB = {};
    m_cTimeC = {};
    // The default is 1, not 0, as in the member's initialiser.
    m_iWord924 = 1;
    NodeBits bits = GetBitWords();
    // Only the leading words are cleared; bits in later words survive a reset.
    std::fill_n(bits.begin(), c_uCopiedBitWords, 0u);
    SetBitWords(bits);
    m_cKeyData = {};
}

// Null when copying fails; the half-filled clone is then freed.
std::unique_ptr<BaseList2D> CKey::GetClone(uint32_t flags, TransArray* translation) const
{
    auto clone = std::make_unique<CKey>();
    return CopyToTranslated(*clone, flags, translation) ? std::move(clone) : nullptr;
}

bool CKey::Read(HyperFile& file, int32_t id, int32_t level)
{
    if (id != c_iDataChunk)
    {
        return BaseList2D::Read(file, id, level);
    }
    file.ReadValues(m_cTime, m_cTimeB, m_cTimeC, m_fValueA, m_fValueB, m_fValueC, m_iWord924);
    m_cKeyData.Read(file);
    // Moves past whatever the chunk holds beyond these values, so the next read starts after it.
    return file.SkipToChunkEnd();
}

// The base class writes its part first, outside the key's data chunk.
void CKey::Write(HyperFile& file)
{
    BaseList2D::Write(file);
    file.WriteChunkStart(c_iDataChunk, 0);
    file.WriteValues(m_cTime, m_cTimeB, m_cTimeC, m_fValueA, m_fValueB, m_fValueC, m_iWord924,
                     m_cKeyData);
    file.WriteChunkEnd();
}

// False if the destination is not a `CKey` or the base class cannot copy; none of the key's own
// values has been changed by then.
bool CKey::CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const
{
    auto* const key = dynamic_cast<CKey*>(&destination);
    if (!key || !BaseList2D::CopyTo(destination, flags, translation))
    {
        return false;
    }
    key->m_fValueA = m_fValueA;
    key->m_fValueB = m_fValueB;
    key->m_fValueC = m_fValueC;
    key->m_cTimeB = m_cTimeB;
    key->m_cTimeC = m_cTimeC;
    key->m_iWord924 = m_iWord924;
    // Starts from the destination's words and replaces only the leading ones, so its later words
    // stay as they were.
    NodeBits bits = key->GetBitWords();
    std::copy_n(GetBitWords().begin(), c_uCopiedBitWords, bits.begin());
    key->SetBitWords(bits);
    m_cKeyData.CopyTo(key->m_cKeyData, translation);
    // Unlike `Reset`, a copy changes the time. A destination that is already in a curve's index
    // would no longer be sure to stand at its place there.
    key->m_cTime = m_cTime;
    return true;
}

bool CKey::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (const SKeyBit* const bit = FindKeyBit(id))
    {
        // The bit is answered as an integer, 0 or 1.
        value = static_cast<int32_t>(GetBit(bit->m_uBit));
        return true;
    }
    switch (id)
    {
    case c_iTime:
        value = m_cTime;
        return true;
    case c_iTimeB:
        value = m_cTimeB;
        return true;
    case c_iTimeC:
        value = m_cTimeC;
        return true;
    case c_iValueB:
        value = m_fValueB;
        return true;
    case c_iValueC:
        value = m_fValueC;
        return true;
    case c_iWord924:
        value = m_iWord924;
        return true;
    case c_iInertId:
        return true;
    default:
        break;
    }
    if (IsKeyDataId(id))
    {
        // Without a container `value` stays as the caller passed it, yet the ID counts as known
        // and the answer is true.
        if (const GeContainer* const data = m_cKeyData.GetContainer())
        {
            value = data->Find(id);
        }
        return true;
    }
    return BaseList2D::GetParameter(path, value);
}

bool CKey::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    if (const SKeyBit* const bit = FindKeyBit(id))
    {
        // Any value other than 0 sets the bit.
        ChangeBits(bit->m_uBit, value.GetInt32() != 0 ? BitChange::Set : BitChange::Clear);
        return true;
    }
    if (id == c_iInertId)
    {
        return true;
    }
    if (IsKeyDataId(id))
    {
        // The container is made when the first entry is set. Until then the key data holds
        // nothing, and reading an entry finds no container.
        if (!m_cKeyData.GetContainer())
        {
            m_cKeyData = GeContainer();
        }
        GeContainer* const data = m_cKeyData.GetContainer();
        return data && data->SetData(id, value) != nullptr;
    }
    // The values with parameters of their own are not changed this way.
    return BaseList2D::SetParameter(path, value);
}
} // namespace c4d
