#pragma once

#include "fbx_exporter/scene/FbxRecord.h"

#include <map>

/// One kind of data on a mesh, and how it is spread over the mesh.
struct SFbxElementKind
{
    const char* m_szKeyword;
    const char* m_szMapping;
    const char* m_szReference = "IndexToDirect";
};

/// Adds the data elements of a mesh and then the layers that list them. The n-th element of a
/// kind goes into layer n.
class CFbxLayers
{
public:
    explicit CFbxLayers(SFbxRecord& geometry) : m_sGeometry(geometry) {}

    SFbxRecord& AddElement(const SFbxElementKind& kind, size_t layer, const std::string& name)
    {
        m_mapLayers[static_cast<int32_t>(layer)].push_back(kind.m_szKeyword);
        SFbxRecord& element = m_sGeometry.Add(kind.m_szKeyword, static_cast<int32_t>(layer));
        element.Add("Version", 101);
        element.Add("Name", name);
        element.Add("MappingInformationType", kind.m_szMapping);
        element.Add("ReferenceInformationType", kind.m_szReference);
        return element;
    }

    void AddLayerList()
    {
        for (const auto& [index, keywords] : m_mapLayers)
        {
            SFbxRecord& layer = m_sGeometry.Add("Layer", index);
            layer.Add("Version", 100);
            for (const char* keyword : keywords)
            {
                SFbxRecord& entry = layer.Add("LayerElement");
                entry.Add("Type", keyword);
                entry.Add("TypedIndex", index);
            }
        }
    }

private:
    SFbxRecord& m_sGeometry;
    std::map<int32_t, std::vector<const char*>> m_mapLayers;
};
