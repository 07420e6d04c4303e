#pragma once

#include "math/KivBox.h"
#include "math/KivVector2.h"

#include <array>
#include <string>
#include <vector>

/// A vertex of a mesh asset. Documents embed meshes as exactly these bytes.
struct SMeshVertex
{
    KivVec3 Position;
    KivVec3 Normal;
    KivVec3 Tangent;
    KivVec3 Binormal;
    KivVector2 TexCoord;
    KivVector2 AuxA; ///< The second texture coordinate.
    KivVec3 AuxB{1.0f, 1.0f, 1.0f};

    bool operator==(const SMeshVertex&) const = default;
};

static_assert(sizeof(SMeshVertex) == 19 * sizeof(float));

/// One level of detail of a mesh.
struct SMeshGeometry
{
    std::vector<SMeshVertex> Vertices;
    std::vector<int> Indices; ///< Three for each triangle.

    /// Each vertex's distance from the origin as a fraction of the largest.
    std::vector<float> Radii;

    /// Four indices for each quad; a single triangle repeats its third.
    std::vector<int> Quads;

    std::string Filename;
    KivBox Extents;
    KivBox OrigExtents;     ///< The bounds as loaded.
    float OrigScale = 1.0f; ///< Takes the stored positions back to their size as loaded.
    bool Loaded = true;     ///< The geometry is held in memory.
};

/// A mesh with its levels of detail and the options it is imported and animated with.
struct SMesh
{
    static constexpr int c_iLodCount = 3;

    /// The axis that turns with the wind.
    float WindX = 0.0f;
    float WindY = 1.0f;
    float WindZ = 0.0f;

    bool RippleDirectionIsNormal = true;
    float RippleDirX = 0.0f;
    float RippleDirY = 0.0f;
    float RippleDirZ = 1.0f;

    int Flip = 0;       ///< Mirrored axes: none, X, Y, Z, XY, XZ, YZ, XYZ.
    int Orient = 6;     ///< The source file's axis convention; 6 is Z-up, right-handed.
    int SpineStyle = 0; ///< What a collection gathers: branches, fronds, both.
    int PivotStyle = 0; ///< A collection's pivot: the origin, the first node.

    std::string Name;
    float Weight = 1.0f;
    float CollisionScale = 1.0f;
    bool Unitized = false; ///< Every level is fitted into a unit box of its own.

    std::array<SMeshGeometry, c_iLodCount> Lods;
};
