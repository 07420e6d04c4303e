/*
 * Writes small Targa and OBJ inputs for the asset tests into the temporary folder, and loads a
 * mesh through the real library.
 */
#include "tests/vevozev/assets/AssetFixture.h"

#include "core/KivPrint.h"

std::string CAssetTest::WritePicture(const std::string& name, int width,
                                     const std::vector<uint32_t>& pixels, bool withAlpha) const
{
    // Eight pixels at width 4 make 2 rows; the width must not be zero.
    const int height = static_cast<int>(pixels.size()) / width;
    std::string bytes(12, '\0');
    bytes[2] = 2;
    for (const int byte :
         {width, width >> 8, height, height >> 8, withAlpha ? 32 : 24, withAlpha ? 8 : 0})
    {
        // Sizes go low byte first: a width of 300 becomes 44, then 1.
        bytes += static_cast<char>(byte);
    }
    for (const uint32_t& pixel : pixels)
    {
        // In little-endian memory the bytes run blue, green, red, alpha, so taking three drops
        // just the alpha.
        bytes.append(reinterpret_cast<const char*>(&pixel), withAlpha ? 4 : 3);
    }
    return m_cFolder.Write(name, bytes);
}

SMeshAsset& CAssetTest::LoadMesh(const std::string& fileName, const std::string& text)
{
    SMeshAsset& mesh = AddMesh(fileName);
    mesh.Lods[0].Filename = m_cFolder.Write(fileName, text);
    m_cAssets.LoadMesh(mesh, 0);
    return mesh;
}

std::string CubeObj(float low, float high)
{
    std::string text;
    for (int corner = 0; corner < KivBox::c_iCornerCount; ++corner)
    {
        const KivVec3 point = KivBox{{low, low, low}, {high, high, high}}.GetCorner(corner);
        text += KivFormat("v %g %g %g\n", point.x, point.y, point.z);
    }
    return text + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}
