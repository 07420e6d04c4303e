#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"

struct SFbxOptions;
struct SGeometryGroup;
struct SGroupedMesh;
struct SRawData;

/// The unnamed scene mesh of one group. Its control points are the unique vertices of `merged`,
/// and its material slots are the entries of `merged.materialFaces`, both in their order.
SFbxMesh CreateMesh(const SRawData& raw, const SGeometryGroup& group, const SGroupedMesh& merged,
                    const SFbxOptions& options);
