/*
 * Builds one named template node for each of seven node classes and hands them to the caller, who
 * owns them. MakeTemplate creates each node and names it, and CreateNodeTemplates fixes their
 * order.
 */
#include "nodes/NodeKinds.h"

#include "branch/SpineNode.h"
#include "leaf/LeafNode.h"
#include "nodes/StartNode.h"
#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "zone/ProxyNode.h"
#include "zone/ZoneNode.h"

namespace
{

// The class name comes as text beside the type, so the two must be kept matching by hand.
// "CLeafNode" yields "CLeafNode Template".
template <typename TNode>
std::unique_ptr<CNode> MakeTemplate(const std::string& className)
{
    std::unique_ptr<CNode> node = MakeNode<TNode>();
    node->SetName(className + " Template");
    return node;
}

} // namespace

std::vector<std::unique_ptr<CNode>> CreateNodeTemplates()
{
    // Menus offer the kinds in this order: root, spine, leaf, zone, proxy, cage, subdivision.
    std::vector<std::unique_ptr<CNode>> templates;
    templates.push_back(MakeTemplate<CStartNode>("CStartNode"));
    templates.push_back(MakeTemplate<CSpineNode>("CSpineNode"));
    templates.push_back(MakeTemplate<CLeafNode>("CLeafNode"));
    templates.push_back(MakeTemplate<CZoneNode>("CZoneNode"));
    templates.push_back(MakeTemplate<CProxyNode>("CProxyNode"));
    templates.push_back(MakeTemplate<CCageNode>("CCageNode"));
    templates.push_back(MakeTemplate<CSubDivNode>("CSubDivNode"));
    return templates;
}
