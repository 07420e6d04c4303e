/*
 * Checks solids from the mesh kit by summing signed volumes over their triangles and comparing
 * vertex normals with the faces.
 */
#include "math/Scalar.h"
#include "tools/mesh_kit/MeshKit.h"

#include <gtest/gtest.h>

namespace
{

// Only a closed surface with outward faces has the right volume wherever it is put.
TEST(MeshKit, SolidsAreClosedAndFaceOutward)
{
    KivMatrix4 mirror;
    // The scale triples the volume, 4/3 pi to 4 pi, and mirrors the sphere, so the faces point
    // outward only if their winding is turned round as well.
    mirror.Scale({-1, 3, 1});
    const SArrowShape arrow = {0.5f, 1.0f, 3.0f, 64};
    const std::pair<SMeshGeometry, float> solids[] = {
        {Merged({Box({{0, 0, 0}, {1, 2, 3}}), Box({{5, 5, 5}, {6, 6, 6}})}), 7.0f},
        {Sphere(1, 64), c_fPi * 4 / 3},
        {Transformed(Sphere(1, 64), mirror), c_fPi * 4},
        {Turned(Torus(2, 1, 64), {1, 1, 0}, 30), 2 * c_fTwoPi * 5 * std::sin(ToRadians(36))},
        {Cylinder({0, 0, 1}, {0, 0, 3}, 1, 64), c_fPi * 2},
        {Arrow({1, 0, 0}, {1, 3, 4}, arrow), c_fPi * 1.5f}};

    for (const auto& [solid, expectedVolume] : solids)
    {
        const SMeshGeometry mesh = Moved(solid, {3, -2, 1});
        float volume = 0.0f;
        float worstAgreement = 1.0f;
        for (size_t first = 0; first < mesh.Indices.size(); first += 3)
        {
            const SMeshVertex& a = mesh.Vertices[mesh.Indices[first]];
            const KivVec3 face =
                Cross(mesh.Vertices[mesh.Indices[first + 1]].Position - a.Position,
                      mesh.Vertices[mesh.Indices[first + 2]].Position - a.Position);
            // The signed volume of the tetrahedron between the triangle and the origin. Faces
            // turned away from the origin add and the others subtract, which leaves the enclosed
            // volume.
            volume += Dot(a.Position, face) / 6;
            worstAgreement = std::min(worstAgreement, Dot(a.Normal, face.Normalized()));
        }
        // One percent leaves room for flat facets, which enclose slightly less than the round
        // shape.
        EXPECT_NEAR(volume, expectedVolume, expectedVolume * 0.01f);
        EXPECT_GT(worstAgreement, 0.9f) << expectedVolume;
    }
}

} // namespace
