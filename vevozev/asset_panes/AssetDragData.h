#pragma once

#include "asset_panes/AssetKind.h"

#include <QByteArray>

#include <optional>

class QMimeData;

/// What a drag of an asset carries: three little-endian 32-bit integers.
struct SAssetDragData
{
    bool operator==(const SAssetDragData&) const = default;

    int m_iKind = 0;
    int m_iIndex = -1;
    int m_iId = -1;
};

QByteArray EncodeAssetDrag(const SAssetDragData& data);

/// Nothing unless the bytes are exactly twelve.
std::optional<SAssetDragData> DecodeAssetDrag(const QByteArray& bytes);

/// Reads the first format that the mime data offers, as the drop targets do.
std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime);
