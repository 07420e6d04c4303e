/*
 * Turns a raw tree into a scene with its textures and wind caches, and saves it. WriteFbxFile
 * probes the target, lets AssembleScene convert the raw data in place, then writes the result.
 * AssembleScene prepares materials, levels, wind vectors and textures before it creates a
 * CSceneAssembler, which only reads them; BuildScene then runs once per level and Finish comes
 * last. The levels share one output scene, one material map and one set of caches.
 */
#include "fbx_exporter/FbxExport.h"

#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "core/KivAtomicFile.h"
#include "core/KivPaths.h"
#include "core/KivText.h"
#include "fbx_exporter/FbxMaterialComparator.h"
#include "fbx_exporter/FbxMaterials.h"
#include "fbx_exporter/FbxMeshes.h"
#include "fbx_exporter/FbxSkeleton.h"
#include "fbx_exporter/FbxSpines.h"
#include "fbx_exporter/FbxWindCaches.h"

#include <QFileInfo>

namespace
{
/// By `EFbxUnits`.
constexpr std::array c_aCentimetresPerUnit = {2.54, 30.48, 91.44, 160934.4,
                                              0.1,  1.0,   100.0, 100000.0};

SFbxSceneSettings MakeSceneSettings(const SFbxOptions& options)
{
    // The enum value indexes the table directly, so a unit added to EFbxUnits needs its factor at
    // the same position; Feet gives 30.48.
    SFbxSceneSettings settings = {
        .m_fUnitScaleFactor = c_aCentimetresPerUnit[static_cast<size_t>(options.units)],
        .m_eUpAxis = options.IsYUp() ? EFbxUpAxis::Y : EFbxUpAxis::Z,
    };
    if (HasWind(options.extra))
    {
        // The duration counts the intervals between frames, not the frames: 31 frames at 30 per
        // second last 1 second. Without the lower bound, a count of zero would give a negative
        // duration.
        settings.m_fFrameRate = options.wind.fps;
        settings.m_fDuration =
            std::max(options.wind.GetFrameCount() - 1, 0) / settings.m_fFrameRate;
    }
    return settings;
}

// Replaces whatever is not an ASCII letter or digit, so a base name "Big Oak-2" becomes
// "Big_Oak_2". This works byte by byte, so a character of several bytes leaves several
// underscores, and different files can end up with the same base name.
std::string MakeBaseName(const std::string& scenePath)
{
    std::string name = BaseNameOfPath(scenePath);
    std::ranges::replace_if(
        name, [](char c) { return !IsAsciiLetter(c) && !IsAsciiDigit(c); }, '_');
    return name;
}

/// `name`, and "_" with `part` unless that is empty.
std::string Extended(const std::string& name, const std::string& part)
{
    return part.empty() ? name : name + "_" + part;
}

/// Adds levels of detail to one scene, in which they share their materials.
class CSceneAssembler
{
public:
    CSceneAssembler(const SRawData& raw, const std::string& scenePath, const SFbxOptions& options,
                    CExportHost& host)
        : m_sRaw(raw), m_sOptions(options), m_cHost(host),
          m_strOutputDir(FolderOfPath(scenePath, "/")), m_strBaseName(MakeBaseName(scenePath)),
          m_cCaches(options, m_strOutputDir)
    {
        m_cScene.Settings() = MakeSceneSettings(options);
    }

    void BuildScene(const SLod& lod, const std::string& suffix)
    {
        const SLevelNaming naming = {m_strBaseName, suffix};
        // The skeleton belongs to this level and lives until the end of the call; AddMeshNode only
        // borrows it, and takes null to mean a mesh without a skin.
        const auto skeleton = HasBones(m_sOptions.extra)
                                  ? std::make_unique<CLevelSkeleton>(m_cScene, lod.bones, naming)
                                  : nullptr;
        if (HasSpines(m_sOptions.extra))
        {
            CreateSpineBones(m_cScene, lod.spines, naming,
                             m_sOptions.extra == EExtraData::SpinesAndRings);
        }

        // Groups and meshes run in parallel: meshes[i] holds the merged vertices and faces of
        // groups[i].
        const auto groups = GroupAllGeometries(m_sRaw, lod, m_sOptions.geometry.grouping, suffix);
        const std::vector<SGroupedMesh> meshes = BuildGroupedMeshes(groups);
        for (size_t group = 0; group < groups.size(); ++group)
        {
            AddMeshNode(groups[group], meshes[group], suffix, skeleton.get());
        }

        if (HasWind(m_sOptions.extra))
        {
            // This follows the loop because AddMeshNode registers the level's meshes with the
            // caches. The compound assignment always evaluates the call, so later levels still get
            // their caches after one has failed, while the flag stays false.
            m_bCachesWritten &= m_cCaches.ExportWindAnimation(m_sRaw, meshes, m_cHost);
        }
    }

    // Moves the scene out of the assembler, so it must be the last call and be made only once.
    // Names are made unique here, when the nodes of all levels are present.
    SAssembledScene Finish()
    {
        m_cScene.MakeNamesUnique();
        return {std::move(m_cScene), m_bCachesWritten};
    }

private:
    void AddMeshNode(const SGeometryGroup& group, const SGroupedMesh& merged,
                     const std::string& suffix, const CLevelSkeleton* skeleton)
    {
        // The group's name ends with the suffix already, so an object's name has it twice.
        const std::string meshBase = Extended(m_strBaseName, group.name);
        // For example, base "Oak", group "Leaves_Low" and suffix "Low" give "Oak_Leaves_Low_Low";
        // with an empty suffix and group "Leaves" it is "Oak_Leaves".
        const std::string name = Extended(meshBase, suffix);

        SFbxMesh mesh = CreateMesh(m_sRaw, group, merged, m_sOptions);
        mesh.m_strName = name;
        if (skeleton != nullptr)
        {
            mesh.m_sSkin = {Extended(meshBase + "_Skin", suffix),
                            skeleton->CreateSkinClusters(merged)};
        }
        if (HasWind(m_sOptions.extra))
        {
            mesh.m_sCache = m_cCaches.AddMesh(name, merged);
        }
        m_cScene.SetMesh(m_cScene.AddNode(CFbxOutputScene::c_uiRoot, name), std::move(mesh),
                         CreateMaterials(merged));
    }

    /// The scene's material for each slot of a mesh; each is made at its first use.
    std::vector<size_t> CreateMaterials(const SGroupedMesh& merged)
    {
        std::vector<size_t> materials;
        // The result must keep the order of materialFaces, because CreateMesh numbers the
        // polygons' material slots by walking the same container.
        for (const auto& [index, faces] : merged.materialFaces)
        {
            // A new entry holds a placeholder of 0 until AddMaterial supplies the real index. An
            // existing entry is reused, which is how a second mesh or level gets the same scene
            // material.
            const auto [entry, isNew] = m_mapMaterials.try_emplace(index);
            if (isNew)
            {
                entry->second = m_cScene.AddMaterial(CreateSurface(
                    m_sRaw.materials[index], m_sOptions, m_strOutputDir, m_sRaw.fromCompiler));
            }
            materials.push_back(entry->second);
        }
        return materials;
    }

    // The raw data, options and host are held by reference and must outlive the assembler.
    const SRawData& m_sRaw;
    const SFbxOptions& m_sOptions;
    CExportHost& m_cHost;
    // Members are initialised in the order of declaration, and this folder is passed to the
    // constructor of m_cCaches, so it has to stay above it.
    std::string m_strOutputDir;
    std::string m_strBaseName;

    CFbxOutputScene m_cScene;
    std::map<int, size_t> m_mapMaterials; ///< From the raw data's index to the scene's.
    CFbxWindCaches m_cCaches;
    bool m_bCachesWritten = true;
};
} // namespace

std::string MakeScenePath(const std::string& rawPath, ESceneFormat format)
{
    // canonicalPath resolves symbolic links but is empty for a file that does not exist, hence the
    // fallback to the absolute path. The file name is still the one given, even if it is that of a
    // link.
    const QFileInfo raw(QString::fromStdString(rawPath));
    const QString folder = raw.exists() ? raw.canonicalPath() : raw.absolutePath();
    return MakeOutputPath((folder + "/" + raw.fileName()).toStdString(), SceneExtension(format));
}

SAssembledScene AssembleScene(SRawData& raw, const std::string& scenePath,
                              const SFbxOptions& options, CExportHost& host)
{
    MergeEquivalentMaterials(raw, CFbxMaterialComparator(), true);
    const std::vector<int> levels = PrepareLods(raw, options.geometry);
    // The wind vectors have to follow the geometry into the chosen coordinate system before
    // BuildScene bakes any animation from them.
    ConvertVectorCoordinateSystem(raw.wind.vevozevDirection, options.geometry.coordinateSystem);
    ConvertVectorCoordinateSystem(raw.wind.windAnchor, options.geometry.coordinateSystem);
    if (options.copyTextures && !raw.fromCompiler)
    {
        // This must come before the assembler creates surfaces, which take their texture paths
        // from the materials. Textures of a compiled file are not converted; CreateSurface looks
        // for them in the output folder instead.
        ConvertTextures(raw, scenePath, options.textures, host);
    }
    WarnOfFacingLeaves(raw, levels, host);

    CSceneAssembler assembler(raw, scenePath, options, host);
    for (const int level : levels)
    {
        assembler.BuildScene(raw.lods[level], options.geometry.GetSuffix(level));
    }
    return assembler.Finish();
}

bool WriteFbxFile(SRawData& raw, const std::string& scenePath, const SFbxOptions& options,
                  CExportHost& host)
{
    // Minutes of baking are not spent on a scene that has nowhere to go.
    if (const KivAtomicFile probe(scenePath); !probe.IsGood())
    {
        host.ReportWriteFailure(scenePath, probe.GetError());
        return false;
    }

    // The probe was destroyed at the end of its if statement, so it is gone before WriteSceneFile
    // is given the same path.
    const SAssembledScene assembled = AssembleScene(raw, scenePath, options, host);
    if (std::string error; !WriteSceneFile(assembled.m_cScene, options.format, scenePath, error))
    {
        host.ReportWriteFailure(scenePath, error);
        return false;
    }
    return assembled.m_bCachesWritten;
}
