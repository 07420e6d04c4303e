#pragma once

// FreeImage reads an opened picture file through these, never by its name, so that what was
// checked is what is decoded.

#include "pictures/checks/PictureFile.h"

#include <FreeImage.h>

/// The handle that `FreeImageSourceIo` reads from.
struct SFreeImageSource
{
    const CPictureFile& m_cFile;
    uint64_t m_uiOffset = 0;
    /// A read met the end of the file, where FreeImage would fill up with whatever it finds. The
    /// JPEG decoder asks for a block at a time and says itself when the data ends too soon.
    bool m_bEndedEarly = false;
};

FreeImageIO FreeImageSourceIo();

/// FreeImage reports only through one global callback. Once this is called, that callback counts
/// what FreeImage says on each thread, and hands it on to `print` when one is given.
void ListenToFreeImage(FreeImage_OutputMessageFunction print = nullptr);

/// How often FreeImage has complained on this thread.
int GetFreeImageComplaints();
