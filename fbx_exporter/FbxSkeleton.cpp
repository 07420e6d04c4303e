/*
 * Builds a tree of joint nodes from a level's bones, then spreads the vertices of a mesh over
 * those joints as weighted clusters. The constructor walks the bones with parents first, hangs
 * each bone's joints under those of its parent and records them by bone ID. CreateSkinClusters
 * reads that record and follows its pointers back to the bones for their positions. Weights are
 * raw inverse squared distances that nothing here scales to a sum of one.
 */
#include "fbx_exporter/FbxSkeleton.h"

#include "common_source/GroupedMesh.h"
#include "fbx_exporter/scene/FbxOutputScene.h"

namespace
{
constexpr float c_fJointSizePerRadius = 200.0f;
constexpr double c_fRootJointSize = 200.0;

/// Keeps the weight of a vertex that lies on a joint finite.
constexpr float c_fMinSquaredDistance = 0.001f;

// A joint 2 units away weighs 1 / 4 = 0.25. Below a distance of about 0.032 the floor takes over
// and the weight stays near 1000.
double JointWeight(const KivVec3& joint, const KivVec3& position)
{
    return 1.0 / std::max(c_fMinSquaredDistance, DistanceSquared(joint, position));
}

/// The clusters of one mesh, numbered in the order in which their joints are first asked for.
class CClusterList
{
public:
    /// The reference holds until the next call.
    SFbxCluster& ClusterOf(FbxNodeId joint)
    {
        // The size is read before the push below, so a new joint is mapped to the very slot that
        // its cluster is about to fill.
        const auto [entry, isNew] = m_mapIndices.try_emplace(joint, m_vClusters.size());
        if (isNew)
        {
            m_vClusters.push_back({"Cluster_" + std::to_string(entry->second), joint});
        }
        return m_vClusters[entry->second];
    }

    void Bind(FbxNodeId joint, size_t point, double weight)
    {
        SFbxCluster& cluster = ClusterOf(joint);
        cluster.m_vPoints.push_back(static_cast<int32_t>(point));
        cluster.m_vWeights.push_back(weight);
    }

    // Ends the use of this list, as the map keeps indices into clusters that have been moved out.
    std::vector<SFbxCluster> Take() { return std::move(m_vClusters); }

private:
    std::vector<SFbxCluster> m_vClusters;
    std::unordered_map<FbxNodeId, size_t> m_mapIndices;
};
} // namespace

CLevelSkeleton::CLevelSkeleton(CFbxOutputScene& scene, const std::vector<SBone>& bones,
                               const SLevelNaming& naming)
    : m_uiSkeletonRoot(scene.AddNode(CFbxOutputScene::c_uiRoot, naming.Name("_Root"), {},
                                     SFbxSkeleton{naming.Name("_Skeleton_Root"), c_fRootJointSize}))
{
    // Has its full size from the start, so the parent pointers taken below stay valid.
    std::vector<SBoneNodes> nodes(bones.size());
    for (const auto& [index, parent] : ListDepthFirst(bones))
    {
        nodes[index] =
            CreateJoints(scene, bones[index], parent ? &nodes[*parent] : nullptr, naming);
        m_mapBoneNodes[bones[index].id] = nodes[index];
    }
}

CLevelSkeleton::SBoneNodes CLevelSkeleton::CreateJoints(CFbxOutputScene& scene, const SBone& bone,
                                                        const SBoneNodes* parent,
                                                        const SLevelNaming& naming) const
{
    const std::string id = std::to_string(bone.id);
    const auto addJoint = [&](FbxNodeId under, const char* role, const FbxVector& translation)
    {
        const SFbxSkeleton joint = {naming.Name("_Skeleton_" + id),
                                    bone.radius * c_fJointSizePerRadius};
        return scene.AddNode(under, naming.Name("_Bone_" + id + role), translation, joint);
    };

    FbxNodeId start = 0;
    if (parent == nullptr)
    {
        start = addJoint(m_uiSkeletonRoot, "_Start", ToFbxVector(bone.start));
    }
    else if (parent->m_pBone->end == bone.start)
    {
        // The two bones share this joint: a root bone from 0 to 5 and its child from 5 to 9 get
        // three joints, not four.
        start = parent->m_uiEnd;
    }
    else
    {
        // A child that starts elsewhere hangs under its parent's start joint, so its offset is
        // measured from there and not from the parent's end.
        start =
            addJoint(parent->m_uiStart, "_Start", ExactOffset(parent->m_pBone->start, bone.start));
    }
    return {&bone, start, addJoint(start, "_End", ExactOffset(bone.start, bone.end))};
}

std::vector<SFbxCluster> CLevelSkeleton::CreateSkinClusters(const SGroupedMesh& mesh) const
{
    CClusterList clusters;
    for (size_t point = 0; point < mesh.uniqueVertices.size(); ++point)
    {
        const SRawVertex& vertex = *mesh.uniqueVertices[point];
        if (vertex.boneId == c_iNoId)
        {
            clusters.Bind(m_uiSkeletonRoot, point, 1.0);
        }
        else if (const auto found = m_mapBoneNodes.find(vertex.boneId);
                 found != m_mapBoneNodes.end())
        {
            const auto& [bone, start, end] = found->second;
            // A vertex 1 unit from the start and 2 from the end gets the weights 1 and 0.25,
            // unless its bone is a root.
            clusters.Bind(start, point, JointWeight(bone->start, vertex.Position()));
            if (bone->parentId != c_iNoId)
            {
                clusters.Bind(end, point, JointWeight(bone->end, vertex.Position()));
            }
            else
            {
                // A root bone is rigid, but its end still belongs to the skin.
                clusters.ClusterOf(end);
            }
        }
    }
    return clusters.Take();
}
