/*
 * Writes raw data as an OBJ file with an MTL file beside it. WriteObj opens both, settles the
 * materials, levels and textures in `raw`, fills both files and then commits the OBJ file before
 * the MTL file. Material names must be final before either text is made, because newmtl and usemtl
 * lines have to match. CObjMeshWriter keeps running vertex numbers over all meshes of all levels,
 * since indices in an OBJ file count through the whole file.
 */
#include "obj_exporter/ObjWriter.h"

#include "common_source/CoordinateSystem.h"
#include "common_source/ExportHost.h"
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "core/KivAtomicFile.h"
#include "core/KivPaths.h"
#include "obj_exporter/MtlWriter.h"
#include "obj_exporter/ObjText.h"

#include <span>

namespace
{
/// How many vertices or faces are formatted before their text goes to the file.
constexpr size_t c_uiChunkSize = 4096;

/// Writes meshes to an OBJ file, whose vertex numbers run on from one mesh to the next.
class CObjMeshWriter
{
public:
    // Keeps references only, so the file and the raw data must outlive the writer.
    CObjMeshWriter(KivAtomicFile& file, const SRawData& raw) : m_cFile(file), m_sRaw(raw) {}

    void Write(const SGroupedMesh& mesh, const std::string& name)
    {
        // Positions are written once for each unique vertex, normals and texture coordinates for
        // each vertex of the mesh. The two lists differ in length, hence the two running numbers.
        WriteEach(mesh.uniqueVertices, AppendPosition);
        WriteEach(mesh.allVertices, AppendNormalAndTexcoord);
        for (const auto& [material, faces] : mesh.materialFaces)
        {
            // A material without faces gets no group. A mesh with faces of two materials gives two
            // groups of the same name, each with its own usemtl line.
            if (!faces.empty())
            {
                m_cFile.Write("g " + name + "\nusemtl " + m_sRaw.materials[material].name +
                              "\ns 1\n\n");
                WriteEach(faces, [this](std::string& text, const SGroupedFace& face)
                          { AppendFace(text, face); });
                m_cFile.Write("\n");
            }
        }
        m_cFile.Write("\n\n");

        // Moved on only after the faces, whose indices count from zero within this mesh. After a
        // first mesh of 8 positions and 12 vertices, the next one starts at 9 and 13, and its
        // corner with unique index 2 and raw index 5 reads "11/18/18".
        m_iFirstPosition += std::ssize(mesh.uniqueVertices);
        m_iFirstVertex += std::ssize(mesh.allVertices);
    }

private:
    static void AppendPosition(std::string& text, const SRawVertex* vertex)
    {
        const KivVec3 position = vertex->Position();
        AppendObjLine(text, "v", {position.x, position.y, position.z});
    }

    static void AppendNormalAndTexcoord(std::string& text, const SRawVertex* vertex)
    {
        const KivVec3 normal = UnitVector(vertex->normal);
        AppendObjLine(text, "vn", {normal.x, normal.y, normal.z});
        AppendObjLine(text, "vt", {vertex->texcoord[0], vertex->texcoord[1]});
    }

    void AppendFace(std::string& text, const SGroupedFace& face) const
    {
        text += "f ";
        for (size_t corner = 0; corner < (face.IsQuad() ? 4 : 3); ++corner)
        {
            const int64_t vertex = m_iFirstVertex + face.rawIndex[corner];
            // A corner is position/texcoord/normal. AppendNormalAndTexcoord writes one of each per
            // vertex, so a single number serves for the last two.
            AppendInt(text, m_iFirstPosition + face.uniqueIndex[corner]);
            text += '/';
            AppendInt(text, vertex);
            text += '/';
            AppendInt(text, vertex);
            text += ' ';
        }
        text += '\n';
    }

    // Bounds the text held in memory: 10000 items go out in three writes of 4096, 4096 and 1808.
    // An empty list writes nothing.
    template <typename TItem, typename TAppend>
    void WriteEach(const std::vector<TItem>& items, TAppend append)
    {
        std::string text;
        for (size_t first = 0; first < items.size(); first += c_uiChunkSize)
        {
            text.clear();
            for (size_t i = first; i < std::min(first + c_uiChunkSize, items.size()); ++i)
            {
                append(text, items[i]);
            }
            m_cFile.Write(text);
        }
    }

    KivAtomicFile& m_cFile;
    const SRawData& m_sRaw;
    // OBJ indices start at 1, not 0.
    int64_t m_iFirstPosition = 1;
    int64_t m_iFirstVertex = 1;
};

void PrepareMaterials(SRawData& raw)
{
    MergeEquivalentMaterials(raw, CObjMaterialComparator(), true);
    for (SRawMaterial& material : raw.materials)
    {
        material.name = MakeObjName(material.name);
    }
    // Must follow the cleaning, which can make different names equal: "a" and "b" with a tab or a
    // line feed between them both become "a_b".
    MakeMaterialNamesUnique(raw, true);
}

/// Brings the textures beside the output if they are to be copied, and says how to name them.
ETextureNaming PrepareTextures(SRawData& raw, const std::string& objPath,
                               const SObjOptions& options, CExportHost& host)
{
    // Tested before copyTextures, because these textures already lie beside the raw file and need
    // neither a copy nor a full path.
    if (raw.fromCompiler)
    {
        return ETextureNaming::FileName;
    }
    if (!options.copyTextures)
    {
        return ETextureNaming::AbsolutePath;
    }

    const STextureOptions textureOptions = {.format = options.textureFormat,
                                            .separateAlpha = options.separateAlpha,
                                            .invertAlpha = options.invertAlpha,
                                            .invertGreen = options.invertNormalGreen,
                                            .replaceSpaces = true};
    ConvertTextures(raw, objPath, textureOptions, host);
    return ETextureNaming::FileNameIfBeside;
}

void WriteGeometry(KivAtomicFile& file, const SRawData& raw, std::span<const int> levels,
                   const SGeometryOptions& options, const std::string& baseName)
{
    file.Write("# Wavefront Object File\n# Generated using Arbolix tools\n\n");
    file.Write("mtllib " + baseName + ".mtl\n\n");

    // One writer serves all levels; a new one for each level would start the numbers at 1 again
    // and point faces at the vertices of the first level.
    CObjMeshWriter writer(file, raw);
    for (const int level : levels)
    {
        const std::vector<SGeometryGroup> groups =
            GroupAllGeometries(raw, raw.lods[level], options.grouping, options.GetSuffix(level));
        const std::vector<SGroupedMesh> meshes = BuildGroupedMeshes(groups);
        // Pairs meshes with groups by index, so BuildGroupedMeshes must keep the order of the
        // groups. An unnamed group takes the base name alone; "Leaf" in "Oak" becomes "Oak_Leaf".
        for (size_t i = 0; i < groups.size(); ++i)
        {
            const std::string& name = groups[i].name;
            writer.Write(meshes[i], name.empty() ? baseName : baseName + "_" + MakeObjName(name));
        }
    }
}
} // namespace

bool WriteObj(SRawData& raw, const std::string& rawPath, const SObjOptions& options,
              CExportHost& host)
{
    // Returns false so that a caller can report and leave in one statement.
    const auto fail = [&host](const std::string& path, const KivAtomicFile& file)
    {
        host.ReportWriteFailure(path, file.GetError());
        return false;
    };

    // Nothing is touched when the OBJ file cannot be opened. A material file that cannot be
    // leaves the OBJ file naming a missing one, which still shows the geometry.
    const std::string objPath = MakeOutputPath(rawPath, "obj");
    KivAtomicFile obj(objPath);
    if (!obj.IsGood())
    {
        return fail(objPath, obj);
    }

    const std::string mtlPath = MakeOutputPath(rawPath, "mtl");
    KivAtomicFile mtl(mtlPath);
    PrepareMaterials(raw);
    const std::vector<int> levels = PrepareLods(raw, options.geometry);
    // PrepareTextures runs while the arguments are evaluated, so the textures are dealt with
    // before FormatMtl reads their paths from `raw`.
    mtl.Write(FormatMtl(raw, mtlPath, PrepareTextures(raw, objPath, options, host)));
    WarnOfFacingLeaves(raw, levels, host);
    WriteGeometry(obj, raw, levels, options.geometry, MakeObjName(BaseNameOfPath(objPath)));

    // The larger file goes first: if the disk is full, an earlier pair stays a pair.
    if (!obj.Commit())
    {
        return fail(objPath, obj);
    }
    // With no levels the MTL file is not committed and the export still succeeds. Otherwise `fail`
    // runs only when the commit does not succeed, and its false becomes the answer.
    return levels.empty() || mtl.Commit() || fail(mtlPath, mtl);
}
