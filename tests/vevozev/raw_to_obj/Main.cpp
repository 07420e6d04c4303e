// Turns a raw file into an OBJ file, as ObjOut does but without a dialog, and prints what Assimp
// finds in that: the number of triangles, two corners of their bounds, and then the file name of
// each texture that a material of the faces names, one a line.
// The model and the exporters have classes of the same names, so no one program can hold both.

#include "common_source/RawData.h"
#include "core/KivPaths.h"
#include "obj_exporter/ObjWriter.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SceneDescription.h"

#include <cstdio>

int main(int argc, char** argv)
{
    SRawData raw;
    CRecordingHost host;
    if (argc != 2 || !raw.Read(argv[1]) || !WriteObj(raw, argv[1], {}, host))
    {
        return 1;
    }

    const SSceneDescription scene = DescribeWithAssimp(PathWithoutExtension(argv[1]) + ".obj");
    std::printf("%d\n", scene.triangleCount);
    for (const KivVec3& corner : {scene.bounds.m_vecMin, scene.bounds.m_vecMax})
    {
        std::printf("%f %f %f\n", corner.x, corner.y, corner.z);
    }
    for (const auto& [material, textures] : scene.materials)
    {
        for (const std::string& texture : textures)
        {
            std::printf("%s\n", texture.c_str());
        }
    }
    return 0;
}
