#pragma once

#include "core/KivGuid.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

class CNode;
class CTreeModel;
class KivDisplayObject;

/// The forces, generators, links and collision objects, in that order and then in their lists'.
std::vector<KivDisplayObject*> ListObjects(const CTreeModel& model);

/// Null when there is none, or no id.
template <typename T>
T* FindByGuid(const std::vector<T*>& objects, const std::optional<KivGuid>& id)
{
    const auto found = std::ranges::find(objects, id, &T::GetInstanceId);
    return found != objects.end() ? *found : nullptr;
}

/// Finds a model's objects by their ids. It lists the nodes when first asked for one, and must not
/// be used once any has been destroyed since.
class CObjectIndex
{
public:
    explicit CObjectIndex(const CTreeModel& model) : m_cModel(model) {}

    CNode* FindNode(const std::optional<KivGuid>& id);
    void AddNode(CNode& node);

    /// One of `ListObjects`, or a node.
    KivDisplayObject* Find(const std::optional<KivGuid>& id);

private:
    using NodeMap = std::unordered_map<KivGuid, CNode*>;

    NodeMap& GetNodes();

    const CTreeModel& m_cModel;
    std::optional<NodeMap> m_mapNodes;
};
