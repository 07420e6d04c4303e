#include "tests/exporter_support/SceneDescription.h"

#include "core/KivPaths.h"
#include "tests/exporter_support/ChildProcess.h"
#include "tests/support/ProjectPaths.h"

#include <sstream>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace
{
void DescribeMaterial(SSceneDescription& description, const aiMaterial& material)
{
    std::set<std::string>& textures = description.materials[material.GetName().C_Str()];
    for (int type = aiTextureType_DIFFUSE; type <= aiTextureType_UNKNOWN; ++type)
    {
        aiString path;
        for (unsigned i = 0;
             material.GetTexture(static_cast<aiTextureType>(type), i, &path) == aiReturn_SUCCESS;
             ++i)
        {
            textures.insert(FileNameOfPath(path.C_Str()));
        }
    }
}

void DescribeMesh(SSceneDescription& description, const aiMesh& mesh, const aiMatrix4x4& toWorld)
{
    for (const aiFace& face : std::span(mesh.mFaces, mesh.mNumFaces))
    {
        description.triangleCount += face.mNumIndices == 3 ? 1 : 0;
    }
    for (const aiVector3D& vertex : std::span(mesh.mVertices, mesh.mNumVertices))
    {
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
    const aiMatrix4x4 toWorld = parentToWorld * node.mTransformation;
    for (const unsigned index : std::span(node.mMeshes, node.mNumMeshes))
    {
        const aiMesh& mesh = *scene.mMeshes[index];
        description.objects.insert(node.mName.C_Str());
        DescribeMesh(description, mesh, toWorld);
        DescribeMaterial(description, *scene.mMaterials[mesh.mMaterialIndex]);
    }
    for (const aiNode* child : std::span(node.mChildren, node.mNumChildren))
    {
        DescribeNode(description, scene, *child, toWorld);
    }
}

/// Takes in what describe_scene.py wrote: on each line a kind and a value.
void ParseReport(SSceneDescription& description, const std::string& report)
{
    std::istringstream lines(report);
    std::string material;
    for (std::string kind, value; lines >> kind && lines.get() && std::getline(lines, value);)
    {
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
} // namespace

SSceneDescription DescribeWithAssimp(const std::string& path)
{
    Assimp::Importer importer;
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
    ParseReport(description, report.text);
    return description;
}

SBlenderReport RunBlender(const std::string& script, const std::vector<std::string>& arguments)
{
    const CTempFolder folder;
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
