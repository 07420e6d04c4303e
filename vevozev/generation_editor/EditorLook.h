#pragma once

#include "math/KivRect.h"
#include "math/KivVec4.h"
#include "math/KivVector2.h"

/// Colours and places of what the generation editor draws around its boxes: the ground, the row
/// of forces, and the node total. The pictures under this text are drawn
/// to suit these values, and are checked against them. View units unless said otherwise.
namespace editor_look
{

constexpr KivVec4 c_vecBackground{0.5529412f, 0.61960787f, 0.6901961f, 1.0f};
/// Fills the view below the root's line (portrait) or left of it (landscape).
constexpr KivVec4 c_vecGroundBand{0.43137255f, 0.49019608f, 0.5647059f, 1.0f};

/// "generation_ground.png" covers this rectangle in both orientations, drawn in white at this
/// opacity.
constexpr KivRect c_cGroundPicture{-5.0f, -2.0f, 5.0f, 0.5f};
constexpr float c_fGroundPictureOpacity = 0.35f;

/// The row icons, in layout units, and their side. The collision place is only a place: the
/// pointer over it counts as over the row, but nothing is drawn there.
constexpr KivVector2 c_vecForcesIcon{-1.98f, -1.875f};
constexpr KivVector2 c_vecMeshForcesIcon{1.98f, -1.875f};
constexpr KivVector2 c_vecCollisionIcon{0.0f, -2.5f};
constexpr float c_fRowIconSize = 1.32f;

/// The counts of the row and the node total share a text size and a colour. A row's count is
/// drawn from the middle of its left edge, this far from its icon's centre on screen.
constexpr KivVec4 c_vecCount{1.0f, 1.0f, 1.0f, 0.8f};
constexpr float c_fCountSize = 0.28125f;
constexpr KivVector2 c_vecCountOffset{0.462f, 0.462f};

/// The corner of "Total: N" at this point: its top right in portrait, its top left in landscape.
/// The root's box is centred on the origin.
constexpr KivVector2 c_vecTotalPortrait{-1.0f, 0.0f};
constexpr KivVector2 c_vecTotalLandscape{0.0f, -1.0f};

} // namespace editor_look
