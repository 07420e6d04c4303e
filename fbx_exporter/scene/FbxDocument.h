#pragma once

#include "fbx_exporter/scene/FbxOutputScene.h"
#include "fbx_exporter/scene/FbxRecord.h"
#include "fbx_exporter/scene/UniqueNames.h"

#include <map>
#include <vector>

class CFbxLayers;
class CFbxProperties;

/// A scene as the records of an FBX file of one version, which either encoding can then write.
///
/// A file is a flat list of objects and a list of connections between them. The versions differ
/// in three ways. Version 7 connects objects by number and 6 by name. Version 7 makes a node's
/// mesh, joint or curve an object of its own, while 6 keeps it inside the node. Version 7
/// connects textures to materials, while 6 connects them to nodes and picks one per polygon.
class CFbxDocument
{
public:
    /// The scene must outlive the document.
    CFbxDocument(const CFbxOutputScene& scene, EFbxVersion version);

    const SFbxRecord& Root() const { return m_sRoot; }

private:
    struct SObject
    {
        SFbxRecord* m_pRecord = nullptr;
        FbxValue m_vKey; ///< What connections and poses call the object.
        SFbxObjectName m_sName;
    };

    // The frame of the file: FbxDocument.cpp
    bool IsVersion7() const { return m_eVersion == EFbxVersion::Fbx7; }
    SObject AddObject(const char* keyword, const char* objectClass, const std::string& name,
                      const char* kind);
    void Connect(const SObject& source, const SObject& target, const char* property = nullptr);
    void AddHeader();
    void AddSettings(SFbxRecord& parent);
    void AddDocumentList();
    void AddDefinitions(SFbxRecord& definitions);

    // Nodes and what they show: FbxNodeRecords.cpp
    void AddNode(const SFbxNode& node);
    SObject AddAttribute(const SObject& model, const char* keyword, const std::string& name,
                         const char* kind);
    void AddSkeleton(const SFbxSkeleton& skeleton, const SObject& model,
                     CFbxProperties& modelProperties);
    void AddCurve(const SFbxNurbsCurve& curve, const SObject& model);
    void AddMesh(const SFbxNode& node, const SObject& model);
    void AddTextureLayers(const SFbxNode& node, const SObject& model, CFbxLayers& layers);

    // Materials and textures: FbxMaterialRecords.cpp
    void AddMaterial(const SFbxSurfacePhong& surface);
    void ConnectChannel(const SFbxLayeredTexture& stack, const SObject& material,
                        const char* property);
    void AddTexture(const SFbxFileTexture& texture);

    // Skins, caches and the bind pose: FbxDeformerRecords.cpp
    void AddDeformers(FbxNodeId node, const SObject& geometry);
    void AddSkin(const SFbxSkin& skin, const SFbxNode& node, const SObject& geometry);
    void AddCache(const SFbxCache& cache, const SObject& geometry);
    void AddBindPose();

    const CFbxOutputScene& m_cScene;
    EFbxVersion m_eVersion;
    SFbxRecord m_sRoot;
    SFbxRecord* m_pObjects = nullptr;
    SFbxRecord* m_pConnections = nullptr;

    int64_t m_iLastId = 1000000;
    std::map<std::string_view, CUniqueNames> m_mapNames; ///< By class, for version 6.

    std::vector<SObject> m_vModels;               ///< By node.
    std::map<FbxNodeId, SObject> m_mapGeometries; ///< By mesh node.
    std::vector<SObject> m_vMaterials;            ///< As in the scene.
    std::map<const SFbxFileTexture*, SObject> m_mapTextures;
};
