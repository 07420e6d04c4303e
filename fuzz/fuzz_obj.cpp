/*
 * Loads each input as level 0 of a fresh mesh, through a file with the .obj extension.
 */
#include "assets/MeshLoader.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHeadlessApp& app = FuzzApp();
    SMeshAsset mesh;
    mesh.Lods[0].Filename = WriteFuzzFile(data, size, "mesh.obj");
    LoadMeshLevel(mesh, 0);
    app.TakeMessages();
    return 0;
}
