/*
 * Lets FreeImage decode from an SFreeImageSource and counts its messages per thread. The read,
 * seek and tell callbacks share that source's offset, so each load needs a source of its own.
 * ListenToFreeImage must run before a load, and the caller then compares the count from before
 * with the count after.
 */
#include "pictures/FreeImageSource.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace
{
// Never set back to zero: only the difference across a load tells anything.
thread_local int t_iComplaints = 0;
std::atomic<FreeImage_OutputMessageFunction> g_pPrint = nullptr;
} // namespace

FreeImageIO FreeImageSourceIo()
{
    FreeImageIO io = {};
    io.read_proc = [](void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        auto& source = *static_cast<SFreeImageSource*>(handle);
        // As fread: the whole items that are left. A decoder that fills its buffer a block at a
        // time asks for more than a small file holds, and takes what it gets.
        const uint64_t wanted = uint64_t{size} * count;
        const std::optional<std::string> bytes = source.m_cFile.Read(source.m_uiOffset, wanted);
        // If Read gives 30 bytes for 10 items of 4, 7 items go out and the offset moves by 28, so
        // the odd 2 bytes are read again.
        const uint64_t items = bytes && size != 0 ? bytes->size() / size : 0;
        // Once set, this stays set, even if later reads are whole.
        source.m_bEndedEarly |= !bytes || bytes->size() != wanted;
        if (items == 0)
        {
            return 0u;
        }
        std::memcpy(buffer, bytes->data(), items * size);
        source.m_uiOffset += items * size;
        return static_cast<unsigned>(items);
    };
    io.seek_proc = [](fi_handle handle, long offset, int origin)
    {
        auto& source = *static_cast<SFreeImageSource*>(handle);
        const uint64_t base = origin == SEEK_SET ? 0
                                                 : (origin == SEEK_END ? source.m_cFile.GetSize()
                                                                       : source.m_uiOffset);
        const auto target = static_cast<int64_t>(base) + offset;
        // In a file of 100 bytes, -120 from the end gives -20, which fails and leaves the offset
        // alone. A target past the end is accepted.
        if (target < 0)
        {
            return -1;
        }
        source.m_uiOffset = static_cast<uint64_t>(target);
        return 0;
    };
    io.tell_proc = [](fi_handle handle)
    { return static_cast<long>(static_cast<SFreeImageSource*>(handle)->m_uiOffset); };
    return io;
}

void ListenToFreeImage(FreeImage_OutputMessageFunction print)
{
    static std::once_flag installed;
    std::call_once(installed,
                   []
                   {
                       FreeImage_SetOutputMessage(
                           [](FREE_IMAGE_FORMAT format, const char* message)
                           {
                               ++t_iComplaints;
                               if (const FreeImage_OutputMessageFunction print = g_pPrint)
                               {
                                   print(format, message);
                               }
                           });
                   });
    // A call without `print` keeps the one given earlier.
    if (print != nullptr)
    {
        g_pPrint = print;
    }
}

int GetFreeImageComplaints()
{
    return t_iComplaints;
}
