#include "3dm_exporter/3dmWriter.h"

#include "3dm_exporter/archive/Archive.h"
#include "common_source/CoordinateSystem.h"
#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/MaterialMerging.h"
#include "common_source/RawData.h"
#include "core/KivAtomicFile.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <tuple>

namespace
{
constexpr uint32_t c_uiRgbMask = 0x00FFFFFF;

class C3dmMaterialComparator : public CMaterialComparator
{
public:
    bool Compare(const SRawMaterial& a, const SRawMaterial& b) const override
    {
        const auto key = [](const SRawMaterial& material)
        {
            const bool shiny = material.useSpecular;
            return std::make_tuple(material.diffuse, material.ambient, !shiny,
                                   shiny ? material.specular : 0, shiny ? material.shininess : 0.0f,
                                   material.culling, std::cref(material.textures[RawLayerDiffuse]),
                                   std::cref(material.textures[RawLayerNormal]),
                                   std::cref(material.textures[RawLayerSpecular]));
        };
        return IsBeforeByFields(key(a), key(b));
    }
};

/// The corners of a face as the file holds them: a triangle repeats its third. Readers of the
/// format take a face whose neighbouring corners lie at one place for a fault of the whole mesh,
/// so such a quad is given as the triangle of its other corners.
std::array<int32_t, 4> FileCorners(const SGroupedFace& face)
{
    const auto [a, b, c, d] = face.rawIndex;
    if (!face.IsQuad())
    {
        return {a, b, c, c};
    }
    constexpr size_t corners = 4;
    for (size_t corner = 0; corner < corners; ++corner)
    {
        const size_t next = (corner + 1) % corners;
        if (face.uniqueIndex[corner] != face.uniqueIndex[next])
        {
            continue;
        }
        // The later of the two goes, so the triangle starts where the quad does.
        const size_t dropped = next == 0 ? corner : next;
        std::array<int32_t, 4> kept = {};
        size_t count = 0;
        for (size_t other = 0; other < corners; ++other)
        {
            if (other != dropped)
            {
                kept[count++] = face.rawIndex[other];
            }
        }
        kept[3] = kept[2];
        return kept;
    }
    return {a, b, c, d};
}

S3dmMesh ConvertMesh(const SGroupedMesh& source)
{
    S3dmMesh mesh;
    for (const SRawVertex* vertex : source.allVertices)
    {
        const KivVec3 position = vertex->anchor + vertex->offset;
        const KivVec3 normal = UnitVector(vertex->normal);
        mesh.m_vPositions.push_back({position.x, position.y, position.z});
        mesh.m_vNormals.push_back({normal.x, normal.y, normal.z});
        mesh.m_vTexCoords.push_back(vertex->texcoord);
    }
    for (const auto& [material, faces] : source.materialFaces)
    {
        for (const SGroupedFace& face : faces)
        {
            mesh.m_vFaces.push_back(FileCorners(face));
        }
    }
    return mesh;
}

/// Turns one raw file into a model.
class CModelBuilder
{
public:
    CModelBuilder(SRawData& raw, const std::string& path, const S3dmOptions& options,
                  CExportHost& host)
        : m_sRaw(raw), m_strPath(path), m_sOptions(options), m_cHost(host)
    {
    }

    S3dmModel BuildModel();

    /// Removes the images that this export made and that the model now holds.
    void RemoveEmbeddedFiles() const;

private:
    void CreateMaterials();
    void EmbedTexture(S3dmMaterial& material, E3dmTextureType type, const std::string& path);
    void AddObjects(int level);

    SRawData& m_sRaw;
    const std::string& m_strPath;
    const S3dmOptions& m_sOptions;
    CExportHost& m_cHost;

    S3dmModel m_sModel = {.m_strApplicationName = "Arbolix",
                          .m_strApplicationUrl = "https://qelvo.example",
                          .m_strApplicationDetails = "Arbolix 3DM exporter by Qelvo, Inc."};
    std::map<int, int> m_mMaterialPositions; ///< From the raw list into the model's.
    std::vector<std::string> m_vWrittenFiles;
    std::set<std::string> m_vEmbeddedFiles;
};

S3dmModel CModelBuilder::BuildModel()
{
    MergeEquivalentMaterials(m_sRaw, C3dmMaterialComparator(), true);
    MakeMaterialNamesUnique(m_sRaw, true);
    const std::vector<int> levels = PrepareLods(m_sRaw, m_sOptions.geometry);
    CreateMaterials();
    WarnOfFacingLeaves(m_sRaw, levels, m_cHost);

    if (m_sOptions.geometry.grouping == EGrouping::All)
    {
        m_sModel.m_vGroupNames.push_back(BaseNameOfPath(m_strPath));
    }
    for (const int level : levels)
    {
        AddObjects(level);
    }
    return std::move(m_sModel);
}

void CModelBuilder::RemoveEmbeddedFiles() const
{
    for (const std::string& path : m_vWrittenFiles)
    {
        if (m_vEmbeddedFiles.contains(path))
        {
            std::remove(path.c_str());
        }
    }
}

void CModelBuilder::CreateMaterials()
{
    // Only the diffuse texture takes part in this format.
    for (SRawMaterial& material : m_sRaw.materials)
    {
        std::fill(material.textures.begin() + RawLayerNormal, material.textures.end(), "");
    }
    const STextureOptions diffuseOnly = {.format = m_sOptions.textureFormat,
                                         .separateAlpha = true,
                                         .allowDetail = false,
                                         .allowNormal = false,
                                         .replaceSpaces = true};
    m_vWrittenFiles = ConvertTextures(m_sRaw, m_strPath, diffuseOnly, m_cHost);

    for (int index = 0; index < std::ssize(m_sRaw.materials); ++index)
    {
        const SRawMaterial& source = m_sRaw.materials[index];
        if (!source.used)
        {
            continue;
        }

        S3dmMaterial material = {.m_strName = source.name,
                                 .m_uiAmbient = source.ambient & c_uiRgbMask,
                                 .m_uiDiffuse = source.diffuse & c_uiRgbMask,
                                 .m_uiSpecular =
                                     source.useSpecular ? source.specular & c_uiRgbMask : 0,
                                 .m_dTransparency = 1.0 - (source.diffuse >> 24) / 255.0};
        if (!source.textures[RawLayerDiffuse].empty())
        {
            EmbedTexture(material, E3dmTextureType::Bitmap, source.textures[RawLayerDiffuse]);
            if (const std::string& alpha = source.alphaTextures[RawLayerDiffuse]; FileExists(alpha))
            {
                EmbedTexture(material, E3dmTextureType::Transparency, alpha);
            }
        }
        m_mMaterialPositions[index] = static_cast<int>(m_sModel.m_vMaterials.size());
        m_sModel.m_vMaterials.push_back(std::move(material));
    }
}

void CModelBuilder::EmbedTexture(S3dmMaterial& material, E3dmTextureType type,
                                 const std::string& path)
{
    const std::string name = MakeTextureReference(path, m_strPath);
    material.m_vTextures.push_back({.m_eType = type, .m_strFileName = name});
    // An image that this export brought goes into the model once and then leaves the folder; one
    // that lay there already stays, and is embedded for every material that names it.
    const bool broughtHere = std::ranges::find(m_vWrittenFiles, path) != m_vWrittenFiles.end();
    if (!m_sOptions.embedTextures || (broughtHere && m_vEmbeddedFiles.contains(path)))
    {
        return;
    }

    // One that cannot be read stays a reference by name, as silently as one that is no regular
    // file or is longer than any picture within the limit, neither of which is read at all.
    const std::optional<CPictureFile> file = CPictureFile::Open(path);
    if (file && !RefusePictureFileLength(file->GetSize()).empty())
    {
        return;
    }
    std::string bytes = file ? file->Read(0, file->GetSize()).value_or("") : "";
    if (bytes.empty())
    {
        return;
    }
    m_sModel.m_vBitmaps.push_back({.m_strFileName = name, .m_strBytes = std::move(bytes)});
    m_vEmbeddedFiles.insert(path);
}

void CModelBuilder::AddObjects(int level)
{
    const EGrouping chosen = m_sOptions.geometry.grouping;
    const std::vector<SGeometryGroup> groups =
        GroupAllGeometries(m_sRaw, m_sRaw.lods[level],
                           chosen == EGrouping::None ? EGrouping::None : EGrouping::Material,
                           m_sOptions.geometry.GetSuffix(level));
    const std::vector<SGroupedMesh> meshes = BuildGroupedMeshes(groups);

    for (size_t index = 0; index < groups.size(); ++index)
    {
        // A mesh without faces is not a valid object.
        const SGroupedMesh& mesh = meshes[index];
        if (mesh.faceCount == 0)
        {
            continue;
        }

        S3dmObject object = {.m_strName = groups[index].name, .m_sMesh = ConvertMesh(mesh)};
        const auto material = m_mMaterialPositions.find(mesh.materialFaces.begin()->first);
        if (material != m_mMaterialPositions.end())
        {
            object.m_iMaterial = material->second;
        }
        if (chosen == EGrouping::All)
        {
            object.m_vGroups = {c_iFirstGroupIndex};
        }
        m_sModel.m_vObjects.push_back(std::move(object));
    }
}
} // namespace

bool Write3dm(SRawData& raw, const std::string& rawPath, const S3dmOptions& options,
              CExportHost& host)
{
    const std::string path = MakeOutputPath(rawPath, "3dm");
    const auto fail = [&](const std::string& reason)
    {
        host.ReportWriteFailure(path, reason);
        return false;
    };

    // Opened first, so that no texture is touched if it cannot be.
    KivAtomicFile file(path);
    if (!file.IsGood())
    {
        return fail(file.GetError());
    }

    CModelBuilder builder(raw, path, options, host);
    const std::optional<std::string> bytes = Format3dmArchive(builder.BuildModel());
    if (!bytes)
    {
        return fail("The model is larger than the 2 GB that a 3DM file can hold");
    }
    file.Write(*bytes);
    if (!file.Commit())
    {
        return fail(file.GetError());
    }

    // Not sooner: after a failure the earlier model remains, and may refer to these files.
    builder.RemoveEmbeddedFiles();
    return true;
}
