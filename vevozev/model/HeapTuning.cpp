#include "model/HeapTuning.h"

#include <malloc.h>
#include <mutex>

namespace
{

/// The C library's own first bound, in bytes. Setting it also stops it from moving.
constexpr int c_iOwnPagesFrom = 128 * 1024;

} // namespace

void TuneHeapForTrees()
{
    static std::once_flag tuned;
    std::call_once(tuned, [] { mallopt(M_MMAP_THRESHOLD, c_iOwnPagesFrom); });
}
