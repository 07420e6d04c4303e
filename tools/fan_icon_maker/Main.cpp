// Makes the wind source's icon: a desk fan that blows along +X and stands on -Y, and its blades,
// which turn about the X axis.

#include "tools/mesh_kit/DdsWriter.h"
#include "tools/mesh_kit/MeshKit.h"

#include <cstdio>

namespace
{

constexpr int c_iSegments = 20;
constexpr int c_iMapSize = 32;
constexpr int c_iBladeCount = 4;
constexpr int c_iStrutCount = 3;
constexpr float c_fGuardRadius = 0.41f;

/// The map is three plain bands. They are dark, as the icon's light is very bright.
constexpr KivRect c_sSteelRegion = {0.0f, 0.1f, 1.0f, 0.2f};
constexpr KivRect c_sPaintRegion = {0.0f, 0.45f, 1.0f, 0.55f};
constexpr KivRect c_sWhiteRegion = {0.0f, 0.8f, 1.0f, 0.9f};

KivVec4 PaintMap(const KivVector2& at)
{
    if (at.y < 1.0f / 3.0f)
    {
        return {0.42f, 0.45f, 0.5f, 1.0f};
    }
    return at.y < 2.0f / 3.0f ? KivVec4(0.1f, 0.42f, 0.75f, 1.0f) : KivVec4(1.0f, 1.0f, 1.0f, 1.0f);
}

/// Turns a shape that was made about Y so that it lies about X.
SMeshGeometry AlongWind(const SMeshGeometry& mesh)
{
    return Turned(mesh, c_vecUnitZ, -90.0f);
}

SMeshGeometry Repeated(const SMeshGeometry& mesh, int count)
{
    std::vector<SMeshGeometry> copies;
    for (int i = 0; i < count; ++i)
    {
        copies.push_back(Turned(mesh, c_vecUnitX, 360.0f * static_cast<float>(i) / count));
    }
    return Merged(copies);
}

SMeshGeometry Body()
{
    constexpr KivVec3 motorCenter = {-0.24f, 0.0f, 0.0f};
    constexpr float floor = -0.5f;

    const Profile motor =
        Join({Arc({0.0f, -0.33f}, 0.13f, -90.0f, 0.0f, 4), {{0.13f, -0.08f}, {0.0f, -0.08f}}});
    const Profile foot = {
        {0.0f, floor}, {0.17f, floor}, {0.15f, floor + 0.05f}, {0.0f, floor + 0.07f}};
    const SMeshGeometry steel = Merged(
        {AlongWind(Torus(c_fGuardRadius, 0.03f, c_iSegments)),
         Repeated(Cylinder(motorCenter, {0.0f, c_fGuardRadius, 0.0f}, 0.016f, 6), c_iStrutCount),
         Cylinder(motorCenter, {motorCenter.x, floor, 0.0f}, 0.04f, 8),
         Moved(Lathe(foot, c_iSegments), motorCenter)});

    const SArrowShape arrow = {
        .m_fShaftRadius = 0.04f, .m_fHeadRadius = 0.12f, .m_fHeadLength = 0.22f, .m_iSegments = 12};
    const SMeshGeometry painted = Merged({AlongWind(Lathe(motor, c_iSegments)),
                                          Arrow({0.05f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.0f}, arrow)});
    return Merged({MappedTo(steel, c_sSteelRegion), MappedTo(painted, c_sPaintRegion)});
}

SMeshGeometry Blades()
{
    KivMatrix4 flatten;
    flatten.Scale({0.015f, 0.16f, 0.11f});
    const SMeshGeometry blade = Moved(
        Turned(Transformed(Sphere(1.0f, 10), flatten), c_vecUnitY, 30.0f), {0.0f, 0.2f, 0.0f});
    return MappedTo(Merged({Sphere(0.08f, 10), Repeated(blade, c_iBladeCount)}), c_sWhiteRegion);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: fan_icon_maker FOLDER\n", stderr);
        return 1;
    }

    const std::string stem = std::string(argv[1]) + "/Fan";
    const bool saved = SaveMesh(Body(), stem + ".qtm") && SaveMesh(Blades(), stem + "Blades.qtm") &&
                       SaveDdsMap(stem + "Map.dds", c_iMapSize, PaintMap);
    return saved ? 0 : 1;
}
