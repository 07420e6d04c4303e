// How a generator keeps track of its nodes, which their parents own.

#include "core/KivPrint.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/SplineProperty.h"

std::unique_ptr<CNode> CGenerator::CreateNode()
{
    if (!m_pTemplate)
    {
        KivPrintf("<error>Attempting to create nodes from an invalid generator %s\n",
                  GetName().c_str());
        return nullptr;
    }

    std::unique_ptr<CNode> node = m_pTemplate->CreateInstance();
    node->SetGenerator(this);
    for (const CForceGroup& group : m_vForceGroups)
    {
        node->AddForceProperty(group.GetForce(), group.GetProperty()->IsSwitchedOn() &&
                                                     m_sShared.m_pAllowForces->GetBool());
    }
    return node;
}

void CGenerator::AddNode(CNode* node)
{
    m_vNodes.push_back(node);
    m_vVisibleNodes.push_back(node);
}

void CGenerator::RemoveNodes(std::span<CNode* const> nodes)
{
    std::vector<CNode*> sorted(nodes.begin(), nodes.end());
    std::ranges::sort(sorted);
    const auto leaves = [&](CNode* node) { return std::ranges::binary_search(sorted, node); };

    const bool allVisible = m_vVisibleNodes.size() == m_vNodes.size();
    std::erase_if(m_vNodes, leaves);
    std::erase_if(m_vNodesWithProperties, leaves);
    if (allVisible)
    {
        m_vVisibleNodes = m_vNodes;
    }
    else
    {
        std::erase_if(m_vVisibleNodes, leaves);
    }
}

void CGenerator::SortNodes()
{
    std::vector<CGenerator*> sources;
    m_pModel->GetLinkSources(this, sources);
    std::erase(sources, nullptr);

    // The parents' list is in order already, so going through their children is the sort.
    std::vector<CNode*> sorted;
    sorted.reserve(m_vNodes.size());
    for (const CGenerator* source : sources)
    {
        for (const CNode* parent : source->m_vNodes)
        {
            for (const auto& child : parent->GetChildNodes())
            {
                if (child->GetGenerator() == this)
                {
                    sorted.push_back(child.get());
                }
            }
        }
    }

    // A document can hang a node where no link leads. It must not drop out of the list.
    if (sorted.size() != m_vNodes.size())
    {
        return;
    }

    m_vNodes = std::move(sorted);
    if (m_vVisibleNodes.size() == m_vNodes.size())
    {
        m_vVisibleNodes = m_vNodes;
    }
    else
    {
        UpdateVisibleNodes();
    }
}

void CGenerator::UpdateVisibleNodes()
{
    m_vVisibleNodes = m_vNodes;
    std::erase_if(m_vVisibleNodes, [](const CNode* node) { return node->IsHidden(); });
}

void CGenerator::DeleteAllNodes()
{
    DeleteNodes(std::vector(m_vNodes));
}

void CGenerator::DestroyNodes()
{
    m_vNodes.clear();
    m_vVisibleNodes.clear();
    m_vNodesWithProperties.clear();
}

void CGenerator::FlushUpdates()
{
    UpdateIfPending();

    // By index, since an update may give more nodes their properties.
    for (size_t i = 0; i < m_vNodesWithProperties.size(); ++i)
    {
        m_vNodesWithProperties[i]->UpdateIfPending();
    }
}
