#pragma once

// What the drawing of forces and of collision objects has in common. All of it needs a context.

#include "math/KivVec4.h"

inline constexpr KivVec4 c_vecSelectedColor = {1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr KivVec4 c_vecObjectColor = {0.416f, 0.5333f, 0.631f, 1.0f};

/// Goes back to the fixed pipeline, unlit and untextured, with smooth and blended lines.
void BeginPlainDrawing();

/// Lights what follows from the eye alone, in a matte colour.
void UseObjectMaterial(const KivVec4& color);

/// In the plane of two unit vectors.
void DrawCircle(const KivVec3& center, const KivVec3& right, const KivVec3& up, float radius,
                int segments);
