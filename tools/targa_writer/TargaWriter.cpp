/*
 * Builds the file in memory: an 18-byte header, then the pixels in one block, flipped because a
 * descriptor of 8 puts the first row at the bottom.
 */
#include "tools/targa_writer/TargaWriter.h"

#include "core/KivByteWriter.h"

#include <QImage>

std::string EncodeTarga(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32).mirrored();
    KivByteWriter file;
    file.WriteArray(std::array<uint8_t, 12>{0, 0, 2});
    file.Write<uint16_t>(pixels.width());
    file.Write<uint16_t>(pixels.height());
    file.WriteArray(std::array<uint8_t, 2>{32, 8});
    file.WriteBytes(pixels.constBits(), pixels.sizeInBytes());
    return file.Take();
}
