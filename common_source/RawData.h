#pragma once

#include "common_source/Billboards.h"
#include "common_source/Lod.h"
#include "common_source/RawDefects.h"
#include "common_source/RawMaterial.h"
#include "wind/WindSettings.h"

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace pugi
{
class xml_node;
}

enum class ERawCollisionShape
{
    Sphere,
    Capsule,
};

struct SCollisionObject
{
    ERawCollisionShape shape = ERawCollisionShape::Sphere;
    KivVec3 position;
    KivVec3 position2; ///< The other end of a capsule; a sphere's `position`.
    float radius = 0.0f;
    std::string userData;
};

/// The ID of the plain material that the reader adds for geometry that has none.
inline constexpr int c_iBlankMaterialId = 0;

/// From a material's ID in the file to its index in `SRawData::materials`.
using MaterialIdMap = std::map<int, int>;

/// What the readers of one "Lod" element share.
struct SLodReading
{
    int m_iLevel;
    const MaterialIdMap& m_rMaterialIds;
    CRawDefects& m_rDefects;
};

/// Everything in one raw file, the XML document through which the modeler hands a tree to an
/// exporter. An export changes the data in place, so one object serves one export.
///
/// Reading is lenient: what the file leaves out keeps its default, and what contradicts itself is
/// read as well as it can be and noted in `defects`. What has been read is consistent, though:
/// every face names existing vertices, every geometry an existing material.
struct SRawData
{
    bool fromCompiler = false;
    bool loaded = false;
    std::string readError; ///< Why the last `Read` failed.
    CRawDefects defects;   ///< What the file read holds that cannot be right.
    bool usedAsGrass = false;
    KivVec3 boundsMin; ///< Above `boundsMax` when the file has no bounds.
    KivVec3 boundsMax;
    std::vector<SRawMaterial> materials;

    bool lodEnabled = false;
    float lodNear = 0.0f;
    float lodFar = 100.0f;
    float billboardNear = 100.0f;
    float billboardFar = 200.0f;
    std::vector<SLod> lods; ///< The most detailed first.
    SBillboards billboards;

    std::vector<SCollisionObject> collisionObjects;
    std::array<std::string, 5> userData;
    KivVec3 cameraPos;
    KivVec3 cameraDir;
    SWindSettings wind;

    /// Replaces the content with that of a file; on failure the object is left cleared.
    [[nodiscard]] bool Read(const std::string& path);
    void Clear();

    /// Recomputes the usage flags of all materials for the given indices of `lods`.
    void MarkMaterialUsage(std::span<const int> levels);

private:
    bool ReadDocument(const std::string& path);
    void ReadHeader(pugi::xml_node root);
    void ReadMaterials(pugi::xml_node root, MaterialIdMap& materialIds);
    void ReadLods(pugi::xml_node root, const MaterialIdMap& materialIds);
    void ReadCollisionObjects(pugi::xml_node root);
    void ReadBillboards(pugi::xml_node root, const MaterialIdMap& materialIds);
    void ReadWind(pugi::xml_node root);
    void AddBlankMaterial();

    static void ReadGeometries(pugi::xml_node element, SLod& lod, const SLodReading& reading);
    static void ReadBones(pugi::xml_node element, SLod& lod);
    static void ReadSpines(pugi::xml_node element, SLod& lod, const SLodReading& reading);
};
