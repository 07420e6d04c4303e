#pragma once

#include "model/AssetKinds.h"

class CTreeModel;
class KivDisplayObject;

/// The asset that is being dragged out of a pane.
struct SAssetDragData
{
    EAssetKind m_eKind = EAssetKind::Material;
    int m_iIndex = 0; ///< In its pane's list.
    int m_iId = 0;
};

/// Applies the asset to the node or force under the pointer; `target` is null over empty space.
void DropAsset(CTreeModel& model, const SAssetDragData& asset, KivDisplayObject* target);
