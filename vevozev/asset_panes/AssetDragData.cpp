/*
 * Converts asset drags between Qt's byte arrays and the model's byte strings, leaving the layout
 * of the bytes to the model's functions.
 */
#include "asset_panes/AssetDragData.h"

#include <QMimeData>
#include <QStringList>

QByteArray EncodeAssetDrag(const SAssetDragData& data)
{
    const std::string bytes = EncodeAssetDragBytes(data);
    return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

std::optional<SAssetDragData> DecodeAssetDrag(const QByteArray& bytes)
{
    return DecodeAssetDragBytes({bytes.constData(), static_cast<size_t>(bytes.size())});
}

std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime)
{
    const QStringList formats = mime.formats();
    // The call to front() below needs a list that isn't empty.
    if (formats.isEmpty())
    {
        return std::nullopt;
    }
    return DecodeAssetDrag(mime.data(formats.front()));
}
