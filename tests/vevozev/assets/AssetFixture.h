#pragma once

#include "assets/Assets.h"
#include "model/TreeModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

/// The library of a real model, whose folder is a temporary one.
class CAssetTest : public testing::Test
{
protected:
    CAssetTest() { m_cApp.m_strModelFolder = m_cFolder.Path(); }

    /// A Targa file. The pixels are 0xAARRGGBB, from the lower left.
    std::string WritePicture(const std::string& name, int width,
                             const std::vector<uint32_t>& pixels, bool withAlpha = true) const;
    std::string WritePlainPicture(const std::string& name, uint32_t color,
                                  bool withAlpha = true) const
    {
        return WritePicture(name, 2, std::vector(4, color), withAlpha);
    }

    /// The references last until the next of the kind is added.
    SMaterial& AddMaterial(const std::string& name)
    {
        return m_cAssets.GetMaterials()[m_cAssets.AddMaterial(name)];
    }
    SMeshAsset& AddMesh(const std::string& name)
    {
        return m_cAssets.GetMeshes()[m_cAssets.AddMesh(name)];
    }

    /// A mesh loaded from a new file with that text.
    SMeshAsset& LoadMesh(const std::string& fileName, const std::string& text);

    CTestApp m_cApp;
    CTempFolder m_cFolder;
    CTreeModel m_cModel;
    CAssets& m_cAssets = m_cModel.GetAssets();
};

/// An OBJ file of six quads without normals, from `low` to `high` on each axis.
std::string CubeObj(float low, float high);
