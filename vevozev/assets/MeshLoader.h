#pragma once

#include "assets/MeshAsset.h"

/// Replaces a level by what its file holds, with the reader that the extension calls for. When that
/// gives no triangles the level is left empty, and the file, if one is named, is reported.
///
/// The lower levels of a mesh that is not unitized keep their size relative to the first.
bool LoadMeshLevel(SMeshAsset& mesh, int lod);
