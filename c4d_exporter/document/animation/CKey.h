#pragma once

#include "c4d_exporter/document/base/BaseTime.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
/// One key of an animation curve: its time, three values, two further times, a word and the data
/// of the key, which a point-level key fills with the shape at that time. Its flags are node bits.
class CKey : public BaseList2D
{
public:
    static constexpr int32_t c_iDataChunk = 110416;

    // Parameters
    static constexpr int32_t c_iTime = 901;
    static constexpr int32_t c_iTimeB = 911;
    static constexpr int32_t c_iTimeC = 912;
    static constexpr int32_t c_iValueB = 913;
    static constexpr int32_t c_iValueC = 914;
    static constexpr int32_t c_iWord924 = 924;

    /// The entries that the key data may hold.
    static constexpr int32_t c_iFirstDataId = 10001;
    static constexpr int32_t c_iLastDataId = 10003;

    CKey() = default;
    explicit CKey(const BaseTime& time) : m_cTime(time) {}

    const BaseTime& GetTime() const { return m_cTime; }

    /// Everything but the time to its defaults.
    void Reset();

    double m_fValueA = 0.0;
    double m_fValueB = 0.0;
    double m_fValueC = 0.0;
    BaseTime m_cTimeB;
    BaseTime m_cTimeC;
    int32_t m_iWord924 = 1;

    /// Nothing, or a container of entries from `c_iFirstDataId` to `c_iLastDataId`.
    GeVariant m_cKeyData;

    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

private:
    BaseTime m_cTime;
};
} // namespace c4d
