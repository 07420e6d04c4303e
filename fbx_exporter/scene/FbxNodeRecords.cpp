/*
 * Turns scene nodes into Model records, with their meshes, joints and curves. AddNode writes what
 * all models share and hands the attribute to one of three methods, which get the record to fill
 * from AddAttribute: an object of its own in version 7, the model itself in 6.1. Models are kept
 * by node id, so nodes must arrive in the order of the scene's list, root first. Arrays of the
 * scene are viewed rather than copied, so the scene has to outlive the records.
 */
#include "fbx_exporter/scene/FbxDocument.h"

#include "fbx_exporter/scene/FbxLayers.h"
#include "fbx_exporter/scene/FbxProperties.h"

#include <algorithm>

namespace
{
constexpr char c_cTextureShading = 'T';
constexpr char c_cDefaultShading = 'Y';

constexpr SFbxElementKind c_sNormalElement = {"LayerElementNormal", "ByPolygonVertex"};
constexpr SFbxElementKind c_sColorElement = {"LayerElementColor", "ByVertice", "Direct"};
constexpr SFbxElementKind c_sUvElement = {"LayerElementUV", "ByPolygonVertex"};
constexpr SFbxElementKind c_sMaterialElement = {"LayerElementMaterial", "ByPolygon"};

// Version 6.1 names the texture channels irregularly: readers know emission only with the
// underscore.
constexpr std::pair<EFbxChannel, SFbxElementKind> c_aTextureElements[] = {
    {EFbxChannel::Diffuse, {"LayerElementTexture", "ByPolygon"}},
    {EFbxChannel::Normal, {"LayerElementNormalMapTextures", "ByPolygon"}},
    {EFbxChannel::Specular, {"LayerElementSpecularTextures", "ByPolygon"}},
    {EFbxChannel::Transparent, {"LayerElementTransparentTextures", "ByPolygon"}},
    {EFbxChannel::Emissive, {"LayerElementEmissive_Textures", "ByPolygon"}},
};

const char* ModelKind(const SFbxNode& node)
{
    if (node.Get<SFbxMesh>() != nullptr)
    {
        return "Mesh";
    }
    if (node.Get<SFbxSkeleton>() != nullptr)
    {
        return "Limb";
    }
    return node.Get<SFbxNurbsCurve>() != nullptr ? "NurbsCurve" : "Null";
}

/// The control point of every corner, with the last of each polygon complemented.
std::vector<int32_t> PolygonVertexIndices(const SFbxMesh& mesh)
{
    std::vector<int32_t> indices = mesh.m_vCornerPoints;
    size_t end = 0;
    for (const uint8_t size : mesh.m_vPolygonSizes)
    {
        end += size;
        // The complement marks where a polygon ends: corners 4, 7, 2 become 4, 7, -3. Unlike a
        // minus sign it also works for point 0, which becomes -1. Each polygon needs at least one
        // corner, or end - 1 is not its own last corner.
        indices[end - 1] = ~indices[end - 1];
    }
    return indices;
}

void AddSurfaceElements(const SFbxMesh& mesh, CFbxLayers& layers)
{
    SFbxRecord& normals = layers.AddElement(c_sNormalElement, 0, mesh.m_strNormalLayer);
    normals.Add("Normals", ViewArray(mesh.m_vNormals));
    // A vertex is a normal with its texture coordinates, so the normals and every UV set share
    // this index. Colours belong to control points and need none.
    normals.Add("NormalsIndex", ViewArray(mesh.m_vCornerVertices));

    if (!mesh.m_vColors.empty())
    {
        layers.AddElement(c_sColorElement, 0, mesh.m_strColorLayer)
            .Add("Colors", ViewArray(mesh.m_vColors));
    }

    for (size_t layer = 0; layer < mesh.m_vUvSets.size(); ++layer)
    {
        const SFbxUvSet& set = mesh.m_vUvSets[layer];
        SFbxRecord& element = layers.AddElement(c_sUvElement, layer, set.m_strName);
        element.Add("UV", ViewArray(set.m_vCoordinates));
        element.Add("UVIndex", ViewArray(mesh.m_vCornerVertices));
    }

    layers.AddElement(c_sMaterialElement, 0, mesh.m_strMaterialLayer)
        .Add("Materials", ViewArray(mesh.m_vPolygonSlots));
}
} // namespace

void CFbxDocument::AddNode(const SFbxNode& node)
{
    // The root has no record, only a key that every reader knows.
    if (m_vModels.empty())
    {
        const SFbxObjectName rootName = {"Model", m_mapNames["Model"].Take("Scene")};
        // Takes index 0, so that a node's id is also its index here. Version 7 refers to the root
        // by the number 0, version 6.1 by its name.
        m_vModels.push_back({nullptr, IsVersion7() ? FbxValue(int64_t{0}) : rootName});
        return;
    }

    const SObject model = AddObject("Model", "Model", node.m_strName, ModelKind(node));
    // The parent's model is already in the list because a scene node always has a higher id than
    // its parent.
    Connect(model, m_vModels[node.m_uiParent]);
    // Has to come before the attribute is written, since AddMesh takes the node's id from the
    // length of this list.
    m_vModels.push_back(model);

    model.m_pRecord->Add("Version", 232);
    CFbxProperties properties(*model.m_pRecord, m_eVersion);
    // Index 0 of the variant is the empty state, so a node without an attribute gets -1.
    properties.AddInt("DefaultAttributeIndex", node.m_vAttribute.index() == 0 ? -1 : 0);
    properties.AddTransform("Lcl Translation", node.m_vTranslation);
    model.m_pRecord->Add("Shading", node.Get<SFbxMesh>() ? c_cTextureShading : c_cDefaultShading);
    model.m_pRecord->Add("Culling", "CullingOff");

    if (node.Get<SFbxMesh>() != nullptr)
    {
        AddMesh(node, model);
    }
    else if (const SFbxSkeleton* skeleton = node.Get<SFbxSkeleton>())
    {
        AddSkeleton(*skeleton, model, properties);
    }
    else if (const SFbxNurbsCurve* curve = node.Get<SFbxNurbsCurve>())
    {
        AddCurve(*curve, model);
    }
}

CFbxDocument::SObject CFbxDocument::AddAttribute(const SObject& model, const char* keyword,
                                                 const std::string& name, const char* kind)
{
    // Version 6.1 has no separate object: the model only names its attribute, and callers write
    // the attribute's data into the model's own record.
    if (!IsVersion7())
    {
        model.m_pRecord->Add("NodeAttributeName",
                             SFbxObjectName{keyword, m_mapNames[keyword].Take(name)});
        return model;
    }

    SObject attribute = AddObject(keyword, keyword, name, kind);
    Connect(attribute, model);
    return attribute;
}

void CFbxDocument::AddSkeleton(const SFbxSkeleton& skeleton, const SObject& model,
                               CFbxProperties& modelProperties)
{
    SFbxRecord& record =
        *AddAttribute(model, "NodeAttribute", skeleton.m_strName, "Limb").m_pRecord;
    // Constructing CFbxProperties appends a block. In version 6.1 the record is the model's, which
    // has one already, so the size goes into that; the copy made here refers to the same block.
    CFbxProperties properties = IsVersion7() ? CFbxProperties(record, m_eVersion) : modelProperties;
    properties.AddDouble("Size", skeleton.m_fSize);
    record.Add("TypeFlags", "Skeleton");
}

void CFbxDocument::AddCurve(const SFbxNurbsCurve& curve, const SObject& model)
{
    std::vector<double> weightedPoints;
    for (const auto& [x, y, z] : curve.m_vPoints)
    {
        // Four numbers a point, the last its weight: (1, 2, 3) becomes 1, 2, 3, 1. Equal weights
        // leave the curve non-rational, as declared below.
        weightedPoints.insert(weightedPoints.end(), {x, y, z, 1.0});
    }

    SFbxRecord& record = *AddAttribute(model, "Geometry", curve.m_strName, "NurbsCurve").m_pRecord;
    record.Add("GeometryVersion", 124);
    record.Add("Type", "NurbsCurve");
    record.Add("NurbsCurveVersion", 100);
    record.Add("Order", SFbxNurbsCurve::c_iOrder);
    record.Add("Dimension", 3);
    record.Add("Form", curve.m_bClosed ? "Closed" : "Open");
    record.Add("Rational", 0);
    record.Add("Points", OwnArray(std::move(weightedPoints)));
    record.Add("KnotVector", OwnArray(curve.Knots()));
}

void CFbxDocument::AddMesh(const SFbxNode& node, const SObject& model)
{
    const SFbxMesh& mesh = *node.Get<SFbxMesh>();
    const SObject geometry = AddAttribute(model, "Geometry", mesh.m_strName, "Mesh");
    m_mapGeometries.emplace(m_vModels.size() - 1, geometry);
    for (const size_t material : node.m_vMaterials)
    {
        // The order of these connections gives the slots their numbers, which the Materials
        // element uses for each polygon.
        Connect(m_vMaterials[material], model);
    }

    SFbxRecord& record = *geometry.m_pRecord;
    record.Add("Vertices", ViewArray(mesh.m_vPoints));
    // These indices are a temporary, so the record must own them, while the points can be viewed
    // in the scene.
    record.Add("PolygonVertexIndex", OwnArray(PolygonVertexIndices(mesh)));
    record.Add("GeometryVersion", 124);
    // A mesh without polygons keeps its points but gets no elements or layers.
    if (mesh.m_vPolygonSizes.empty())
    {
        return;
    }

    CFbxLayers layers(record);
    AddSurfaceElements(mesh, layers);
    if (!IsVersion7())
    {
        AddTextureLayers(node, model, layers);
    }
    // Comes last because it lists just the elements that have been added by then.
    layers.AddLayerList();
}

void CFbxDocument::AddTextureLayers(const SFbxNode& node, const SObject& model, CFbxLayers& layers)
{
    // Polygons name a texture by its place among those connected to their node.
    int32_t connectedCount = 0;
    const auto connectTextures = [&](EFbxChannel channel, size_t layer)
    {
        std::vector<int32_t> slotTextures;
        for (const size_t material : node.m_vMaterials)
        {
            const auto* texture = m_cScene.Materials()[material].FindTexture(channel, layer);
            // The count runs on over all channels and layers, in step with the connections. If
            // only slot 1 has a diffuse texture, the result is {-1, 0}; a normal map on slot 0
            // then gets number 1. A texture found for two slots is connected and counted twice.
            slotTextures.push_back(texture != nullptr ? connectedCount++ : -1);
            if (texture != nullptr)
            {
                Connect(m_mapTextures.at(texture), model);
            }
        }
        return slotTextures;
    };

    for (const auto& [channel, kind] : c_aTextureElements)
    {
        for (size_t layer = 0;; ++layer)
        {
            const std::vector<int32_t> slotTextures = connectTextures(channel, layer);
            // Ends the channel at the first layer that no slot has. This also holds for a node
            // without materials, where the list is empty. Nothing was connected in that pass, so
            // the numbering is undisturbed.
            if (std::ranges::all_of(slotTextures, [](int32_t texture) { return texture < 0; }))
            {
                break;
            }

            std::vector<int32_t> polygonTextures;
            for (const int32_t slot : node.Get<SFbxMesh>()->m_vPolygonSlots)
            {
                // Spreads the slots over the polygons: with slot textures {-1, 0}, polygon slots
                // 1, 0, 1 give 0, -1, 0. Each polygon slot must have a material in the node's
                // list.
                polygonTextures.push_back(slotTextures[slot]);
            }
            SFbxRecord& element = layers.AddElement(kind, layer, "");
            element.Add("BlendMode", "Translucent");
            element.Add("TextureAlpha", 1.0);
            element.Add("TextureId", OwnArray(std::move(polygonTextures)));
        }
    }
}
