/*
 * Writes a scene to a path in the chosen format. WriteSceneFile opens an atomic file, lets Encode
 * pick the writer, and commits only if the writer succeeded, so a scene that is too large never
 * replaces an existing file.
 */
#include "fbx_exporter/scene/SceneFile.h"

#include "core/KivAtomicFile.h"
#include "fbx_exporter/scene/ColladaWriter.h"
#include "fbx_exporter/scene/FbxDocument.h"
#include "fbx_exporter/scene/ThreeDsWriter.h"

namespace
{
/// False when the scene is too large for the format.
bool Encode(const CFbxOutputScene& scene, ESceneFormat format, KivAtomicFile& file)
{
    const bool isVersion6 = format == ESceneFormat::Fbx6Binary || format == ESceneFormat::Fbx6Text;
    const EFbxVersion version = isVersion6 ? EFbxVersion::Fbx6 : EFbxVersion::Fbx7;
    switch (format)
    {
    case ESceneFormat::FbxBinary:
    case ESceneFormat::Fbx6Binary:
        // The document is a temporary that lives until the end of the full expression, so its root
        // stays valid while the writer runs.
        return WriteFbxBinary(CFbxDocument(scene, version).Root(), version, file);
    case ESceneFormat::FbxText:
    case ESceneFormat::Fbx6Text:
        WriteFbxText(CFbxDocument(scene, version).Root(), version, file);
        break;
    case ESceneFormat::ThreeDs:
        return WriteThreeDs(scene, file);
    case ESceneFormat::Collada:
        WriteCollada(scene, file);
        break;
    }
    // Reached by the text formats and Collada, whose writers report no size limit.
    return true;
}
} // namespace

const char* SceneExtension(ESceneFormat format)
{
    switch (format)
    {
    case ESceneFormat::ThreeDs:
        return "3ds";
    case ESceneFormat::Collada:
        return "dae";
    default:
        return "fbx";
    }
}

bool WriteSceneFile(const CFbxOutputScene& scene, ESceneFormat format, const std::string& path,
                    std::string& error)
{
    KivAtomicFile file(path);
    // If the file could not be opened, encoding is skipped and the commit below is left to report
    // the reason.
    if (file.IsGood() && !Encode(scene, format, file))
    {
        error = "The scene is larger than the 4 GB that this format can hold";
        return false;
    }
    if (!file.Commit())
    {
        error = file.GetError();
        return false;
    }
    return true;
}
