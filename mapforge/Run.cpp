#include "mapforge/Run.h"

#include "mapforge/HeightMap.h"
#include "mapforge/Options.h"
#include "pictures/checks/PictureClaim.h"

#include <cstdio>

bool ConvertTexture(const SOptions& options)
{
    SetPicturePixelLimit(options.m_uiPixelLimit, "-max_pixels");
    std::string refusal;
    Bitmap image = LoadBitmap(options.m_strSource, &refusal);
    if (!image)
    {
        std::fprintf(stderr, "MapForge: cannot read \"%s\" as an image%s%s\n",
                     options.m_strSource.c_str(), refusal.empty() ? "" : ": ", refusal.c_str());
        return false;
    }

    // Taken before a flip or a mix, which turns samples of more than a byte into bytes.
    const bool readsAsBytes = FreeImage_GetImageType(image.get()) == FIT_BITMAP;
    const std::string& destination = options.m_strDestination;
    bool succeeded = ConvertAndSave(image, destination, options.m_sChanges);

    const bool forcesHeight = options.m_bIsNormal && options.m_bForceHeight;
    const bool prefersAlpha = options.m_bIsNormal && options.m_bCreateHeight && !forcesHeight;
    bool wroteAlpha = false;
    if ((options.m_bSeparateAlpha || prefersAlpha) && HasAlpha(image.get()))
    {
        wroteAlpha = SeparateAlpha(image.get(), destination, options.m_bInvertAlpha);
        succeeded &= wroteAlpha;
    }

    if (forcesHeight || (prefersAlpha && !wroteAlpha))
    {
        // Normals are read from bytes; a map of 16-bit or float samples gets no height map.
        succeeded &= readsAsBytes && CreateHeightMap(image.get(), destination);
    }
    return succeeded;
}
