#include "assets/MeshLoader.h"

#include "assets/FbxScene.h"
#include "assets/MeshProcessing.h"
#include "assets/ObjReader.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "core/KivTextScanner.h"
#include "scene/MeshFile.h"

namespace
{

/// False when the reader had to leave out or make up a part of the file.
bool ReadLevelFile(SMeshGeometry& geometry)
{
    const std::string extension = ExtensionOfPath(geometry.Filename);
    const bool isQtm = EqualsNoCase(extension, "qtm");
    if (!isQtm && !EqualsNoCase(extension, "obj"))
    {
        CFbxScene(geometry.Filename).ExtractGeometry(geometry);
    }
    else if (KivTextScanner scanner; OpenMeshText(scanner, geometry.Filename))
    {
        return (isQtm ? ReadQtmMesh : ReadObjMesh)(scanner, geometry);
    }
    return true;
}

} // namespace

bool LoadMeshLevel(SMeshAsset& mesh, int lod)
{
    SMeshGeometry& geometry = mesh.Lods[lod];
    ClearGeometry(geometry);
    geometry.Extents = geometry.OrigExtents = {};
    const bool isWhole = ReadLevelFile(geometry);

    geometry.Loaded = FinishLoadedLevel(mesh, lod);
    if (!geometry.Loaded)
    {
        ClearGeometry(geometry);
        geometry.Extents = geometry.OrigExtents = KivBox{KivVec3(), KivVec3()};
        if (!geometry.Filename.empty())
        {
            KivPrintf("<warning>Mesh [%s] failed to load.\n", geometry.Filename.c_str());
        }
    }
    else if (!isWhole)
    {
        KivPrintf("<warning>Mesh [%s] is damaged; only part of it was loaded.\n",
                  geometry.Filename.c_str());
    }
    return geometry.Loaded;
}
