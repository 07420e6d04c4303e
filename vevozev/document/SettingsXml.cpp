/*
 * Reads and writes the settings blocks of a document, and writes its summary. For the occlusion,
 * collision and unwrap settings, `ListFields` names each field once and is run with either a
 * writer or a reader, so that both directions share names and limits. `GetBlockName` picks the
 * element by the type of the settings. The draw flags are handled by hand, since they go through
 * the model's setters. The unwrap settings are not part of the model: reading a document changes
 * the object that `SUnwrapSettings::Get()` shares.
 */
#include "document/SettingsXml.h"

#include "core/KivPaths.h"
#include "generation/CollisionObject.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "xml/KivXMLVector.h"

namespace
{

constexpr int c_iMinAtlasSize = 256;
constexpr int c_iMaxAtlasSize = 8192;
constexpr int c_iMaxAoSamples = 1000;

/// Writes each field of a block that is listed to it.
struct SFieldWriter
{
    void operator()(const char* name, bool value) const { m_cXml.WriteBool(name, value); }
    void operator()(const char* name, int value) const { m_cXml.WriteInt(name, value); }
    void operator()(const char* name, float value) const { m_cXml.WriteFloat(name, value); }
    void operator()(const char* name, const std::string& text) const
    {
        m_cXml.WriteString(name, text);
    }

    // Takes the fields with limits, enums included, and writes them as a plain number. The limits
    // count only when reading.
    template <typename T>
    void operator()(const char* name, T value, int /*minimum*/, int /*maximum*/) const
    {
        m_cXml.WriteInt(name, static_cast<int>(value));
    }

    KivXMLInterface& m_cXml;
};

// Passes the present value as the fallback, so a field that the block lacks keeps what it has.
struct SFieldReader
{
    void operator()(const char* name, bool& value) const { value = m_cXml.ReadBool(name, value); }
    void operator()(const char* name, int& value) const { value = m_cXml.ReadInt(name, value); }
    void operator()(const char* name, float& value) const { value = m_cXml.ReadFloat(name, value); }
    void operator()(const char* name, std::string& text) const
    {
        text = m_cXml.ReadString(name, text);
    }

    template <typename T>
    void operator()(const char* name, T& value, int minimum, int maximum) const
    {
        // The number is limited before the cast, so that a damaged file cannot yield an enum value
        // out of range. With limits of 256 and 8192, a stored 100 becomes 256 and 10000 becomes
        // 8192.
        const int stored = m_cXml.ReadInt(name, static_cast<int>(value));
        value = static_cast<T>(std::clamp(stored, minimum, maximum));
    }

    const KivXMLInterface& m_cXml;
};

const char* GetBlockName(const SAoSettings&)
{
    return "AmbientOcclusionDialog";
}

// Takes the settings by mutable reference because the reader assigns through it. The names belong
// to the file format: after renaming one, the field is no longer found in older files.
void ListFields(SAoSettings& settings, const auto& field)
{
    field("Samples", settings.m_nSamples, 1, c_iMaxAoSamples);
    field("BlurPercentage", settings.m_fBlurPercentage);
    field("GlobalOffset", settings.m_fGlobalOffset);
    field("SkyInfluence", settings.m_fSkyInfluence);
    field("GroundEffect", settings.m_fGroundEffect);
    field("GroundHeight", settings.m_fGroundHeight);
}

const char* GetBlockName(const SCollisionSettings&)
{
    return "GenerateCollisionDialog";
}

void ListFields(SCollisionSettings& settings, const auto& field)
{
    field("ClearExisting", settings.m_bClearExisting);
    field("Capsules", settings.m_bCapsules);
    field("BranchCapsules", settings.m_nBranchCapsules);
    field("EncompassPercentage", settings.m_fEncompassPercentage);
    field("Spheres", settings.m_bSpheres);
    field("LeafSpheres", settings.m_nLeafSpheres);
    field("LeafEncompassPercentage", settings.m_fLeafEncompassPercentage);
    field("SphereLeaves", settings.m_bSphereLeaves);
    field("SphereForces", settings.m_bSphereForces);
    field("SphereZones", settings.m_bSphereZones);
}

const char* GetBlockName(const SUnwrapSettings&)
{
    return "UnwrapDialog";
}

void ListFields(SUnwrapSettings& settings, const auto& field)
{
    // `PerPart` is the highest mode accepted, so a mode added after it needs a new upper limit
    // here.
    const auto mode = [&field](const char* name, EUnwrapMode& value)
    { field(name, value, 0, static_cast<int>(EUnwrapMode::PerPart)); };

    field("Suffix", settings.Suffix);
    field("TextureSize", settings.TextureSize, c_iMinAtlasSize, c_iMaxAtlasSize);
    field("Favor", settings.Favor);
    field("Margin", settings.Margin);
    field("UseDetail", settings.UseDetail);
    field("UseBranchBlending", settings.UseBranchBlending);
    field("UseAO", settings.UseAO);
    mode("Branches", settings.Branches);
    mode("Fronds", settings.Fronds);
    mode("Caps", settings.Caps);
    mode("FacingLeaves", settings.FacingLeaves);
    mode("NonFacingLeaves", settings.NonFacingLeaves);
    mode("Meshes", settings.Meshes);
    field("MaintainUV", settings.MaintainUV);
}

void WriteBlock(auto& settings, KivXMLInterface& xml)
{
    xml.BeginChild(GetBlockName(settings));
    ListFields(settings, SFieldWriter{xml});
    xml.Parent();
}

void ReadBlock(auto& settings, KivXMLInterface& xml)
{
    if (xml.FindChild(GetBlockName(settings)))
    {
        ListFields(settings, SFieldReader{xml});
        xml.Parent();
    }
}

void WriteDrawFlags(const CTreeModel& model, KivXMLInterface& xml)
{
    xml.BeginChild("DrawFlags");
    // The flags are stored as a signed number. A set top bit makes it negative, and the cast back
    // in `ReadDrawFlags` restores the same bits.
    xml.WriteInt("DrawFlags", static_cast<int>(model.GetDrawFlags()));
    xml.WriteInt("RenderMode", static_cast<int>(model.GetRenderMode()));
    xml.WriteBool("NodeEditing", model.IsNodeEditing());
    xml.Parent();
}

void ReadDrawFlags(CTreeModel& model, KivXMLInterface& xml)
{
    if (!xml.FindChild("DrawFlags"))
    {
        return;
    }
    constexpr int realistic = static_cast<int>(ERenderMode::Realistic);
    // Once the block exists, missing flags or a missing mode fall back to fixed defaults, not to
    // what the model has now. Only node editing keeps its present value.
    const int flags = xml.ReadInt("DrawFlags", static_cast<int>(c_uiDefaultDrawFlags));
    const int mode = xml.ReadInt("RenderMode", realistic);

    model.SetDrawFlags(static_cast<uint32_t>(flags));
    // A number below 0 or above `Realistic` is taken as `Realistic`, so that no unknown mode
    // reaches the model.
    model.SetRenderMode(static_cast<ERenderMode>(mode >= 0 && mode < realistic ? mode : realistic));
    model.SetNodeEditing(xml.ReadBool("NodeEditing", model.IsNodeEditing()));
    xml.Parent();
}

int CountDrawnFaces(const SRenderStatistics& statistics)
{
    // The faces of mesh forces are counted apart from the passes. The loop includes `LeafMeshes2`
    // and leaves out any pass numbered after it, so the order of `ERenderPass` matters here.
    int total = statistics.m_sMeshForces.m_nFaces;
    for (int pass = 0; pass <= static_cast<int>(ERenderPass::LeafMeshes2); ++pass)
    {
        total += statistics[static_cast<ERenderPass>(pass)].m_nFaces;
    }
    return total;
}

void WriteCoreCollisionObject(const CCollisionObject& object, KivXMLInterface& xml)
{
    const SCollisionShape shape = object.GetShape();
    xml.BeginChild(shape.m_bCapsule ? "Capsule" : "Sphere");
    WriteVectorElement(xml, "Position", shape.m_vecStart);
    // A sphere is given by one point, so only a capsule writes its other end.
    if (shape.m_bCapsule)
    {
        WriteVectorElement(xml, "Position2", shape.m_vecEnd);
    }
    xml.WriteFloat("Radius", shape.m_fRadius);
    if (const std::string userData = object.GetUserData(); !userData.empty())
    {
        xml.WriteString("UserData", userData);
    }
    xml.Parent();
}

} // namespace

void WriteSummary(const CTreeModel& model, KivXMLInterface& xml)
{
    xml.BeginChild("Statistics");
    xml.WriteInt("TotalTriangles", CountDrawnFaces(model.GetStatistics()));
    xml.Parent();

    xml.BeginChild("CoreCollisionObjects");
    for (const CCollisionObject* object : model.GetCollisionObjects())
    {
        WriteCoreCollisionObject(*object, xml);
    }
    xml.Parent();
}

void WriteSettings(CTreeModel& model, KivXMLInterface& xml)
{
    WriteAoSettings(model, xml);
    WriteBlock(model.GetCollisionSettings(), xml);
    WriteDrawFlags(model, xml);
    WriteBlock(SUnwrapSettings::Get(), xml);
}

void ReadSettings(CTreeModel& model, KivXMLInterface& xml)
{
    ReadAoSettings(model, xml);
    ReadBlock(model.GetCollisionSettings(), xml);
    ReadDrawFlags(model, xml);

    // The suffix becomes part of a file's name, and must not lead into another folder.
    SUnwrapSettings& unwrap = SUnwrapSettings::Get();
    ReadBlock(unwrap, xml);
    // Runs even when the block is missing. Separators are dropped and the characters around them
    // joined.
    std::erase_if(unwrap.Suffix, [](char character)
                  { return c_strPathSeparators.find(character) != std::string_view::npos; });
}

void WriteAoSettings(CTreeModel& model, KivXMLInterface& xml)
{
    WriteBlock(model.GetAoSettings(), xml);
}

void ReadAoSettings(CTreeModel& model, KivXMLInterface& xml)
{
    // Some files hold the blur in percent, under another name.
    SAoSettings& settings = model.GetAoSettings();
    // Must run before `ReadBlock`, which opens the same element again. A `Blur` of 25 first sets
    // 0.25, and a `BlurPercentage` in the same block then overrides it. Where that is missing, the
    // converted value stays, being the reader's fallback.
    if (xml.FindChild(GetBlockName(settings)))
    {
        if (!xml.ReadString("Blur").empty())
        {
            settings.m_fBlurPercentage = xml.ReadFloat("Blur") / 100.0f;
        }
        xml.Parent();
    }
    ReadBlock(settings, xml);
}
