#pragma once

// Raw trees made by hand. Like a file, they name materials by ID only: pass them through
// `ReadBack` (RawFileBuilder.h) to get what an exporter would hold.

#include "common_source/RawData.h"

#include <cstdint>

inline constexpr int c_iSampleBarkId = 1;
inline constexpr int c_iSampleLeafId = 2;

/// An upright, open branch of `sides` × `rows` quads, which it lists as triangles too. The
/// vertices along its seam are doubled.
SGeometry MakeTube(const KivVec3& base, float height, float radius, int sides, int rows);

/// A square of one quad, listed as triangles too, that reaches 1 in X and Y around its anchor.
SGeometry MakeCard(EGeometryType type, const KivVec3& anchor);

/// A tree with the materials "Bark" and "Leaf", untextured. Each level has a trunk, a limb, one
/// geometry of every other type, three bones and two spines. The vertices carry wind and bones.
///
/// Level 0 has `c_iSampleTriangles` triangles; each further level halves the tubes' rows. As the
/// camera sees it, the tree spans `c_vecSampleMin` to `c_vecSampleMax`.
SRawData MakeSampleTree(int levelCount = 1);

inline constexpr int c_iSampleTriangles = 58;
inline constexpr KivVec3 c_vecSampleMin{-4.0f, -3.0f, 0.0f};
inline constexpr KivVec3 c_vecSampleMax{5.0f, 6.0f, 13.0f};

/// Writes an 8 × 8 image of one colour, given as 0xAARRGGBB, and answers `path`. Missing folders
/// are made.
std::string WriteSampleImage(const std::string& path, uint32_t color);
