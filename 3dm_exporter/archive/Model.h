#pragma once

// What a 3DM file of ours can hold. Records name each other by position in the model's lists,
// except groups, which objects name by the group's own number.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// Positions, normals and texture coordinates run in parallel.
struct S3dmMesh
{
    std::vector<std::array<float, 3>> m_vPositions;
    std::vector<std::array<float, 3>> m_vNormals;
    std::vector<std::array<float, 2>> m_vTexCoords;
    std::vector<std::array<int32_t, 4>> m_vFaces; ///< A triangle repeats its third corner.
};

/// The number of the first group of `S3dmModel::m_vGroupNames`; the others follow it.
constexpr int32_t c_iFirstGroupIndex = 1;

struct S3dmObject
{
    std::string m_strName;
    int m_iMaterial = -1;
    std::vector<int32_t> m_vGroups; ///< Group numbers, from `c_iFirstGroupIndex`.
    S3dmMesh m_sMesh;
};

/// The values are the file's.
enum class E3dmTextureType
{
    Bitmap = 1,
    Transparency = 3,
};

struct S3dmTexture
{
    E3dmTextureType m_eType = E3dmTextureType::Bitmap;
    std::string m_strFileName;
};

/// Colours are packed as 0x00BBGGRR.
struct S3dmMaterial
{
    std::string m_strName;
    uint32_t m_uiAmbient = 0;
    uint32_t m_uiDiffuse = 0;
    uint32_t m_uiSpecular = 0;
    double m_dShine = 0.0;
    double m_dTransparency = 0.0; ///< 0 to 1.
    std::vector<S3dmTexture> m_vTextures;
};

/// An image file that travels inside the model, for the textures of the same file name.
struct S3dmBitmap
{
    std::string m_strFileName;
    std::string m_strBytes;
};

/// All objects lie on the one layer that every file must have.
struct S3dmModel
{
    std::string m_strApplicationName;
    std::string m_strApplicationUrl;
    std::string m_strApplicationDetails;

    std::vector<S3dmBitmap> m_vBitmaps;
    std::vector<S3dmMaterial> m_vMaterials;
    std::vector<std::string> m_vGroupNames;
    std::vector<S3dmObject> m_vObjects;
};
