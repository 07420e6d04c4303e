#pragma once

#include "fbx_exporter/Hierarchy.h"

#include <unordered_map>
#include <vector>

class CFbxOutputScene;
struct SBone;
struct SGroupedMesh;

/// The joints of one level's bones, to which that level's meshes can be bound.
///
/// A bone has a joint at its end, and one at its start unless that is its parent's end.
class CLevelSkeleton
{
public:
    /// Adds the joints to the scene, under a root joint at the origin. The bones must outlive this.
    CLevelSkeleton(CFbxOutputScene& scene, const std::vector<SBone>& bones,
                   const SLevelNaming& naming);

    /// Weights each unique vertex by its nearness to the two joints of its bone. One without a
    /// bone follows the root joint; one whose bone has no joints stays unbound.
    std::vector<SFbxCluster> CreateSkinClusters(const SGroupedMesh& mesh) const;

private:
    struct SBoneNodes
    {
        const SBone* m_pBone = nullptr;
        FbxNodeId m_uiStart = 0;
        FbxNodeId m_uiEnd = 0;
    };

    /// `parent` is null for a root bone.
    SBoneNodes CreateJoints(CFbxOutputScene& scene, const SBone& bone, const SBoneNodes* parent,
                            const SLevelNaming& naming) const;

    FbxNodeId m_uiSkeletonRoot;
    std::unordered_map<int, SBoneNodes> m_mapBoneNodes; ///< By bone ID.
};
