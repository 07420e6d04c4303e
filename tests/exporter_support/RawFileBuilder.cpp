/*
 * Turns SRawData into the XML text of a raw file, and reads such text back through a temporary
 * file. FormatRawFile builds the whole document in memory from the Add functions, which nest as
 * the elements do: levels hold geometries, bones and spines, and those hold their vertex columns.
 * WriteLargeRawFile uses that text only as a frame and streams the geometries into it one at a
 * time, so its memory use does not grow with the tree.
 */
#include "tests/exporter_support/RawFileBuilder.h"

#include "common_source/RawColumns.h"
#include "core/KivNumberText.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace
{
// The same for every tree, since it does not come from SRawData. FormatRawFile parses it as a
// fragment, so it has to stay well-formed XML.
constexpr const char* c_szBreeze = R"(
<Wind>
  <EffectOptions GlobalWind="true" BranchSimple1="true" LeafRippleComputed1="true"
                 LeafTumble1="true" FrondRippleOneSided="true"/>
  <Settings StrengthResponse="1" DirectionResponse="1" AnchorDistanceScale="1"/>
  <Oscillation>
    <Global>.5 .5 .5 .5 .5 .5 .5 .5 .5 .5</Global>
    <Branch1>1 1 1 1 1 1 1 1 1 1</Branch1>
    <LeafRipple1>2 2 2 2 2 2 2 2 2 2</LeafRipple1>
    <LeafTumble1>1 1 1 1 1 1 1 1 1 1</LeafTumble1>
    <FrondRipple>2 2 2 2 2 2 2 2 2 2</FrondRipple>
  </Oscillation>
  <Global Height="13" HeightExponent="2"><Distance>0 .2 .4 .6 .8 1 1.2 1.4 1.6 1.8</Distance></Global>
  <Branch MaxLevel1Length="4"><Level0><Distance>0 .1 .2 .3 .4 .5 .6 .7 .8 .9</Distance></Level0></Branch>
  <Leaf>
    <Group0>
      <RippleDistance>0 .1 .1 .1 .1 .2 .2 .2 .2 .2</RippleDistance>
      <TumbleFlip>0 .1 .2 .3 .4 .5 .6 .7 .8 .9</TumbleFlip>
    </Group0>
  </Leaf>
  <Frond RippleTile="1"><RippleDistance>0 .1 .1 .1 .1 .2 .2 .2 .2 .2</RippleDistance></Frond>
  <Gusting Frequency="10" StrengthMin=".2" StrengthMax=".5" DurationMin="1" DurationMax="2"
           RiseScalar="1" FallScalar="1"/>
  <Vevozev Strength="0.5" DirX="1" DirY="0" DirZ="0"/>
</Wind>)";

template <typename TValue>
void Set(pugi::xml_node element, const char* name, const TValue& value)
{
    element.append_attribute(name) = value;
}

// Chosen over the template for a std::string. The call inside passes a const char*, which fits the
// template better, so this does not call itself.
void Set(pugi::xml_node element, const char* name, const std::string& value)
{
    Set(element, name, value.c_str());
}

void AddVec3(pugi::xml_node parent, const char* name, const KivVec3& value)
{
    const pugi::xml_node element = parent.append_child(name);
    Set(element, "X", value.x);
    Set(element, "Y", value.y);
    Set(element, "Z", value.z);
}

pugi::xml_node AddList(pugi::xml_node parent, const char* name, size_t count)
{
    const pugi::xml_node list = parent.append_child(name);
    Set(list, "Count", count);
    return list;
}

// Copies the bytes at the column's offset, so TValue must have the type of the member found there.
// AddVertices chooses int or float by the column's isInteger.
template <typename TValue>
TValue GetField(const void* record, const SRawColumn& column)
{
    TValue value;
    std::memcpy(&value, static_cast<const std::byte*>(record) + column.offset, sizeof(value));
    return value;
}

// Writes the vertices by column and not by vertex: one child element per column, with that
// column's value for each vertex in turn. For the four vertices of a card, each column element
// holds four numbers, each followed by a space. Readers can match the columns only because the
// vertex order is the same in all of them.
template <typename TVertex>
void AddVertices(pugi::xml_node parent, const std::vector<TVertex>& vertices,
                 std::span<const SRawColumn> columns)
{
    pugi::xml_node list = AddList(parent, "Vertices", vertices.size());
    for (const SRawColumn& column : columns)
    {
        std::string text;
        for (const TVertex& vertex : vertices)
        {
            column.isInteger ? AppendInt(text, GetField<int>(&vertex, column))
                             : AppendGcvt(text, GetField<float>(&vertex, column));
            text += ' ';
        }
        list.append_child(column.name).text() = text.c_str();
    }
}

void AddIndices(pugi::xml_node parent, const char* name, const std::vector<int>& indices)
{
    // No element is written for an empty list. The return also keeps the call of max below from an
    // empty range, for which it is undefined.
    if (indices.empty())
    {
        return;
    }

    std::string text;
    for (const int index : indices)
    {
        text += std::to_string(index) + " ";
    }
    const pugi::xml_node list = AddList(parent, name, indices.size());
    // The highest vertex index in use, not the number of indices: the triangles 0 1 2 0 2 3 of a
    // card give a Count of 6 and a Max of 3.
    Set(list, "Max", std::ranges::max(indices));
    list.text() = text.c_str();
}

// Works for geometries, bones and spines alike, as they all carry a generator and a node. The
// caller adds the rest to the element it gets back.
template <typename TPart>
pugi::xml_node AddPart(pugi::xml_node list, const char* name, const TPart& part)
{
    const pugi::xml_node element = list.append_child(name);
    Set(element, "Generator", part.generator);
    Set(element, "Node", part.node);
    return element;
}

void AddGeometry(pugi::xml_node list, const SGeometry& geometry)
{
    // Picked by the numeric value of the type, so the order must follow EGeometryType. The value 0
    // has an empty name.
    constexpr std::array names = {"", "Branch", "Frond", "Cap", "FacingLeaf", "Leaf", "Mesh"};
    const pugi::xml_node element = AddPart(list, "Geometry", geometry);
    Set(element, "Type", names[static_cast<size_t>(geometry.type)]);
    Set(element, "MaterialID", geometry.materialId);
    AddVertices(element, geometry.vertices, c_aVertexColumns);
    AddIndices(element, "Indices", geometry.indices);
    AddIndices(element, "QuadIndices", geometry.quadIndices);
}

void AddBone(pugi::xml_node list, const SBone& bone)
{
    const pugi::xml_node element = AddPart(list, "Bone", bone);
    Set(element, "ID", bone.id);
    Set(element, "ParentID", bone.parentId);
    Set(element, "Radius", bone.radius);
    Set(element, "Mass", bone.mass);
    Set(element, "MassWithChildren", bone.massWithChildren);
    Set(element, "Breakable", bone.breakable);
    AddVec3(element, "Start", bone.start);
    AddVec3(element, "End", bone.end);
}

void AddSpine(pugi::xml_node list, const SSpine& spine)
{
    const pugi::xml_node element = AddPart(list, "Spine", spine);
    Set(element, "ID", spine.id);
    Set(element, "ParentID", spine.parentId);
    Set(element, "MaterialID", spine.materialId);
    AddVertices(element, spine.vertices, c_aSpineColumns);
}

void AddLod(pugi::xml_node list, const SLod& lod, size_t level)
{
    const pugi::xml_node element = list.append_child("Lod");
    Set(element, "Level", level);

    const pugi::xml_node geometries = AddList(element, "Geometries", lod.ListGeometries().size());
    for (const SGeometry* geometry : lod.ListGeometries())
    {
        AddGeometry(geometries, *geometry);
    }
    const pugi::xml_node bones = AddList(element, "Bones", lod.bones.size());
    for (const SBone& bone : lod.bones)
    {
        AddBone(bones, bone);
    }
    const pugi::xml_node spines = AddList(element, "Spines", lod.spines.size());
    for (const SSpine& spine : lod.spines)
    {
        AddSpine(spines, spine);
    }
}

void AddMaterial(pugi::xml_node list, const SRawMaterial& material)
{
    pugi::xml_node element = list.append_child("Material");
    Set(element, "ID", material.id);
    Set(element, "Name", material.name);
    Set(element, "Diffuse", material.diffuse);
    Set(element, "Ambient", material.ambient);
    Set(element, "Specular", material.specular);
    Set(element, "Transmission", material.transmission);
    Set(element, "Shininess", material.shininess);
    Set(element, "Culling", material.culling);
    Set(element, "UseSpecular", material.useSpecular);
    Set(element, "UseTransmission", material.useTransmission);
    Set(element, "UseBranchSeamBlending", material.useBranchSeamBlending);
    Set(element, "WindLeafGroup2", material.windLeafGroup2);
    Set(element, "FlipNormalGreen", material.flipNormalGreen);

    const pugi::xml_node adjustment = element.append_child("ColorAdjustment");
    // Written as a signed decimal number: 0xFFFFFFFF becomes -1.
    Set(adjustment, "DiffuseColor", static_cast<int>(material.diffuseAdjustColor));
    Set(adjustment, "DiffuseAmount", material.diffuseAdjustAmount);
    Set(adjustment, "DetailColor", static_cast<int>(material.detailAdjustColor));
    Set(adjustment, "DetailAmount", material.detailAdjustAmount);

    // The position in this list is also the index into the material's textures, so both must keep
    // the same order. Each layer gets its attribute, even when its path is empty.
    constexpr std::array layers = {"Diffuse", "Normal", "Specular", "Detail", "DetailNormal"};
    const pugi::xml_node textures = element.append_child("Textures");
    for (size_t layer = 0; layer < layers.size(); ++layer)
    {
        Set(textures, layers[layer], material.textures[layer]);
    }
}

void WriteGeometry(std::ostream& file, const SGeometry& geometry)
{
    // The document lives only for this call, so the memory of one part is released before the next
    // is made. Printing the node, not the document, leaves out the XML declaration, which may
    // stand only at the start of a file.
    pugi::xml_document document;
    AddGeometry(document, geometry);
    document.first_child().print(file, " ");
}
} // namespace

std::string FormatRawFile(const SRawData& raw)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ArbolixRaw");
    Set(root, "Exporter", raw.fromCompiler ? "Compiler" : "Vevozev");
    const pugi::xml_node bounds = root.append_child("Bounds");
    AddVec3(bounds, "Min", raw.boundsMin);
    AddVec3(bounds, "Max", raw.boundsMax);
    AddVec3(root.append_child("Camera"), "Dir", raw.cameraDir);
    // Adds the parsed "Wind" element as a further child of the root, after the camera.
    root.append_buffer(c_szBreeze, std::strlen(c_szBreeze));

    const pugi::xml_node materials = AddList(root, "Materials", raw.materials.size());
    for (const SRawMaterial& material : raw.materials)
    {
        AddMaterial(materials, material);
    }
    const pugi::xml_node lods = AddList(root, "Lods", raw.lods.size());
    for (size_t level = 0; level < raw.lods.size(); ++level)
    {
        AddLod(lods, raw.lods[level], level);
    }

    std::ostringstream text;
    document.save(text, " ");
    return text.str();
}

SRawData ReadRawText(const std::string& text)
{
    const CTempFolder folder;
    SRawData raw;
    // The folder lives until the function returns, so the file is there while it is read. The
    // result of Read is dropped: callers judge the reading by the data they get.
    std::ignore = raw.Read(folder.Write("Tree.xml", text));
    return raw;
}

SRawData ReadBack(const SRawData& raw)
{
    return ReadRawText(FormatRawFile(raw));
}

size_t WriteLargeRawFile(const std::string& path, size_t triangleCount)
{
    constexpr int leavesPerBranch = 20;

    // The parts go into the place of the one geometry of an otherwise complete file.
    SRawData frame = MakeSampleTree(0);
    // One level with one empty branch geometry, just to make the text contain a "Geometry" element
    // at which it can be split.
    frame.lods.emplace_back().branches.emplace_back();
    const std::string text = FormatRawFile(frame);
    std::ofstream file(path, std::ios::binary);
    // The space in the search text matters: without it the search would stop at the "Geometries"
    // element, whose opening tag has to be in this first part.
    file << text.substr(0, text.find("<Geometry "));

    size_t written = 0;
    // Counts in whole branches, so the result can exceed the request. A tube has 9 * 20 quads, or
    // 360 triangles, and its 20 leaves add 40, which makes 400 a branch. A request for 1000 gives
    // three branches and 1200 triangles; a request for 0 gives none.
    for (int branch = 0; written < triangleCount; ++branch)
    {
        const float turn = static_cast<float>(branch);
        // The branches stand on a circle of radius 20, one radian apart, and each starts 0.01
        // higher than the one before.
        const KivVec3 base(20.0f * std::sin(turn), 20.0f * std::cos(turn), turn * 0.01f);
        const SGeometry tube = MakeTube(base, 3.7f, 0.31f, 9, 20);
        WriteGeometry(file, tube);
        written += tube.indices.size() / 3;
        for (int leaf = 0; leaf < leavesPerBranch; ++leaf)
        {
            // The leaves climb the branch in steps of 0.17. The last sits 3.23 above the base,
            // still within the tube's height of 3.7.
            WriteGeometry(file, MakeCard(EGeometryType::Leaf, base + c_vecUnitZ * (0.17f * leaf)));
            written += 2;
        }
    }
    // Resumes at the closing tag, so the empty geometry of the frame is left out, while the bones,
    // spines and outer closing tags follow.
    file << text.substr(text.find("</Geometries>"));
    return written;
}
