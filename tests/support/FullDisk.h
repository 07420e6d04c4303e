#pragma once

#include <csignal>

#include <sys/resource.h>

/// While it lives, no file of this process or its children grows beyond `room` bytes.
class CFullDisk
{
public:
    explicit CFullDisk(rlim_t room) : m_pfnPreviousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_sPreviousLimit);
        const rlimit limit = {.rlim_cur = room, .rlim_max = m_sPreviousLimit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    ~CFullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_sPreviousLimit);
        std::signal(SIGXFSZ, m_pfnPreviousHandler);
    }

    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

private:
    void (*m_pfnPreviousHandler)(int);
    rlimit m_sPreviousLimit = {};
};
