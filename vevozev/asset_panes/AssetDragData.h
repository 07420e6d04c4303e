#pragma once

#include "model/AssetDrops.h"

#include <QByteArray>

#include <optional>

class QMimeData;

QByteArray EncodeAssetDrag(const SAssetDragData& data);

/// Nothing unless the bytes are exactly twelve and name a kind of asset.
std::optional<SAssetDragData> DecodeAssetDrag(const QByteArray& bytes);

/// Reads the first format that the mime data offers, as the drop targets do.
std::optional<SAssetDragData> ReadAssetDrag(const QMimeData& mime);
