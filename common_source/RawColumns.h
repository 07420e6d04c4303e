/*
 * Describes, as two constant tables, how named columns of numbers map onto the fields of vertex
 * records. Each row pairs a column name with the byte offset of one number, so that a single loop
 * can handle all fields of a record without naming them. `c_aVertexColumns` belongs to
 * `SRawVertex` and `c_aSpineColumns` to `SSpineVertex`, and an offset means nothing in the other
 * record. The compiler works out the offsets, so reordering the fields of a record needs no change
 * here, while renaming a field or changing its type does.
 */
#pragma once

// A raw file stores vertices by column: a "Vertices" element has one child for each field, whose
// text lists that field of all vertices.

#include "common_source/Lod.h"

#include <cstddef>

// One row of a table. It carries no type but the integer flag, so whoever goes through the offset
// must treat the place as an `int` or a `float` accordingly.
struct SRawColumn
{
    // Points to a string literal in the tables below, so it needs no owner and stays valid for the
    // whole run.
    const char* name;
    size_t offset; ///< Of the field in its record.
    // Left out, it means a float. `BoneID` sets it because `boneId` is the one `int` among the
    // fields listed; written as a float, the same bytes would read as a wholly different number.
    bool isInteger = false;
};

/// The offset of entry `index` in an array or vector of floats that starts at `offset`.
constexpr size_t ComponentOffset(size_t offset, size_t index)
{
    // With floats of 4 bytes, entry 2 of a field at offset 12 lies at 20. For a `KivVec3` this
    // relies on x, y and z being floats that follow one another from its very start, without
    // padding.
    return offset + index * sizeof(float);
}

/// In the order in which the modeler writes them.
inline constexpr SRawColumn c_aVertexColumns[] = {
    {"AnchorX", ComponentOffset(offsetof(SRawVertex, anchor), 0)},
    {"AnchorY", ComponentOffset(offsetof(SRawVertex, anchor), 1)},
    {"AnchorZ", ComponentOffset(offsetof(SRawVertex, anchor), 2)},
    {"OffsetX", ComponentOffset(offsetof(SRawVertex, offset), 0)},
    {"OffsetY", ComponentOffset(offsetof(SRawVertex, offset), 1)},
    {"OffsetZ", ComponentOffset(offsetof(SRawVertex, offset), 2)},
    {"LodOffsetX", ComponentOffset(offsetof(SRawVertex, lodOffset), 0)},
    {"LodOffsetY", ComponentOffset(offsetof(SRawVertex, lodOffset), 1)},
    {"LodOffsetZ", ComponentOffset(offsetof(SRawVertex, lodOffset), 2)},
    {"NormalX", ComponentOffset(offsetof(SRawVertex, normal), 0)},
    {"NormalY", ComponentOffset(offsetof(SRawVertex, normal), 1)},
    {"NormalZ", ComponentOffset(offsetof(SRawVertex, normal), 2)},
    {"TangentX", ComponentOffset(offsetof(SRawVertex, tangent), 0)},
    {"TangentY", ComponentOffset(offsetof(SRawVertex, tangent), 1)},
    {"TangentZ", ComponentOffset(offsetof(SRawVertex, tangent), 2)},
    {"BinormalX", ComponentOffset(offsetof(SRawVertex, binormal), 0)},
    {"BinormalY", ComponentOffset(offsetof(SRawVertex, binormal), 1)},
    {"BinormalZ", ComponentOffset(offsetof(SRawVertex, binormal), 2)},
    {"TexcoordU", ComponentOffset(offsetof(SRawVertex, texcoord), 0)},
    {"TexcoordV", ComponentOffset(offsetof(SRawVertex, texcoord), 1)},
    {"DetailTexcoordU", ComponentOffset(offsetof(SRawVertex, detailTexcoord), 0)},
    {"DetailTexcoordV", ComponentOffset(offsetof(SRawVertex, detailTexcoord), 1)},
    {"WindBranchX", ComponentOffset(offsetof(SRawVertex, windBranch), 0)},
    {"WindBranchY", ComponentOffset(offsetof(SRawVertex, windBranch), 1)},
    {"WindBranchZ", ComponentOffset(offsetof(SRawVertex, windBranch), 2)},
    {"WindBranchW", ComponentOffset(offsetof(SRawVertex, windBranch), 3)},
    {"WindNonBranchX", ComponentOffset(offsetof(SRawVertex, windNonBranch), 0)},
    {"WindNonBranchY", ComponentOffset(offsetof(SRawVertex, windNonBranch), 1)},
    {"WindNonBranchZ", ComponentOffset(offsetof(SRawVertex, windNonBranch), 2)},
    {"AmbientOcclusion", offsetof(SRawVertex, ambientOcclusion)},
    {"BoneID", offsetof(SRawVertex, boneId), true},
    {"BranchBlendTexCoordU", ComponentOffset(offsetof(SRawVertex, branchBlendTexCoord), 0)},
    {"BranchBlendTexCoordV", ComponentOffset(offsetof(SRawVertex, branchBlendTexCoord), 1)},
    {"BranchBlendTexCoordW", ComponentOffset(offsetof(SRawVertex, branchBlendTexCoord), 2)},
    {"BranchBlendDetailTexCoordU",
     ComponentOffset(offsetof(SRawVertex, branchBlendDetailTexCoord), 0)},
    {"BranchBlendDetailTexCoordV",
     ComponentOffset(offsetof(SRawVertex, branchBlendDetailTexCoord), 1)},
};

// The columns for the points of a spine. All of these fields are floats, so no row sets the
// integer flag. Three rows stand for each vector, and the single numbers at the end use their
// plain offset. A new row lengthens the table by itself, as its size is deduced.
inline constexpr SRawColumn c_aSpineColumns[] = {
    {"PositionX", ComponentOffset(offsetof(SSpineVertex, position), 0)},
    {"PositionY", ComponentOffset(offsetof(SSpineVertex, position), 1)},
    {"PositionZ", ComponentOffset(offsetof(SSpineVertex, position), 2)},
    {"UpX", ComponentOffset(offsetof(SSpineVertex, up), 0)},
    {"UpY", ComponentOffset(offsetof(SSpineVertex, up), 1)},
    {"UpZ", ComponentOffset(offsetof(SSpineVertex, up), 2)},
    {"RightX", ComponentOffset(offsetof(SSpineVertex, right), 0)},
    {"RightY", ComponentOffset(offsetof(SSpineVertex, right), 1)},
    {"RightZ", ComponentOffset(offsetof(SSpineVertex, right), 2)},
    {"OutX", ComponentOffset(offsetof(SSpineVertex, out), 0)},
    {"OutY", ComponentOffset(offsetof(SSpineVertex, out), 1)},
    {"OutZ", ComponentOffset(offsetof(SSpineVertex, out), 2)},
    {"CumulativeLength", offsetof(SSpineVertex, cumulativeLength)},
    {"CumulativePercent", offsetof(SSpineVertex, cumulativePercent)},
    {"Radius", offsetof(SSpineVertex, radius)},
};
