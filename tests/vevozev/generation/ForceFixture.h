#pragma once

#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "nodes/ObjectManager.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <gtest/gtest.h>

/// A model with one force, and a mesh "Floor": a square of 20 units in the XY plane, facing up.
class CForceFixture : public CModelFixture, public testing::Test
{
protected:
    CForceFixture()
    {
        CAssets& assets = m_cModel.GetAssets();
        const int index = assets.AddMesh("Floor");
        SMeshAsset& floor = assets.GetMeshes()[index];
        floor.Embedded = true;
        SMeshGeometry& geometry = floor.Lods.front();
        for (const auto& [x, y] : {std::pair(-1, -1), {1, -1}, {1, 1}, {-1, 1}})
        {
            SMeshVertex& vertex = geometry.Vertices.emplace_back();
            vertex.Position = {0.5f * x, 0.5f * y, 0.0f};
            vertex.Normal = c_vecUnitZ;
        }
        geometry.Indices = {0, 1, 2, 0, 2, 3};
        geometry.OrigScale = 20.0f;
        m_iFloor = floor.ID;
        m_cModel.OnMeshesChanged();
    }

    /// Leaves the force ready to be asked.
    void Choose(const std::string& name, const KivVariant& value)
    {
        Set(m_cForce, name, value);
        m_cForce.UpdateForceFrame();
    }

    void UseFloor()
    {
        Choose("Force:Type", FT_MESH);
        Choose("Mesh:Mesh", m_iFloor);
    }

    CForceObject& m_cForce = *CreateForceObject(&m_cModel);
    int m_iFloor = 0;
};
