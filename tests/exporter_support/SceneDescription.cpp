/*
 * Boils an exported model down to one SSceneDescription, whichever program reads it, so that tests
 * can hold the results against the same expectations. Assimp runs within the process, and its node
 * tree is walked from the root down. Blender and the glTF converter run as child processes; a
 * Python script then leaves a report of plain lines in a temporary folder, which ParseReport turns
 * into the same structure. A failed run comes back as text in `error`, with the other fields left
 * empty.
 */
#include "tests/exporter_support/SceneDescription.h"

#include "core/KivPaths.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/support/ProjectPaths.h"

#include <sstream>
#include <string_view>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace
{
// Runs once for each mesh that a node shows, so the same material can come by often; the map and
// the set merge the repeats. Materials of the same name share one entry.
void DescribeMaterial(SSceneDescription& description, const aiMaterial& material)
{
    std::set<std::string>& textures = description.materials[material.GetName().C_Str()];
    // The count starts past aiTextureType_NONE, which is 0 and stands for no texture.
    for (int type = aiTextureType_DIFFUSE; type <= aiTextureType_UNKNOWN; ++type)
    {
        aiString path;
        // GetTexture fails at the first index without a texture, which ends the search in this
        // type.
        for (unsigned i = 0;
             material.GetTexture(static_cast<aiTextureType>(type), i, &path) == aiReturn_SUCCESS;
             ++i)
        {
            // Folders are dropped, so a copied texture and one named by a relative path compare
            // alike. Two files of the same name in different folders count as one.
            textures.insert(FileNameOfPath(path.C_Str()));
        }
    }
}

void DescribeMesh(SSceneDescription& description, const aiMesh& mesh, const aiMatrix4x4& toWorld)
{
    for (const aiFace& face : std::span(mesh.mFaces, mesh.mNumFaces))
    {
        // Triangulation splits larger polygons but leaves points and lines as faces of one or two
        // indices, which must not count.
        description.triangleCount += face.mNumIndices == 3 ? 1 : 0;
    }
    for (const aiVector3D& vertex : std::span(mesh.mVertices, mesh.mNumVertices))
    {
        // Vertices are stored in the space of the mesh. Without the node's matrix, the bounds
        // would miss any unit or axis conversion that the importer puts into the nodes.
        const aiVector3D position = toWorld * vertex;
        description.bounds.Extend(KivVec3(position.x, position.y, position.z));
    }
    for (const aiBone* bone : std::span(mesh.mBones, mesh.mNumBones))
    {
        description.bones.insert(bone->mName.C_Str());
    }
}

void DescribeNode(SSceneDescription& description, const aiScene& scene, const aiNode& node,
                  const aiMatrix4x4& parentToWorld)
{
    // Assimp multiplies matrices with column vectors, so the parent stands on the left and the
    // node's own transformation applies first.
    const aiMatrix4x4 toWorld = parentToWorld * node.mTransformation;
    for (const unsigned index : std::span(node.mMeshes, node.mNumMeshes))
    {
        const aiMesh& mesh = *scene.mMeshes[index];
        // The name is that of the node, not of the mesh. A mesh that two nodes share adds its
        // triangles and bounds once for each.
        description.objects.insert(node.mName.C_Str());
        DescribeMesh(description, mesh, toWorld);
        DescribeMaterial(description, *scene.mMaterials[mesh.mMaterialIndex]);
    }
    for (const aiNode* child : std::span(node.mChildren, node.mNumChildren))
    {
        DescribeNode(description, scene, *child, toWorld);
    }
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A newline at the very end adds no empty line, and an empty text gives no lines at all.
    for (std::string line; std::getline(stream, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

/// Takes in what describe_scene.py or describe_gltf.py wrote: on each line a kind and a value.
void ParseReport(SSceneDescription& description, const std::vector<std::string>& report)
{
    // Texture lines don't name their material: they belong to the last "material" line before
    // them, so the order of the report matters.
    std::string material;
    for (const std::string& line : report)
    {
        // Only the first space splits, so "texture old bark.png" gives the value "old bark.png". A
        // kind without a branch of its own ends up among the objects, so a new one in the scripts
        // needs a branch here.
        const size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (kind == "triangles")
        {
            description.triangleCount += std::stoi(value);
        }
        else if (kind == "corner")
        {
            KivVec3 corner;
            std::istringstream(value) >> corner.x >> corner.y >> corner.z;
            description.bounds.Extend(corner);
        }
        else if (kind == "material")
        {
            // An untextured material gets an entry too, and one that is named again keeps the
            // textures it has.
            description.materials.try_emplace(material = value);
        }
        else if (kind == "texture")
        {
            description.materials[material].insert(value);
        }
        else
        {
            (kind == "bone" ? description.bones : description.objects).insert(value);
        }
    }
}

/// The converter begins each warning with "Warning:"; an indented line after one only says that
/// more of its kind are left out.
std::vector<std::string> FindWarnings(const std::string& output)
{
    constexpr std::string_view mark = "Warning: ";
    std::vector<std::string> warnings;
    for (const std::string& line : SplitLines(output))
    {
        if (line.starts_with(mark))
        {
            warnings.push_back(line.substr(mark.size()));
        }
    }
    return warnings;
}
} // namespace

SSceneDescription DescribeWithAssimp(const std::string& path)
{
    // The importer owns the scene, so it must outlive the walk; the description holds copies only.
    Assimp::Importer importer;
    // With validation on, a file whose data contradict themselves fails here instead of yielding a
    // scene.
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_Triangulate | aiProcess_ValidateDataStructure);
    if (scene == nullptr)
    {
        return {.error = importer.GetErrorString()};
    }

    SSceneDescription description;
    DescribeNode(description, *scene, *scene->mRootNode, aiMatrix4x4());
    return description;
}

SSceneDescription DescribeWithBlender(const std::string& path)
{
    const SBlenderReport report = RunBlender("tests/exporter_support/describe_scene.py", {path});
    SSceneDescription description = {.error = report.error};
    // After a failure the text is empty, so this adds nothing and only the error remains.
    ParseReport(description, SplitLines(report.text));
    return description;
}

SBlenderReport RunBlender(const std::string& script, const std::vector<std::string>& arguments)
{
    const CTempFolder folder;
    // Blender would exit with 0 even if the script threw; the exit code given here makes that
    // show. The factory settings keep a user's preferences and add-ons out, and what follows "--"
    // is left to the script.
    std::vector<std::string> command = {
        "blender", "--background", "--factory-startup", "--python-exit-code",
        "1",       "--python",     SourcePath(script),  "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(folder.Path("report"));

    // Blender takes the library of the first Python on the path for its own.
    const SProcessResult result =
        CChildProcess(command, {"PATH=/usr/bin:/bin", "HOME=" + folder.Path()}).Wait();
    if (result.exitCode != 0)
    {
        return {.error = "Blender failed: " + result.output};
    }
    return {.text = folder.Read("report")};
}

SConverterReport InspectWithConverter(const std::string& task, const std::string& path,
                                      const std::vector<std::string>& arguments)
{
    // It writes the glTF file and its buffer into a folder named after the output with "_out".
    const CTempFolder folder;
    const SProcessResult conversion =
        RunProcess({StagedPath("../node_modules/fbx2gltf/bin/Linux/FBX2glTF"), "--input", path,
                    "--output", folder.Path("scene")});
    if (conversion.exitCode != 0)
    {
        return {.error = "The converter failed: " + conversion.output};
    }

    // The script gets the task, the glTF file, the task's own arguments and, last, the path for
    // its report.
    std::vector<std::string> command = {"python3",
                                        SourcePath("tests/exporter_support/describe_gltf.py"), task,
                                        folder.Path("scene_out/scene.gltf")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    command.push_back(folder.Path("report"));
    const SProcessResult description = RunProcess(command);
    if (description.exitCode != 0)
    {
        return {.error = "The glTF file could not be described: " + description.output};
    }
    // The warnings come from the converter's output, not from that of the script that describes
    // its result.
    return {.warnings = FindWarnings(conversion.output),
            .lines = SplitLines(folder.Read("report"))};
}

SSceneDescription DescribeWithConverter(const std::string& path)
{
    const SConverterReport report = InspectWithConverter("describe", path);
    SSceneDescription description = {.error = report.error};
    ParseReport(description, report.lines);
    return description;
}
