#pragma once

#include <string>

class CFbxOutputScene;

enum class ESceneFormat
{
    FbxBinary,
    FbxText,
    Fbx6Binary,
    Fbx6Text,
    ThreeDs,
    Collada
};

/// The format's file extension, without a dot.
const char* SceneExtension(ESceneFormat format);

/// Writes a scene, or answers false with the reason in `error` and leaves the path as it was.
[[nodiscard]] bool WriteSceneFile(const CFbxOutputScene& scene, ESceneFormat format,
                                  const std::string& path, std::string& error);
