#pragma once

// Welding the quads of many nodes into one control mesh, and its Catmull-Clark refinement. Plain
// data in and out, so that the cage node, the tests and the benchmark share it.

#include "math/KivVec3.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

/// The values that each quad corner carries through the refinement, interpolated linearly.
inline constexpr int c_iCornerValueCount = 12;
using SCornerValues = std::array<float, c_iCornerValueCount>;

/// Where in `SCornerValues` each value sits.
struct SCornerValue
{
    enum E : int
    {
        Entry,  ///< The registration that the quad came from.
        Quad,   ///< The welded quad.
        Across, ///< 1 at corners 0 and 1 of the quad, 0 at 2 and 3: the direction of the tangent.
        BaseU,
        BaseV,
        DetailU,
        DetailV,
        BlendU,
        BlendV,
        BlendWeight,
        Wind1,
        Wind2
    };
};

/// A quad mesh whose vertices are shared by position.
struct SWeldedCage
{
    std::vector<KivVec3> m_vPositions;
    std::vector<int> m_vCorners;          ///< Four vertex indices per quad.
    std::vector<SCornerValues> m_vValues; ///< One record per corner.
};

/// The welded vertex of each position. Positions are equal only when all three coordinates are;
/// -0 equals +0.
class CPositionWelder
{
public:
    int Weld(const KivVec3& position, SWeldedCage& cage);

private:
    struct SKeyHash
    {
        size_t operator()(const KivVec3& p) const;
    };
    struct SKeyEqual
    {
        bool operator()(const KivVec3& a, const KivVec3& b) const
        {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }
    };
    std::unordered_map<KivVec3, int, SKeyHash, SKeyEqual> m_mIndices;
};

/// The first quad, in quad order, that would make the mesh no surface: a corner missing or used
/// twice, an edge that two quads run the same way, or a third quad on an edge. -1 when none.
int FindFirstInvalidQuad(const SWeldedCage& cage);

/// The largest level whose quads still fit: quads × 4^level stays within `c_uiMaxRefinedQuads`.
inline constexpr uint64_t c_uiMaxRefinedQuads = 1u << 21;
bool FitsRefinement(size_t quadCount, int level);

/// What a refinement that failed or could not fit says.
inline constexpr char c_szRefinementFailed[] =
    "Subdivision exception encountered, displaying cage instead.\n";

/// Refines a valid cage uniformly. Throws `std::runtime_error` with the message to show when the
/// cage is too large for `level` or the library refuses it.
SWeldedCage RefineCage(const SWeldedCage& cage, int level);
