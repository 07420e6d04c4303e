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
