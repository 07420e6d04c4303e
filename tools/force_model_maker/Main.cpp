// Makes the indicators of the forces: for each a lit body, and arrows that take the force's own
// colour. A force acts along -Y here, and everything stays within 18 units of the origin.

#include "tools/mesh_kit/MeshKit.h"

#include <cstdio>

namespace
{

constexpr int c_iSegments = 16;
constexpr float c_fReach = 17.5f;
constexpr SArrowShape c_sThinArrow = {
    .m_fShaftRadius = 0.7f, .m_fHeadRadius = 1.9f, .m_fHeadLength = 5.2f, .m_iSegments = 8};

/// Copies at equal angles about an axis.
SMeshGeometry Around(const SMeshGeometry& mesh, const KivVec3& axis, int count)
{
    std::vector<SMeshGeometry> copies;
    for (int copy = 0; copy < count; ++copy)
    {
        copies.push_back(Turned(mesh, axis, 360.0f * copy / count));
    }
    return Merged(copies);
}

SMeshGeometry AlongX(const SMeshGeometry& mesh)
{
    return Turned(mesh, c_vecUnitZ, -90.0f);
}

/// Runs around Y, from +Z toward +X.
SMeshGeometry CurvedArrow(float radius, float degrees)
{
    const KivVec3 start = c_vecUnitZ * radius;
    const float shaft = c_sThinArrow.m_fShaftRadius;
    const SMeshGeometry head = Arrow(start - c_vecUnitX * shaft,
                                     start + c_vecUnitX * c_sThinArrow.m_fHeadLength, c_sThinArrow);
    return Merged({Torus(radius, shaft, c_iSegments, degrees), Moved(Sphere(shaft, 8), start),
                   Turned(head, c_vecUnitY, degrees)});
}

/// A ball in a ring, which the arrow runs through.
SMeshGeometry DirectionBody()
{
    return Merged({Sphere(4.5f, c_iSegments), Torus(8.5f, 1.5f, c_iSegments)});
}

SMeshGeometry DirectionArrow()
{
    const SArrowShape shape = {
        .m_fShaftRadius = 1.6f, .m_fHeadRadius = 5.0f, .m_fHeadLength = 8.0f};
    return Arrow({0.0f, 13.0f, 0.0f}, {0.0f, -c_fReach, 0.0f}, shape);
}

/// A horseshoe with its poles down.
SMeshGeometry MagnetBody()
{
    constexpr float span = 4.8f;
    constexpr float thickness = 2.1f;
    const SMeshGeometry bend =
        Turned(Torus(span, thickness, c_iSegments, 180.0f), c_vecUnitZ, 90.0f);
    const SMeshGeometry leg =
        Merged({Cylinder({0.0f, 0.0f, span}, {0.0f, -5.0f, span}, thickness, 12),
                Cylinder({0.0f, -5.0f, span}, {0.0f, -7.5f, span}, thickness + 0.4f, 12)});
    return Turned(Moved(Merged({bend, Around(leg, c_vecUnitY, 2)}), c_vecUnitY * 0.5f), c_vecUnitY,
                  90.0f);
}

/// Pointing in from all six sides.
SMeshGeometry MagnetArrows()
{
    const auto inward = [](const KivVec3& side)
    { return Arrow(side * c_fReach, side * 9.5f, c_sThinArrow); };
    return Merged(
        {Around(inward(c_vecUnitX), c_vecUnitY, 4), Around(inward(c_vecUnitY), c_vecUnitX, 2)});
}

/// A spinning top.
SMeshGeometry GnarlBody()
{
    return Lathe(
        {{0.0f, -13.0f}, {7.5f, -1.5f}, {7.5f, 1.5f}, {1.5f, 4.5f}, {1.5f, 12.0f}, {0.0f, 12.0f}},
        c_iSegments);
}

SMeshGeometry GnarlArrows()
{
    return Around(CurvedArrow(13.0f, 125.0f), c_vecUnitY, 2);
}

/// A stack of slabs, each turned against the last.
SMeshGeometry TwistBody()
{
    const SMeshGeometry slab = Box({{-6.0f, -1.3f, -2.0f}, {6.0f, 1.3f, 2.0f}});
    std::vector<SMeshGeometry> slabs;
    for (int level = -5; level <= 5; ++level)
    {
        slabs.push_back(
            Moved(Turned(slab, c_vecUnitY, 18.0f * level), c_vecUnitY * (2.6f * level)));
    }
    return Merged(slabs);
}

/// One way at the top, and the other at the bottom.
SMeshGeometry TwistArrows()
{
    return Around(Moved(CurvedArrow(10.5f, 270.0f), c_vecUnitY * 9.0f), c_vecUnitX, 2);
}

/// A scroll of half circles, around an axle along X.
SMeshGeometry CurlBody()
{
    constexpr float thickness = 1.4f;
    constexpr float widening = 1.9f;
    constexpr int halfTurns = 4;

    std::vector<SMeshGeometry> parts = {
        Cylinder({0.0f, -7.0f, 0.0f}, {0.0f, 7.0f, 0.0f}, 2.0f, c_iSegments)};
    KivVec3 end;
    for (int half = 0; half < halfTurns; ++half)
    {
        const float radius = 2.6f + widening * half;
        const bool isOdd = half % 2 != 0;
        const KivVec3 center = c_vecUnitZ * (isOdd ? widening : 0.0f);
        const SMeshGeometry bow = Torus(radius, thickness, 12, 180.0f);
        parts.push_back(Moved(Turned(bow, c_vecUnitY, isOdd ? 180.0f : 0.0f), center));
        end = center + c_vecUnitZ * radius;
    }
    parts.push_back(Moved(Sphere(thickness * 1.4f, 10), end));
    parts.push_back(Moved(Sphere(thickness, 10), c_vecUnitZ * 2.6f));
    return AlongX(Merged(parts));
}

SMeshGeometry CurlArrow()
{
    return AlongX(CurvedArrow(14.5f, 270.0f));
}

/// A plate with a knob, which shows its normal.
SMeshGeometry PlanarBody()
{
    return Merged({Box({{-8.5f, -0.8f, -8.5f}, {8.5f, 0.8f, 8.5f}}), Sphere(2.8f, c_iSegments)});
}

SMeshGeometry PlanarArrows()
{
    return Around(Arrow(c_vecUnitX * 8.5f, c_vecUnitX * c_fReach, c_sThinArrow), c_vecUnitY, 4);
}

/// An arrow that swerves, and comes back to the line on which it set out.
SMeshGeometry ReturnBody()
{
    constexpr float thickness = 1.3f;
    constexpr float swerve = 3.2f;
    const SArrowShape head = {.m_fShaftRadius = thickness,
                              .m_fHeadRadius = 3.2f,
                              .m_fHeadLength = 4.0f,
                              .m_iSegments = 12};
    const SMeshGeometry joint = Moved(Sphere(thickness, 10), c_vecUnitY * swerve);
    const SMeshGeometry detour =
        Merged({Turned(Torus(swerve, thickness, 12, 180.0f), c_vecUnitX, 90.0f),
                Around(joint, c_vecUnitX, 2)});
    return Merged({Cylinder(c_vecUnitY * -8.5f, c_vecUnitY * -swerve, thickness, 12), detour,
                   Arrow(c_vecUnitY * swerve, c_vecUnitY * 9.0f, head)});
}

/// A sun, with its rays between the arrows.
SMeshGeometry SeasonLightBody()
{
    const SMeshGeometry ray = Lathe({{0.0f, 4.5f}, {1.5f, 4.5f}, {0.0f, 10.0f}}, 8);
    const SMeshGeometry crown = Around(Turned(ray, c_vecUnitZ, 45.0f), c_vecUnitY, 4);
    const SMeshGeometry belt = Around(Turned(AlongX(ray), c_vecUnitY, 45.0f), c_vecUnitY, 4);
    return Merged({Sphere(5.0f, c_iSegments), Around(crown, c_vecUnitX, 2), belt});
}

struct SModel
{
    const char* m_pName;
    SMeshGeometry (*m_pfnMake)();
};

constexpr SModel c_asModels[] = {
    {"DirectionForce", DirectionBody}, {"DirectionForceIndicator", DirectionArrow},
    {"MagnetForce", MagnetBody},       {"MagnetForceIndicator", MagnetArrows},
    {"GnarlForce", GnarlBody},         {"GnarlForceIndicator", GnarlArrows},
    {"TwistForce", TwistBody},         {"TwistForceIndicator", TwistArrows},
    {"CurlForce", CurlBody},           {"CurlForceIndicator", CurlArrow},
    {"PlanarForce", PlanarBody},       {"PlanarForceIndicator", PlanarArrows},
    {"ReturnForce", ReturnBody},       {"SeasonLightForce", SeasonLightBody},
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fputs("Usage: force_model_maker FOLDER\n", stderr);
        return 1;
    }

    for (const SModel& model : c_asModels)
    {
        if (!SaveMesh(model.m_pfnMake(), std::string(argv[1]) + "/" + model.m_pName + ".qtm"))
        {
            return 1;
        }
    }
    return 0;
}
