#include "fuzz/FuzzInput.h"
#include "shell/ExportJournal.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<SExportJournal> journal = ParseExportJournal(AsText(data, size));
    // What is taken must be written again as it was read, or the next start would lose a move.
    if (journal)
    {
        const QByteArray again = FormatExportJournal(*journal);
        if (ParseExportJournal(std::string_view(again.data(), size_t(again.size()))) != journal)
        {
            std::abort();
        }
    }
    return 0;
}
