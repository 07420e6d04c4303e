#pragma once

#include "common_source/Geometry.h"

#include <string>
#include <vector>

struct SBone
{
    int id = -1;
    int parentId = -1;
    std::string generator;
    std::string node;
    KivVec3 start;
    KivVec3 end;
    float radius = 0.0f;
    float mass = 0.0f;
    float massWithChildren = 0.0f;
    bool breakable = false;
};

struct SSpineVertex
{
    KivVec3 position;
    KivVec3 up;
    KivVec3 right;
    KivVec3 out;
    float cumulativeLength = 0.0f;
    float cumulativePercent = 0.0f;
    float radius = 0.0f;
};

/// The centre line of one branch.
struct SSpine
{
    int id = -1;
    int parentId = -1;
    std::string generator;
    std::string node;
    int materialId = -1;
    int materialIndex = 0; ///< Names no material if a merge has left none.
    std::vector<SSpineVertex> vertices;

    void ConvertCoordinateSystem(ECoordinateSystem system);
};

/// One level of detail. Every geometry sits in the list of its type.
struct SLod
{
    std::vector<SBone> bones;
    std::vector<SSpine> spines;
    std::vector<SGeometry> branches;
    std::vector<SGeometry> fronds;
    std::vector<SGeometry> caps;
    std::vector<SGeometry> leaves;
    std::vector<SGeometry> facingLeaves;
    std::vector<SGeometry> meshes;

    std::vector<SGeometry>& GetGeometries(EGeometryType type);
    const std::vector<SGeometry>& GetGeometries(EGeometryType type) const;

    /// The geometries of all types, in the order of `c_aGeometryTypes`.
    std::vector<SGeometry*> ListGeometries();
    std::vector<const SGeometry*> ListGeometries() const;

    void RemoveGeometryTypes(CGeometryTypeFlags removed);
    void ConvertCoordinateSystem(ECoordinateSystem system, bool keepFacingOffsets);
    void FlipTexcoordV();
};

/// Fixes the facing leaves as a camera looking along `direction` sees them; a zero direction
/// counts as +Y.
void OrientFacingLeaves(SLod& lod, const KivVec3& direction);
