/*
 * Checks the meshes that stand for joints, from single shapes up to joints stored in a document.
 * AddJointShape appends the shape of one bone to a mesh, and BuildJointDisplayMesh does so for the
 * bones of a joint. In polygon mode the joint itself holds such a mesh, which can be edited: an
 * SJointPolygonMode remembers the display it came from and any edits put aside. The middle tests
 * pass that state to free functions by hand, while the last ones go through SetParameterById,
 * where the joint's own data keeps it.
 */
#include "c4d_exporter/document/base/Rotation.h"
#include "c4d_exporter/document/joints/JointDisplay.h"
#include "c4d_exporter/document/joints/JointPolygonMode.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"

#include "tests/c4d_exporter/support/MemoryFiles.h"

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
    // The ring of four points lies as far along the bone as it is wide, at z = 0.8, and reaches
    // 0.8 to each side. Point 4 is the start of the bone and point 5 its tip. A triangle repeats
    // its third corner as the fourth.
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
    // 6 points of the octahedron and 8 of the box. The checks below skip the first 6 points and 8
    // polygons, and the box's corners therefore start at 6.
    ASSERT_EQ(box.m_vPoints.size(), 14u);
    EXPECT_THAT(std::vector(box.m_vPoints.begin() + 6, box.m_vPoints.end()),
                ElementsAre(Vector{-0.8, 0.8, 0}, Vector{0.8, 0.8, 0}, Vector{-0.8, -0.8, 0},
                            Vector{0.8, -0.8, 0}, Vector{-0.8, 0.8, 10}, Vector{0.8, 0.8, 10},
                            Vector{-0.8, -0.8, 10}, Vector{0.8, -0.8, 10}));
    EXPECT_THAT(std::vector(box.m_vPolygons.begin() + 8, box.m_vPolygons.end()),
                ElementsAre(Corners{6, 7, 9, 8}, Corners{11, 10, 12, 13}, Corners{6, 10, 11, 7},
                            Corners{8, 9, 13, 12}, Corners{6, 8, 12, 10}, Corners{7, 11, 13, 9}));

    // These displays add nothing and leave the mesh as it was, as does a bone without length.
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
    // The inverse turns document space into the space of an object at {0, 5, 0}. The bone's matrix
    // applies first and this one second, so the expected point is the bone's matrix times the
    // straight point, less {0, 5, 0}.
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
    // The counts enter the checksum as well, so even an empty mesh does not give 0.
    EXPECT_NE(JointGeometryChecksum({}, {}), 0u);
    EXPECT_EQ(JointGeometryChecksum(mesh.m_vPoints, mesh.m_vPolygons), shape);

    // Moves only the tip, from z = 10 to 20. The points must count, not just the polygons, or such
    // an edit would look like an untouched shape.
    mesh.m_vPoints[5].z = 20;
    EXPECT_NE(JointGeometryChecksum(mesh.m_vPoints, mesh.m_vPolygons), shape);
}

TEST(JointShapes, FollowTheJointsBones)
{
    BaseDocument document;
    BaseObject& joint =
        document.InsertObject(BaseObject::Alloc(BaseObject::c_iJointType), nullptr, nullptr);
    GeContainer& parameters = joint.GetDataInstance();
    // With mode 0 the length is the joint's own parameter, and axis 2 lays the bone along Z. Width
    // mode 1 ties the width to the length: 10 gives 0.8, and 20 gives 1.6 in later tests.
    parameters.SetInt32(JointObjectData::c_iLengthMode, 0);
    parameters.SetFloat(JointObjectData::c_iLength, 10);
    parameters.SetInt32(JointObjectData::c_iAxis, 2);
    parameters.SetInt32(JointObjectData::c_iWidthMode, 1);

    SMeshGeometry expected;
    AddOctahedron(expected, c_sStraightBone);
    EXPECT_EQ(BuildJointDisplayMesh(joint, JointOctahedron), expected);
    EXPECT_EQ(BuildJointDisplayMesh(joint, JointBox).m_vPoints.at(7), (Vector{0.8, -0.8, 10}));
    parameters.SetFloat(JointObjectData::c_iLength, 0);
    EXPECT_EQ(BuildJointDisplayMesh(joint, JointBox), SMeshGeometry());

    // Running to the child joints, each further child has a bone of its own.
    parameters.SetInt32(JointObjectData::c_iLengthMode, 2);
    for (const Vector& place : {Vector{0, 0, 4}, Vector{3, 0, 0}})
    {
        BaseObject& child =
            document.InsertObject(BaseObject::Alloc(BaseObject::c_iJointType), &joint, nullptr);
        SetRelPos(child, place);
    }
    const SMeshGeometry twoBones = BuildJointDisplayMesh(joint, JointOctahedron);
    // Two bones of six points each, so the tips are points 5 and 11. The second bone has to be
    // turned from Z to X, which brings rounding, hence the tolerance for that tip only.
    ASSERT_EQ(twoBones.m_vPoints.size(), 12u);
    EXPECT_EQ(twoBones.m_vPoints[5], (Vector{0, 0, 4}));
    EXPECT_NEAR(Length(twoBones.m_vPoints[11] - Vector{3, 0, 0}), 0, 1e-12);

    // An object that is not a joint gives an empty mesh and no failure.
    EXPECT_EQ(BuildJointDisplayMesh(*BaseObject::Alloc(5140), JointBox), SMeshGeometry());
}

namespace
{
/// A joint at the origin with a bone of length 10 along Z, 0.8 wide.
struct SStraightJoint
{
    // Has to stay before the reference below, whose initializer inserts the joint into this
    // document. The joint lives only as long as the document does.
    BaseDocument m_cDocument;
    BaseObject& m_cJoint =
        m_cDocument.InsertObject(BaseObject::Alloc(BaseObject::c_iJointType), nullptr, nullptr);
    // Belongs to the fixture and is passed to the free functions. It is separate from the state in
    // the joint's own data, so a test should work with one of the two.
    SJointPolygonMode m_sState;

    SStraightJoint()
    {
        // Writes straight into the container, so the joint starts out with the octahedron display
        // without going through a change of mode.
        GeContainer& parameters = m_cJoint.GetDataInstance();
        parameters.SetInt32(JointObjectData::c_iLengthMode, 0);
        parameters.SetFloat(JointObjectData::c_iLength, 10);
        parameters.SetInt32(JointObjectData::c_iAxis, 2);
        parameters.SetInt32(JointObjectData::c_iWidthMode, 1);
        parameters.SetInt32(JointObjectData::c_iDisplayMode, JointOctahedron);
    }

    void SetLength(double length)
    {
        // Setting the value in the container does not touch the mesh, so the update is run by
        // hand. It compares the new bone with what the state remembers.
        m_cJoint.GetDataInstance().SetFloat(JointObjectData::c_iLength, length);
        UpdateJointDisplayGeometry(m_cJoint, m_sState);
    }
};
} // namespace

TEST(JointPolygonMode, GeneratesTheShapeItWasEnteredFrom)
{
    SStraightJoint joint;
    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointPolygons);
    SMeshGeometry octahedron;
    AddOctahedron(octahedron, c_sStraightBone);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), octahedron);
    EXPECT_EQ(joint.m_sState.m_iSavedDisplay, JointOctahedron);
    // Asking for polygons again remembers no polygons as the shape to make.
    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointPolygons);
    EXPECT_EQ(joint.m_sState.m_iSavedDisplay, JointOctahedron);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), octahedron);

    // Unedited, the shape is made anew for a longer bone, and wider with it.
    joint.SetLength(20);
    SMeshGeometry longer;
    AddOctahedron(longer, {.m_fLength = 20, .m_fWidth = 1.6});
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), longer);

    SStraightJoint boxed;
    SetJointDisplay(boxed.m_cJoint, boxed.m_sState, JointBox);
    // Outside polygon mode the joint holds no geometry of its own; the box is only built for
    // display. Entering polygon mode from there yields the box's 8 points.
    EXPECT_EQ(GetJointGeometry(boxed.m_cJoint), SMeshGeometry());
    SetJointDisplay(boxed.m_cJoint, boxed.m_sState, JointPolygons);
    EXPECT_EQ(GetJointGeometry(boxed.m_cJoint).m_vPoints.size(), 8u);
}

TEST(JointPolygonMode, StretchesEditedPointsWithTheBone)
{
    SStraightJoint joint;
    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointPolygons);
    SMeshGeometry edited = GetJointGeometry(joint.m_cJoint);
    // Moves a point away from where the octahedron has it, which makes the mesh an edited one. The
    // update that follows, with the bone unchanged, must not replace it by a generated shape.
    edited.m_vPoints[0] = {2, 1, 3};
    SetJointGeometry(joint.m_cJoint, edited);
    UpdateJointDisplayGeometry(joint.m_cJoint, joint.m_sState);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), edited);

    joint.SetLength(20);
    const SMeshGeometry stretched = GetJointGeometry(joint.m_cJoint);
    ASSERT_EQ(stretched.m_vPoints.size(), edited.m_vPoints.size());
    for (size_t index = 0; index < edited.m_vPoints.size(); ++index)
    {
        const Vector& before = edited.m_vPoints[index];
        // Only the direction along the bone is scaled, by 20 / 10: {2, 1, 3} becomes {2, 1, 6}.
        // Unlike a generated shape, an edited one does not get wider, although the bone does.
        EXPECT_NEAR(Length(stretched.m_vPoints[index] - Vector{before.x, before.y, 2 * before.z}),
                    0, 1e-12)
            << index;
    }
}

TEST(JointPolygonMode, PutsEditsAsideUntilItReturns)
{
    SStraightJoint joint;
    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointPolygons);
    SMeshGeometry edited = GetJointGeometry(joint.m_cJoint);
    edited.m_vPoints[5] = {0, 0, 12};
    SetJointGeometry(joint.m_cJoint, edited);

    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointOctahedron);
    // Leaving polygon mode empties the joint and moves the edits into the state; coming back
    // restores them exactly instead of making a new octahedron.
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), SMeshGeometry());
    SetJointDisplay(joint.m_cJoint, joint.m_sState, JointPolygons);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), edited);

    // The generated shape is not kept: the one of the mode it came back from is made.
    SStraightJoint plain;
    SetJointDisplay(plain.m_cJoint, plain.m_sState, JointPolygons);
    SetJointDisplay(plain.m_cJoint, plain.m_sState, JointBox);
    // Nothing is put aside without edits. Otherwise the return from the box would bring back the
    // old octahedron with 6 points, and not the 8 of the box.
    EXPECT_FALSE(plain.m_sState.m_oPutAside.has_value());
    SetJointDisplay(plain.m_cJoint, plain.m_sState, JointPolygons);
    EXPECT_EQ(GetJointGeometry(plain.m_cJoint).m_vPoints.size(), 8u);
}

TEST(JointObjectData, ALengthToTheChildMovesItAndTheShapeFollowsAtTheNextUpdate)
{
    SStraightJoint joint;
    BaseObject& child = joint.m_cDocument.InsertObject(BaseObject::Alloc(BaseObject::c_iJointType),
                                                       &joint.m_cJoint, nullptr);
    // The child has to be in place before polygon mode is entered, because in length mode 2 the
    // bone runs to it and the generated shape takes its length from there.
    SetRelPos(child, {0, 0, 10});
    joint.m_cJoint.SetParameterById(JointObjectData::c_iLengthMode, 2);
    joint.m_cJoint.SetParameterById(JointObjectData::c_iDisplayMode, JointPolygons);
    SMeshGeometry octahedron;
    AddOctahedron(octahedron, c_sStraightBone);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), octahedron);

    // In this mode the length is not just a number: setting it moves the child from z = 10 to 20.
    // The mesh still has the old length right after the call.
    ASSERT_TRUE(joint.m_cJoint.SetParameterById(JointObjectData::c_iLength, 20.0));
    EXPECT_EQ(child.GetGlobalMatrix().m_cOffset, (Vector{0, 0, 20}));
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), octahedron);

    // The axis is 2 already. Setting it again only serves as the next parameter change, which
    // brings the mesh up to date with the moved child.
    joint.m_cJoint.SetParameterById(JointObjectData::c_iAxis, 2);
    SMeshGeometry longer;
    AddOctahedron(longer, {.m_fLength = 20, .m_fWidth = 1.6});
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), longer);
}

TEST(JointObjectData, KeepsItsPolygonModeThroughParametersAndFiles)
{
    SStraightJoint joint;
    ASSERT_TRUE(joint.m_cJoint.SetParameterById(JointObjectData::c_iDisplayMode, JointPolygons));
    SMeshGeometry octahedron;
    AddOctahedron(octahedron, c_sStraightBone);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), octahedron);

    // Lengthening the bone brings the shape along.
    ASSERT_TRUE(joint.m_cJoint.SetParameterById(JointObjectData::c_iLength, 20.0));
    SMeshGeometry longer;
    AddOctahedron(longer, {.m_fLength = 20, .m_fWidth = 1.6});
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), longer);

    // Edits put aside when the mode changes are written and read with the joint.
    SMeshGeometry edited = longer;
    edited.m_vPoints[5] = {0, 0, 25};
    SetJointGeometry(joint.m_cJoint, edited);
    // Switching to the box before writing means the edits exist only in the put-aside mesh, so the
    // file has to carry that and not just the joint's current geometry.
    joint.m_cJoint.SetParameterById(JointObjectData::c_iDisplayMode, JointBox);
    EXPECT_EQ(GetJointGeometry(joint.m_cJoint), SMeshGeometry());

    const std::string written =
        WriteToBytes([&](HyperFile& file) { joint.m_cDocument.Write(file); });
    BaseDocument read;
    CReadFile file(written);
    ASSERT_TRUE(read.ReadDocument(file));
    BaseObject* const readJoint = read.GetObjects().GetFirst();
    ASSERT_NE(readJoint, nullptr);
    const auto* const data = dynamic_cast<JointObjectData*>(readJoint->GetNodeData());
    ASSERT_NE(data, nullptr);
    // Checked before the mode changes, to show that the edits came from the file. Entering polygon
    // mode then takes them as the joint's geometry.
    ASSERT_TRUE(data->GetPolygonMode().m_oPutAside.has_value());
    EXPECT_EQ(*data->GetPolygonMode().m_oPutAside, edited);
    readJoint->SetParameterById(JointObjectData::c_iDisplayMode, JointPolygons);
    EXPECT_EQ(GetJointGeometry(*readJoint), edited);
}
