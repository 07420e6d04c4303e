#pragma once

#include <array>
#include <cstdint>

/// A cursor into the one fixed table of random numbers that all generation draws from, so that a
/// seed grows the same tree on every machine. A stream is a plain value for one thread at a time.
class CRandomStream
{
public:
    static constexpr uint32_t c_uiTableSize = 10000;

    explicit CRandomStream(uint32_t seed = 0) { Seed(seed); }

    /// Restarts the stream. Seeds that differ by a multiple of 9999 are the same.
    CRandomStream& Seed(uint32_t seed)
    {
        m_uiIndex = seed % (c_uiTableSize - 1);
        return *this;
    }

    /// In (0, 1). This and the other draws each advance the stream by one entry.
    float Next()
    {
        m_uiIndex = m_uiIndex + 1 < c_uiTableSize ? m_uiIndex + 1 : 0;
        return GetTable()[m_uiIndex];
    }

    /// Between two bounds, which may come in either order.
    float Range(float min, float max)
    {
        const double span = static_cast<double>(max) - min;
        return static_cast<float>(min + span * Next());
    }

    /// In (-1, 1).
    float SignedUnit() { return 2.0f * Next() - 1.0f; }

    /// The entry drawn last.
    uint32_t GetIndex() const { return m_uiIndex; }

    static const std::array<float, c_uiTableSize>& GetTable()
    {
        static const std::array<float, c_uiTableSize> table = MakeTable();
        return table;
    }

private:
    static std::array<float, c_uiTableSize> MakeTable();

    uint32_t m_uiIndex = 0;
};
