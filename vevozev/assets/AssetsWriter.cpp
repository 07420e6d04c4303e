/*
 * Writes the library's asset lists into an XML document, one element per asset with its ID and
 * name as attributes. CAssets::WriteXml first gathers from the tree model which materials are in
 * use, then hands each list to WriteList, which opens an element, calls a write function for that
 * type and closes it again. Those functions pass a SFieldWriter to ListFields, where the overload
 * that fits a value's type picks the XML call. They share one XML cursor, so each must leave it on
 * the element where it found it.
 */
#include "assets/Assets.h"

#include "assets/AssetFields.h"
#include "assets/AssetPaths.h"
#include "assets/EmbeddedMesh.h"
#include "model/TreeModel.h"
#include "nodes/NodeRequests.h"
#include "xml/KivXMLInterface.h"

namespace
{

// The unnamed third argument is ignored, so it has no influence on what is written. Copies share
// the XML through the reference but have a copy flag of their own.
struct SFieldWriter
{
    void operator()(const char* name, int value, int) { m_cXml.WriteInt(name, value); }
    void operator()(const char* name, uint32_t color, uint32_t)
    {
        // The cast keeps the bits: 0xFFFFFFFF is written as -1.
        m_cXml.WriteInt(name, static_cast<int>(color));
    }
    void operator()(const char* name, float value, float) { m_cXml.WriteFloat(name, value); }
    void operator()(const char* name, bool value, bool) { m_cXml.WriteBool(name, value); }
    void operator()(const char* name, const std::string& text, const char*)
    {
        m_cXml.WriteString(name, text);
    }
    void operator()(const char* name, SPathField field)
    {
        m_cXml.WriteString(name, MakeSavePath(field.m_strPath, m_bCopyFiles));
    }

    KivXMLInterface& m_cXml;
    bool m_bCopyFiles;
};

template <typename TRecord, typename TWrite>
void WriteList(KivXMLInterface& xml, const char* element, std::vector<TRecord>& records,
               TWrite write)
{
    for (TRecord& record : records)
    {
        xml.BeginChild(element);
        xml.SetIntAttribute("ID", record.ID);
        xml.SetStringAttribute("Name", record.Name);
        write(record);
        xml.Parent();
    }
}

void WriteColorSet(SFieldWriter writer, SColorSet& set)
{
    // With LinkedAmbient set this is the diffuse colour, not the stored ActualAmbient.
    SColorSetExtras extras = {.m_uiAmbient = set.GetAmbient()};
    ListFields(writer, set, extras);
}

void WriteMaterial(SFieldWriter writer, SMaterial& material, const SUsedAssets& used)
{
    ListFields(writer, material);

    KivXMLInterface& xml = writer.m_cXml;
    xml.BeginChild("Textures");
    xml.SetBoolAttribute("Copy", used.m_setCopy.contains(material.ID));
    xml.SetBoolAttribute("Atlas", used.m_setAtlas.contains(material.ID));
    xml.SetBoolAttribute("ForceCopy", material.ForceCopy);
    xml.SetBoolAttribute("ForceAtlas", material.ForceAtlas);
    for (int index = 0; index < NUM_TEXTURE_LAYERS; ++index)
    {
        STextureLayer& layer = material.Layers[index];
        writer(GetTextureLayerName(index), SPathField{layer.Filename});
        // Steps into the element that the line before has written, to add attributes to it; Parent
        // below steps back out.
        xml.FindChild(GetTextureLayerName(index));
        xml.SetBoolAttribute("Enabled", layer.Enabled);
        xml.SetIntAttribute("SubstanceOutput", layer.SubstanceOutput);
        xml.Parent();
    }
    xml.Parent();
}

void WriteMesh(SFieldWriter writer, SMeshAsset& mesh)
{
    KivXMLInterface& xml = writer.m_cXml;
    const auto writeGeometry = [&](int lod)
    {
        if (mesh.Embedded)
        {
            WriteEmbeddedMesh(xml, mesh.Lods[lod]);
        }
    };

    // An embedded mesh turns copying off for its paths, even when the caller asked for it. The
    // writer is a copy, so the next mesh starts with the caller's flag again.
    writer.m_bCopyFiles &= !mesh.Embedded;
    ListFields(writer, mesh);
    writeGeometry(0);
    for (int lod = 1; lod < SMesh::c_iLodCount; ++lod)
    {
        xml.BeginChild(GetLodElementName(lod));
        writer("Filename", SPathField{mesh.Lods[lod].Filename});
        writeGeometry(lod);
        xml.Parent();
    }
}

} // namespace

void CAssets::WriteXml(KivXMLInterface& xml, bool copyAssets)
{
    SUsedAssets used;
    m_pTreeModel->CollectUsedAssets(used);

    SFieldWriter writer = {xml, copyAssets};
    const auto writeFields = [&writer](auto& record) { ListFields(writer, record); };
    WriteList(xml, "ColorSet", GetColorSets(), [&](SColorSet& set) { WriteColorSet(writer, set); });
    WriteList(xml, "Material", GetMaterials(),
              [&](SMaterial& material) { WriteMaterial(writer, material, used); });
    WriteList(xml, "Mesh", GetMeshes(), [&](SMeshAsset& mesh) { WriteMesh(writer, mesh); });
    WriteList(xml, "Roughness", GetRoughnessMaps(), writeFields);
    WriteList(xml, "ApexEmitter", GetApexEmitters(), writeFields);
    WriteList(xml, "Mask", GetMasks(), writeFields);
}
