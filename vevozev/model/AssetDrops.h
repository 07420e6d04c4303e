#pragma once

#include "model/AssetKinds.h"

#include <optional>
#include <string>
#include <string_view>

class CTreeModel;
class KivDisplayObject;

/// The asset that is being dragged out of a pane. A drag carries it as three little-endian 32-bit
/// integers: kind, index and id.
struct SAssetDragData
{
    bool operator==(const SAssetDragData&) const = default;

    EAssetKind m_eKind = EAssetKind::Material;
    int m_iIndex = 0; ///< In its pane's list.
    int m_iId = 0;
};

std::string EncodeAssetDragBytes(const SAssetDragData& data);

/// Nothing unless the bytes are exactly twelve and begin with a kind of asset.
std::optional<SAssetDragData> DecodeAssetDragBytes(std::string_view bytes);

/// Applies the asset to the node or force under the pointer; `target` is null over empty space.
void DropAsset(CTreeModel& model, const SAssetDragData& asset, KivDisplayObject* target);
