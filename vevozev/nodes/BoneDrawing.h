#pragma once

#include "math/KivVec4.h"
#include "nodes/BoneRecord.h"

#include <functional>

/// A bone drawn as two pyramids that share a square near its start, turned so that one side of
/// the square faces across `up`.
void DrawBone(const SBoneRecord& bone, const KivVec3& up);

/// The black edges of what `DrawBone` fills: the square and the lines from both tips to it.
void DrawBoneOutline(const SBoneRecord& bone, const KivVec3& up);

using FBoneDrawer = void (*)(const SBoneRecord& bone, const KivVec3& up);

/// Runs `drawBones` twice: with `DrawBone` lit in `color`, then with `DrawBoneOutline` in black.
void DrawLitBones(const std::function<void(FBoneDrawer)>& drawBones, const KivVec4& color);
