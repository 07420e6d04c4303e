/*
 * Fills the document with the tree: meshes with their tags, materials, joints and wind motion.
 * BuildScene first changes the raw data in place (materials merged and renamed, levels prepared,
 * wind axes converted, textures converted) and then lets one CSceneBuilder add each exported
 * level. AddLevel splits a level into groups, makes one object per group through AddObject and
 * passes the finished objects or cache paths on to the wind export. The builder holds references
 * to the raw data and reads it as prepared, so the preparation has to be complete before the first
 * level is added. The false result stands for wind caches that could not be written, while a lack
 * of memory travels as an exception or through the document's count.
 */
#include "c4d_exporter/exporter/C4DScene.h"

#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "c4d_exporter/exporter/C4DMaterialComparator.h"
#include "c4d_exporter/exporter/C4DMaterials.h"
#include "c4d_exporter/exporter/C4DSkeleton.h"
#include "c4d_exporter/exporter/C4DWind.h"
#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/MaterialMerging.h"
#include "common_source/RawData.h"
#include "common_source/TextureConversion.h"
#include "common_source/WindMdd.h"
#include "core/KivPaths.h"

#include <QFileInfo>

#include <new>
#include <set>

namespace
{
using c4d::BaseObject;
using c4d::Vector;

constexpr int32_t c_iNullType = 5140;
constexpr int32_t c_iPhongType = 5612;
constexpr int32_t c_iUvwProjection = 6;
// A second detail coordinate below this marks a vertex whose first one is a season value and not a
// texture position. The test is strict: -999 itself is no mark.
constexpr float c_fSeasonMark = -999.0f;

/// What a group's materials and geometry call for.
struct SGroupTraits
{
    std::set<int> materials;
    std::set<int> seasonal; ///< Materials whose last geometry carries season values.
    // Stays true once one geometry of the group is seasonal, even if a later one takes the
    // material out of `seasonal` again.
    bool hasSeasons = false;
    bool hasDetail = false;
    bool hasSeamBlending = false;
};

// One marked vertex is enough, but the material needs a detail texture to fade to, and geometry
// other than leaves never counts.
bool IsSeasonal(const SGeometry& geometry, const SRawMaterial& material)
{
    const bool isLeaf =
        geometry.type == EGeometryType::Leaf || geometry.type == EGeometryType::FacingLeaf;
    return !material.textures[RawLayerDetail].empty() && isLeaf &&
           std::ranges::any_of(geometry.vertices, [](const SRawVertex& vertex)
                               { return vertex.detailTexcoord[1] < c_fSeasonMark; });
}

SGroupTraits DescribeGroup(const SRawData& raw, const SGeometryGroup& group)
{
    SGroupTraits traits;
    for (const SGeometry* geometry : group.geometries)
    {
        const SRawMaterial& material = raw.materials.at(geometry->materialIndex);
        traits.materials.insert(geometry->materialIndex);
        const bool seasonal = IsSeasonal(*geometry, material);
        if (seasonal)
        {
            // The geometries are visited in order and the last one of a material decides. If
            // material 4 has a seasonal geometry followed by one without marks, it is inserted
            // here and erased again below.
            traits.seasonal.insert(geometry->materialIndex);
        }
        else
        {
            traits.seasonal.erase(geometry->materialIndex);
        }
        traits.hasSeasons |= seasonal;
        traits.hasDetail |= !material.textures[RawLayerDetail].empty() && !seasonal;
        traits.hasSeamBlending |=
            geometry->type == EGeometryType::Branch && material.useBranchSeamBlending;
    }
    return traits;
}

/// Whether any material of the exported levels can name a detail layer: the detail materials
/// when the switch is on, and whatever it says the season and seam-blending materials.
bool NamesDetailLayers(const SRawData& raw, const std::vector<int>& levels,
                       const SC4DOptions& options)
{
    if (options.allowDetail)
    {
        return true;
    }
    for (const int level : levels)
    {
        for (const SGeometry* geometry : raw.lods[level].ListGeometries())
        {
            const SRawMaterial& material = raw.materials.at(geometry->materialIndex);
            // The same conditions under which AddObject asks for the seam variants, one of which
            // is coloured by the detail layer. The two places have to change together.
            const bool seam = options.allowBranchBlending &&
                              geometry->type == EGeometryType::Branch &&
                              material.useBranchSeamBlending;
            if (seam || IsSeasonal(*geometry, material))
            {
                return true;
            }
        }
    }
    return false;
}

Vector ToVector(const KivVec3& vector)
{
    return {vector.x, vector.y, vector.z};
}

Vector ToUv(const std::array<float, 2>& uv)
{
    return {uv[0], uv[1], 0.0};
}

// Drops the third value, which for the branch blending coordinates is the blend amount and goes
// into a vertex map instead.
Vector ToUv(const std::array<float, 3>& uv)
{
    return {uv[0], uv[1], 0.0};
}

/// `path`, or with a number before its extension when that is taken already, as two names that
/// differ only in a replaced character would be.
std::string MakeDistinct(const std::string& path, std::set<std::string>& taken)
{
    // `path` must end in ".mdd", as these four characters are cut off unseen.
    const std::string stem = path.substr(0, path.size() - std::string(".mdd").size());
    std::string candidate = path;
    // The insertion is both the test and the reservation. With "Oak.mdd" taken, "Oak_2.mdd" is
    // tried, then "Oak_3.mdd", until one is new to the set.
    for (int number = 2; !taken.insert(candidate).second; ++number)
    {
        candidate = stem + "_" + std::to_string(number) + ".mdd";
    }
    return candidate;
}

/// Builds the objects of the levels, sharing materials between them.
class CSceneBuilder
{
public:
    // The base name loses its last extension alone: "Oak.v2.c4d" gives "Oak.v2" for the cache
    // files, while the root object, named in WriteDocument, is cut at the first dot and becomes
    // "Oak".
    CSceneBuilder(const SRawData& raw, const SC4DOptions& options, const std::string& outputPath,
                  c4d::BaseDocument& document, CExportHost& host)
        : m_sRaw(raw), m_sOptions(options), m_cDocument(document), m_cHost(host),
          m_cMaterials(raw, options, document), m_strFolder(FolderOfPath(outputPath, "/")),
          m_strBaseName(
              QFileInfo(QString::fromStdString(outputPath)).completeBaseName().toStdString())
    {
    }

    bool AddLevel(int level, BaseObject& root)
    {
        const SLod& lod = m_sRaw.lods[level];
        BaseObject* parent = &root;
        // Levels exported together get a null object each, "LOD0", "LOD1" and so on, to hold their
        // objects. With any other setting the objects hang directly below the root.
        if (m_sOptions.geometry.lod == c_iAllLods)
        {
            if (std::unique_ptr<BaseObject> null = BaseObject::Alloc(c_iNullType))
            {
                null->SetName(c4d::WideString::FromText("LOD" + std::to_string(level)));
                parent = &m_cDocument.InsertObject(std::move(null), &root, nullptr);
            }
        }

        std::unique_ptr<CC4DSkeleton> skeleton;
        if (m_sOptions.HasBones())
        {
            // Made before the objects, because AddObject binds each of them to it. Without bones
            // it stays null, and no weights are written.
            skeleton = std::make_unique<CC4DSkeleton>(m_cDocument, *parent, lod.bones);
        }

        const std::string suffix = m_sOptions.geometry.GetSuffix(level);
        std::vector<SGeometryGroup> groups =
            GroupAllGeometries(m_sRaw, lod, m_sOptions.geometry.grouping, "");
        // `groups`, `meshes`, `objects` and `mddPaths` run in parallel: one index means the same
        // group in all four. That is why a failed object is still pushed as null and a group
        // without a cache as an empty path.
        const std::vector<SGroupedMesh> meshes = BuildGroupedMeshes(groups);
        std::vector<c4d::PolygonObject*> objects;
        std::vector<std::string> mddPaths;
        std::set<std::string> takenPaths;
        for (size_t group = 0; group < groups.size(); ++group)
        {
            if (m_sOptions.geometry.grouping == EGrouping::All)
            {
                groups[group].name = "All";
            }
            objects.push_back(AddObject(groups[group], meshes[group], *parent, skeleton.get()));
            const bool moves = meshes[group].notOnlyMeshes;
            mddPaths.push_back(moves ? MakeDistinct(MakeMddPath(m_strFolder, m_strBaseName,
                                                                groups[group].name, suffix),
                                                    takenPaths)
                                     : std::string());
        }

        if (!m_sOptions.HasWind())
        {
            return true;
        }
        // A copy, since the options are shared by all levels: converting the axes in place would
        // exchange them again for each further level.
        SWindAnimation animation = m_sOptions.wind;
        animation.upAxis = c_vecUnitY;
        ConvertVectorCoordinateSystem(animation.axisSigns, ECoordinateSystem::YUpLeftHanded);
        if (m_sOptions.windFormat == EC4DWindFormat::Mdd)
        {
            // The one way for a level to fail. The caller still completes the .c4d file and passes
            // the false on as its result.
            return WriteWindMddFiles(m_sRaw, animation, meshes, mddPaths, m_cHost);
        }
        ExportWindKeyframes(m_sRaw, animation, meshes, objects, m_cHost);
        return true;
    }

private:
    // Makes the object first, then its tags, and last fills points and polygons in one pass each.
    // The tag pointers are not owned here; one that is null means that the group does not need
    // that data, and the loops skip it.
    c4d::PolygonObject* AddObject(const SGeometryGroup& group, const SGroupedMesh& mesh,
                                  BaseObject& parent, const CC4DSkeleton* skeleton)
    {
        std::unique_ptr<c4d::PolygonObject> made = c4d::PolygonObject::Alloc(
            static_cast<int32_t>(mesh.uniqueVertices.size()), mesh.faceCount);
        // A group without an object is left out; the document counts the memory it lacked, and
        // its entry reports the export as failed.
        if (made == nullptr)
        {
            return nullptr;
        }
        made->SetName(c4d::WideString::FromText(group.name));
        auto& object = static_cast<c4d::PolygonObject&>(
            m_cDocument.InsertObject(std::move(made), &parent, nullptr));

        c4d::WeightTagData* weights = skeleton == nullptr ? nullptr : skeleton->Bind(object);
        const SGroupTraits traits = DescribeGroup(m_sRaw, group);
        // A single material covers the whole object and needs no selection. With materials 2 and 5
        // there are two selection tags, and each texture tag is restricted to one of them.
        const bool severalMaterials = traits.materials.size() > 1;
        const auto faceCount = static_cast<int32_t>(mesh.faceCount);

        object.MakeTag(c_iPhongType);
        auto* normals = MakeTag<c4d::NormalTag>(object, "Vertex Normals");
        // Normals and texture coordinates have one entry per face with a value for each corner,
        // whereas the vertex maps below have one value per point.
        normals->Resize(faceCount);
        std::map<int, c4d::SelectionTag*> selections;
        if (severalMaterials)
        {
            for (const int material : traits.materials)
            {
                auto* tag = static_cast<c4d::SelectionTag*>(
                    AddTag(object, c4d::SelectionTag::c_iPolygonType));
                // The texture tags find their faces by this name, so it must be the material's
                // name exactly and unique within the object; BuildScene makes the names unique
                // beforehand.
                tag->SetName(c4d::WideString::FromText(m_sRaw.materials[material].name));
                selections[material] = tag;
            }
        }

        const auto pointCount = static_cast<int32_t>(mesh.uniqueVertices.size());
        const auto makeMap = [&](const char* name)
        {
            auto* map = MakeTag<c4d::VertexMapTag>(object, name);
            map->Resize(pointCount);
            return map;
        };
        // Filled in step by step and read by `addTextures` through a reference. A map must be
        // entered here before the first texture that fades or shades by it, since the link is made
        // together with the material.
        SC4DMaterialMaps maps;
        c4d::VertexMapTag* occlusion = nullptr;
        c4d::VertexMapTag* season = nullptr;
        c4d::VertexMapTag* blending = nullptr;
        if (m_sOptions.ambientOcclusion == EC4DAmbientOcclusion::PerVertex)
        {
            maps.ambientOcclusion = occlusion = makeMap("AmbientOcclusion");
        }
        if (traits.hasSeasons)
        {
            maps.season = season = makeMap("Season");
        }

        const auto makeUvw = [&](const char* name)
        {
            auto* uvw = MakeTag<c4d::UVWTag>(object, name);
            uvw->Resize(faceCount);
            return uvw;
        };
        // Adds a texture tag for each material of the group that `qualifies` accepts, in ascending
        // order of index, all with the same variant flags.
        const auto addTextures = [&](bool detail, bool seam, bool seasonal, auto qualifies)
        {
            for (const int index : traits.materials)
            {
                if (!qualifies(index))
                {
                    continue;
                }
                c4d::Material* material = m_cMaterials.Get({index, detail, seam, seasonal}, maps);
                // Expected for a detail variant without a detail texture: `hasSeam` does not look
                // for one, so such a branch gets the diffuse seam without the detail seam.
                if (material == nullptr)
                {
                    continue;
                }
                auto* tag = static_cast<c4d::TextureTag*>(AddTag(object, c4d::TextureTag::c_iType));
                tag->SetMaterial(material);
                tag->SetParameterById(c4d::TextureTag::c_iProjection,
                                      c4d::GeVariant(int32_t{c_iUvwProjection}));
                if (severalMaterials)
                {
                    tag->SetParameterById(
                        c4d::TextureTag::c_iRestriction,
                        c4d::GeVariant(c4d::WideString::FromText(m_sRaw.materials[index].name)));
                }
            }
        };
        const auto hasSeam = [&](int index)
        { return m_sRaw.materials[index].useBranchSeamBlending; };
        const auto hasDetailTexture = [&](int index)
        { return !m_sRaw.materials[index].textures[RawLayerDetail].empty(); };

        // No parameter of a texture tag names its coordinates here; the order of the calls is all
        // that pairs them. Each UVW tag is therefore followed at once by the textures that use it,
        // and a new pass has to keep to that.
        c4d::UVWTag* blendDetail = nullptr;
        c4d::UVWTag* blendDiffuse = nullptr;
        if (traits.hasSeamBlending && m_sOptions.allowBranchBlending)
        {
            maps.branchBlending = blending = makeMap("BranchBlendingAmount");
            blendDetail = makeUvw("BranchBlendingDetail");
            addTextures(true, true, false, hasSeam);
            blendDiffuse = makeUvw("BranchBlendingDiffuse");
            addTextures(false, true, false, hasSeam);
        }
        c4d::UVWTag* detail = nullptr;
        // Seasonal materials are left out of this pass, as their detail coordinates hold season
        // values and marks instead of positions.
        if (traits.hasDetail && m_sOptions.allowDetail)
        {
            detail = makeUvw("Detail");
            addTextures(true, false, false,
                        [&](int index)
                        { return hasDetailTexture(index) && !traits.seasonal.contains(index); });
        }
        c4d::UVWTag* diffuse = makeUvw("Diffuse");
        // The season variant shows the detail layer's picture with the diffuse coordinates, so it
        // shares the "Diffuse" tag with the plain materials that follow.
        if (traits.hasSeasons)
        {
            addTextures(false, false, true,
                        [&](int index)
                        { return hasDetailTexture(index) && traits.seasonal.contains(index); });
        }
        // Every material of the group gets its plain variant, whatever other variants were added
        // before.
        addTextures(false, false, false, [](int) { return true; });

        Vector* points = object.GetPointW();
        for (int32_t point = 0; point < pointCount; ++point)
        {
            const SRawVertex& vertex = *mesh.uniqueVertices[point];
            points[point] = ToVector(vertex.Position());
            if (occlusion != nullptr)
            {
                occlusion->GetData()[point] = vertex.ambientOcclusion;
            }
            if (season != nullptr)
            {
                // A vertex without the mark gets 0, because its first coordinate is a texture
                // position.
                season->GetData()[point] =
                    vertex.detailTexcoord[1] < c_fSeasonMark ? vertex.detailTexcoord[0] : 0.0f;
            }
            if (blending != nullptr)
            {
                // The map holds the reverse of the raw amount: 0.25 becomes 0.75, and anything
                // from 1 upwards becomes 0. The cap keeps larger amounts from turning negative.
                blending->GetData()[point] = 1.0f - std::min(vertex.branchBlendTexCoord[2], 1.0f);
            }
            if (weights != nullptr)
            {
                // Each point follows a single joint with full weight; nothing is shared between
                // neighbouring bones.
                weights->SetWeight(skeleton->GetJointIndex(vertex.boneId), point, 1.0);
            }
        }

        c4d::PolygonCorners* polygons = object.GetPolygonW();
        // Counts on across the materials. Polygons, normals, coordinates and selections all use
        // this number, so it must advance exactly once per face.
        int32_t polygon = 0;
        for (const auto& [material, faces] : mesh.materialFaces)
        {
            // `at` relies on `materialFaces` having no material that DescribeGroup did not see in
            // the same group.
            c4d::SelectionTag* selection = severalMaterials ? selections.at(material) : nullptr;
            for (const SGroupedFace& face : faces)
            {
                const auto& corner = face.uniqueIndex;
                polygons[polygon] = {corner[0], corner[1], corner[2], corner[3]};
                if (selection != nullptr)
                {
                    selection->GetBaseSelect().Select(polygon);
                }
                std::array<const SRawVertex*, 4> raw{};
                for (size_t i = 0; i < 4; ++i)
                {
                    // `uniqueIndex` refers to the shared points and `rawIndex` to the separate
                    // vertices. Normals and coordinates are read through the latter, so faces that
                    // meet in one point can still differ there, as at a texture seam.
                    raw[i] = mesh.allVertices[face.rawIndex[i]];
                }
                // Written reversed: a raw normal of (0, 1, 0) goes out as (0, -1, 0).
                const auto normal = [&](size_t i) { return ToVector(raw[i]->normal) * -1.0; };
                normals->SetPolygonNormals(polygon, {normal(0), normal(1), normal(2), normal(3)});
                const auto setUvs = [&](c4d::UVWTag* tag, auto coordinate)
                {
                    // The optional tags are null when their pass was skipped above, so all four
                    // calls below can be made unconditionally.
                    if (tag != nullptr)
                    {
                        tag->SetPolygonUVs(polygon, coordinate(*raw[0]), coordinate(*raw[1]),
                                           coordinate(*raw[2]), coordinate(*raw[3]));
                    }
                };
                setUvs(diffuse, [](const SRawVertex& v) { return ToUv(v.texcoord); });
                setUvs(detail, [](const SRawVertex& v) { return ToUv(v.detailTexcoord); });
                setUvs(blendDiffuse,
                       [](const SRawVertex& v) { return ToUv(v.branchBlendTexCoord); });
                setUvs(blendDetail,
                       [](const SRawVertex& v) { return ToUv(v.branchBlendDetailTexCoord); });
                ++polygon;
            }
        }
        return &object;
    }

    /// Never null: a tag that the document cannot make ends the export, which its entry reports
    /// as a lack of memory.
    static c4d::BaseTag* AddTag(c4d::PolygonObject& object, int32_t type)
    {
        c4d::BaseTag* tag = object.MakeTag(type);
        if (tag == nullptr)
        {
            throw std::bad_alloc();
        }
        return tag;
    }

    // The cast relies on the type number of TTag making a tag of that very class.
    template <typename TTag>
    static TTag* MakeTag(c4d::PolygonObject& object, const char* name)
    {
        auto* tag = static_cast<TTag*>(AddTag(object, TTag::c_iType));
        tag->SetName(c4d::WideString::FromText(name));
        return tag;
    }

    const SRawData& m_sRaw;
    const SC4DOptions& m_sOptions;
    c4d::BaseDocument& m_cDocument;
    CExportHost& m_cHost;
    // One set for all levels, so a variant used in several of them is made once.
    CC4DMaterials m_cMaterials;
    std::string m_strFolder;
    std::string m_strBaseName;
};
} // namespace

bool BuildScene(SRawData& raw, const SC4DOptions& options, const std::string& outputPath,
                c4d::BaseDocument& document, BaseObject& root, CExportHost& host)
{
    // A tree without levels is no failure: the document is written with its root object alone.
    if (raw.lods.empty())
    {
        return true;
    }
    // Merging comes before the renaming, so that numbers are not spent on materials that are about
    // to disappear, and both come before anything refers to a material by index or name.
    MergeEquivalentMaterials(raw, CC4DMaterialComparator(), true);
    MakeMaterialNamesUnique(raw, true);

    SGeometryOptions geometry = options.geometry;
    geometry.coordinateSystem = ECoordinateSystem::YUpLeftHanded;
    geometry.flipV = true;
    // The result lists indices into `raw.lods`, and the levels themselves are changed in place.
    // The coordinate system and the flipped V are fixed here, whatever the options say.
    const std::vector<int> levels = PrepareLods(raw, geometry);
    // The geometry has its axes exchanged now, and the wind must blow the same way.
    ConvertVectorCoordinateSystem(raw.wind.vevozevDirection, geometry.coordinateSystem);
    ConvertVectorCoordinateSystem(raw.wind.windAnchor, geometry.coordinateSystem);

    // Separate alpha files are needed because the materials load the alpha as a texture of its
    // own. Detail layers are asked for even with the switch off if a seam or season material will
    // name them.
    const STextureOptions textures = {.format = ETextureFormat::Tga,
                                      .separateAlpha = true,
                                      .allowDetail = NamesDetailLayers(raw, levels, options),
                                      .allowNormal = options.allowNormalMaps};
    ConvertTextures(raw, outputPath, textures, host);
    WarnOfFacingLeaves(raw, levels, host);

    // Made after the texture conversion, as the materials take their file names from `raw` while
    // the levels are added.
    CSceneBuilder builder(raw, options, outputPath, document, host);
    bool written = true;
    for (const int level : levels)
    {
        // The call comes first and its result is merged in afterwards, so the remaining levels are
        // still built when the caches of one have failed.
        written &= builder.AddLevel(level, root);
    }
    return written;
}
