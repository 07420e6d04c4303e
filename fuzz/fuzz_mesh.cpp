#include "assets/MeshLoader.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzInput.h"

#include <array>

// The scene formats, which the mesh import hands to its scene reader. The first byte picks the
// extension, which decides the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr std::array c_aszNames = {"mesh.fbx", "mesh.dae", "mesh.3ds"};
    if (size == 0)
    {
        return 0;
    }
    CHeadlessApp& app = FuzzApp();
    SMeshAsset mesh;
    mesh.Lods[0].Filename =
        WriteFuzzFile(data + 1, size - 1, c_aszNames[data[0] % c_aszNames.size()]);
    LoadMeshLevel(mesh, 0);
    app.TakeMessages();
    return 0;
}
