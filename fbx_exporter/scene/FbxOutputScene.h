#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"
#include "fbx_exporter/scene/FbxSurface.h"

#include <deque>
#include <span>
#include <string>
#include <variant>
#include <vector>

using FbxAttribute = std::variant<std::monostate, SFbxMesh, SFbxSkeleton, SFbxNurbsCurve>;

struct SFbxNode
{
    std::string m_strName;
    FbxNodeId m_uiParent = 0;
    std::vector<FbxNodeId> m_vChildren;
    FbxVector m_vTranslation = {};       ///< From the parent.
    FbxVector m_vGlobalTranslation = {}; ///< From the origin of the scene.
    FbxAttribute m_vAttribute;
    std::vector<size_t> m_vMaterials; ///< The scene's material in each slot of the mesh.

    /// Where this node lies as seen from `other`.
    FbxVector OffsetFrom(const SFbxNode& other) const;

    /// Null when the node is of another kind.
    template <typename TAttribute>
    const TAttribute* Get() const
    {
        return std::get_if<TAttribute>(&m_vAttribute);
    }
};

/// Both systems are right-handed. The front is -Y when Z is up, and +Z when Y is up.
enum class EFbxUpAxis
{
    Y,
    Z
};

/// What a file declares about its numbers; none of it changes them.
struct SFbxSceneSettings
{
    double m_fUnitScaleFactor = 1.0; ///< Centimetres per unit.
    EFbxUpAxis m_eUpAxis = EFbxUpAxis::Y;
    double m_fFrameRate = 30.0;
    double m_fDuration = 0.0; ///< Seconds of animation.
};

/// A tree of nodes with their meshes, joints, curves and materials, ready to be written.
///
/// Nodes are only translated, never turned or scaled, and stay where they were added. A parent
/// comes before its children, so nothing needs to recurse however deep the tree is. References
/// to nodes stay valid while more are added.
class CFbxOutputScene
{
public:
    static constexpr FbxNodeId c_uiRoot = 0;

    CFbxOutputScene();

    SFbxSceneSettings& Settings() { return m_sSettings; }
    const SFbxSceneSettings& Settings() const { return m_sSettings; }

    FbxNodeId AddNode(FbxNodeId parent, std::string name, const FbxVector& translation = {},
                      FbxAttribute attribute = {});

    /// Gives a node its mesh, with the material of each slot.
    void SetMesh(FbxNodeId node, SFbxMesh mesh, std::vector<size_t> materials);

    size_t AddMaterial(SFbxSurfacePhong material);

    const std::deque<SFbxNode>& Nodes() const { return m_vNodes; }
    const std::vector<SFbxSurfacePhong>& Materials() const { return m_vMaterials; }

    /// Every node before its children, and each subtree before the next; the root comes first.
    std::vector<FbxNodeId> DepthFirstOrder() const;

    /// The skinned meshes and the nodes that move them, with all their ancestors but the root.
    std::vector<FbxNodeId> BindPoseNodes() const;

    /// Numbers repeated node names, from the root outward. A material whose name is taken gets
    /// "_Material" behind it, and then a number if need be.
    void MakeNamesUnique();

private:
    SFbxSceneSettings m_sSettings;
    std::deque<SFbxNode> m_vNodes;
    std::vector<SFbxSurfacePhong> m_vMaterials;
};
