#pragma once

#include <atomic>
#include <thread>

/// Presses Return, from a thread of its own, in every window that another program puts in front,
/// as a user who takes an exporter's settings and report as they are. It needs a display to
/// itself: declare the test with OWN_DISPLAY.
class CExporterAnswerer
{
public:
    CExporterAnswerer();
    ~CExporterAnswerer();

    CExporterAnswerer(const CExporterAnswerer&) = delete;
    CExporterAnswerer& operator=(const CExporterAnswerer&) = delete;

private:
    void Answer();

    std::atomic<bool> m_bStop = false;
    std::thread m_cThread; ///< Last, so that it starts once the flag is made.
};
