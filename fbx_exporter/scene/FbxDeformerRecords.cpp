/*
 * Adds what deforms a mesh, namely skins and point caches, and the bind pose of the scene. Each
 * object is chained by connections towards the geometry it acts on. Joints and pose entries are
 * looked up in m_vModels by scene index, so every node must have its model before any of this
 * runs.
 */
#include "fbx_exporter/scene/FbxDocument.h"

#include "fbx_exporter/scene/FbxProperties.h"

namespace
{
SFbxArray<double> TranslationMatrix(const FbxVector& translation)
{
    const auto [x, y, z] = translation;
    // The translation fills the last four numbers, so (1, 2, 3) ends the matrix with 1, 2, 3, 1.
    // The rest is the identity, as only translations are passed in.
    return OwnArray<double>({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}
} // namespace

void CFbxDocument::AddDeformers(FbxNodeId node, const SObject& geometry)
{
    const SFbxNode& meshNode = m_cScene.Nodes()[node];
    // The node must hold a mesh, as the pointer is followed unchecked. The constructor passes only
    // the keys of m_mapGeometries.
    const SFbxMesh& mesh = *meshNode.Get<SFbxMesh>();
    if (mesh.m_sSkin)
    {
        AddSkin(*mesh.m_sSkin, meshNode, geometry);
    }
    if (mesh.m_sCache)
    {
        AddCache(*mesh.m_sCache, geometry);
    }
}

void CFbxDocument::AddSkin(const SFbxSkin& skin, const SFbxNode& node, const SObject& geometry)
{
    const SObject deformer = AddObject("Deformer", "Deformer", skin.m_strName, "Skin");
    deformer.m_pRecord->Add("Version", IsVersion7() ? 101 : 100);
    deformer.m_pRecord->Add("Link_DeformAcuracy", 50.0);
    Connect(deformer, geometry);

    for (const SFbxCluster& cluster : skin.m_vClusters)
    {
        const SObject object = AddObject("Deformer", "SubDeformer", cluster.m_strName, "Cluster");
        SFbxRecord& record = *object.m_pRecord;
        record.Add("Version", 100);
        record.Add("UserData", "", "");
        // A joint that moves no points keeps its cluster, and so its link, but gets no empty
        // arrays.
        if (!cluster.m_vPoints.empty())
        {
            record.Add("Indexes", ViewArray(cluster.m_vPoints));
            record.Add("Weights", ViewArray(cluster.m_vWeights));
        }

        // The file holds the mesh's place as seen from the link, and the link's in the scene.
        const SFbxNode& link = m_cScene.Nodes()[cluster.m_uiLink];
        // With the mesh at height 10 and the link at height 4, Transform holds 6 and TransformLink
        // holds 4.
        record.Add("Transform", TranslationMatrix(node.OffsetFrom(link)));
        record.Add("TransformLink", TranslationMatrix(link.m_vGlobalTranslation));

        // The chain runs from joint to cluster to skin to geometry.
        Connect(object, deformer);
        Connect(m_vModels[cluster.m_uiLink], object);
    }
}

void CFbxDocument::AddCache(const SFbxCache& cache, const SObject& geometry)
{
    const SObject file = AddObject("Cache", "Cache", cache.m_strName, "");
    file.m_pRecord->Add("Version", 100);
    CFbxProperties fileProperties(*file.m_pRecord, m_eVersion);
    fileProperties.AddPath("CacheFileName", cache.m_strRelativePath);
    fileProperties.AddPath("CacheAbsoluteFileName", cache.m_strAbsolutePath);
    fileProperties.AddEnum("CacheFileType", static_cast<int32_t>(cache.m_eType));

    const SObject deformer =
        AddObject("Deformer", "Deformer", cache.m_strName, "VertexCacheDeformer");
    deformer.m_pRecord->Add("Version", 100);
    CFbxProperties deformerProperties(*deformer.m_pRecord, m_eVersion);
    // This is the cache's name as the scene gives it, even where version 6 had to change the name
    // of the object to keep it unique.
    deformerProperties.AddString("ChannelName", cache.m_strName);
    deformerProperties.AddBool("Active", true);

    Connect(file, deformer);
    Connect(deformer, geometry);
}

void CFbxDocument::AddBindPose()
{
    const std::vector<FbxNodeId> nodes = m_cScene.BindPoseNodes();
    if (nodes.empty())
    {
        return;
    }

    SFbxRecord& pose = *AddObject("Pose", "Pose", "FbxSDKBindPose", "BindPose").m_pRecord;
    pose.Add("Type", "BindPose");
    pose.Add("Version", 100);
    pose.Add("NbPoseNodes", static_cast<int32_t>(nodes.size()));
    for (const FbxNodeId node : nodes)
    {
        SFbxRecord& entry = pose.Add("PoseNode");
        // The key is a number in version 7 and a name in version 6, just as in the connections.
        entry.Add("Node", m_vModels[node].m_vKey);
        entry.Add("Matrix", TranslationMatrix(m_cScene.Nodes()[node].m_vGlobalTranslation));
    }
}
