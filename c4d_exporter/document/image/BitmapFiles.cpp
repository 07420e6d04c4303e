/*
 * Picks the encoder for a holder's pixels by format number and passes on its result, answering
 * Failed for a format without an encoder here.
 */
#include "c4d_exporter/document/image/BitmapFiles.h"

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
ImageResult SaveBitmap(const ImageHolder& holder, const FilePath& path, int32_t format,
                       const GeContainer* settings, uint32_t flags)
{
    // An empty container takes the place of null settings, so the savers use their defaults.
    const GeContainer defaults;
    const GeContainer& chosen = settings ? *settings : defaults;
    switch (format)
    {
    case c_iBmpFormat:
        return BmpSaver::Save(path, holder, chosen);
    case c_iJpegFormat:
        return JpgSaver::Save(path, holder, chosen, flags);
    default:
        return ImageResult::Failed;
    }
}
} // namespace c4d
