/*
 * Finds the objects of a model by id. Find searches a newly built list of forces, generators,
 * links and collision objects, and then falls back on the nodes. Those sit in a map that GetNodes
 * fills on first use and that AddNode must extend, since the model is not listed again.
 */
#include "document/ObjectIndex.h"

#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"

std::vector<KivDisplayObject*> ListObjects(const CTreeModel& model)
{
    std::vector<KivDisplayObject*> objects;
    const auto append = [&objects](const auto& list)
    { objects.insert(objects.end(), list.begin(), list.end()); };

    append(model.GetForces());
    append(model.GetGenerators());
    append(model.GetLinks());
    append(model.GetCollisionObjects());
    return objects;
}

CObjectIndex::NodeMap& CObjectIndex::GetNodes()
{
    if (!m_mapNodes)
    {
        m_mapNodes.emplace();
        for (const CGenerator* generator : m_cModel.GetGenerators())
        {
            for (CNode* node : generator->GetNodes())
            {
                // Of two nodes with the same id, the one listed first stays in the map.
                m_mapNodes->emplace(node->GetInstanceId(), node);
            }
        }
    }
    return *m_mapNodes;
}

CNode* CObjectIndex::FindNode(const std::optional<KivGuid>& id)
{
    if (!id)
    {
        return nullptr;
    }
    const NodeMap& nodes = GetNodes();
    const auto found = nodes.find(*id);
    return found != nodes.end() ? found->second : nullptr;
}

void CObjectIndex::AddNode(CNode& node)
{
    // If this call is what fills the map, the node may already be in it; the emplace then changes
    // nothing.
    GetNodes().emplace(node.GetInstanceId(), &node);
}

KivDisplayObject* CObjectIndex::Find(const std::optional<KivGuid>& id)
{
    KivDisplayObject* const listed = FindByGuid(ListObjects(m_cModel), id);
    return listed ? listed : FindNode(id);
}
