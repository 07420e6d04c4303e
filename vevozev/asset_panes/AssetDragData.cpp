#include "asset_panes/AssetDragData.h"

#include "core/KivLittleEndian.h"

#include <QMimeData>
#include <QStringList>

namespace
{

constexpr int c_iPayloadSize = 12;

} // namespace

QByteArray EncodeAssetDrag(const SAssetDragData& data)
{
    QByteArray bytes(c_iPayloadSize, '\0');
    int offset = 0;
    for (const int value : {data.m_iKind, data.m_iIndex, data.m_iId})
    {
        const auto word = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes[offset++] = static_cast<char>((word >> shift) & 0xFF);
        }
    }
    return bytes;
}

std::optional<SAssetDragData> DecodeAssetDrag(const QByteArray& bytes)
{
    if (bytes.size() != c_iPayloadSize)
    {
        return std::nullopt;
    }
    const std::string_view view(bytes.constData(), c_iPayloadSize);
    const auto word = [&](size_t index)
    { return static_cast<int>(ReadLittleEndian<uint32_t>(view, index * 4)); };
    return SAssetDragData{word(0), word(1), word(2)};
}

std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime)
{
    const QStringList formats = mime.formats();
    if (formats.isEmpty())
    {
        return std::nullopt;
    }
    return DecodeAssetDrag(mime.data(formats.front()));
}
