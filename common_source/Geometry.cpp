/*
 * Changes the vertices of one geometry in place, for another coordinate system or for a flipped V
 * axis. Both conversions share `ConvertVertex`, and only the full one also turns the offsets and
 * the winding. Nothing records that a change was made, so each call applies it again.
 */
#include "common_source/Geometry.h"

namespace
{
/// Converts everything of a vertex but its offset.
void ConvertVertex(SRawVertex& vertex, ECoordinateSystem system, bool isFrond)
{
    for (KivVec3* vector :
         {&vertex.anchor, &vertex.lodOffset, &vertex.normal, &vertex.tangent, &vertex.binormal})
    {
        ConvertVectorCoordinateSystem(*vector, system);
    }

    ConvertPackedVector(vertex.windBranch[1], system);
    ConvertPackedVector(vertex.windBranch[3], system);
    if (isFrond)
    {
        ConvertPackedVector(vertex.windNonBranch[0], system);
    }
    else
    {
        ConvertPackedVector(vertex.windNonBranch[1], system);
        ConvertPackedVector(vertex.windNonBranch[2], system);
    }
}

void Flip(float& v)
{
    v = 1.0f - v;
}
} // namespace

void SGeometry::ConvertCoordinateSystem(ECoordinateSystem system)
{
    ReverseWinding(indices, quadIndices, system);
    for (SRawVertex& vertex : vertices)
    {
        ConvertVectorCoordinateSystem(vertex.offset, system);
        ConvertVertex(vertex, system, type == EGeometryType::Frond);
    }
}

void SGeometry::ConvertFacingCoordinateSystem(ECoordinateSystem system)
{
    for (SRawVertex& vertex : vertices)
    {
        // The callers' facing leaves are no fronds, so non-branch wind entries 1 and 2 are the
        // ones converted.
        ConvertVertex(vertex, system, false);
    }
}

void SGeometry::FlipTexcoordV()
{
    for (SRawVertex& vertex : vertices)
    {
        Flip(vertex.texcoord[1]);
        Flip(vertex.branchBlendTexCoord[1]);
        Flip(vertex.branchBlendDetailTexCoord[1]);
        // The marker must survive: flipped, -1000 would become 1001 and pass for a real
        // coordinate.
        if (vertex.detailTexcoord[1] > c_fNoDetailTexcoord)
        {
            Flip(vertex.detailTexcoord[1]);
        }
    }
}
