#pragma once

#include <chrono>

/// A stopwatch. `Stop` may be called repeatedly to take several readings from one start.
class KivTimer
{
public:
    void Start() { m_cStart = Clock::now(); }
    void Stop() { m_cStop = Clock::now(); }

    float GetElapsedMs() const
    {
        return std::chrono::duration<float, std::milli>(m_cStop - m_cStart).count();
    }

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point m_cStart;
    Clock::time_point m_cStop;
};
