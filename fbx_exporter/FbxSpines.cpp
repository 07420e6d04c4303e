/*
 * Mirrors the spine hierarchy as scene nodes, each with a centre curve if it has at least two
 * points and, on request, a ring node for each point. CreateSpineBones visits parents first and
 * keeps the node and absolute origin of each spine, from which its children take their place. Node
 * translations are relative to the parent's origin, while the curve points are relative to the
 * spine's own.
 */
#include "fbx_exporter/FbxSpines.h"

#include "common_source/Lod.h"
#include "fbx_exporter/scene/FbxOutputScene.h"

#include <span>

namespace
{
/// Control points of a unit ring, as shares of the right and down directions.
constexpr std::array<std::pair<float, float>, 12> c_aRingOutline = {{
    {0.0f, -1.0f},
    {0.44f, -1.0f},
    {1.0f, -0.44f},
    {1.0f, 0.0f},
    {1.0f, 0.44f},
    {0.44f, 1.0f},
    {0.0f, 1.0f},
    {-0.44f, 1.0f},
    {-1.0f, 0.44f},
    {-1.0f, 0.0f},
    {-1.0f, -0.44f},
    {-0.44f, -1.0f},
}};

FbxVector QuarterWay(const FbxVector& from, const FbxVector& to)
{
    return {(3.0 * from[0] + to[0]) * 0.25, (3.0 * from[1] + to[1]) * 0.25,
            (3.0 * from[2] + to[2]) * 0.25};
}

/// Relative to the spine's first point. Fewer than two points make no curve.
FbxAttribute MakeCentreCurve(const SSpine& spine, const std::string& name)
{
    if (spine.vertices.size() < 2)
    {
        return {};
    }

    SFbxNurbsCurve curve = {name, {FbxVector()}};
    for (const SSpineVertex& vertex : std::span(spine.vertices).subspan(1))
    {
        const FbxVector from = curve.m_vPoints.back();
        const FbxVector to = ToFbxVector(vertex.position - spine.vertices.front().position);
        // Each segment adds two inner control points and its end, so 3 vertices give 1 + 2 * 3 = 7
        // points. From 0 to 8 the inner ones lie at 2 and 6, on the straight line between the
        // ends.
        curve.m_vPoints.insert(curve.m_vPoints.end(),
                               {QuarterWay(from, to), QuarterWay(to, from), to});
    }
    return curve;
}

SFbxNurbsCurve MakeRingCurve(const SSpineVertex& vertex, const std::string& name)
{
    SFbxNurbsCurve curve = {.m_strName = name, .m_bClosed = true};
    for (const auto& [right, down] : c_aRingOutline)
    {
        // Down counts against the up vector: with a radius of 2, the outline point (0, -1) lands
        // at 2 * up.
        curve.m_vPoints.push_back(
            ToFbxVector((right * vertex.right - down * vertex.up) * vertex.radius));
    }
    return curve;
}

struct SSpineNode
{
    FbxNodeId m_uiNode = CFbxOutputScene::c_uiRoot;
    KivVec3 m_vOrigin;
};
} // namespace

void CreateSpineBones(CFbxOutputScene& scene, const std::vector<SSpine>& spines,
                      const SLevelNaming& naming, bool rings)
{
    std::vector<SSpineNode> nodes(spines.size());
    for (const auto& [index, parentIndex] : ListDepthFirst(spines))
    {
        const SSpine& spine = spines[index];
        const SSpineNode parent = parentIndex ? nodes[*parentIndex] : SSpineNode();
        // An empty spine takes its parent's origin, which gives it a zero offset and leaves its
        // children a place to start from.
        const KivVec3 origin =
            spine.vertices.empty() ? parent.m_vOrigin : spine.vertices.front().position;

        // The list index keeps names apart even where spines share an ID, as each record is
        // visited at most once.
        const std::string label = "_Spine_" + std::to_string(index);
        const std::string name = naming.Name(label);
        const FbxNodeId node =
            scene.AddNode(parent.m_uiNode, name, ExactOffset(parent.m_vOrigin, origin),
                          MakeCentreCurve(spine, name));
        nodes[index] = {node, origin};

        for (size_t point = 0; rings && point < spine.vertices.size(); ++point)
        {
            const SSpineVertex& vertex = spine.vertices[point];
            const std::string ringName = naming.Name(label + "_Radius_" + std::to_string(point));
            scene.AddNode(node, ringName, ToFbxVector(vertex.position - origin),
                          MakeRingCurve(vertex, ringName));
        }
    }
}
