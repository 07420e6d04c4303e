/*
 * Checks the weights that bind points to joints, from the compact map of one joint up to the
 * weight tag and the skin that uses it. The map keeps 16-bit values for weighted points only,
 * grouped into runs of neighbouring points, and its tests compare those runs, the written form and
 * the refusal of damaged bytes. The tag's tests add joints to a weight tag and set weights through
 * it. The skin's tests follow the order in which parameters are set, since this decides when the
 * poses of the linked objects are recorded and restored.
 */
#include "c4d_exporter/document/data/LinkListData.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <chrono>

using namespace c4d;
using testing::ElementsAre;
using SRun = JointWeightMap::Run;

namespace
{
JointWeightMap MakeMap(std::initializer_list<int32_t> points, double weight = 1.0)
{
    JointWeightMap map;
    for (const int32_t point : points)
    {
        map.SetWeight(point, weight);
    }
    return map;
}

// Both are needed: the map may reject values that the file delivered without an error.
bool ReadsBack(const std::string& bytes, JointWeightMap& map)
{
    CReadFile file(bytes);
    return map.Read(file) && file.IsGood();
}
} // namespace

TEST(JointWeightMap, QuantizesWeights)
{
    // The weight is multiplied by 65535 and rounded: 0.5 gives 32767.5, stored as 32768. Weights
    // outside 0 to 1 stop at the ends, and NaN counts as 0.
    EXPECT_EQ(JointWeightMap::Quantize(0.5), 32768);
    EXPECT_EQ(JointWeightMap::Quantize(1.0), 65535);
    EXPECT_EQ(JointWeightMap::Quantize(1.5), 65535);
    EXPECT_EQ(JointWeightMap::Quantize(-0.2), 0);
    EXPECT_EQ(JointWeightMap::Quantize(std::nan("")), 0);
}

TEST(JointWeightMap, KeepsRunsOfWeightedPoints)
{
    // A run holds its first point, its last point and the index of its first value. {7, 7, 3} is
    // point 7 alone, with its value behind the three of the run 3 to 5.
    JointWeightMap map = MakeMap({3, 4, 5});
    EXPECT_THAT(map.GetRuns(), ElementsAre(SRun{3, 5, 0}));
    map.SetWeight(7, 0.5);
    EXPECT_THAT(map.GetRuns(), ElementsAre(SRun{3, 5, 0}, SRun{7, 7, 3}));
    // Point 6 closes the gap, so the two runs become one and its value goes in between: 0.25 *
    // 65535 = 16383.75, stored as 16384.
    map.SetWeight(6, 0.25);
    EXPECT_THAT(map.GetRuns(), ElementsAre(SRun{3, 7, 0}));
    EXPECT_THAT(map.GetValues(), ElementsAre(65535, 65535, 65535, 16384, 32768));

    // A weight of 0 removes the point and splits its run. One value is left in front, so the
    // second run starts at index 1.
    map.SetWeight(4, 0.0);
    EXPECT_THAT(map.GetRuns(), ElementsAre(SRun{3, 3, 0}, SRun{5, 7, 1}));
    EXPECT_THAT(map.Expand(9), ElementsAre(0, 0, 0, 65535, 0, 65535, 16384, 32768, 0));

    // Changing a weight leaves the runs; a weight below a run extends it downwards.
    map.SetWeight(5, 0.5);
    map.SetWeight(2, 1.0);
    // Point 2 adds a value ahead of the second run, whose index moves from 1 to 2 although its
    // points are unchanged.
    EXPECT_THAT(map.GetRuns(), ElementsAre(SRun{2, 3, 0}, SRun{5, 7, 2}));
    EXPECT_EQ(map.GetWeight(5), 32768);
    EXPECT_EQ(map.GetWeight(4), 0);
}

// The written words are the value count, the cursor and the run count. Without point 4 there are
// four runs, and cursor 2 still names one of them. Without point 9 two runs remain, 2 would lie
// past the end, and the cursor goes back to 0.
TEST(JointWeightMap, ARemovalKeepsTheCursorWhereItsRunIsLeft)
{
    // The cursor is the run of the last lookup, the second word of the file form.
    const std::pair<int32_t, const char*> cases[] = {{4, "i4 i2 i4 "}, {9, "i4 i0 i2 "}};
    for (const auto& [removed, start] : cases)
    {
        JointWeightMap map = MakeMap({3, 4, 5, 7, 9});
        // This lookup moves the cursor to the third run, index 2; without it the cases would not
        // show what a removal does.
        EXPECT_EQ(map.GetWeight(9), 65535);
        map.SetWeight(removed, 0.0);
        EXPECT_THAT(DescribeWritten([&](HyperFile& file) { map.Write(file); }),
                    testing::StartsWith(start))
            << removed;
    }
}

TEST(JointWeightMap, EmptiesWhenItsLastWeightGoes)
{
    JointWeightMap map = MakeMap({9});
    map.SetWeight(9, 0.0);
    // Removing a point from an empty map changes nothing.
    map.SetWeight(10, 0.0);
    EXPECT_TRUE(map.GetRuns().empty());
    EXPECT_TRUE(map.GetValues().empty());
    const std::string written = DescribeWritten([&](HyperFile& file) { map.Write(file); });
    EXPECT_THAT(written, testing::StartsWith("i0 i0 i0 u64 u0 "));
    // An empty map writes no array of 16-bit values at all.
    EXPECT_THAT(written, testing::Not(testing::HasSubstr("a2(")));
}

TEST(JointWeightMap, ReadsBackWhatItWrote)
{
    const JointWeightMap map = MakeMap({3, 4, 5, 7, 200});
    JointWeightMap read;
    // Five points in three runs, one of them far off, so gaps are covered as well as neighbours.
    ASSERT_TRUE(ReadsBack(WriteToBytes([&](HyperFile& file) { map.Write(file); }), read));
    EXPECT_EQ(read, map);
    EXPECT_EQ(read.GetWeight(200), 65535);
}

TEST(JointWeightMap, RefusesRunsThatDisagreeWithTheValues)
{
    // A total of 3 with one run of 2 points: the values could not be found by their runs.
    const JointWeightMap map = MakeMap({3, 4});
    // The value count is the first word written, so the first match is the one that gets replaced.
    std::string bytes = WriteToBytes([&](HyperFile& file) { map.Write(file); });
    const std::string total = FromHex("0F 00000002");
    bytes.replace(bytes.find(total), total.size(), FromHex("0F 00000003"));
    JointWeightMap read;
    EXPECT_FALSE(ReadsBack(bytes, read));
    // A refused map is left empty, not half read.
    EXPECT_TRUE(read.GetRuns().empty());
}

TEST(JointWeightMap, SetsAscendingPointsInLinearTime)
{
    constexpr int32_t c_iPoints = 200000;
    JointWeightMap map;
    const auto start = std::chrono::steady_clock::now();
    // The step is 2 after a point with remainder 2 and otherwise 1: 0, 1, 2, 4, 5, 7, 8. Leaving
    // out multiples of 3 after 0 makes tens of thousands of runs, so a search through them for
    // each point would take quadratic time. 199999 is no such multiple, so the last point is
    // weighted.
    for (int32_t point = 0; point < c_iPoints; point += 1 + point % 3 / 2)
    {
        map.SetWeight(point, 0.75);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(1));
    EXPECT_GT(map.GetRuns().size(), 1000u);
    EXPECT_EQ(map.GetWeight(c_iPoints - 1), JointWeightMap::Quantize(0.75));
}

TEST(WeightTagData, AddsEachJointOnceAndBindsToTheObject)
{
    BaseObject mesh(5100);
    // The position goes straight into the member, past the setters, and must still reach the bind
    // matrix taken when a joint is added.
    mesh.GetTransform().m_cLocalPosition = {0.0, 100.0, 0.0};
    BaseTag* const tag = mesh.MakeTag(BaseTag::c_iWeightType);
    auto& weights = static_cast<WeightTagData&>(*tag->GetNodeData());

    const std::unique_ptr<BaseObject> first = BaseObject::Alloc(BaseObject::c_iJointType);
    const std::unique_ptr<BaseObject> second = BaseObject::Alloc(BaseObject::c_iJointType);
    // AddJoint returns the joint's index; for a joint already there it returns the old index and
    // adds nothing.
    EXPECT_EQ(weights.AddJoint(*first), 0);
    EXPECT_EQ(weights.AddJoint(*second), 1);
    EXPECT_EQ(weights.AddJoint(*first), 0);
    EXPECT_EQ(weights.GetJointCount(), 2u);
    EXPECT_EQ(weights.GetBindMatrix().m_cOffset, (Vector{0.0, 100.0, 0.0}));
    EXPECT_EQ(weights.FindJoint(mesh), -1);

    EXPECT_TRUE(weights.SetWeight(1, 4, 0.5));
    EXPECT_EQ(weights.GetJoint(1).m_cWeights.GetWeight(4), 32768);

    // A joint the tag lacks or a negative point is refused, not written beside the maps.
    for (const auto& [joint, point] : {std::pair{2, 0}, std::pair{-1, 0}, std::pair{0, -3}})
    {
        EXPECT_FALSE(weights.SetWeight(joint, point, 1.0)) << joint << " " << point;
    }
    EXPECT_TRUE(weights.GetJoint(0).m_cWeights.GetRuns().empty());
}

TEST(WeightTagData, AnswersTheLinkOfTheOneSelectedJoint)
{
    BaseObject mesh(5100);
    BaseTag* const tag = mesh.MakeTag(BaseTag::c_iWeightType);
    auto& weights = static_cast<WeightTagData&>(*tag->GetNodeData());
    BaseObject first(BaseObject::c_iJointType);
    BaseObject second(BaseObject::c_iJointType);
    weights.AddJoint(first);
    weights.AddJoint(second);

    const GeAliasLink target(&second);
    // With one joint selected the link parameter stands for that joint's link, so setting it
    // points joint 0 at the second object.
    weights.GetJoint(0).m_iFlags = WeightJoint::c_iFlagSelected;
    ASSERT_TRUE(tag->SetParameterById(WeightTagData::c_iSelectedJointLink, target));
    GeVariant value;
    ASSERT_TRUE(tag->GetParameter(ParamPath(WeightTagData::c_iSelectedJointLink), value));
    EXPECT_EQ(value.GetLinkedNode(), &second);

    // With two selected there is no single answer: the parameter still succeeds and stays a link,
    // but an empty one.
    weights.GetJoint(1).m_iFlags = WeightJoint::c_iFlagSelected;
    ASSERT_TRUE(tag->GetParameter(ParamPath(WeightTagData::c_iSelectedJointLink), value));
    EXPECT_EQ(value.GetTypeCode(), DataType::Link);
    EXPECT_EQ(value.GetLinkedNode(), nullptr);
}

TEST(SkinObjectData, BindsTheObjectsOfItsWeightTagsAndRestoresTheirPose)
{
    const std::unique_ptr<PolygonObject> mesh = PolygonObject::Alloc(2, 0);
    mesh->GetPointW()[1] = {1.0, 2.0, 3.0};
    BaseTag* const weights = mesh->MakeTag(BaseTag::c_iWeightType);
    BaseObject& skin = static_cast<BaseObject&>(
        *BaseShader::InsertUnderLast(BaseObject::Alloc(SkinObjectData::c_iType), *mesh));
    auto& data = static_cast<SkinObjectData&>(*skin.GetNodeData());

    // A null takes no pose, though it carries weights; a mesh without points takes its lack.
    const std::unique_ptr<BaseObject> null = BaseObject::Alloc(5140);
    const std::unique_ptr<PolygonObject> empty = PolygonObject::Alloc(0, 0);
    LinkListData tags;
    tags.m_vEntries.push_back({GeAliasLink(null->MakeTag(BaseTag::c_iWeightType))});
    tags.m_vEntries.push_back({GeAliasLink(weights)});
    tags.m_vEntries.push_back({GeAliasLink(empty->MakeTag(BaseTag::c_iWeightType))});
    skin.SetParameterById(SkinObjectData::c_iWeightTags, GeVariant::FromCustomData(tags));
    // The skin binds only while it is on and has a strength, before the value is stored.
    skin.SetParameterById(SkinObjectData::c_iOff, int32_t{0});
    skin.SetParameterById(SkinObjectData::c_iStrength, 1.0);
    EXPECT_TRUE(data.GetBindings().empty());
    skin.SetParameterById(SkinObjectData::c_iStrength, 1.0);
    // The null is passed over, so the mesh comes first and the empty mesh second. The strength set
    // before did not bind, because the stored one was not yet 1 when it was looked at.
    ASSERT_EQ(data.GetBindings().size(), 2u);
    EXPECT_EQ(data.GetBindings()[0].m_vPoints[1], (Vector{1.0, 2.0, 3.0}));
    EXPECT_EQ(data.GetBindings()[1].m_cObject.GetLink(), empty.get());
    EXPECT_TRUE(data.GetBindings()[1].m_vPoints.empty());

    // The point is moved after binding; setting the strength puts the recorded position back.
    mesh->GetPointW()[1] = {};
    skin.SetParameterById(SkinObjectData::c_iStrength, 0.5);
    EXPECT_EQ(mesh->GetPointW()[1], (Vector{1.0, 2.0, 3.0}));
    EXPECT_EQ(skin.GetDataInstance().GetFloat(SkinObjectData::c_iStrength), 0.5);

    // With no weight tags linked, the next change of the strength drops the old bindings.
    skin.SetParameterById(SkinObjectData::c_iWeightTags, GeVariant::FromCustomData(LinkListData{}));
    skin.SetParameterById(SkinObjectData::c_iStrength, 1.0);
    EXPECT_TRUE(data.GetBindings().empty());
}

TEST(SkinObjectData, WritesABindingWhoseObjectIsGone)
{
    SkinObjectData data;
    std::unique_ptr<BaseObject> gone = BaseObject::Alloc(5140);
    const std::unique_ptr<BaseObject> kept = BaseObject::Alloc(5140);
    data.GetBindings().push_back({GeAliasLink(gone.get()), 7, {{1.0, 2.0, 3.0}}});
    data.GetBindings().push_back({GeAliasLink(kept.get()), 8, {}});
    // Destroying the object empties the link, but the binding keeps its stamp and points.
    gone.reset();
    ASSERT_EQ(data.GetBindings()[0].m_cObject.GetLink(), nullptr);

    bool good = false;
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file)
        {
            data.Write(file);
            // The state is taken inside the callback, while the file being written is at hand.
            good = file.IsGood();
        });
    ASSERT_TRUE(good);
    CReadFile file(bytes);
    SkinObjectData read;
    ASSERT_TRUE(read.Read(file, SkinObjectData::c_iType, SkinObjectData::c_iChunkLevel));
    // The lost object still takes its place in the list; leaving it out would move the second
    // binding to the front.
    ASSERT_EQ(read.GetBindings().size(), 2u);
    EXPECT_EQ(read.GetBindings()[0].m_uStamp, 7u);
    EXPECT_EQ(read.GetBindings()[0].m_vPoints, (std::vector<Vector>{{1.0, 2.0, 3.0}}));
    EXPECT_EQ(read.GetBindings()[1].m_uStamp, 8u);
}

TEST(WeightJoint, CopiesItsEntriesWithoutTheirLastValue)
{
    const std::unique_ptr<BaseObject> joint = BaseObject::Alloc(BaseObject::c_iJointType);
    WeightJoint source;
    source.m_cJoint.SetLink(joint.get());
    // An entry is a link, a stamp and a value. A copy keeps the link and the stamp 3, while the
    // value 5 starts again at 0.
    source.m_vEntries.push_back({GeAliasLink(joint.get()), 3, 5});
    WeightJoint copy;
    ASSERT_TRUE(source.CopyTo(copy, nullptr));
    ASSERT_EQ(copy.m_vEntries.size(), 1u);
    EXPECT_EQ(copy.m_vEntries[0].m_cLink.GetLink(), joint.get());
    EXPECT_EQ(copy.m_vEntries[0].m_uStamp, 3u);
    EXPECT_EQ(copy.m_vEntries[0].m_iValue, 0);
}

TEST(JointWeightMap, RefusesAHighestPointBeyondItsBits)
{
    // Removing the point leaves 3 as the highest point in the written form, which gives the test a
    // word to replace. 7FFFFFFF lies far beyond the 64 bits written before it.
    JointWeightMap map = MakeMap({3});
    map.SetWeight(3, 0.0);
    std::string bytes = WriteToBytes([&](HyperFile& file) { map.Write(file); });
    const std::string highest = FromHex("10 00000040 0F 00000003");
    ASSERT_NE(bytes.find(highest), std::string::npos);
    bytes.replace(bytes.find(highest), highest.size(), FromHex("10 00000040 0F 7FFFFFFF"));
    JointWeightMap read;
    EXPECT_FALSE(ReadsBack(bytes, read));
    // A refused read must leave a map that can still be used.
    read.SetWeight(5, 1.0);
    EXPECT_EQ(read.GetWeight(5), 65535);
}
