/*
 * Turns a scene into the tree of records that the encoders write. The constructor lays out the
 * sections in file order, then adds materials, nodes, deformers and the bind pose, which append to
 * the objects and connections. AddObject gives each object the key by which Connect and the poses
 * refer to it. The definitions hold counts of the objects and are therefore filled in near the
 * end, though they stand before them.
 */
#include "fbx_exporter/scene/FbxDocument.h"

#include "fbx_exporter/scene/FbxProperties.h"

namespace
{
constexpr const char* c_szCreator = "Arbolix";

enum EAxis : int32_t
{
    AxisX,
    AxisY,
    AxisZ
};

enum ETimeMode : int32_t
{
    TimeMode30Fps = 6,
    TimeModeCustom = 14
};
} // namespace

CFbxDocument::CFbxDocument(const CFbxOutputScene& scene, EFbxVersion version)
    : m_cScene(scene), m_eVersion(version)
{
    AddHeader();
    if (IsVersion7())
    {
        AddSettings(m_sRoot);
        AddDocumentList();
    }
    m_sRoot.Add("References");
    // This reference and the two pointers below are kept while more records are added beside them,
    // so a record must not move when it gains siblings.
    SFbxRecord& definitions = m_sRoot.Add("Definitions");
    m_pObjects = &m_sRoot.Add("Objects");
    m_pConnections = &m_sRoot.Add("Connections");
    m_sRoot.Add("Takes").Add("Current", "");

    for (const SFbxSurfacePhong& surface : scene.Materials())
    {
        AddMaterial(surface);
    }
    for (const SFbxNode& node : scene.Nodes())
    {
        AddNode(node);
    }
    // Runs after all nodes, because a skin may link to a joint that comes later in the scene than
    // its mesh.
    for (const auto& [node, geometry] : m_mapGeometries)
    {
        AddDeformers(node, geometry);
    }
    AddBindPose();

    // Must run before version 6 puts its settings among the objects: the definitions already count
    // the settings by themselves and would count them twice.
    AddDefinitions(definitions);
    if (!IsVersion7())
    {
        AddSettings(*m_pObjects);
    }
}

CFbxDocument::SObject CFbxDocument::AddObject(const char* keyword, const char* objectClass,
                                              const std::string& name, const char* kind)
{
    if (IsVersion7())
    {
        // Version 7 tells objects apart by number, so names may repeat. The document record took
        // 1000001, so objects start above that.
        const int64_t id = ++m_iLastId;
        const SFbxObjectName fullName = {objectClass, name};
        return {&m_pObjects->Add(keyword, id, fullName, kind), id, fullName};
    }

    // Here the name is the key, so it must be unique within its class. The map keeps only a view
    // of the class, which must therefore be a literal or outlive the document.
    const SFbxObjectName uniqueName = {objectClass, m_mapNames[objectClass].Take(name)};
    return {&m_pObjects->Add(keyword, uniqueName, kind), uniqueName, uniqueName};
}

void CFbxDocument::Connect(const SObject& source, const SObject& target, const char* property)
{
    const char* keyword = IsVersion7() ? "C" : "Connect";
    if (property == nullptr)
    {
        // The source is the child and the target its parent. "OO" joins two objects, "OP" joins an
        // object to a property of the target.
        m_pConnections->Add(keyword, "OO", source.m_vKey, target.m_vKey);
    }
    else
    {
        m_pConnections->Add(keyword, "OP", source.m_vKey, target.m_vKey, property);
    }
}

void CFbxDocument::AddHeader()
{
    SFbxRecord& header = m_sRoot.Add("FBXHeaderExtension");
    header.Add("FBXHeaderVersion", 1003);
    header.Add("FBXVersion", static_cast<int32_t>(m_eVersion));
    header.Add("EncryptionType", 0);

    // A fixed date makes the same scene give the same bytes.
    SFbxRecord& stamp = header.Add("CreationTimeStamp");
    stamp.Add("Version", 1000);
    stamp.Add("Year", 1970);
    stamp.Add("Month", 1);
    stamp.Add("Day", 1);
    // The same moment as the creation time in the binary writer, so the two must be changed
    // together.
    stamp.Add("Hour", 10);
    stamp.Add("Minute", 0);
    stamp.Add("Second", 0);
    stamp.Add("Millisecond", 0);

    header.Add("Creator", c_szCreator);
    m_sRoot.Add("Creator", c_szCreator);
}

void CFbxDocument::AddSettings(SFbxRecord& parent)
{
    const SFbxSceneSettings& settings = m_cScene.Settings();
    const bool zUp = settings.m_eUpAxis == EFbxUpAxis::Z;

    SFbxRecord& record = parent.Add("GlobalSettings");
    record.Add("Version", 1000);
    CFbxProperties properties(record, m_eVersion);
    properties.AddInt("UpAxis", zUp ? AxisZ : AxisY);
    properties.AddInt("UpAxisSign", 1);
    // With Z up, the front axis is Y with sign -1; with Y up, it is Z with sign 1. X stays the
    // third axis in both cases.
    properties.AddInt("FrontAxis", zUp ? AxisY : AxisZ);
    properties.AddInt("FrontAxisSign", zUp ? -1 : 1);
    properties.AddInt("CoordAxis", AxisX);
    properties.AddInt("CoordAxisSign", 1);
    properties.AddInt("OriginalUpAxis", zUp ? AxisZ : AxisY);
    properties.AddInt("OriginalUpAxisSign", 1);
    properties.AddDouble("UnitScaleFactor", settings.m_fUnitScaleFactor);
    properties.AddDouble("OriginalUnitScaleFactor", settings.m_fUnitScaleFactor);
    // The comparison is exact, so a rate of 29.97 is written as custom, and readers then take it
    // from CustomFrameRate.
    properties.AddEnum("TimeMode", settings.m_fFrameRate == 30.0 ? TimeMode30Fps : TimeModeCustom);
    properties.AddDouble("CustomFrameRate", settings.m_fFrameRate);
    // A scene without a duration gets no time span at all, instead of an empty one.
    if (settings.m_fDuration > 0.0)
    {
        properties.AddTime("TimeSpanStart", 0.0);
        properties.AddTime("TimeSpanStop", settings.m_fDuration);
    }
}

void CFbxDocument::AddDocumentList()
{
    SFbxRecord& documents = m_sRoot.Add("Documents");
    documents.Add("Count", 1);
    SFbxRecord& document = documents.Add("Document", ++m_iLastId, "", "Scene");
    CFbxProperties(document, m_eVersion).AddString("ActiveAnimStackName", "");
    // Zero stands for the root of the scene. It can't clash with an object, as those ids start
    // above a million.
    document.Add("RootNode", int64_t{0});
}

void CFbxDocument::AddDefinitions(SFbxRecord& definitions)
{
    // The settings are counted up front, since they are not among the objects yet. Two "Model"
    // records and one "Material" give a total of 3 + 1 = 4, and the types come out sorted by
    // keyword.
    std::map<std::string_view, int32_t> counts = {{"GlobalSettings", 1}};
    for (const SFbxRecord& object : m_pObjects->m_vChildren)
    {
        ++counts[object.m_strKeyword];
    }

    definitions.Add("Version", 100);
    definitions.Add("Count", static_cast<int32_t>(m_pObjects->m_vChildren.size() + 1));
    for (const auto& [keyword, count] : counts)
    {
        definitions.Add("ObjectType", std::string(keyword)).Add("Count", count);
    }
}
