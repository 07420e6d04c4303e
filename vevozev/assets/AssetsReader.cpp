/*
 * Fills the library from a document, or brings it back to an undo snapshot. ReadList matches
 * elements to records by id, lets the reader for that kind fill each one, and then drops the
 * records that were not named. An ordinary read empties the lists first, so everything is loaded
 * anew. An undo keeps them, and the readers compare old values with new ones so that unchanged
 * images and meshes stay in memory.
 */
#include "assets/Assets.h"

#include "assets/AssetFields.h"
#include "assets/AssetPaths.h"
#include "assets/EmbeddedMesh.h"
#include "core/KivSysApp.h"
#include "model/TreeModel.h"
#include "xml/KivXMLInterface.h"

#include <tuple>

namespace
{

// Stands for an absent "Name" attribute, so that ReadList can skip such an element and still
// accept an empty name.
constexpr std::string_view c_strMissingName = "&&Unknown&&";

/// No file has a longer path, nor an asset a longer name; a longer one would only be copied from
/// place to place, and counts as out of range.
constexpr size_t c_uiLongestPath = 4096;

// ListFields calls this with the name of a field, the field itself and mostly a fallback; the
// field's type picks the overload, so one list of fields serves every type.
struct SFieldReader
{
    void operator()(const char* name, int& value, int fallback)
    {
        value = m_cXml.ReadInt(name, fallback);
    }
    void operator()(const char* name, uint32_t& color, uint32_t fallback)
    {
        // Colours pass through a signed integer with their bits unchanged: 0xFF000000 travels as
        // -16777216 and comes back the same.
        color = static_cast<uint32_t>(m_cXml.ReadInt(name, static_cast<int>(fallback)));
    }
    void operator()(const char* name, float& value, float fallback)
    {
        value = m_cXml.ReadFloat(name, fallback);
    }
    void operator()(const char* name, bool& value, bool fallback)
    {
        value = m_cXml.ReadBool(name, fallback);
    }
    void operator()(const char* name, std::string& text, const char* fallback)
    {
        text = m_cXml.ReadString(name, fallback);
    }
    void operator()(const char* name, SPathField field)
    {
        field.m_strPath = ResolveSavedPath(m_cXml.ReadBoundedString(name, c_uiLongestPath));
    }

    KivXMLInterface& m_cXml;
};

template <typename... TRecords>
void ReadFields(KivXMLInterface& xml, TRecords&... records)
{
    SFieldReader reader = {xml};
    ListFields(reader, records...);
}

/// Leaves the list with exactly the document's assets, in its order. A document's name that an
/// earlier asset of the kind carries is renumbered. Those that the list already holds are read in
/// place.
template <typename TRecord, typename TRead>
void ReadList(KivXMLInterface& xml, const char* element, int lowestId, CAssetList<TRecord>& list,
              CAssets& assets, int (CAssets::*add)(const std::string&, int), TRead read)
{
    std::vector<int> order;
    xml.ForEachChild(element,
                     [&]
                     {
                         const std::string name = xml.ReadBoundedStringAttribute(
                             "Name", c_uiLongestPath, c_strMissingName);
                         const int id = xml.ReadIntAttribute("ID", -1);
                         // A missing id reads as -1, which lies below the lowest id of every list,
                         // so the element is skipped like one without a name.
                         if (name == c_strMissingName || id < lowestId)
                         {
                             return;
                         }
                         // The add method renames the record that has this id or appends a new
                         // one, and its index leads to the record either way. The reference is
                         // good until the next record is added.
                         TRecord& record = *list.At((assets.*add)(name, id));
                         // A snapshot holds names the library had together; one that clashes
                         // with a record the snapshot renames further on is no clash.
                         if (KivSysApp::Get().IsApplyingUndo())
                         {
                             record.Name = name;
                         }
                         read(xml, record);
                         order.push_back(id);
                     });
    list.KeepOnly(order);
}

/// Older documents were lit with a transmission that came out brighter and paler.
uint32_t ConvertOldTransmission(uint32_t color)
{
    // Channels of 140, 70 and 0 are brightened to 200, 100 and 0, whose mean is 100. Each then
    // moves a third of the way to that grey, which gives 166, 100 and 33. Channels from 179 up are
    // capped at 255, and the top byte is kept as it was.
    const auto brightened = [color](int shift)
    { return std::min(255u, (color >> shift & 0xFF) * 10 / 7); };
    const uint32_t grey = (brightened(0) + brightened(8) + brightened(16)) / 3;
    const auto paled = [&](int shift) { return (grey + 2 * brightened(shift)) / 3 << shift; };
    return (color & 0xFF000000) | paled(0) | paled(8) | paled(16);
}

void ReadColorSet(KivXMLInterface& xml, SColorSet& set)
{
    SColorSetExtras extras;
    ReadFields(xml, set, extras);
    // Zero counts as not given, and the value read into the extras takes its place.
    if (set.ActualAmbient == 0)
    {
        set.ActualAmbient = extras.m_uiAmbient;
    }
    // A colour marked as current is taken as it stands; converting it too would brighten it on
    // each reading.
    if (!extras.m_bCurrentTransmission)
    {
        set.Transmission = ConvertOldTransmission(set.Transmission);
    }
    // Replaces the contrast read above: an influence of 0.25 gives a contrast of 0.75. Zero or
    // less leaves it alone.
    if (const float skyInfluence = xml.ReadFloat("SkyInfluence"); skyInfluence > 0.0f)
    {
        set.Contrast = 1.0f - skyInfluence;
    }
}

void ReadLayer(KivXMLInterface& xml, SMaterial& material, int index)
{
    STextureLayer& layer = material.Layers[index];
    layer.Enabled = xml.ReadBoolAttribute("Enabled", true);
    layer.SubstanceOutput = xml.ReadIntAttribute("SubstanceOutput", -1);
    // The |= leaves a mark that is already set in place, even if the layer does have an output.
    layer.SubstanceDirty |= layer.SubstanceOutput == -1;
    // Setting the file only when it differs lets an undo step keep the texture that is loaded.
    if (const std::string path = ResolveSavedPath(xml.GetBoundedText(c_uiLongestPath));
        path != layer.Filename)
    {
        material.SetLayerFile(index, path);
    }
}

void ReadMaterial(KivXMLInterface& xml, SMaterial& material)
{
    // Remembered before ReadFields overwrites it. Smoothing is applied while the image is loaded,
    // so a new value makes the present image useless.
    const float smooth = material.Displacement.Smooth;
    ReadFields(xml, material);
    if (material.Displacement.Smooth != smooth)
    {
        material.DropDisplacement();
    }

    if (!xml.FindChild("Textures"))
    {
        return;
    }
    material.ForceCopy = xml.ReadBoolAttribute("ForceCopy");
    material.ForceAtlas = xml.ReadBoolAttribute("ForceAtlas");
    for (int layer = 0; layer < NUM_TEXTURE_LAYERS; ++layer)
    {
        // A successful FindChild moves the cursor into the element, so each one needs its own
        // Parent() call. Without it, the next layer would be looked for inside this one.
        if (xml.FindChild(GetTextureLayerName(layer)))
        {
            ReadLayer(xml, material, layer);
            xml.Parent();
        }
    }
    xml.Parent();
}

/// All that decides what the first level's file loads as.
auto GetLoadOptions(const SMeshAsset& mesh)
{
    // The tuple holds copies, so a result taken before ReadFields can be compared with one taken
    // after it.
    return std::tuple(mesh.Lods[0].Filename, mesh.Embedded, mesh.FixWinding, mesh.FlipNormals,
                      mesh.Flip, mesh.Orient, mesh.SpineStyle, mesh.PivotStyle, mesh.Unitized,
                      mesh.Collection);
}

void ReadMeshLevel(KivXMLInterface& xml, CAssets& assets, SMeshAsset& mesh, int lod)
{
    if (mesh.Embedded)
    {
        // Has to come before LoadMesh, which reads no file for an embedded mesh and only computes
        // radii from the geometry that is there.
        ReadEmbeddedMesh(xml, mesh.Lods[lod]);
    }
    assets.LoadMesh(mesh, lod);
}

void ReadMesh(KivXMLInterface& xml, CAssets& assets, SMeshAsset& mesh)
{
    const auto options = GetLoadOptions(mesh);
    ReadFields(xml, mesh);
    // Embedded geometry lies in the document itself and may differ while all the options are
    // equal, so it is read every time.
    const bool isStale = mesh.Embedded || GetLoadOptions(mesh) != options;
    if (isStale)
    {
        ReadMeshLevel(xml, assets, mesh, 0);
    }

    for (int lod = 1; lod < SMesh::c_iLodCount; ++lod)
    {
        if (!xml.FindChild(GetLodElementName(lod)))
        {
            continue;
        }

        // A level that is in memory stays there: its file may be gone by now.
        SMeshGeometry& level = mesh.Lods[lod];
        const std::string path = ResolveSavedPath(xml.ReadString("Filename"));
        // Options such as flipping apply to every level, so a change to them reloads this one even
        // under the same path. A level without indices is tried again, as an earlier load may have
        // failed.
        if (isStale || path != level.Filename || level.Indices.empty())
        {
            level.Filename = path;
            ReadMeshLevel(xml, assets, mesh, lod);
        }
        xml.Parent();
    }
}

void ReadRoughnessMap(KivXMLInterface& xml, SRoughnessMap& map)
{
    const SRoughnessMap old = map;
    ReadFields(xml, map);
    // These three values decide what LoadRoughnessImage produces; a change to anything else, such
    // as the name, keeps the image.
    if (map.Filename != old.Filename || map.Channel != old.Channel || map.Smooth != old.Smooth)
    {
        CAssets::LoadRoughnessImage(map);
    }
}

void ReadMask(KivXMLInterface& xml, SMask& mask)
{
    const SMask old = mask;
    ReadFields(xml, mask);
    // Smoothing plays no part here, since LoadMaskImage loads with a fixed 0.
    if (mask.Filename != old.Filename || mask.Channel != old.Channel)
    {
        CAssets::LoadMaskImage(mask);
    }
}

} // namespace

void CAssets::ReadXml(KivXMLInterface& xml)
{
    // An undo keeps meshes in memory, so collections that are still in model units are finished
    // before their records are compared and reused.
    CloseCollections();
    if (!KivSysApp::Get().IsApplyingUndo())
    {
        Clear();
        // Clear spares the masks, but the document brings its own list, which replaces even the
        // "Terrain" mask of a new library.
        m_cMasks.Clear();
    }

    // To those that name a colour set, an emitter or a mask, id 0 means none.
    const auto readMesh = [this](KivXMLInterface& source, SMeshAsset& mesh)
    { ReadMesh(source, *this, mesh); };
    ReadList(xml, "ColorSet", 1, m_cColorSets, *this, &CAssets::AddColorSet, ReadColorSet);
    ReadList(xml, "Material", 0, m_cMaterials, *this, &CAssets::AddMaterial, ReadMaterial);
    ReadList(xml, "Mesh", 0, m_cMeshes, *this, &CAssets::AddMesh, readMesh);
    ReadList(xml, "Roughness", 0, m_cRoughnessMaps, *this, &CAssets::AddRoughnessMap,
             ReadRoughnessMap);
    // Read after materials and meshes, because AddApexEmitter starts a new emitter with the first
    // of each.
    ReadList(xml, "ApexEmitter", 1, m_cApexEmitters, *this, &CAssets::AddApexEmitter,
             ReadFields<SApexEmitter>);
    ReadList(xml, "Mask", 1, m_cMasks, *this, &CAssets::AddMask, ReadMask);

    // Nothing is loaded into the texture layers here; they wait for the next
    // RefreshMaterialTextures. The model is told only now, when all the lists are complete and
    // agree with each other.
    RequestTextureRefresh();
    m_pTreeModel->OnMaterialsChanged();
    m_pTreeModel->OnMeshesChanged();
    m_pTreeModel->OnDisplacementsChanged();
    m_pTreeModel->OnMasksChanged();
}
