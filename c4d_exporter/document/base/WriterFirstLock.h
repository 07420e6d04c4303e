#pragma once

#include <condition_variable>
#include <mutex>

namespace c4d
{
/// A lock that readers share and a writer holds alone. A writer that waits keeps new readers
/// out, so that a stream of readers cannot keep it waiting for ever.
class WriterFirstLock
{
public:
    void lock()
    {
        std::unique_lock guard(m_cMutex);
        ++m_iWaitingWriters;
        m_cChanged.wait(guard, [this] { return !m_bWriting && m_iReaders == 0; });
        --m_iWaitingWriters;
        m_bWriting = true;
    }

    void unlock()
    {
        {
            const std::lock_guard guard(m_cMutex);
            m_bWriting = false;
        }
        m_cChanged.notify_all();
    }

    void lock_shared()
    {
        std::unique_lock guard(m_cMutex);
        m_cChanged.wait(guard, [this] { return CanRead(); });
        ++m_iReaders;
    }

    bool try_lock_shared()
    {
        const std::lock_guard guard(m_cMutex);
        if (!CanRead())
        {
            return false;
        }
        ++m_iReaders;
        return true;
    }

    void unlock_shared()
    {
        bool last = false;
        {
            const std::lock_guard guard(m_cMutex);
            last = --m_iReaders == 0;
        }
        if (last)
        {
            m_cChanged.notify_all();
        }
    }

private:
    bool CanRead() const { return !m_bWriting && m_iWaitingWriters == 0; }

    std::mutex m_cMutex;
    std::condition_variable m_cChanged;
    int m_iReaders = 0;
    int m_iWaitingWriters = 0;
    bool m_bWriting = false;
};
} // namespace c4d
