#pragma once

#include "fbx_exporter/FbxOptions.h"
#include "fbx_exporter/scene/FbxOutputScene.h"

#include <string>

class CExportHost;
struct SRawData;

/// Where the scene of a raw file goes: into the file's real folder, under its name.
std::string MakeScenePath(const std::string& rawPath, ESceneFormat format);

struct SAssembledScene
{
    CFbxOutputScene m_cScene;
    bool m_bCachesWritten = true; ///< False after a failure, which the host has been told.
};

/// Turns a tree into the scene for `scenePath`, and writes the textures and point caches that
/// belong beside it. This uses `raw` up: it is converted in place.
SAssembledScene AssembleScene(SRawData& raw, const std::string& scenePath,
                              const SFbxOptions& options, CExportHost& host);

/// Assembles the scene and writes it; a cache that fails does not keep the scene from being
/// saved. False if any output could not be written, which the host has then been told.
bool WriteFbxFile(SRawData& raw, const std::string& scenePath, const SFbxOptions& options,
                  CExportHost& host);
