#pragma once

/// The kinds of asset, as the panes edit them. The numbers travel in drags and must not change.
enum class EAssetKind : int
{
    ColorSet = 1,
    Material = 2,
    Mesh = 3,
    Displacement = 4,
    Mask = 5
};
