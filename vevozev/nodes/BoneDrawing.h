#pragma once

#include "math/KivVec4.h"
#include "nodes/BoneRecord.h"

#include <functional>

/// A bone drawn as two pyramids that share a square near its start, turned so that one side of
/// the square faces across `up`.
void DrawBone(const SBoneRecord& bone, const KivVec3& up);

/// Runs `drawShapes` twice: lit in `color`, then as black outlines over the faces.
void DrawLitBones(const std::function<void()>& drawShapes, const KivVec4& color);
