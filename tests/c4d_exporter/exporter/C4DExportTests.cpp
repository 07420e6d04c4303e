/*
 * Round-trip tests for the writer of .c4d files: a sample tree becomes raw data, `WriteC4dFile`
 * stores it, and the document classes load the file again so that the objects, tags, materials and
 * tracks in it can be checked. The fixture holds the tree, the recording host, the output folder
 * and the document read back, and its `Export` ties them together. A test must change the tree
 * before it calls `Export`, because the raw data is built from the tree inside that call. Tests of
 * failing disks and exhausted memory call `WriteC4dFile` directly and look at what the host
 * recorded and what stayed in the folder. The last test reduces the binding of a deep skeleton to
 * one checksum.
 */
#include "c4d_exporter/document/animation/CCurve.h"
#include "c4d_exporter/document/animation/CKey.h"
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "c4d_exporter/exporter/C4DExport.h"
#include "core/KivFiles.h"
#include "tests/c4d_exporter/support/ChunkTree.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <bit>
#include <cstring>
#include <endian.h>
#include <filesystem>
#include <fstream>

namespace
{
using namespace testing;
using c4d::BaseObject;

/// The objects of a document in depth-first order.
void Collect(BaseObject* object, std::vector<BaseObject*>& objects)
{
    // Siblings are walked by the loop and children by recursion, so the call depth follows the
    // depth of the tree and not its width. An object is added before its children. A null start,
    // as for an empty document or a childless object, adds nothing.
    for (; object != nullptr; object = object->GetNext())
    {
        objects.push_back(object);
        Collect(object->GetDown(), objects);
    }
}

// Gives the first object of that name in depth-first order, or null. With two levels exported,
// names such as "Skeleton" occur once in each level and the first level's object wins; reach the
// second one through its "LOD1" null instead. The document keeps ownership of the result.
BaseObject* Find(c4d::BaseDocument& document, const std::string& name)
{
    std::vector<BaseObject*> objects;
    Collect(document.GetObjects().GetFirst(), objects);
    for (BaseObject* object : objects)
    {
        if (object->GetName().ToText() == name)
        {
            return object;
        }
    }
    return nullptr;
}

// A null object reads as "none", so a comparison with an expected parent's name fails with a
// readable message where an object has no parent or a link leads nowhere.
std::string NameOf(const BaseObject* object)
{
    return object == nullptr ? "none" : object->GetName().ToText();
}

// GoogleTest builds a new fixture for each test, so changes that one test makes to the tree, and
// files it writes, are gone before the next one starts.
class ExportC4d : public Test
{
protected:
    /// Writes the tree and reads the file back into `m_cRead`.
    bool Export(const SC4DOptions& options) { return Export(options, Output(), m_cRead); }

    // False means that the writer refused. Trouble in reading back is recorded as a failed
    // expectation and still returns true, so `ASSERT_TRUE(Export(...))` speaks of the writing
    // alone. A second export within one test needs a document and a path of its own.
    bool Export(const SC4DOptions& options, const std::string& path, c4d::BaseDocument& read)
    {
        // The raw data is made anew from `m_sTree` in each call, so a test can export the same
        // tree several times. The wind direction has to be set afterwards, as it is a value of the
        // raw data and not of the tree.
        SRawData raw = ReadBack(m_sTree);
        raw.wind.vevozevDirection = m_vecWindDirection;
        if (!WriteC4dFile(raw, path, options, m_cHost))
        {
            return false;
        }
        c4d::HyperFile file;
        EXPECT_TRUE(
            file.Open(c4d::c_iDocumentIdent, c4d::FilePath::FromText(path), c4d::OpenMode::Read));
        // `IsGood` is asked after the document has been read, so an error met midway through the
        // file counts as well.
        EXPECT_TRUE(read.ReadDocument(file) && file.IsGood());
        return true;
    }

    std::string Output() const { return m_cOutput.Path("Oak.c4d"); }

    // The name must belong to a polygon object, since `static_cast` checks nothing at run time.
    // Nulls and joints are fetched with `Find` instead.
    c4d::PolygonObject& Object(const std::string& name)
    {
        BaseObject* object = Find(m_cRead, name);
        EXPECT_NE(object, nullptr) << name;
        return static_cast<c4d::PolygonObject&>(*object);
    }

    // Two levels of detail. Many tests cut them to one with `lods.resize(1)`; those that export
    // all levels rely on both.
    SRawData m_sTree = MakeSampleTree(2);
    KivVec3 m_vecWindDirection = c_vecUnitX; ///< Raw files of `FormatRawFile` blow along X.
    // Its lists of failed paths and shown progress grow over all exports of one test, so a test
    // that exports repeatedly either expects the sum or clears the list between.
    CRecordingHost m_cHost;
    CTempFolder m_cOutput;
    // Owns the objects, tags and tracks that the tests point into, so those pointers hold as long
    // as the fixture does.
    c4d::BaseDocument m_cRead;
};

TEST_F(ExportC4d, WritesPointsNormalsAndUvsWithYAndZExchanged)
{
    SGeometry card = MakeCard(EGeometryType::Leaf, {1.0f, 2.0f, 3.0f});
    // All corners get the same offset, normal and texture coordinates, so they fall together in
    // one point. The card's place (1, 2, 3) plus the offset (0, 0, 1) is (1, 2, 4), which becomes
    // (1, 4, 2) when Y and Z change places.
    for (SRawVertex& vertex : card.vertices)
    {
        vertex.offset = {0.0f, 0.0f, 1.0f};
        vertex.normal = {0.0f, 0.0f, 1.0f};
        vertex.texcoord = {0.25f, 0.25f};
    }
    m_sTree.lods = {SLod{.leaves = {card}}};

    ASSERT_TRUE(Export({}));

    c4d::PolygonObject& object = Object("All");
    ASSERT_EQ(object.GetPointCount(), 1);
    const c4d::Vector point = object.GetPointW()[0];
    EXPECT_THAT((std::array{point.x, point.y, point.z}), ElementsAre(1.0, 4.0, 2.0));
    const auto* normals =
        static_cast<const c4d::NormalTag*>(object.GetTag(c4d::NormalTag::c_iType));
    ASSERT_THAT(normals->GetData(), SizeIs(object.GetPolygonCount()));
    // The raw normal (0, 0, 1) turns into (0, 1, 0) by the exchange of axes. The tag keeps it as
    // integers with the sign reversed, a length of 1 being 32000. The first three numbers of a
    // polygon's entry are those of its first corner.
    EXPECT_THAT(std::span(normals->GetData()[0]).first(3), ElementsAre(0, -32000, 0));
    const auto* uvs = static_cast<const c4d::UVWTag*>(object.GetTag(c4d::UVWTag::c_iType));
    EXPECT_EQ(uvs->GetName().ToText(), "Diffuse");
    // V is counted from the opposite edge: a raw 0.25 is stored as 1 - 0.25 = 0.75, while U stays
    // 0.25.
    EXPECT_EQ(uvs->GetData()[0][0], c4d::UVWTag::EncodeUV({0.25, 0.75, 0.0}));
}

TEST_F(ExportC4d, GivesEachObjectItsTagsInOrder)
{
    const SC4DOptions options = {.geometry = {.grouping = EGrouping::All},
                                 .extra = EC4DExtra::Bones};
    ASSERT_TRUE(Export(options));

    std::vector<int32_t> types;
    for (const c4d::BaseTag& tag : Object("All").GetTags())
    {
        types.push_back(tag.GetDiskType());
    }
    // `ElementsAre` compares order and number too, so a tag that moves or appears twice fails here
    // just like one that is lacking.
    EXPECT_THAT(types, ElementsAre(5600, 5604, 5691, 5612, 5711, 5673, 5673, 5671, 5616, 5616));
}

TEST_F(ExportC4d, AddsTheMapsAndUvSetsOfOcclusionSeasonsSeamsAndDetail)
{
    const CTempFolder sources;
    SRawMaterial& bark = m_sTree.materials[0];
    bark.useBranchSeamBlending = true;
    bark.textures[RawLayerDiffuse] = WriteSampleImage(sources.Path("bark.png"), 0xFF804020);
    bark.textures[RawLayerDetail] = WriteSampleImage(sources.Path("moss.png"), 0xFF20A020);
    SRawMaterial& leaf = m_sTree.materials[1];
    leaf.textures[RawLayerDiffuse] = WriteSampleImage(sources.Path("leaf.png"), 0xFF20C020);
    leaf.textures[RawLayerDetail] = WriteSampleImage(sources.Path("autumn.png"), 0xFFFF8000);
    m_sTree.lods.resize(1);
    for (SGeometry* leaves : {&m_sTree.lods[0].leaves[0], &m_sTree.lods[0].facingLeaves[0]})
    {
        for (SRawVertex& vertex : leaves->vertices)
        {
            // A detail V below -999 marks the vertex as carrying season values, not coordinates of
            // a detail layer. That is why the leaves below get a "Leaf_Season" selection and the
            // object a "Season" tag, while the bark's detail becomes "Bark_Detail".
            vertex.detailTexcoord = {0.5f, -1500.0f};
        }
    }
    ASSERT_TRUE(Export({.ambientOcclusion = EC4DAmbientOcclusion::PerVertex,
                        .allowDetail = true,
                        .allowBranchBlending = true}));

    std::vector<std::string> tags;
    for (const c4d::BaseTag& tag : Object("All").GetTags())
    {
        const auto* texture = dynamic_cast<const c4d::TextureTag*>(&tag);
        const c4d::BaseList2D* material = texture == nullptr ? nullptr : texture->GetMaterial();
        // A texture tag is described by the material it links, any other tag by its own name.
        // "5673 Bark" thus proves that the link to the material survived the file, while "5616
        // Bark_Seam" is the name of the tag itself.
        tags.push_back(std::to_string(tag.GetType()) + " " +
                       (material == nullptr ? tag.GetName() : material->GetName()).ToText());
    }
    EXPECT_THAT(tags, ElementsAre("5600 ", "5604 ", "5612 ", "5711 Vertex Normals", "5673 Bark",
                                  "5673 Leaf", "5682 AmbientOcclusion", "5682 Season",
                                  "5682 BranchBlendingAmount", "5671 BranchBlendingDetail",
                                  "5616 Bark_Seam_Detail", "5671 BranchBlendingDiffuse",
                                  "5616 Bark_Seam", "5671 Detail", "5616 Bark_Detail",
                                  "5671 Diffuse", "5616 Leaf_Season", "5616 Bark", "5616 Leaf"));
}

TEST_F(ExportC4d, ReadsBackTheRawGeometry)
{
    const SC4DOptions options = {.geometry = {.lod = c_iAllLods, .grouping = EGrouping::None}};
    ASSERT_TRUE(Export(options));

    // The expected counts come from the raw data and not from the sample tree, because the raw
    // data is what the writer is given, including any quads in `quadIndices`.
    SRawData raw = ReadBack(m_sTree);
    for (int level = 0; level < 2; ++level)
    {
        BaseObject* null = Find(m_cRead, "LOD" + std::to_string(level));
        ASSERT_NE(null, nullptr);
        // The null above the levels takes its name from the file, here "Oak.c4d".
        EXPECT_EQ(NameOf(null->GetUp()), "Oak");
        int triangles = 0;
        // No bones are exported here, so the children of a level's null can all be treated as
        // polygon objects.
        for (BaseObject* object = null->GetDown(); object != nullptr; object = object->GetNext())
        {
            const auto& polygons = static_cast<c4d::PolygonObject&>(*object);
            for (int32_t index = 0; index < polygons.GetPolygonCount(); ++index)
            {
                const c4d::PolygonCorners corners = polygons.GetPolygonW()[index];
                // A polygon has four corners; a triangle repeats its third one as the fourth.
                // Whatever has c and d apart is a quad and counts as two triangles.
                triangles += corners.c == corners.d ? 1 : 2;
            }
        }
        int expected = 0;
        const SLod& lod = raw.lods[level];
        for (const auto* list :
             {&lod.branches, &lod.fronds, &lod.caps, &lod.leaves, &lod.facingLeaves, &lod.meshes})
        {
            for (const SGeometry& geometry : *list)
            {
                // Three indices make a triangle. Four quad indices make a quad, which is two
                // triangles, so the size is halved: 8 indices are 2 quads or 4 triangles. Where
                // quads exist they take the place of the triangle list and the two must not be
                // added up.
                expected += static_cast<int>(geometry.quadIndices.empty()
                                                 ? geometry.indices.size() / 3
                                                 : geometry.quadIndices.size() / 2);
            }
        }
        EXPECT_EQ(triangles, expected) << level;
    }
}

TEST_F(ExportC4d, FindsParentBonesByIdAndHangsOrphansUnderTheSkeleton)
{
    // As "Export selected" leaves them: IDs that are no positions, and a parent that is missing.
    SLod& lod = m_sTree.lods[0];
    // Bone 7 is a root with two children, bone 5 names a parent that is not in the list, and bones
    // 11 and 12 name each other. The IDs are out of order and have gaps, so looking a parent up by
    // its position in the list would give a wrong bone or none.
    lod.bones = {
        {.id = 7, .parentId = -1, .start = {0, 0, 0}, .end = {0, 0, 2}, .radius = 0.5f},
        {.id = 9, .parentId = 7, .start = {0.03f, 0, 2}, .end = {0, 0, 4}, .radius = 0.3f},
        {.id = 4, .parentId = 7, .start = {0, 0, 1}, .end = {1, 0, 1}, .radius = 0.2f},
        {.id = 5, .parentId = 3, .start = {2, 0, 0}, .end = {2, 0, 1}, .radius = 0.1f},
        {.id = 11, .parentId = 12, .start = {3, 0, 0}, .end = {3, 0, 1}, .radius = 0.1f},
        {.id = 12, .parentId = 11, .start = {4, 0, 0}, .end = {4, 0, 1}, .radius = 0.1f},
    };
    m_sTree.lods.resize(1);
    ASSERT_TRUE(Export({.extra = EC4DExtra::Bones}));

    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_7")->GetUp()), "Skeleton");
    // Bone 9 starts 0.03 from its parent's end, so it takes that joint.
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_9")->GetUp()), "Bone_7");
    // No bone continues where bone 9 ends, so its end needs a joint of its own. The end of bone 7
    // is already served by the start joint of bone 9, which is why no "Bone_7_End" may exist.
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_9_End")->GetUp()), "Bone_9");
    EXPECT_EQ(Find(m_cRead, "Bone_7_End"), nullptr);
    // Bone 4 starts at (0, 0, 1), halfway along bone 7, and still hangs under its parent's start
    // joint.
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_4")->GetUp()), "Bone_7");
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_5")->GetUp()), "Skeleton");
    // Parents in a loop: the first one reached hangs under the skeleton, the other under it.
    const c4d::BaseObject* first = Find(m_cRead, "Bone_12");
    const c4d::BaseObject* second = Find(m_cRead, "Bone_11");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_EQ(NameOf(first->GetUp()), "Skeleton");
    EXPECT_EQ(NameOf(second->GetUp()), "Bone_12");
}

TEST_F(ExportC4d, GivesEachPointWhollyToTheStartJointOfItsBone)
{
    SGeometry card = MakeCard(EGeometryType::Leaf, {0.0f, 0.0f, 0.0f});
    ASSERT_THAT(card.vertices, SizeIs(4));
    // Two IDs of real bones, then -1 for no bone and 42, which no bone has. The last two must fall
    // back to the skeleton's root joint so that no point is left without a weight.
    const std::array boneIds = {0, 1, -1, 42};
    for (size_t vertex = 0; vertex < 4; ++vertex)
    {
        card.vertices[vertex].boneId = boneIds[vertex];
    }
    const std::vector<SBone> bones = {
        {.id = 0, .parentId = -1, .start = {0, 0, 0}, .end = {0, 0, 1}},
        {.id = 1, .parentId = 0, .start = {1, 0, 0}, .end = {1, 0, 1}},
    };
    m_sTree.lods = {SLod{.bones = bones, .leaves = {card}}};
    ASSERT_TRUE(Export({.extra = EC4DExtra::Bones}));

    c4d::PolygonObject& object = Object("All");
    const auto* data = dynamic_cast<c4d::WeightTagData*>(object.GetTag(1019365)->GetNodeData());
    ASSERT_NE(data, nullptr);
    // For each point, the names of all joints that weigh it, joined without a gap. A point shared
    // by two joints would read "Bone_0Bone_1" and one without a joint would stay empty, so the
    // comparison below also proves that each point has exactly one joint.
    std::vector<std::string> weightedBy(object.GetPointCount());
    for (size_t joint = 0; joint < data->GetJointCount(); ++joint)
    {
        const c4d::WeightJoint& record = data->GetJoint(joint);
        for (int32_t point = 0; point < object.GetPointCount(); ++point)
        {
            if (record.m_cWeights.GetWeight(point) > 0)
            {
                weightedBy[point] += NameOf(record.m_cJoint.GetLinkAs<BaseObject>());
            }
        }
    }
    EXPECT_THAT(weightedBy, ElementsAre("Bone_0", "Bone_1", "Skeleton", "Skeleton"));
}

// Together with the 0.03 of the test above, the 0.04 used here encloses the distance up to which a
// child's start is merged with its parent's end. A change of that tolerance past either number
// fails one of the two tests.
TEST_F(ExportC4d, GivesEachBoneItsWidthsAndALevelWithoutBonesItsSkeletonAlone)
{
    SGeometry card = MakeCard(EGeometryType::Leaf, {0.0f, 0.0f, 0.0f});
    m_sTree.lods = {
        SLod{.bones =
                 {{.id = 0, .parentId = -1, .start = {0, 0, 0}, .end = {0, 0, 2}, .radius = 0.5f},
                  {.id = 1, .parentId = 0, .start = {0.04f, 0, 2}, .end = {0, 0, 4}}},
             .leaves = {card}},
        SLod{.leaves = {card}}};
    ASSERT_TRUE(Export({.geometry = {.lod = c_iAllLods}, .extra = EC4DExtra::Bones}));

    // 0.04 from its parent's end, bone 1 starts a joint of its own beside that end.
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_1")->GetUp()), "Bone_0");
    // "Bone_1" and "Bone_0_End" are siblings under "Bone_0": as the child does not take over the
    // end, the parent keeps an end joint.
    EXPECT_EQ(NameOf(Find(m_cRead, "Bone_0_End")->GetUp()), "Bone_0");
    const auto parameter = [&](const char* joint, int32_t id)
    { return Find(m_cRead, joint)->GetDataInstance().Find(id); };
    // Start and end joints differ in parameter 2009, and the end joint carries the radius of its
    // bone, 0.5, in parameter 2004. That number is exact in binary, so it can be compared without
    // a tolerance.
    EXPECT_EQ(parameter("Bone_0", 2009).GetInt32(), 1);
    EXPECT_EQ(parameter("Bone_0_End", 2009).GetInt32(), 0);
    EXPECT_EQ(parameter("Bone_0_End", 2004).GetFloat(), 0.5);

    // The second level is entered through its null, as a search for "Skeleton" by name would stop
    // at the one of the first level.
    BaseObject* bare = Find(m_cRead, "LOD1");
    ASSERT_NE(bare, nullptr);
    const BaseObject* skeleton = bare->GetDown();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(NameOf(skeleton), "Skeleton");
    EXPECT_EQ(skeleton->GetDown(), nullptr);
    // The skeleton comes first below the level's null and the geometry follows as its sibling, so
    // `GetNext` leads to the polygon object. A change of that order would make this cast wrong.
    auto& object = static_cast<c4d::PolygonObject&>(*skeleton->GetNext());
    ASSERT_NE(object.GetDown(), nullptr);
    EXPECT_EQ(object.GetDown()->GetType(), 1019363);
    const auto* data = dynamic_cast<c4d::WeightTagData*>(object.GetTag(1019365)->GetNodeData());
    ASSERT_NE(data, nullptr);
    // With no bones the root joint is the single joint of the tag, and every point has to be
    // weighted by it.
    ASSERT_EQ(data->GetJointCount(), 1u);
    for (int32_t point = 0; point < object.GetPointCount(); ++point)
    {
        EXPECT_GT(data->GetJoint(0).m_cWeights.GetWeight(point), 0) << point;
    }
}

TEST_F(ExportC4d, BakesWindIntoAKeyAFrameOnEveryObject)
{
    SC4DOptions options = {.geometry = {.grouping = EGrouping::Type}, .extra = EC4DExtra::Wind};
    // 5 seconds at 30 frames a second give 150 frames, numbered 0 to 149, and as many keys on the
    // curve.
    options.wind = {.strength = 0.8f, .gusting = false, .length = 5.0f, .fps = 30.0f};
    m_sTree.lods.resize(1);
    ASSERT_TRUE(Export(options));
    EXPECT_EQ(m_cHost.m_iProgressMaximum, 150);
    // Every 20 frames and at the last; a frame that comes more than 2 s after the last update, as
    // on a busy machine, is shown as well.
    std::vector<int64_t> stepped;
    // Frames shown because time had passed are dropped here, since they depend on the machine's
    // speed. Frame 149 is named on its own because it is no multiple of 20.
    std::ranges::copy_if(m_cHost.m_vProgressShown, std::back_inserter(stepped),
                         [](int64_t frame) { return frame % 20 == 0 || frame == 149; });
    EXPECT_THAT(stepped, ElementsAre(0, 20, 40, 60, 80, 100, 120, 140, 149));
    EXPECT_TRUE(std::ranges::is_sorted(m_cHost.m_vProgressShown));

    c4d::PolygonObject& branches = Object("Branches");
    auto* track = static_cast<c4d::CTrack*>(branches.GetTracks().GetFirst());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetName().ToText(), "Branches_Track");
    const c4d::CCurve* curve = track->GetCurve(c4d::CTrack::c_iMainCurve, false);
    ASSERT_EQ(curve->GetKeyCount(), 150);
    std::vector<double> seconds;
    for (int key = 0; key < 4; ++key)
    {
        const c4d::BaseTime time = curve->GetKey(key)->GetTime();
        seconds.push_back(time.GetNumerator() / time.GetDenominator());
    }
    // Key times are rounded to whole milliseconds: frame 1 lies at 33.3 ms and is stored as 0.033
    // s, frame 2 at 66.7 ms as 0.067 s, and frame 3 falls on 0.1 s exactly.
    EXPECT_THAT(seconds, ElementsAre(0.0, DoubleEq(0.033), DoubleEq(0.067), DoubleEq(0.1)));

    // The positions of all points at one key. They lie in entry 10003 of the key's container, as
    // point animation data with a point tag inside. The lambda returns them by value, so two keys
    // can be compared.
    const auto pointsAt = [&](int key)
    {
        const c4d::GeContainer* data = curve->GetKey(key)->m_cKeyData.GetContainer();
        const c4d::GeVariant& points = data->Find(10003);
        return points.GetCustomData<c4d::PointAnimData>()->GetPointTag().GetPoints();
    };
    EXPECT_THAT(pointsAt(149), SizeIs(branches.GetPointCount()));
    EXPECT_NE(pointsAt(0), pointsAt(149));
}

TEST_F(ExportC4d, PutsEachKeyAtItsFrameOverTheRateInSinglePrecision)
{
    // At 400 frames a second the times fall on half milliseconds, where the precision decides.
    SC4DOptions options = {.extra = EC4DExtra::Wind};
    // 0.01 s at 400 frames a second are 4 frames, 2.5 ms apart.
    options.wind = {.gusting = false, .length = 0.01f, .fps = 400.0f};
    m_sTree.lods.resize(1);
    ASSERT_TRUE(Export(options));

    auto* track = static_cast<c4d::CTrack*>(Object("All").GetTracks().GetFirst());
    ASSERT_NE(track, nullptr);
    const c4d::CCurve* curve = track->GetCurve(c4d::CTrack::c_iMainCurve, false);
    std::vector<std::pair<int64_t, int64_t>> times;
    for (int key = 0; key < curve->GetKeyCount(); ++key)
    {
        const c4d::BaseTime time = curve->GetKey(key)->GetTime();
        times.emplace_back(static_cast<int64_t>(time.GetNumerator()),
                           static_cast<int64_t>(time.GetDenominator()));
    }
    // Frame 1 at 2.5 ms and frame 3 at 7.5 ms lie just below the half in single precision, so they
    // round down to 2 ms and 7 ms; exact halves rounded up would give 3 and 8. The fractions are
    // stored reduced: 2/1000 is 1/500 and 5/1000 is 1/200.
    EXPECT_THAT(times, ElementsAre(Pair(0, 1), Pair(1, 500), Pair(1, 200), Pair(7, 1000)));
}

TEST_F(ExportC4d, MakesTracksWithoutKeysForAnAnimationOfNoFrames)
{
    SC4DOptions options = {.extra = EC4DExtra::Wind};
    // 0.1 s at 1 frame a second is a tenth of a frame, which leaves none. The object must still
    // get its track and curve, with an empty list of keys.
    options.wind = {.length = 0.1f, .fps = 1.0f};
    m_sTree.lods.resize(1);
    ASSERT_TRUE(Export(options));

    auto* track = static_cast<c4d::CTrack*>(Object("All").GetTracks().GetFirst());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetCurve(c4d::CTrack::c_iMainCurve, false)->GetKeyCount(), 0);
}

TEST_F(ExportC4d, WritesTheSameWindIntoMddFilesNamedSafely)
{
    SC4DOptions options = {.geometry = {.grouping = EGrouping::Generator},
                           .extra = EC4DExtra::Wind,
                           .windFormat = EC4DWindFormat::Mdd};
    options.wind = {.strength = 0.8f, .gusting = false, .length = 5.0f, .fps = 30.0f};
    m_sTree.lods.resize(1);
    // The slashes would lead into other folders, so the file name gets underscores for them while
    // the object keeps its name as it is. The frond below already bears the replaced name; both
    // would end up in one file, and the second therefore gets "_2" appended.
    for (SGeometry& branch : m_sTree.lods[0].branches)
    {
        branch.generator = "Trunk/../Limb";
    }
    m_sTree.lods[0].fronds[0].generator = "Trunk_.._Limb";
    ASSERT_TRUE(Export(options));
    c4d::PolygonObject& branches = Object("Trunk/../Limb");

    const std::string mdd = m_cOutput.Path("Oak_Trunk_.._Limb.mdd");
    ASSERT_TRUE(std::filesystem::exists(mdd)) << testing::PrintToString(m_cOutput.List());
    // The cache begins with two 4-byte counts and a 4-byte time for each of the 150 frames: 8 +
    // 600 = 608 bytes. Each point then takes 12 bytes a frame, which is 1800 over 150 frames.
    EXPECT_EQ(std::filesystem::file_size(mdd), 608u + 1800u * branches.GetPointCount());
    EXPECT_EQ(std::filesystem::file_size(m_cOutput.Path("Oak_Trunk_.._Limb_2.mdd")),
              608u + 1800u * Object("Trunk_.._Limb").GetPointCount());

    // Keys of the same wind hold the same positions as the cache.
    options.windFormat = EC4DWindFormat::Keyframes;
    // A second document, because `branches` refers into `m_cRead`, which has to stay as it was
    // read.
    c4d::BaseDocument keyed;
    std::filesystem::create_directory(m_cOutput.Path("keyed"));
    ASSERT_TRUE(Export(options, m_cOutput.Path("keyed/Oak.c4d"), keyed));
    auto* track = static_cast<c4d::CTrack*>(Find(keyed, "Trunk/../Limb")->GetTracks().GetFirst());
    const c4d::CCurve* curve = track->GetCurve(c4d::CTrack::c_iMainCurve, false);
    const std::string bytes = m_cOutput.Read("Oak_Trunk_.._Limb.mdd");
    const size_t pointCount = static_cast<size_t>(branches.GetPointCount());
    // Reads the X of one point at one frame. Positions lie frame by frame after the 608 bytes, 12
    // bytes each: with 10 points, point 3 of frame 149 starts at 608 + 1493 * 12 = 18524. The
    // numbers are big-endian floats, so the bytes are copied into an integer, swapped, and only
    // then taken as a float.
    const auto cachedX = [&](int frame, size_t point)
    {
        uint32_t word = 0;
        std::memcpy(&word, bytes.data() + 608 + (frame * pointCount + point) * 12, 4);
        return std::bit_cast<float>(be32toh(word));
    };
    bool moved = false;
    for (const int frame : {0, 149})
    {
        const c4d::GeVariant& points = curve->GetKey(frame)->m_cKeyData.GetContainer()->Find(10003);
        const std::vector<c4d::Vector>& keyedPoints =
            points.GetCustomData<c4d::PointAnimData>()->GetPointTag().GetPoints();
        ASSERT_THAT(keyedPoints, SizeIs(pointCount));
        for (size_t point = 0; point < pointCount; ++point)
        {
            // Keys hold doubles and the cache floats, so the key's value is narrowed before the
            // two are compared.
            EXPECT_FLOAT_EQ(cachedX(frame, point), static_cast<float>(keyedPoints[point].x));
            // Frame 0 is compared with itself and adds nothing; frame 149 has to differ for at
            // least one point. Otherwise two formats that both hold a motionless tree would pass.
            moved |= cachedX(frame, point) != cachedX(0, point);
        }
    }
    EXPECT_TRUE(moved);
}

TEST_F(ExportC4d, BlowsTheWindAlongTheSameAxisAsTheGeometry)
{
    m_vecWindDirection = c_vecUnitY;
    m_sTree.lods.resize(1);
    SC4DOptions options = {.geometry = {.grouping = EGrouping::Type}, .extra = EC4DExtra::Wind};
    options.wind = {.strength = 1.0f, .gusting = false, .length = 2.0f, .fps = 10.0f};
    ASSERT_TRUE(Export(options));

    // The raw file's Y is the file's Z; its Y is up.
    c4d::PolygonObject& branches = Object("Branches");
    auto* track = static_cast<c4d::CTrack*>(branches.GetTracks().GetFirst());
    const c4d::CCurve* curve = track->GetCurve(c4d::CTrack::c_iMainCurve, false);
    const c4d::GeVariant& last =
        curve->GetKey(curve->GetKeyCount() - 1)->m_cKeyData.GetContainer()->Find(10003);
    const std::vector<c4d::Vector>& moved =
        last.GetCustomData<c4d::PointAnimData>()->GetPointTag().GetPoints();
    double along = 0.0;
    double up = 0.0;
    for (int32_t point = 0; point < branches.GetPointCount(); ++point)
    {
        // Distances from the resting points are summed without their sign, so that points swaying
        // in opposite directions don't cancel out. 2 s at 10 frames a second give 20 keys, and the
        // last one, 19, is compared.
        along += std::abs(moved[point].z - branches.GetPointW()[point].z);
        up += std::abs(moved[point].y - branches.GetPointW()[point].y);
    }
    EXPECT_GT(along, 2.0 * up) << along << " " << up;
}

TEST_F(ExportC4d, BringsEveryTextureThatAMaterialNamesBesideTheFile)
{
    // Moss is used by the lower level only; the leaves' detail layer only by season materials.
    const CTempFolder sources;
    m_sTree.materials.push_back(
        {.id = 3,
         .name = "Moss",
         .textures = {WriteSampleImage(sources.Path("moss.png"), 0xFF00FF00)}});
    // The geometry names its material by ID. As it belongs to the second level, all levels have to
    // be exported for "moss.tga" to be called for.
    m_sTree.lods[1].leaves[0].materialId = 3;
    m_sTree.materials[1].textures[RawLayerDetail] =
        WriteSampleImage(sources.Path("autumn.png"), 0xFFFF8000);
    for (SGeometry* leaves : {&m_sTree.lods[0].leaves[0], &m_sTree.lods[0].facingLeaves[0]})
    {
        for (SRawVertex& vertex : leaves->vertices)
        {
            vertex.detailTexcoord = {0.5f, -1500.0f};
        }
    }

    ASSERT_TRUE(Export({.geometry = {.lod = c_iAllLods}, .allowDetail = false}));

    // Textures arrive as .tga files whatever their source was. "autumn.tga" must be there although
    // `allowDetail` is off, since the season material uses it. Other files may lie beside them, so
    // a superset is enough.
    EXPECT_THAT(m_cOutput.List(), IsSupersetOf({"moss.tga", "autumn.tga"}));
    std::vector<std::string> materials;
    for (const c4d::BaseMaterial& material : m_cRead.GetMaterials())
    {
        materials.push_back(material.GetName().ToText());
    }
    EXPECT_THAT(materials, Contains("Leaf_Season"));
}

// The detail image is brought if the switch is on or if the leaves carry season values. The cases
// try neither, the switch alone and the season alone.
TEST_F(ExportC4d, BringsADetailLayerOnlyWhenTheSwitchOrASeasonCallsForIt)
{
    const CTempFolder sources;
    m_sTree.materials[1].textures[RawLayerDetail] =
        WriteSampleImage(sources.Path("autumn.png"), 0xFFFF8000);
    m_sTree.lods.resize(1);
    const struct
    {
        bool allowDetail;
        float detailV; ///< Below -999 the leaves carry season values.
        bool brought;
    } cases[] = {{false, 0.5f, false}, {true, 0.5f, true}, {false, -1500.0f, true}};
    for (const auto& example : cases)
    {
        SCOPED_TRACE(std::to_string(example.allowDetail) + " " + std::to_string(example.detailV));
        for (SRawVertex& vertex : m_sTree.lods[0].leaves[0].vertices)
        {
            vertex.detailTexcoord = {0.5f, example.detailV};
        }
        // Each case gets a folder of its own, so a texture brought by an earlier case can't be
        // taken for one of this case.
        const CTempFolder output;
        c4d::BaseDocument read;
        ASSERT_TRUE(Export({.allowDetail = example.allowDetail}, output.Path("Oak.c4d"), read));
        EXPECT_EQ(std::ranges::count(output.List(), "autumn.tga") == 1, example.brought);
    }
}

TEST_F(ExportC4d, RecordsTheUnitWithoutScalingAnything)
{
    ASSERT_TRUE(Export({.unitCode = 9}));
    // The bytes are also parsed apart from the document classes, so a mistake that writing and
    // reading share would still show. The 9 in the expected text is the unit code that was passed
    // in, next to a scale of 1.
    const std::optional<SChunkValue> tree = ParseChunkTree(m_cOutput.Read("Oak.c4d"));
    ASSERT_TRUE(tree.has_value());
    EXPECT_THAT(tree->Describe(), HasSubstr("i2117 i200000275 0/0{f1 i9}"));

    // The document reads it back as a parameter of its own.
    const auto* const unit =
        m_cRead.GetDataInstance().Find(2117).GetCustomData<c4d::UnitScaleData>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(*unit, (c4d::UnitScaleData{.m_fScale = 1.0, .m_eUnit = c4d::LengthUnit::Feet}));
}

TEST_F(ExportC4d, HangsTheTreeUnderOneNullNamedUpToTheFirstDot)
{
    struct SCase
    {
        const char* m_szFile;
        bool m_bWithLevels;
        const char* m_szNull;
    };
    const SCase cases[] = {
        {"oak.v2.c4d", true, "oak"},
        {"Oak.c4d", false, "Oak"},
    };
    // The case without levels has to come last: it empties the tree for good, and a case after it
    // would find no levels.
    for (const auto& [file, withLevels, null] : cases)
    {
        if (!withLevels)
        {
            m_sTree.lods.clear();
        }
        c4d::BaseDocument read;
        ASSERT_TRUE(Export({}, m_cOutput.Path(file), read)) << file;
        // Whatever is exported, the document holds one object at its top. For "oak.v2.c4d" it is
        // called "oak", not "oak.v2". A tree without levels still gets this null, with nothing
        // below it, and the unit is recorded in both cases.
        ASSERT_EQ(read.GetObjects().GetCount(), 1u) << file;
        const BaseObject& top = *read.GetObjects().GetFirst();
        EXPECT_EQ(top.GetType(), 5140) << file;
        EXPECT_EQ(top.GetName().ToText(), null) << file;
        EXPECT_EQ(top.GetDown() == nullptr, !withLevels) << file;
        EXPECT_NE(read.GetDataInstance().Find(2117).GetCustomData<c4d::UnitScaleData>(), nullptr)
            << file;
    }
}

/// " NAME" for a bitmap shader of the file NAME, kept as a path or as a text.
std::string FileOf(const c4d::BaseShader& shader)
{
    const c4d::GeVariant& file = shader.GetDataInstance().Find(c4d::BaseShader::c_iBitmapFile);
    const std::string path = file.GetFilePath().GetString().ToText();
    const std::string text = path.empty() ? file.GetString().ToText() : path;
    return text.empty() ? "" : " " + text;
}

/// The types of the shaders that a material's parameters link, by parameter, with their files.
std::map<int32_t, std::string> DescribeShaders(const c4d::BaseMaterial& material)
{
    // A parameter without a shader is left out of the map, so the comparison below also proves
    // which shaders are absent. Children follow their shader in order, one level deep: a shader
    // with two children, the second a bitmap, reads as "1011123 1001191 5833 bark.tga".
    std::map<int32_t, std::string> shaders;
    for (const int32_t id : {8000, 8003, 8007, 8008, 8012})
    {
        const auto* shader =
            dynamic_cast<const c4d::BaseShader*>(material.GetDataInstance().GetLink(id));
        if (shader == nullptr)
        {
            continue;
        }
        std::string text = std::to_string(shader->GetType()) + FileOf(*shader);
        for (const c4d::BaseShader& child : shader->GetChildren())
        {
            text += " " + std::to_string(child.GetType()) + FileOf(child);
        }
        shaders[id] = text;
    }
    return shaders;
}

TEST_F(ExportC4d, BuildsEachMaterialOnceWithTheShadersItsSettingsAsk)
{
    const CTempFolder sources;
    SRawMaterial& bark = m_sTree.materials[0];
    bark.textures[RawLayerDiffuse] = WriteSampleImage(sources.Path("bark.png"), 0xFF804020);
    bark.textures[RawLayerNormal] = WriteSampleImage(sources.Path("bump.png"), 0xFF8080FF);
    bark.useSpecular = false;
    SRawMaterial& leaf = m_sTree.materials[1];
    // The top byte is the alpha. At 0x80 the leaf is partly transparent and gets an image
    // "leaf_Alpha.tga"; the bark's 0xFF is opaque and brings none.
    leaf.textures[RawLayerDiffuse] = WriteSampleImage(sources.Path("leaf.png"), 0x8020C020);
    leaf.useSpecular = true;
    m_sTree.lods.resize(1);

    // Grouping by type spreads the geometry over several objects, some of which can share a
    // material. The list of materials must nevertheless hold Bark and Leaf once each.
    ASSERT_TRUE(Export({.geometry = {.grouping = EGrouping::Type},
                        .ambientOcclusion = EC4DAmbientOcclusion::Computed}));

    std::vector<std::pair<std::string, std::map<int32_t, std::string>>> materials;
    std::vector<std::string> channels;
    for (const c4d::BaseMaterial& material : m_cRead.GetMaterials())
    {
        materials.emplace_back(material.GetName().ToText(), DescribeShaders(material));
        const auto& standard = static_cast<const c4d::Material&>(material);
        // One digit each for channels 2, 8 and 9: "000" means that all three are off, as for the
        // bark, and "111" that all are on.
        channels.push_back(std::to_string(standard.GetChannelState(2)) +
                           std::to_string(standard.GetChannelState(8)) +
                           std::to_string(standard.GetChannelState(9)));
    }
    // Bark's normal map stays out: the switch is off. The leaf's alpha is its transparency, and
    // stands in for the specular texture it lacks.
    EXPECT_THAT(materials,
                ElementsAre(Pair("Bark", ElementsAre(Pair(8000, "1011123 1001191 5833 bark.tga"))),
                            Pair("Leaf", ElementsAre(Pair(8000, "1011123 1001191 5833 leaf.tga"),
                                                     Pair(8003, "5833 leaf_Alpha.tga"),
                                                     Pair(8008, "5833 leaf_Alpha.tga")))));
    EXPECT_THAT(channels, ElementsAre("000", "111"));

    // The leaf's transparency lets all light through unbent; its specular map is the alpha's own
    // mode, and the occlusion is the material's own.
    const c4d::BaseMaterial& leafMaterial = *m_cRead.GetMaterials().GetLast();
    const c4d::GeContainer& leafData = leafMaterial.GetDataInstance();
    // The comparison of `materials` above has already shown that the leaf links a shader at 8003;
    // these casts rest on that.
    const c4d::GeContainer& transparency =
        static_cast<const c4d::BaseShader*>(leafData.GetLink(8003))->GetDataInstance();
    EXPECT_EQ(transparency.Find(2013).GetFloat(), 1.0);
    EXPECT_EQ(transparency.Find(2014).GetFloat(), 0.0);
    EXPECT_EQ(leafData.Find(3103).GetInt32(), 3);
    // Colours are the bytes over 255 in single precision, widened: 51 gives 0.2f, not 0.2.
    EXPECT_EQ(leafData.GetVector(2100), (c4d::Vector{0.2f, 0.8f, 0.4f}));
    const auto* layers = static_cast<const c4d::BaseShader*>(leafData.GetLink(8000));
    EXPECT_EQ(layers->GetChildren().GetFirst()->GetDataInstance().Find(1011).GetInt32(), 1);
}

TEST_F(ExportC4d, ReportsAFileThatCannotBeWrittenAndLeavesNoPart)
{
    const std::string missing = m_cOutput.Path("no/such/folder/Oak.c4d");
    SRawData raw = ReadBack(m_sTree);
    EXPECT_FALSE(WriteC4dFile(raw, missing, {}, m_cHost));
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(missing));

    bool written = true;
    SRawData again = ReadBack(m_sTree);
    {
        const CFullDisk disk(1000);
        written = WriteC4dFile(again, Output(), {}, m_cHost);
    }
    EXPECT_FALSE(written);
    // The host still holds the path of the first failure, so both are expected, in order. The
    // empty folder shows that neither a half-written file nor a texture stays behind.
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(missing, Output()));
    EXPECT_THAT(m_cOutput.List(), IsEmpty());
}

TEST_F(ExportC4d, ReportsExhaustedMemoryAndLeavesNoFile)
{
    SRawData raw = ReadBack(m_sTree);
    // Starts as true so that an exception, which would skip the assignment, can't pass for a
    // reported failure.
    bool written = true;
    {
        const c4d::HostMemoryExhausted exhausted;
        EXPECT_NO_THROW(written = WriteC4dFile(raw, Output(), {}, m_cHost));
    }
    EXPECT_FALSE(written);
    EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(Output()));
    EXPECT_THAT(m_cOutput.List(), IsEmpty());
}

TEST_F(ExportC4d, ReportsMemoryThatRunsOutAnywhereInTheScene)
{
    // Memory runs out ever later, in the document, the objects, their tags, the skeleton, the
    // materials and the keyframes, until the export needs no more than it gets.
    SC4DOptions options = {.geometry = {.lod = c_iAllLods, .grouping = EGrouping::Type},
                           .extra = EC4DExtra::WindAndBones,
                           .ambientOcclusion = EC4DAmbientOcclusion::PerVertex};
    // 2 frames: enough for the export to reach the keyframes, yet few for a loop that repeats the
    // whole export many times.
    options.wind = {.length = 0.2f, .fps = 10.0f};
    bool written = false;
    int64_t allowed = 0;
    // The allowance grows by a fifth, at least by 1: 0, 1, 2 and so on to 10, then 12, 14, 16, 19.
    // Early allocations are thus tried one by one and late ones in wider steps, which keeps the
    // number of rounds small.
    for (; !written; allowed += std::max<int64_t>(1, allowed / 5))
    {
        SRawData raw = ReadBack(m_sTree);
        m_cHost.m_vFailedPaths.clear();
        {
            const c4d::HostMemoryExhausted exhausted(allowed);
            EXPECT_NO_THROW(written = WriteC4dFile(raw, Output(), options, m_cHost)) << allowed;
        }
        if (!written)
        {
            EXPECT_THAT(m_cHost.m_vFailedPaths, ElementsAre(Output())) << allowed;
            // After a failure no .c4d file may remain. Other files, such as textures, are not
            // ruled out here.
            EXPECT_THAT(m_cOutput.List(), Not(Contains(EndsWith(".c4d")))) << allowed;
        }
    }
    // Guards against a loop that succeeds too early and so tests next to nothing. The step is
    // added once more after the successful round: success at 88 gives 88 + 17 = 105 and passes,
    // success at 74 gives 88 and fails.
    EXPECT_GT(allowed, 100);
    EXPECT_TRUE(Export(options));
}
} // namespace

TEST_F(ExportC4d, BindsADeepChainOfBonesAsBefore)
{
    // A chain deep enough that its joints' places add up many offsets, some bones starting at
    // their parent's end and some beside it, over every object of two levels. The checksum was
    // taken from a file that each weight tag bound joint by joint, asking each for its place.
    for (SLod& lod : m_sTree.lods)
    {
        lod.bones.clear();
        KivVec3 start(0.1f, -0.3f, 0.7f);
        for (int id = 0; id < 60; ++id)
        {
            // The direction turns from bone to bone: bone 0 runs along (0, 0.37, 0.29), bone 59
            // along (0.767, 0.37, -0.359). Joint axes therefore differ all along the chain.
            const KivVec3 end = start + KivVec3(0.013f * id, 0.37f, 0.29f - 0.011f * id);
            lod.bones.push_back({.id = id,
                                 .parentId = id - 1,
                                 .start = start,
                                 .end = end,
                                 .radius = 0.3f / (1 + id)});
            // After bones 0, 3, 6 up to 57 the next one starts about 0.086 away from the end, too
            // far to share its joint. After the others it starts exactly at the end and takes that
            // joint.
            start = id % 3 == 0 ? end + KivVec3(0.07f, 0.0f, -0.05f) : end;
        }
        for (SGeometry& geometry : lod.branches)
        {
            for (size_t vertex = 0; vertex < geometry.vertices.size(); ++vertex)
            {
                // Runs through -1 to 59 and starts over: vertex 0 has no bone, vertex 1 has bone
                // 0, vertex 60 has bone 59 and vertex 61 has none again.
                geometry.vertices[vertex].boneId = static_cast<int>(vertex % 61) - 1;
            }
        }
    }
    ASSERT_TRUE(Export({.geometry = {.lod = c_iAllLods, .grouping = EGrouping::Material},
                        .extra = EC4DExtra::Bones}));

    // Unique IDs differ between runs, so the checksum covers what binding writes: every weight
    // tag's matrices and lengths, bit for bit, with the names of its joints.
    uint64_t hash = 14695981039346656037ULL;
    // Feeds in the bytes of a value as they lie in memory, so even 0.0 and -0.0 count as
    // different. Pass values without padding, whose bytes would be undefined; vectors are
    // therefore handed over as arrays of three numbers.
    const auto add = [&hash](const auto& value)
    {
        for (const auto byte : std::bit_cast<std::array<unsigned char, sizeof(value)>>(value))
        {
            hash = (hash ^ byte) * 1099511628211ULL;
        }
    };
    const auto addMatrix = [&add](const c4d::Matrix& matrix)
    {
        // The order of the rows, like that of the objects and joints below, is part of the
        // checksum. Reordering any of them changes the result although the file is the same.
        for (const c4d::Vector& row : {matrix.m_cOffset, matrix.m_cX, matrix.m_cY, matrix.m_cZ})
        {
            add(std::array{row.x, row.y, row.z});
        }
    };
    std::vector<BaseObject*> objects;
    Collect(m_cRead.GetObjects().GetFirst(), objects);
    size_t jointCount = 0;
    for (BaseObject* object : objects)
    {
        const c4d::BaseTag* tag = object->GetTag(1019365);
        const auto* data = tag ? dynamic_cast<c4d::WeightTagData*>(tag->GetNodeData()) : nullptr;
        if (data == nullptr)
        {
            continue;
        }
        addMatrix(data->GetBindMatrix());
        for (size_t index = 0; index < data->GetJointCount(); ++index, ++jointCount)
        {
            const c4d::WeightJoint& joint = data->GetJoint(index);
            for (const char letter : NameOf(joint.m_cJoint.GetLinkAs<BaseObject>()))
            {
                add(letter);
            }
            addMatrix(joint.m_cBoneBind);
            addMatrix(joint.m_cJointBind);
            add(joint.m_fBindLength);
        }
    }
    // Each level has 60 start joints, 20 end joints where the next bone starts aside, one at the
    // end of the last bone, and the skeleton's root: 82 in all. Four weight tags over the two
    // levels give 328. The count also shows that the checksum covered something.
    EXPECT_EQ(jointCount, 328u);
    // The number holds for this exact chain, so a change to the bones, the sample tree or the
    // order of arithmetic in the binding can alter it, even by one last bit.
    EXPECT_EQ(hash, 10352296686515669049ULL);
}
