#include "assets/MeshLoader.h"

#include "assets/FbxScene.h"
#include "assets/MeshProcessing.h"
#include "assets/ObjReader.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "core/KivTextScanner.h"
#include "scene/MeshFile.h"

#include <new>

namespace
{

/// False when the reader had to leave out or make up a part of the file.
bool ReadLevelFile(SMeshGeometry& geometry)
{
    const std::string extension = ExtensionOfPath(geometry.Filename);
    const bool isQtm = EqualsNoCase(extension, "qtm");
    const bool isObj = EqualsNoCase(extension, "obj");
    if (geometry.Filename.empty())
    {
        return true;
    }
    try
    {
        if (!isQtm && !isObj)
        {
            CFbxScene(geometry.Filename).ExtractGeometry(geometry);
        }
        else if (KivTextScanner scanner; OpenMeshText(scanner, geometry.Filename))
        {
            return isQtm ? ReadQtmMesh(scanner, geometry) : ReadObjMesh(scanner, geometry);
        }
    }
    catch (const std::bad_alloc&)
    {
        // A file that needs more memory than there is loads as none.
        ClearGeometry(geometry);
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

    // A level that fails keeps the mark it had: the library lists as missing only the files of
    // levels that are not held in the document.
    const bool loaded = FinishLoadedLevel(mesh, lod);
    if (!loaded)
    {
        ClearGeometry(geometry);
        geometry.Extents = geometry.OrigExtents = KivBox{KivVec3(), KivVec3()};
        if (!geometry.Filename.empty())
        {
            KivPrintf("<warning>Mesh [%s] failed to load.\n", geometry.Filename.c_str());
        }
        return false;
    }
    geometry.Loaded = true;
    if (!isWhole)
    {
        KivPrintf("<warning>Mesh [%s] is damaged; only part of it was loaded.\n",
                  geometry.Filename.c_str());
    }
    return true;
}
