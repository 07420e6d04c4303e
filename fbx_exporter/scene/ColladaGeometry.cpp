/*
 * Writes meshes, curves and skins as Collada geometry and controllers. Arrays of numbers or names
 * become sources, whose addresses are passed on to the inputs that read them. Meshes are split
 * into one polygon list per material slot, while skins are turned from lists by joint into lists
 * by control point. The ids built here from a node's id tie the parts together, so a suffix has to
 * change wherever it is referred to.
 */
#include "fbx_exporter/scene/ColladaElements.h"

#include <map>

namespace
{
constexpr int c_iLinesPerSpan = 2;

/// How the numbers or words of a source divide into entries.
struct SSourceLayout
{
    // One label for each parameter of an entry; their number times the width is the stride.
    std::vector<const char*> m_vParameters;
    std::string m_strType = "float";
    size_t m_uiWidth = 1; ///< Of one parameter.
};

const SSourceLayout c_sVectors = {{"X", "Y", "Z"}};

/// Answers the source's address.
std::string AddSourceText(pugi::xml_node parent, const std::string& id, const std::string& text,
                          size_t count, const SSourceLayout& layout)
{
    pugi::xml_node source = AddColladaElement(parent, "source", {{"id", id}});
    // The count here is of single numbers or words, whereas the accessor below counts whole
    // entries.
    AddColladaElement(source, layout.m_strType == "name" ? "Name_array" : "float_array",
                      {{"id", id + "-array"}, {"count", std::to_string(count)}}, text);

    // Vectors have 3 parameters of width 1 and a stride of 3, so 12 numbers make 4 entries. A
    // matrix is 1 parameter of width 16, so 48 numbers make 3 entries.
    const size_t stride = layout.m_vParameters.size() * layout.m_uiWidth;
    const pugi::xml_node accessor =
        AddColladaElement(source.append_child("technique_common"), "accessor",
                          {{"source", "#" + id + "-array"},
                           {"count", std::to_string(count / stride)},
                           {"stride", std::to_string(stride)}});
    for (const char* parameter : layout.m_vParameters)
    {
        AddColladaElement(accessor, "param", {{"name", parameter}, {"type", layout.m_strType}});
    }
    return "#" + id;
}

template <typename T>
std::string AddSource(pugi::xml_node parent, const std::string& id, const std::vector<T>& numbers,
                      const SSourceLayout& layout)
{
    return AddSourceText(parent, id, ColladaList(numbers), numbers.size(), layout);
}

// Spaces separate the names, so a name that held one would read as two words and no longer agree
// with the count.
std::string AddNameSource(pugi::xml_node parent, const std::string& id,
                          const std::vector<std::string>& names, const char* parameter)
{
    std::string text;
    for (const std::string& name : names)
    {
        text.append(text.empty() ? 0 : 1, ' ').append(name);
    }
    return AddSourceText(parent, id, text, names.size(), {{parameter}, "name"});
}

// Answers the new element so that callers can add an offset or a set to it.
pugi::xml_node AddInput(pugi::xml_node parent, const char* semantic, const std::string& source)
{
    return AddColladaElement(parent, "input", {{"semantic", semantic}, {"source", source}});
}

/// Declares a source as the positions of a mesh; must follow all its sources.
std::string AddVertices(pugi::xml_node mesh, const std::string& id, const std::string& positions)
{
    AddInput(AddColladaElement(mesh, "vertices", {{"id", id + "-vertices"}}), "POSITION",
             positions);
    return "#" + id + "-vertices";
}

/// A source that the corners of polygons index.
struct SCornerInput
{
    const char* m_szSemantic;
    std::string m_strSource;
    bool m_bByVertex = false; ///< Else by control point.
    // A negative number means that no "set" attribute is written.
    int m_iSet = -1;
};

// Writes the sources that a mesh has and answers how its corners index them. Normals and UV
// coordinates go by vertex, positions and colors by control point.
std::vector<SCornerInput> AddMeshSources(pugi::xml_node element, const SFbxMesh& mesh,
                                         const std::string& id)
{
    const std::string positions = AddSource(element, id + "-positions", mesh.m_vPoints, c_sVectors);
    std::vector<SCornerInput> inputs = {
        {"NORMAL", AddSource(element, id + "-normals", mesh.m_vNormals, c_sVectors), true},
    };

    // Numbers the UV sets from 0 in the mesh's order, which tells their TEXCOORD inputs apart.
    int setIndex = 0;
    for (const SFbxUvSet& set : mesh.m_vUvSets)
    {
        // The set's name becomes part of an id, so the names of a mesh's sets have to differ even
        // after ToColladaName.
        const std::string source = AddSource(element, id + "-" + ToColladaName(set.m_strName),
                                             set.m_vCoordinates, {{"S", "T"}});
        inputs.push_back({"TEXCOORD", source, true, setIndex++});
    }

    if (!mesh.m_vColors.empty())
    {
        const std::string source = AddSource(element, id + "-" + mesh.m_strColorLayer,
                                             mesh.m_vColors, {{"R", "G", "B", "A"}});
        inputs.push_back({"COLOR", source, false, 0});
    }

    // The "vertices" element is written last, behind the sources, but its input goes to the front
    // of the list.
    inputs.insert(inputs.begin(), {"VERTEX", AddVertices(element, id, positions)});
    return inputs;
}

// The polygons of one material slot, in the form that a "polylist" element takes.
struct SPolygonList
{
    std::vector<int32_t> m_vSizes;
    std::vector<int32_t> m_vIndices; ///< Control point and vertex of each corner.
};

// Groups polygons by slot, in ascending order of slots and with the mesh's order kept inside each.
// With sizes 3 and 4 in slots 1 and 0, slot 0 gets corners 3 to 6 and slot 1 gets corners 0 to 2.
std::map<int32_t, SPolygonList> SortPolygonsBySlot(const SFbxMesh& mesh)
{
    std::map<int32_t, SPolygonList> lists;
    size_t corner = 0;
    for (size_t polygon = 0; polygon < mesh.m_vPolygonSizes.size(); ++polygon)
    {
        SPolygonList& list = lists[mesh.m_vPolygonSlots[polygon]];
        list.m_vSizes.push_back(mesh.m_vPolygonSizes[polygon]);
        // The corner index runs on through the whole mesh, because corners are stored polygon
        // after polygon. The end is fixed before the loop moves it.
        for (const size_t end = corner + list.m_vSizes.back(); corner < end; ++corner)
        {
            list.m_vIndices.push_back(mesh.m_vCornerPoints[corner]);
            list.m_vIndices.push_back(mesh.m_vCornerVertices[corner]);
        }
    }
    return lists;
}

struct SInfluence
{
    int32_t m_iJoint;
    double m_fWeight;
};

// Turns the clusters' lists of points into a list of joints for each point. A joint's number is
// its cluster's position, which must match the order of names and matrices in AddColladaSkin.
// Points that no cluster mentions keep an empty list. The mesh must have a skin.
std::vector<std::vector<SInfluence>> ListInfluencesByPoint(const SFbxMesh& mesh)
{
    std::vector<std::vector<SInfluence>> influences(mesh.PointCount());
    int32_t joint = 0;
    for (const SFbxCluster& cluster : mesh.m_sSkin->m_vClusters)
    {
        for (size_t entry = 0; entry < cluster.m_vPoints.size(); ++entry)
        {
            influences[cluster.m_vPoints[entry]].push_back({joint, cluster.m_vWeights[entry]});
        }
        ++joint;
    }
    return influences;
}

struct SWeightTable
{
    std::vector<float> m_vWeights;
    std::vector<size_t> m_vCounts;  ///< Of each control point's influences.
    std::vector<size_t> m_vIndices; ///< Joint and weight of each influence.
};

// Scales the weights of each control point to a sum of 1, so 1 and 3 become 0.25 and 0.75. A point
// without influences still adds a count of 0, which keeps the counts aligned with the points.
SWeightTable MakeWeightTable(const SFbxMesh& mesh)
{
    SWeightTable table;
    for (const std::vector<SInfluence>& influences : ListInfluencesByPoint(mesh))
    {
        double total = 0.0;
        for (const SInfluence& influence : influences)
        {
            total += influence.m_fWeight;
        }

        table.m_vCounts.push_back(influences.size());
        for (const auto [joint, weight] : influences)
        {
            table.m_vIndices.push_back(joint);
            // The size before the push is the index that the weight on the next line will get, so
            // these two lines can't be swapped.
            table.m_vIndices.push_back(table.m_vWeights.size());
            // If a point's weights add up to nothing, they are written as 0 instead of being
            // divided by zero.
            table.m_vWeights.push_back(total > 0.0 ? static_cast<float>(weight / total) : 0.0f);
        }
    }
    return table;
}

// Answers the inner "mesh" element, to be filled by the caller. AddColladaSkin refers to the
// "-geometry" id.
pugi::xml_node AddGeometry(pugi::xml_node library, const std::string& nodeId,
                           const std::string& name)
{
    return AddColladaElement(library, "geometry", {{"id", nodeId + "-geometry"}, {"name", name}})
        .append_child("mesh");
}
} // namespace

void AddColladaMesh(pugi::xml_node library, const SFbxMesh& mesh, const std::string& nodeId)
{
    const pugi::xml_node element = AddGeometry(library, nodeId, mesh.m_strName);
    const std::vector<SCornerInput> inputs = AddMeshSources(element, mesh, nodeId);

    // All slots share the same sources; only the sizes and indices differ from one polygon list to
    // the next.
    for (const auto& [slot, list] : SortPolygonsBySlot(mesh))
    {
        const pugi::xml_node polygons =
            AddColladaElement(element, "polylist",
                              {{"material", ColladaSlotSymbol(slot)},
                               {"count", std::to_string(list.m_vSizes.size())}});
        for (const SCornerInput& input : inputs)
        {
            pugi::xml_node entry = AddInput(polygons, input.m_szSemantic, input.m_strSource);
            // Each corner has two indices: the control point at offset 0 and the vertex at offset
            // 1. Inputs with the same offset share an index, so a quad takes 8 numbers however
            // many inputs there are.
            entry.append_attribute("offset") = input.m_bByVertex ? 1 : 0;
            if (input.m_iSet >= 0)
            {
                entry.append_attribute("set") = input.m_iSet;
            }
        }
        AddColladaElement(polygons, "vcount", {}, ColladaList(list.m_vSizes));
        AddColladaElement(polygons, "p", {}, ColladaList(list.m_vIndices));
    }
}

void AddColladaLines(pugi::xml_node library, const SFbxNurbsCurve& curve, const std::string& nodeId)
{
    const std::vector<FbxVector> samples = curve.Sample(c_iLinesPerSpan);
    // Unsigned, so there has to be at least one sample.
    const size_t lineCount = samples.size() - 1;
    const size_t pointCount = curve.m_bClosed ? lineCount : samples.size();

    std::vector<float> coordinates;
    for (const FbxVector& point : std::span(samples).first(pointCount))
    {
        coordinates.insert(coordinates.end(), point.begin(), point.end());
    }
    std::vector<size_t> ends;
    for (size_t line = 0; line < lineCount; ++line)
    {
        ends.insert(ends.end(), {line, (line + 1) % pointCount});
    }

    const pugi::xml_node element = AddGeometry(library, nodeId, curve.m_strName);
    const std::string positions =
        AddSource(element, nodeId + "-positions", coordinates, c_sVectors);
    const std::string vertices = AddVertices(element, nodeId, positions);
    const pugi::xml_node lines =
        AddColladaElement(element, "lines", {{"count", std::to_string(lineCount)}});
    AddInput(lines, "VERTEX", vertices).append_attribute("offset") = 0;
    AddColladaElement(lines, "p", {}, ColladaList(ends));
}

// The node must hold a mesh with a skin, and every node that a cluster links to needs an entry in
// ids.
void AddColladaSkin(pugi::xml_node library, const CFbxOutputScene& scene, FbxNodeId node,
                    const SColladaIds& ids)
{
    const SFbxNode& meshNode = scene.Nodes()[node];
    const SFbxMesh& mesh = *meshNode.Get<SFbxMesh>();
    const std::string id = ids.m_vNodes[node] + "-skin";

    std::vector<std::string> jointNames;
    std::vector<double> inverseBindMatrices;
    for (const SFbxCluster& cluster : mesh.m_sSkin->m_vClusters)
    {
        jointNames.push_back(ids.m_vNodes[cluster.m_uiLink]);
        // Holds a translation alone; a rotation or scale of the nodes would not show up in it.
        const auto matrix = ColladaMatrix(meshNode.OffsetFrom(scene.Nodes()[cluster.m_uiLink]));
        inverseBindMatrices.insert(inverseBindMatrices.end(), matrix.begin(), matrix.end());
    }
    const SWeightTable table = MakeWeightTable(mesh);

    const pugi::xml_node controller =
        AddColladaElement(library, "controller", {{"id", id}, {"name", mesh.m_sSkin->m_strName}});
    pugi::xml_node skin =
        AddColladaElement(controller, "skin", {{"source", "#" + ids.m_vNodes[node] + "-geometry"}});
    // No translation gives the identity matrix, so the skin takes the mesh's points as they are.
    AddColladaElement(skin, "bind_shape_matrix", {}, ColladaList(ColladaMatrix({})));
    const std::string joints = AddNameSource(skin, id + "-joints", jointNames, "JOINT");
    const std::string poses =
        AddSource(skin, id + "-poses", inverseBindMatrices, {{"TRANSFORM"}, "float4x4", 16});
    const std::string weights = AddSource(skin, id + "-weights", table.m_vWeights, {{"WEIGHT"}});

    const pugi::xml_node jointList = skin.append_child("joints");
    AddInput(jointList, "JOINT", joints);
    AddInput(jointList, "INV_BIND_MATRIX", poses);

    // One entry per control point, as in the table's counts, including points without influences.
    const pugi::xml_node weightList =
        AddColladaElement(skin, "vertex_weights", {{"count", std::to_string(mesh.PointCount())}});
    AddInput(weightList, "JOINT", joints).append_attribute("offset") = 0;
    AddInput(weightList, "WEIGHT", weights).append_attribute("offset") = 1;
    AddColladaElement(weightList, "vcount", {}, ColladaList(table.m_vCounts));
    // Pairs of joint and weight index, matching offsets 0 and 1 above. If the first point hangs on
    // joints 0 and 2, the list starts with 0 0 2 1 and its count is 2.
    AddColladaElement(weightList, "v", {}, ColladaList(table.m_vIndices));
}
