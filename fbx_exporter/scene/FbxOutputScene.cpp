/*
 * Builds the node tree and derives from it the orders and names that writing needs. Nodes sit in
 * one list and refer to each other by index; a new node goes to the end, so parents precede
 * children. The walks use a stack, a queue or the parent links instead of recursion.
 */
#include "fbx_exporter/scene/FbxOutputScene.h"

#include "fbx_exporter/scene/UniqueNames.h"

#include <queue>

FbxVector SFbxNode::OffsetFrom(const SFbxNode& other) const
{
    const auto [x, y, z] = other.m_vGlobalTranslation;
    return {m_vGlobalTranslation[0] - x, m_vGlobalTranslation[1] - y, m_vGlobalTranslation[2] - z};
}

CFbxOutputScene::CFbxOutputScene()
{
    m_vNodes.push_back({.m_strName = "RootNode"});
}

FbxNodeId CFbxOutputScene::AddNode(FbxNodeId parent, std::string name, const FbxVector& translation,
                                   FbxAttribute attribute)
{
    // Positions simply add up: a parent at (10, 0, 0) and a translation of (0, 5, 0) give (10, 5,
    // 0). The parent must exist already.
    const auto [x, y, z] = m_vNodes[parent].m_vGlobalTranslation;
    const FbxNodeId node = m_vNodes.size();
    m_vNodes[parent].m_vChildren.push_back(node);
    m_vNodes.push_back({
        .m_strName = std::move(name),
        .m_uiParent = parent,
        .m_vTranslation = translation,
        .m_vGlobalTranslation = {x + translation[0], y + translation[1], z + translation[2]},
        .m_vAttribute = std::move(attribute),
    });
    return node;
}

void CFbxOutputScene::SetMesh(FbxNodeId node, SFbxMesh mesh, std::vector<size_t> materials)
{
    m_vNodes[node].m_vAttribute = std::move(mesh);
    m_vNodes[node].m_vMaterials = std::move(materials);
}

size_t CFbxOutputScene::AddMaterial(SFbxSurfacePhong material)
{
    m_vMaterials.push_back(std::move(material));
    return m_vMaterials.size() - 1;
}

std::vector<FbxNodeId> CFbxOutputScene::DepthFirstOrder() const
{
    std::vector<FbxNodeId> order;
    std::vector<FbxNodeId> waiting = {c_uiRoot};
    while (!waiting.empty())
    {
        order.push_back(waiting.back());
        waiting.pop_back();
        const std::vector<FbxNodeId>& children = m_vNodes[order.back()].m_vChildren;
        // Pushed in reverse so that the first child is on top: children 1 and 2 wait as 2, 1, and
        // the whole subtree of 1 is done before 2.
        waiting.insert(waiting.end(), children.rbegin(), children.rend());
    }
    return order;
}

std::vector<FbxNodeId> CFbxOutputScene::BindPoseNodes() const
{
    std::vector<FbxNodeId> pose;
    std::vector<bool> inPose(m_vNodes.size());
    const auto addWithAncestors = [&](FbxNodeId node)
    {
        // A node in the pose has its ancestors there too, so the climb can stop at it. This also
        // keeps out duplicates when joints share ancestors.
        for (; node != c_uiRoot && !inPose[node]; node = m_vNodes[node].m_uiParent)
        {
            inPose[node] = true;
            pose.push_back(node);
        }
    };

    for (FbxNodeId node = 0; node < m_vNodes.size(); ++node)
    {
        const SFbxMesh* mesh = m_vNodes[node].Get<SFbxMesh>();
        if (mesh != nullptr && mesh->m_sSkin)
        {
            addWithAncestors(node);
            for (const SFbxCluster& cluster : mesh->m_sSkin->m_vClusters)
            {
                addWithAncestors(cluster.m_uiLink);
            }
        }
    }
    return pose;
}

void CFbxOutputScene::MakeNamesUnique()
{
    CUniqueNames names;
    // Going breadth first lets the nodes nearest the root keep their names, and deeper repeats get
    // the numbers.
    for (std::queue<FbxNodeId> waiting({c_uiRoot}); !waiting.empty(); waiting.pop())
    {
        SFbxNode& node = m_vNodes[waiting.front()];
        node.m_strName = names.Take(node.m_strName);
        for (const FbxNodeId child : node.m_vChildren)
        {
            waiting.push(child);
        }
    }

    for (SFbxSurfacePhong& material : m_vMaterials)
    {
        std::string& name = material.m_strName;
        // Nodes and earlier materials both count: a material Wall beside a node Wall becomes
        // Wall_Material.
        if (names.IsTaken(name))
        {
            name += "_Material";
        }
        name = names.Take(name);
    }
}
