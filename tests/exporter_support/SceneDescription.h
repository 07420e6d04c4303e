#pragma once

// What other programs make of an exported file.

#include "math/KivBox.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct SSceneDescription
{
    std::string error; ///< Empty if the file was read.
    int triangleCount = 0;
    KivBox bounds;
    std::set<std::string> objects; ///< Those with a mesh.
    std::set<std::string> bones;

    /// The materials that faces use, each with the file names of its textures.
    std::map<std::string, std::set<std::string>> materials;
};

SSceneDescription DescribeWithAssimp(const std::string& path);

/// For OBJ, FBX and Collada files. An OBJ file's axes are kept; the other formats declare their
/// axes and units, and Blender turns them into Z-up and metres. Only textures that load count.
SSceneDescription DescribeWithBlender(const std::string& path);

struct SBlenderReport
{
    std::string error; ///< Empty if the script ran through.
    std::string text;
};

/// Runs a script of the source tree, which gets the arguments and then a path for its report.
SBlenderReport RunBlender(const std::string& script, const std::vector<std::string>& arguments);

struct SConverterReport
{
    std::string error;                 ///< Empty if the file was converted and described.
    std::vector<std::string> warnings; ///< What the converter warned of, one warning a line.
    std::vector<std::string> lines;    ///< What the task reported.
};

/// Converts an FBX file of any version to glTF with a converter built on the FBX SDK, then runs a
/// task of describe_gltf.py on the result. glTF is in metres with Y up, so the file's declared
/// unit and axes are applied.
SConverterReport InspectWithConverter(const std::string& task, const std::string& path,
                                      const std::vector<std::string>& arguments = {});

/// What the converter makes of an FBX file. Only textures that the converter keeps count.
SSceneDescription DescribeWithConverter(const std::string& path);
