#include "c4d_exporter/document/base/Rotation.h"
#include "c4d_exporter/document/joints/JointShapes.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
using Corners = PolygonCorners;

/// A bone of length 10 along Z from the origin, 0.8 wide, shown by an object at the origin.
const SBonePlacement c_sStraightBone = {.m_fLength = 10, .m_fWidth = 0.8};
} // namespace

TEST(JointShapes, BuildsTheShapeOfEachDisplay)
{
    SMeshGeometry octahedron;
    AddJointShape(octahedron, JointOctahedron, c_sStraightBone);
    EXPECT_THAT(octahedron.m_vPoints,
                ElementsAre(Vector{0.8, 0, 0.8}, Vector{0, 0.8, 0.8}, Vector{-0.8, 0, 0.8},
                            Vector{0, -0.8, 0.8}, Vector{0, 0, 0}, Vector{0, 0, 10}));
    EXPECT_THAT(octahedron.m_vPolygons,
                ElementsAre(Corners{0, 5, 1, 1}, Corners{1, 5, 2, 2}, Corners{2, 5, 3, 3},
                            Corners{3, 5, 0, 0}, Corners{1, 4, 0, 0}, Corners{2, 4, 1, 1},
                            Corners{3, 4, 2, 2}, Corners{0, 4, 3, 3}));

    SMeshGeometry alike;
    AddJointShape(alike, JointOctahedronAlike, c_sStraightBone);
    EXPECT_EQ(alike, octahedron);

    // A second shape counts its corners from its own first point.
    SMeshGeometry box = octahedron;
    AddJointShape(box, JointBox, c_sStraightBone);
    ASSERT_EQ(box.m_vPoints.size(), 14u);
    EXPECT_THAT(std::vector(box.m_vPoints.begin() + 6, box.m_vPoints.end()),
                ElementsAre(Vector{-0.8, 0.8, 0}, Vector{0.8, 0.8, 0}, Vector{-0.8, -0.8, 0},
                            Vector{0.8, -0.8, 0}, Vector{-0.8, 0.8, 10}, Vector{0.8, 0.8, 10},
                            Vector{-0.8, -0.8, 10}, Vector{0.8, -0.8, 10}));
    EXPECT_THAT(std::vector(box.m_vPolygons.begin() + 8, box.m_vPolygons.end()),
                ElementsAre(Corners{6, 7, 9, 8}, Corners{11, 10, 12, 13}, Corners{6, 10, 11, 7},
                            Corners{8, 9, 13, 12}, Corners{6, 8, 12, 10}, Corners{7, 11, 13, 9}));

    for (const int32_t display : {JointHidden, JointPolygons})
    {
        SMeshGeometry nothing;
        AddJointShape(nothing, display, c_sStraightBone);
        EXPECT_EQ(nothing, SMeshGeometry());
    }
    SMeshGeometry flat;
    AddJointShape(flat, JointBox, {.m_fLength = 0, .m_fWidth = 0.8});
    EXPECT_EQ(flat, SMeshGeometry());
}

TEST(JointShapes, PlacesTheShapeAlongTheBoneInTheObjectsSpace)
{
    SBonePlacement bone = c_sStraightBone;
    bone.m_cBone = MatrixFromRotation({0.3, 1.1, -0.4}, RotateHeadingPitchBank);
    bone.m_cBone.m_cOffset = {1, 2, 3};
    bone.m_cToObject = MatrixInverse(Matrix{.m_cOffset = {0, 5, 0}});

    SMeshGeometry placed;
    AddOctahedron(placed, bone);
    SMeshGeometry straight;
    AddOctahedron(straight, c_sStraightBone);
    for (size_t index = 0; index < straight.m_vPoints.size(); ++index)
    {
        const Vector expected = bone.m_cBone * straight.m_vPoints[index] - Vector{0, 5, 0};
        EXPECT_NEAR(Length(placed.m_vPoints[index] - expected), 0, 1e-12) << index;
    }
}

TEST(JointShapes, ChecksumsPolygonsPointsAndCounts)
{
    SMeshGeometry mesh;
    AddOctahedron(mesh, c_sStraightBone);
    const uint32_t shape = JointGeometryChecksum(mesh.m_vPoints, mesh.m_vPolygons);
    EXPECT_NE(JointGeometryChecksum({}, {}), 0u);
    EXPECT_EQ(JointGeometryChecksum(mesh.m_vPoints, mesh.m_vPolygons), shape);

    mesh.m_vPoints[5].z = 20;
    EXPECT_NE(JointGeometryChecksum(mesh.m_vPoints, mesh.m_vPolygons), shape);
}
