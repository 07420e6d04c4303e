/*
 * Runs a callback on a thread with a stack size of its own and waits for it to finish.
 */
#include "tests/c4d_exporter/support/SmallStack.h"

#include <pthread.h>

bool RunOnSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
    {
        return false;
    }
    const auto run = [](void* argument) -> void*
    {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    pthread_t thread;
    const bool started =
        pthread_attr_setstacksize(&attributes, 256 * 1024) == 0 &&
        pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)) == 0;
    // The thread holds only a pointer to `work`, so it must be joined before returning. A thread
    // that never started must not be joined.
    if (started)
    {
        pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
    return started;
}
