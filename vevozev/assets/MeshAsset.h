#pragma once

#include "scene/Mesh.h"

/// The values of `SMesh::SpineStyle` and `SMesh::PivotStyle`. Documents store these numbers.
enum ESpineStyle : int
{
    SPINE_STYLE_BRANCHES,
    SPINE_STYLE_FRONDS,
    SPINE_STYLE_BOTH
};

enum EPivotStyle : int
{
    PIVOT_STYLE_ORIGIN,
    PIVOT_STYLE_FIRST
};

/// A mesh of the library. The first level's positions are divided by its `OrigScale`, so that it
/// fits a box of size 1.
struct SMeshAsset : SMesh
{
    int ID = -1;
    bool FixWinding = false; ///< Loading turns each face the way its vertex normals point.
    bool FlipNormals = false;
    bool Embedded = false;   ///< The geometry is kept in the document, not read from the files.
    bool Collection = false; ///< The geometry is gathered from the tree at every compute.
    KivVec3 CollectionPivot;
};
