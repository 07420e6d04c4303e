#pragma once

#include "fbx_exporter/FbxExport.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

/// Exports `m_sTree` as "Oak" into a folder of its own.
class CFbxExportTest : public testing::Test
{
protected:
    void Assemble()
    {
        SRawData raw = ReadBack(m_sTree);
        m_cScene = AssembleScene(raw, m_cFolder.Path("Oak.fbx"), m_sOptions, m_cHost).m_cScene;
    }

    /// Answers the path of the scene file.
    std::string Export(ESceneFormat format = ESceneFormat::FbxBinary)
    {
        m_sOptions.format = format;
        std::string path = MakeScenePath(m_cFolder.Path("Oak.xml"), format);
        SRawData raw = ReadBack(m_sTree);
        EXPECT_TRUE(WriteFbxFile(raw, path, m_sOptions, m_cHost));
        return path;
    }

    /// These look at the assembled scene, and throw if it has no such node.
    const SFbxNode& Node(const std::string& name) const
    {
        const auto& nodes = m_cScene.Nodes();
        return nodes.at(std::ranges::find(nodes, name, &SFbxNode::m_strName) - nodes.begin());
    }

    const SFbxMesh& Mesh(const std::string& name) const
    {
        return std::get<SFbxMesh>(Node(name).m_vAttribute);
    }

    /// "Parent/Child" for every node, in the order of their making.
    std::vector<std::string> ListNodes() const
    {
        std::vector<std::string> names;
        for (const SFbxNode& node : m_cScene.Nodes())
        {
            const bool isTop = node.m_uiParent == CFbxOutputScene::c_uiRoot;
            names.push_back((isTop ? "" : m_cScene.Nodes()[node.m_uiParent].m_strName + "/") +
                            node.m_strName);
        }
        return {names.begin() + 1, names.end()};
    }

    /// Leaves only this geometry in the first level.
    void KeepOnly(const SGeometry& geometry)
    {
        m_sTree.lods[0].RemoveGeometryTypes(CGeometryTypeFlags::All());
        m_sTree.lods[0].GetGeometries(geometry.type).push_back(geometry);
    }

    CTempFolder m_cFolder;
    SRawData m_sTree = MakeSampleTree();
    SFbxOptions m_sOptions;
    CRecordingHost m_cHost;
    CFbxOutputScene m_cScene;
};
