// Makes the light's icon: a studio lamp that shines along -Y. Its beam takes the light's diffuse
// colour, its collar the ambient and its fittings the specular.

#include "tools/mesh_kit/DdsWriter.h"
#include "tools/mesh_kit/MeshKit.h"

#include <cstdio>

namespace
{

constexpr int c_iSegments = 16;
constexpr int c_iMapSize = 64;

// The parts are saved separately but built from these shared sizes, which keeps them fitting each
// other when one changes.
constexpr float c_fBarrelRadius = 0.36f;
constexpr float c_fBarrelBack = 0.5f;
constexpr float c_fShadeRadius = 0.58f;
constexpr float c_fShadeMouth = -0.22f;

/// The map has cooling ribs in its lower half and is plain white above.
constexpr KivRect c_sRibbedRegion = {0.0f, 0.05f, 1.0f, 0.45f};
constexpr KivRect c_sPlainRegion = {0.0f, 0.7f, 1.0f, 0.8f};

KivVec4 PaintMap(const KivVector2& at)
{
    // A groove is the last two fifths of a rib's height of 1/8. The ribbed region holds three: v
    // 0.075 to 0.125, 0.2 to 0.25 and 0.325 to 0.375.
    const bool isGroove = at.y < 0.5f && std::fmod(at.y * 8.0f, 1.0f) > 0.6f;
    const float shade = isGroove ? 0.55f : 1.0f;
    return {shade, shade, shade, 1.0f};
}

SMeshGeometry Body()
{
    constexpr float barrelFront = 0.12f;
    const Profile shade = {
        {0.0f, c_fShadeMouth}, {c_fShadeRadius, c_fShadeMouth}, {c_fBarrelRadius, barrelFront}};
    // The barrel starts where the shade ends, and the dome's first point repeats the barrel's
    // last, which Join drops. The shade has its own Lathe so that it can take the plain region.
    const Profile barrel = {{c_fBarrelRadius, barrelFront}, {c_fBarrelRadius, c_fBarrelBack}};
    const Profile dome = Arc({0.0f, c_fBarrelBack}, c_fBarrelRadius, 0.0f, 90.0f, 4);
    return Merged({MappedTo(Lathe(shade, c_iSegments), c_sPlainRegion),
                   MappedTo(Lathe(Join({barrel, dome}), c_iSegments), c_sRibbedRegion)});
}

SMeshGeometry Beam()
{
    KivMatrix4 lensPlace = KivMatrix4::Translation({0.0f, c_fShadeMouth, 0.0f});
    // Flattens the bowl from 0.52 deep to 0.156.
    lensPlace.Scale({1.0f, 0.3f, 1.0f});
    const SMeshGeometry lens = Lathe(Arc({}, c_fShadeRadius - 0.06f, -90.0f, 0.0f, 3), c_iSegments);
    const SArrowShape shape = {
        .m_fShaftRadius = 0.1f, .m_fHeadRadius = 0.26f, .m_fHeadLength = 0.38f, .m_iSegments = 12};
    return Merged({Transformed(lens, lensPlace),
                   Arrow({0.0f, c_fShadeMouth, 0.0f}, {0.0f, -1.06f, 0.0f}, shape)});
}

SMeshGeometry Collar()
{
    // The tube spans y 0.085 to 0.235 and so hides the seam at 0.12, where the shade meets the
    // barrel.
    return Moved(Torus(c_fBarrelRadius + 0.02f, 0.075f, c_iSegments), {0.0f, 0.16f, 0.0f});
}

SMeshGeometry Fittings()
{
    // The dome's top is at 0.86, so the knob, centred at 0.9 with radius 0.12, sinks 0.08 into it.
    return Merged(
        {Moved(Torus(c_fShadeRadius, 0.055f, c_iSegments), {0.0f, c_fShadeMouth, 0.0f}),
         Moved(Sphere(0.12f, 10), {0.0f, c_fBarrelBack + c_fBarrelRadius + 0.04f, 0.0f})});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: light_icon_maker FOLDER\n", stderr);
        return 1;
    }

    const std::string stem = std::string(argv[1]) + "/Light";
    // The chain stops at the first file that fails, and the savers print the message themselves.
    // Body has already chosen its map regions; the other parts go to the plain white strip here.
    const bool saved = SaveMesh(Body(), stem + ".qtm") &&
                       SaveMesh(MappedTo(Beam(), c_sPlainRegion), stem + "Diffuse.qtm") &&
                       SaveMesh(MappedTo(Collar(), c_sPlainRegion), stem + "Ambient.qtm") &&
                       SaveMesh(MappedTo(Fittings(), c_sPlainRegion), stem + "Specular.qtm") &&
                       SaveDdsMap(stem + "Map.dds", c_iMapSize, PaintMap);
    return saved ? 0 : 1;
}
