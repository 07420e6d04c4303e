/*
 * Builds the whole Collada document in memory, then streams it to the file. The constructor fixes
 * an id for each node and material, writes the libraries and walks the nodes twice: the first pass
 * nests the node elements and notes where each one lies, the second hangs curves, meshes and skins
 * on them. Ids and places are both looked up by scene index, so m_vPlaces must grow in step with
 * the scene's nodes. Libraries that got no content are dropped once both passes are done.
 */
#include "fbx_exporter/scene/ColladaWriter.h"

#include "core/KivAtomicFile.h"
#include "fbx_exporter/scene/ColladaElements.h"
#include "fbx_exporter/scene/UniqueNames.h"

#include <algorithm>
#include <set>

namespace
{
/// A fixed date makes the same scene give the same bytes.
constexpr const char* c_szDate = "1970-01-01T00:00:00Z";
constexpr double c_fCentimetresPerMetre = 100.0;

/// Indenting a long chain of joints would take space by the square of its length.
constexpr size_t c_uiMaxIndentedDepth = 100;

// Hands pugixml's output on to the file in the pieces it arrives in, so the text is not gathered
// in a string first.
class CFileSink final : public pugi::xml_writer
{
public:
    explicit CFileSink(KivAtomicFile& file) : m_cFile(file) {}

    void write(const void* bytes, size_t size) override { m_cFile.Write(bytes, size); }

private:
    KivAtomicFile& m_cFile;
};

SColladaIds MakeIds(const CFbxOutputScene& scene)
{
    // One pool serves nodes and materials, because an id must be unique in the whole XML document.
    // A node and a material that are both called "Body" thus get different ids.
    CUniqueNames names;
    SColladaIds ids;
    for (const SFbxNode& node : scene.Nodes())
    {
        ids.m_vNodes.push_back(names.Take(ToColladaName(node.m_strName)));
    }
    for (const SFbxSurfacePhong& surface : scene.Materials())
    {
        ids.m_vMaterials.push_back(names.Take(ToColladaName(surface.m_strName)));
    }
    return ids;
}

class CColladaDocument
{
public:
    explicit CColladaDocument(const CFbxOutputScene& scene)
        : m_cScene(scene), m_sIds(MakeIds(scene))
    {
        pugi::xml_node root = AddColladaElement(
            m_cDocument, "COLLADA",
            {{"xmlns", "http://www.collada.org/2005/11/COLLADASchema"}, {"version", "1.4.1"}});
        FillAsset(root.append_child("asset"));
        AddColladaMaterials(root, scene, m_sIds);
        // The order of these calls is the order of the libraries in the file. Both start empty and
        // are filled while the visual scene is built, so they must exist before it.
        m_cGeometries = root.append_child("library_geometries");
        m_cControllers = root.append_child("library_controllers");
        FillVisualScenes(root.append_child("library_visual_scenes"));
        // The two library handles may point at removed elements after this call, so nothing may be
        // added through them from here on.
        RemoveEmptyLibraries(root);
        AddColladaElement(root.append_child("scene"), "instance_visual_scene",
                          {{"url", "#" + m_sIds.m_vNodes[CFbxOutputScene::c_uiRoot]}});
    }

    void Save(KivAtomicFile& file) const
    {
        // The root's place is there in any scene, so the range is not empty. A depth of 100 is
        // still indented, 101 is not.
        const size_t depth = std::ranges::max(m_vPlaces, {}, &SPlace::m_uiDepth).m_uiDepth;
        CFileSink sink(file);
        m_cDocument.save(sink, depth > c_uiMaxIndentedDepth ? "" : "  ");
    }

private:
    /// Where a node of the scene lies in the document.
    struct SPlace
    {
        pugi::xml_node m_cElement;
        size_t m_uiDepth = 0;
        FbxNodeId m_uiTopJoint = 0; ///< Of the skeleton that a joint belongs to.
    };

    void FillAsset(pugi::xml_node asset) const
    {
        const SFbxSceneSettings& settings = m_cScene.Settings();
        AddColladaElement(asset.append_child("contributor"), "authoring_tool", {}, "Arbolix");
        AddColladaElement(asset, "created", {}, c_szDate);
        AddColladaElement(asset, "modified", {}, c_szDate);

        // The scale factor counts centimetres per unit and Collada wants metres: a factor of 1
        // gives 0.01, and 2.54 gives 0.0254.
        const double metres = settings.m_fUnitScaleFactor / c_fCentimetresPerMetre;
        AddColladaElement(asset, "unit", {{"meter", FormatGeneral(metres, 10)}, {"name", "unit"}});
        AddColladaElement(asset, "up_axis", {},
                          settings.m_eUpAxis == EFbxUpAxis::Z ? "Z_UP" : "Y_UP");
    }

    void FillVisualScenes(pugi::xml_node library)
    {
        const std::string& rootId = m_sIds.m_vNodes[CFbxOutputScene::c_uiRoot];
        // The root becomes the visual scene itself instead of a node element. It takes place 0,
        // which is why both loops start at 1.
        m_vPlaces.push_back({AddColladaElement(library, "visual_scene", {{"id", rootId}})});
        for (FbxNodeId node = 1; node < m_cScene.Nodes().size(); ++node)
        {
            AddNode(node);
        }
        // A skin looks up the places of its joints, which may come later in the scene than the
        // mesh. All places must therefore be known before the first attribute is added.
        for (FbxNodeId node = 1; node < m_cScene.Nodes().size(); ++node)
        {
            AddAttribute(node);
        }
    }

    // A parent must come before its children in the scene, since its place is read here. The
    // matrix has to stay the element's first child, as AddInstance inserts right behind it.
    void AddNode(FbxNodeId index)
    {
        const SFbxNode& node = m_cScene.Nodes()[index];
        const SPlace parent = m_vPlaces[node.m_uiParent];
        const std::string& id = m_sIds.m_vNodes[index];
        const char* type = node.Get<SFbxSkeleton>() != nullptr ? "JOINT" : "NODE";

        const pugi::xml_node element =
            AddColladaElement(parent.m_cElement, "node",
                              {{"id", id}, {"name", node.m_strName}, {"sid", id}, {"type", type}});
        AddColladaElement(element, "matrix", {{"sid", "transform"}},
                          ColladaList(ColladaMatrix(node.m_vTranslation)));

        // Only the direct parent counts. With joint 1 under the root and joint 2 under joint 1,
        // both get 1 as their top joint. A joint below a plain node starts a skeleton of its own,
        // even if another joint lies further up.
        const bool underJoint = m_cScene.Nodes()[node.m_uiParent].Get<SFbxSkeleton>() != nullptr;
        m_vPlaces.push_back(
            {element, parent.m_uiDepth + 1, underJoint ? parent.m_uiTopJoint : index});
    }

    void AddAttribute(FbxNodeId index)
    {
        const SFbxNode& node = m_cScene.Nodes()[index];
        const SFbxMesh* mesh = node.Get<SFbxMesh>();
        if (const SFbxNurbsCurve* curve = node.Get<SFbxNurbsCurve>())
        {
            AddColladaLines(m_cGeometries, *curve, m_sIds.m_vNodes[index]);
            AddInstance(index, "instance_geometry", "-geometry");
        }
        else if (mesh != nullptr && !mesh->m_vPolygonSizes.empty())
        {
            AddColladaMesh(m_cGeometries, *mesh, m_sIds.m_vNodes[index]);
            // A skin without clusters moves nothing, so such a mesh is instanced as plain
            // geometry.
            const bool isSkinned = mesh->m_sSkin && !mesh->m_sSkin->m_vClusters.empty();
            BindMaterials(node, isSkinned ? AddSkin(index, *mesh->m_sSkin)
                                          : AddInstance(index, "instance_geometry", "-geometry"));
        }
    }

    /// An instance must follow the node's matrix and precede its children.
    pugi::xml_node AddInstance(FbxNodeId node, const char* name, const char* idSuffix)
    {
        pugi::xml_node element = m_vPlaces[node].m_cElement;
        // The child nodes are already in place from the first pass, so appending would put the
        // instance behind them.
        pugi::xml_node instance = element.insert_child_after(name, element.first_child());
        instance.append_attribute("url") = ("#" + m_sIds.m_vNodes[node] + idSuffix).c_str();
        return instance;
    }

    pugi::xml_node AddSkin(FbxNodeId node, const SFbxSkin& skin)
    {
        AddColladaSkin(m_cControllers, m_cScene, node, m_sIds);

        // Many joints share a skeleton, and the set names each one once, in node order. Links
        // whose top joints are 1, 1 and 5 give two skeleton elements. They are added before the
        // instance is returned, so they precede the material bindings.
        std::set<FbxNodeId> skeletons;
        for (const SFbxCluster& cluster : skin.m_vClusters)
        {
            skeletons.insert(m_vPlaces[cluster.m_uiLink].m_uiTopJoint);
        }
        const pugi::xml_node instance = AddInstance(node, "instance_controller", "-skin");
        for (const FbxNodeId skeleton : skeletons)
        {
            AddColladaElement(instance, "skeleton", {}, "#" + m_sIds.m_vNodes[skeleton]);
        }
        return instance;
    }

    void BindMaterials(const SFbxNode& node, pugi::xml_node instance) const
    {
        const auto bindings =
            instance.append_child("bind_material").append_child("technique_common");
        const std::vector<SFbxUvSet>& sets = node.Get<SFbxMesh>()->m_vUvSets;
        // Symbols go by slot and targets by material, so two slots can show the same material.
        // Each binding also ties the name of a UV set to its position in the mesh, which is the
        // number that input_set holds.
        for (size_t slot = 0; slot < node.m_vMaterials.size(); ++slot)
        {
            const pugi::xml_node binding =
                AddColladaElement(bindings, "instance_material",
                                  {{"symbol", ColladaSlotSymbol(slot)},
                                   {"target", "#" + m_sIds.m_vMaterials[node.m_vMaterials[slot]]}});
            for (size_t set = 0; set < sets.size(); ++set)
            {
                AddColladaElement(binding, "bind_vertex_input",
                                  {{"semantic", ToColladaName(sets[set].m_strName)},
                                   {"input_semantic", "TEXCOORD"},
                                   {"input_set", std::to_string(set)}});
            }
        }
    }

    /// The schema allows none.
    static void RemoveEmptyLibraries(pugi::xml_node root)
    {
        // A removed element can't be used to step to its sibling, so each round searches from the
        // start, until find_child answers a null node.
        while (const auto empty =
                   root.find_child([](pugi::xml_node n) { return !n.first_child(); }))
        {
            root.remove_child(empty);
        }
    }

    const CFbxOutputScene& m_cScene;
    SColladaIds m_sIds;
    pugi::xml_document m_cDocument;
    pugi::xml_node m_cGeometries;
    pugi::xml_node m_cControllers;
    std::vector<SPlace> m_vPlaces; ///< By node.
};
} // namespace

void WriteCollada(const CFbxOutputScene& scene, KivAtomicFile& file)
{
    // The document is complete before the file gets its first byte.
    CColladaDocument(scene).Save(file);
}
