#pragma once

// What turns the triangles of a file into a level of a mesh asset.

#include "assets/MeshAsset.h"

/// The change of axes that `SMesh::Orient` and `SMesh::Flip` stand for. Unknown codes do nothing.
class CMeshOrientation
{
public:
    CMeshOrientation(int orient, int flip);

    KivVec3 Apply(const KivVec3& vector) const;

    /// Whether it mirrors, so that faces must be wound the other way.
    bool ReversesWinding() const;

private:
    std::array<KivVec3, 3> m_avecAxes; ///< Each new component in terms of the old ones.
};

/// Orients a level that has just been read, drops its triangles without area, fits it to unit size
/// and gives it tangent frames and radii. A level left without triangles stays loaded. False, with
/// the other levels and all scales as they were, when the file gave no triangles or no finite size.
bool FinishLoadedLevel(SMeshAsset& mesh, int lod);

/// Empties the four lists, and leaves the bounds and the file name.
void ClearGeometry(SMeshGeometry& geometry);

/// Multiplies the positions and `Extents`.
void ScaleGeometry(SMeshGeometry& geometry, float factor);

/// Fits the lower levels into unit boxes of their own, or returns them to the first one's units.
void SetMeshUnitized(SMesh& mesh, bool on);

void ComputeVertexRadii(SMeshGeometry& geometry);

/// Computes them for the levels that do not have one for each vertex.
void EnsureVertexRadii(SMesh& mesh);

/// Makes up a frame around the normal if the tangent or binormal is too short; true when it did.
bool EnsureTangentFrame(SMeshVertex& vertex);
