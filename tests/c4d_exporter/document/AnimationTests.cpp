/*
 * Tests keys, curves and tracks of the scene document in memory and through their file format. A
 * track owns curves, and a curve holds its keys twice: in a list, which is what gets stored, and
 * in a time-ordered index, which lookups and copies use. Most tests build a track with MakeTrack,
 * read parameters by ID through Get, or write chunks to a byte string and parse them with a
 * separate reader. The later tests read those bytes back whole, cut short or altered, and check
 * what survives copying.
 */
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/nodes/TransArray.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
BaseTime Seconds(double seconds)
{
    return BaseTime::FromSeconds(seconds);
}

/// The times of the keys in the curve's index, in seconds.
std::vector<double> IndexedTimes(const CCurve& curve)
{
    std::vector<double> times;
    for (int index = 0; index < curve.GetKeyCount(); ++index)
    {
        const BaseTime& time = curve.GetKey(index)->GetTime();
        times.push_back(time.GetNumerator() / time.GetDenominator());
    }
    return times;
}

/// The times of the keys in the curve's list, in list order.
std::vector<double> ListedTimes(const CCurve& curve)
{
    std::vector<double> times;
    for (const BaseList2D& node : curve.GetKeyList())
    {
        const BaseTime& time = static_cast<const CKey&>(node).GetTime();
        times.push_back(time.GetNumerator() / time.GetDenominator());
    }
    return times;
}

// A failed read is reported with the ID but does not end the test; the variant is handed back
// either way.
GeVariant Get(const BaseList2D& node, int32_t id)
{
    GeVariant value;
    EXPECT_TRUE(node.GetParameter(ParamPath(id), value)) << id;
    return value;
}

/// A point-level track with keys at 0 s and 1 s, and an extra curve of kind 6.
std::unique_ptr<CTrack> MakeTrack(const BaseList2D& node)
{
    // The path, not an argument, makes this a point-level track. The main curve exists from the
    // start, which is why it can be fetched below without asking for creation.
    auto track = CTrack::Alloc(&node, ParamPath{{CTrack::c_iPointAnimation, 0}}, u"Mesh_Track");
    int index = 0;
    // Keys go in latest first, so the curve has to sort them. Each value is the time plus 0.5,
    // which lets later tests tell the keys apart: 0.5 at 0 s and 1.5 at 1 s.
    for (const double seconds : {1.0, 0.0})
    {
        CKey& key = *track->GetCurve(CTrack::c_iMainCurve, false)->AddKey(Seconds(seconds), index);
        key.SetParameter(ParamPath(10002), 1);
        key.m_fValueA = seconds + 0.5;
    }
    // With true a missing curve is created; with false GetCurve answers null for it, as for kind 5
    // further down.
    track->GetCurve(6, true)->AddKey(Seconds(2.5), index);
    return track;
}

std::string Store(CTrack& track)
{
    return WriteToBytes([&](HyperFile& file) { track.WriteInChunk(file, track.GetDiskType()); });
}
} // namespace

TEST(Curves, KeepKeysInTimeOrder)
{
    CCurve curve;
    int index = 0;
    // Out of order on purpose. The last key, at 1 s, lands between the other two, so the reported
    // index ends as 1.
    for (const double seconds : {2.0, 0.0, 1.0})
    {
        curve.AddKey(Seconds(seconds), index);
    }
    EXPECT_EQ(index, 1);
    EXPECT_THAT(IndexedTimes(curve), ElementsAre(0, 1, 2));
    EXPECT_THAT(ListedTimes(curve), ElementsAre(0, 1, 2));

    // Adding at a time that has a key answers that key, reset.
    CKey* const middle = curve.GetKey(1);
    // Gives the key a non-default time, word, data and flag, so that a reset that misses one of
    // them shows up.
    middle->m_cTimeB = Seconds(4);
    middle->m_iWord924 = 7;
    middle->SetParameter(ParamPath(10001), 0.5);
    middle->SetParameter(ParamPath(902), 1);
    EXPECT_EQ(curve.AddKey(Seconds(1), index), middle);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(middle->m_cTimeB, BaseTime());
    EXPECT_EQ(middle->m_iWord924, 1);
    EXPECT_EQ(middle->m_cKeyData.GetTypeCode(), DataType::None);
    EXPECT_EQ(Get(*middle, 902).GetInt32(), 0);
    EXPECT_EQ(curve.GetKeyCount(), 3);

    // The limits of 10000 s either way are themselves allowed. The key at -10000 s sorts before
    // the others, hence index 0.
    EXPECT_NE(curve.AddKey(Seconds(10000), index), nullptr);
    EXPECT_NE(curve.AddKey(Seconds(-10000), index), nullptr);
    EXPECT_EQ(index, 0);
    // Times are held in thousandths, so 10000.0006 s rounds up to 10000.001 s and falls outside.
    // Truncation would have made it exactly 10000 and let it in. A refused key sets the index to
    // -1.
    EXPECT_EQ(curve.AddKey(Seconds(10000.0006), index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(Curves, FindKeysAtAndNextToATime)
{
    CCurve curve;
    int index = 0;
    for (const double seconds : {0.0, 10.0, 20.0})
    {
        curve.AddKey(Seconds(seconds), index);
    }
    struct SCase
    {
        double m_fSeconds;
        CCurve::Search m_eSearch;
        int m_iIndex;
    };
    // At 15 s, Before gives the key at 10 s, index 1. After counts a key at the very time as a
    // match, so 20 s finds index 2. Past either end of the keys, or with no exact match, the index
    // is -1.
    const SCase cases[] = {
        {5, CCurve::Search::Before, 0},   {5, CCurve::Search::After, 1},
        {5, CCurve::Search::Exact, -1},   {25, CCurve::Search::Before, 2},
        {25, CCurve::Search::After, -1},  {-1, CCurve::Search::After, 0},
        {-1, CCurve::Search::Before, -1}, {10, CCurve::Search::Exact, 1},
        {20, CCurve::Search::After, 2},   {15, CCurve::Search::Before, 1},
    };
    for (const auto& [seconds, search, expected] : cases)
    {
        const CKey* const key = curve.FindKey(Seconds(seconds), index, search);
        EXPECT_EQ(index, expected) << seconds << " " << int(search);
        // For a search that finds nothing this calls GetKey(-1), so GetKey must accept that index
        // and answer the same null as FindKey.
        EXPECT_EQ(key, curve.GetKey(expected));
    }
    EXPECT_EQ(CCurve().FindKey(Seconds(0), index, CCurve::Search::After), nullptr);
}

TEST(Keys, AnswerTheirValuesAsParameters)
{
    CKey key(Seconds(1.5));
    key.m_fValueB = 2;
    EXPECT_EQ(Get(key, 901).GetTime(), Seconds(1.5));
    EXPECT_EQ(Get(key, 913).GetFloat(), 2.0);
    EXPECT_EQ(Get(key, 924).GetInt32(), 1);

    for (const int32_t id : {902, 915, 917, 918, 919, 921, 922, 923, 925, 926, 1234})
    {
        EXPECT_TRUE(key.SetParameter(ParamPath(id), 1));
        EXPECT_EQ(Get(key, id).GetInt32(), 1) << id;
    }
    // The word has eleven bits set, as many as there are IDs in the loop above.
    EXPECT_EQ(key.GetBitWords()[1], 0x4377C0u);

    // The time has no setter of its own; 910 takes and gives nothing.
    key.SetParameter(ParamPath(901), Seconds(3));
    EXPECT_EQ(key.GetTime(), Seconds(1.5));
    // The 5 is a marker. GetParameter returns true here and still leaves the variant alone, so
    // true does not prove that a value was delivered. ID 10003 behaves the same until something is
    // stored under it.
    GeVariant untouched = 5;
    EXPECT_TRUE(key.GetParameter(ParamPath(910), untouched));
    EXPECT_EQ(untouched.GetInt32(), 5);

    EXPECT_TRUE(key.GetParameter(ParamPath(10003), untouched));
    EXPECT_EQ(untouched.GetInt32(), 5);
    key.SetParameter(ParamPath(10003), 4);
    EXPECT_EQ(Get(key, 10003).GetInt32(), 4);
    // Only 10003 went into the container; the flags set in the loop are kept elsewhere.
    EXPECT_EQ(key.m_cKeyData.GetContainer()->GetCount(), 1u);
}

TEST(Tracks, TakeTheirKindFromThePath)
{
    BaseList2D node;
    EXPECT_EQ(CTrack::Alloc(nullptr, ParamPath(903), u"x"), nullptr);

    const auto time = CTrack::Alloc(&node, ParamPath(CTrack::c_iTimeTrackId), u"Clock");
    EXPECT_EQ(time->GetName(), WideString(u"Clock"));
    // The path was given without a type, and Alloc filled in Float.
    EXPECT_EQ(time->GetPath().GetLevel(0).m_iType, DataType::Float);
    EXPECT_EQ(time->GetCategory(), 1);
    EXPECT_EQ(time->GetType(), CTrack::c_iType);

    const auto points = MakeTrack(node);
    EXPECT_EQ(points->GetType(), CTrack::c_iPointLevelType);
    EXPECT_EQ(points->GetCategory(), 3);
    EXPECT_TRUE(points->IsInstanceOf(CTrack::c_iPointAnimation));
    EXPECT_FALSE(time->IsInstanceOf(CTrack::c_iPointAnimation));

    struct SCase
    {
        ParamPath m_cPath;
        int32_t m_iCategory;
    };
    // The deepest level decides: a Float component inside a Vector gives 1, whereas a lone Vector
    // gives 2. ID 2000 is an exception that gives 1 although its type is Vector.
    const SCase cases[] = {
        {{{903, DataType::Vector}, {1000, DataType::Float}}, 1},
        {{{5, DataType::Vector}}, 2},
        {{{5, DataType::Float}}, 1},
        {{{2000, DataType::Vector}}, 1},
    };
    for (const auto& [path, category] : cases)
    {
        EXPECT_EQ(CTrack::Alloc(&node, path, u"")->GetCategory(), category);
    }
}

TEST(Tracks, AnswerTheirSettingsAsParameters)
{
    BaseList2D node;
    const std::unique_ptr<CTrack> owned = MakeTrack(node);
    CTrack& track = *owned;
    EXPECT_EQ(Get(track, 904).GetInt32(), 1);
    // Parameter 904 is the inverse of the off flag, so writing 0 sets the flag. Parameter 905
    // follows its flag directly.
    track.SetParameter(ParamPath(904), 0);
    EXPECT_TRUE(track.HasFlags(CTrack::c_iFlagOff));
    EXPECT_EQ(Get(track, 904).GetInt32(), 0);
    track.SetFlags(CTrack::c_iFlag905);
    EXPECT_EQ(Get(track, 905).GetInt32(), 1);

    EXPECT_EQ(Get(track, 909).GetTypeCode(), DataType::None);
    track.SetParameter(ParamPath(909), GeAliasLink(&node));
    EXPECT_EQ(Get(track, 909).GetLinkedNode(), &node);
    // A value that is not a link clears the stored link instead of being refused.
    track.SetParameter(ParamPath(909), 3);
    EXPECT_EQ(Get(track, 909).GetTypeCode(), DataType::None);

    track.SetParameter(ParamPath(911), 8);
    EXPECT_EQ(Get(track, 911).GetInt32(), 8);
    EXPECT_EQ(Get(track, 910).GetInt32(), 1);
}

TEST(Tracks, WriteTheirCurvesAndSettings)
{
    BaseList2D node;
    auto track = MakeTrack(node);
    const SChunkValue tree = ParseChunkTree(Store(*track)).value().Chunk(CTrack::c_iPointLevelType);
    EXPECT_EQ(tree.Chunk(110064).Describe(), R"(i100004812 i0 "Mesh_Track")");

    const SChunkValue& curves = tree.Chunk(CTrack::c_iCurvesChunk);
    EXPECT_EQ(curves.m_iLevel, 3);
    EXPECT_THAT(curves.ChunkIds(), ElementsAre(110415, 110415, 110415, 110415, 110415));
    const std::string described = curves.Describe();
    EXPECT_THAT(described, testing::HasSubstr("b0 b1 110415/0{"));
    EXPECT_THAT(described, testing::EndsWith("} b0 b0 b0 b0"));

    const std::vector<const SChunkValue*> keys = curves.Chunk(110415).FindAll(CKey::c_iDataChunk);
    ASSERT_EQ(keys.size(), 2u);
    // The key at 0 s is written first although MakeTrack added it second. Its f0.5 is m_fValueA, 0
    // plus 0.5, and the 10002 and final 1 inside the braces are the parameter set there.
    EXPECT_EQ(keys[0]->Describe(),
              "t(0 1) t(0 1) t(0 1) f0.5 f0 f0 i1 i132 132/1{i-1 i10002 i15 i1}");
    EXPECT_EQ(tree.Chunk(CTrack::c_iSettingsChunk).Describe(),
              "i1 i1 link:0 1/2{i1 i100004812 i0 i0} i3 i-1 i-1 i-1 i-1");
}

TEST(Tracks, ReadCopyAndWriteAgainWhatTheyWrote)
{
    BaseList2D node;
    auto track = MakeTrack(node);

    // A key beyond the limits, which only a file can bring, stays in the list but not the index.
    int index = 0;
    // InsertKey takes a finished key and does not turn it away for its time, unlike AddKey, which
    // would answer null at 20000 s.
    track->GetCurve(CTrack::c_iMainCurve, false)
        ->InsertKey(std::make_unique<CKey>(Seconds(20000)), index);
    const std::string bytes = Store(*track);

    CReadFile file(bytes);
    CTrack read(CTrack::c_iPointLevelType);
    ASSERT_TRUE(read.ReadChunksAfterHeader(file, true));
    CCurve& main = *read.GetCurve(CTrack::c_iMainCurve, false);
    EXPECT_THAT(IndexedTimes(main), ElementsAre(0, 1));
    EXPECT_THAT(ListedTimes(main), ElementsAre(0, 1, 20000));
    EXPECT_NE(read.GetCurve(6, false), nullptr);
    EXPECT_EQ(read.GetCurve(5, false), nullptr);
    EXPECT_EQ(read.GetName(), WideString(u"Mesh_Track"));
    // Only the nodes' unique IDs, which the independent reader leaves out, are new.
    EXPECT_EQ(ParseChunkTree(Store(read)).value().Describe(),
              ParseChunkTree(bytes).value().Describe());

    // Every shorter prefix, from no bytes to all but the last, must be reported as a failure; a
    // reader that took a cut file for a complete one would lose data silently.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        CReadFile cut(bytes.substr(0, length));
        CTrack partial(CTrack::c_iPointLevelType);
        EXPECT_FALSE(partial.ReadChunksAfterHeader(cut, true)) << length;

        std::string changed = bytes;
        // Flips seven bits, so the byte is certain to differ. The result of this read is not
        // checked, because a changed byte can still form a valid track, for instance inside the
        // name. The read only has to return.
        changed[length] ^= 0x7F;
        CReadFile damaged(changed);
        CTrack any(CTrack::c_iPointLevelType);
        any.ReadChunksAfterHeader(damaged, true);
    }

    // Copies go through the index: the key beyond the limits stays behind.
    const std::unique_ptr<BaseList2D> clone = read.GetClone(0, nullptr);
    auto& copy = static_cast<CTrack&>(*clone);
    EXPECT_THAT(ListedTimes(*copy.GetCurve(CTrack::c_iMainCurve, false)), ElementsAre(0, 1));
    // Index 1 is the key at 1 s, so its value is 1 + 0.5.
    EXPECT_EQ(copy.GetCurve(CTrack::c_iMainCurve, false)->GetKey(1)->m_fValueA, 1.5);
    EXPECT_EQ(copy.GetCustomType(), CTrack::c_iPointAnimation);
    EXPECT_NE(copy.GetCurve(6, false), nullptr);

    CTrack bare(CTrack::c_iPointLevelType);
    // With CopyNoList the main curve is there but has no keys, while the track's category is the
    // same as the source's.
    read.CopyTo(bare, CopyNoList, nullptr);
    EXPECT_EQ(bare.GetCurve(CTrack::c_iMainCurve, false)->GetKeyCount(), 0);
    EXPECT_EQ(bare.GetCategory(), 3);
}

TEST(Tracks, FailOnACurveChunkThatHoldsAValue)
{
    const std::string bytes = WriteToBytes(
        [](HyperFile& file)
        {
            // The keys chunk should contain a list chunk, and a bare integer stands in its place.
            // The error also marks the file itself as bad, so reading cannot go on as if nothing
            // had happened.
            file.WriteChunkStart(CCurve::c_iKeysChunk, 0);
            file.WriteInt32(5);
            file.WriteChunkEnd();
        });
    CReadFile file(bytes);
    CCurve curve;
    EXPECT_FALSE(curve.ReadChunks(file));
    EXPECT_FALSE(file.IsGood());
}

TEST(Curves, ForgetTheirKeysWhenAFurtherKeyListFailsToRead)
{
    CCurve written;
    int index = 0;
    written.AddKey(Seconds(0), index);
    written.AddKey(Seconds(1), index);
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file)
        {
            // A complete list of two keys comes first, so the curve is already filled when the
            // second list fails. That list nests four chunks deep, down to a key's data, which
            // starts with an integer where a time belongs.
            written.Write(file);
            file.WriteChunkStart(CCurve::c_iKeysChunk, 0);
            file.WriteChunkStart(c_iListChunk, 0);
            file.WriteChunkStart(RootCKey::c_iElementChunk, 0);
            file.WriteChunkStart(CKey::c_iDataChunk, 0);
            file.WriteInt32(5);
            file.WriteChunkEnd();
            file.WriteChunkEnd();
            file.WriteChunkEnd();
            file.WriteChunkEnd();
        });
    CReadFile file(bytes);
    CCurve curve;
    EXPECT_FALSE(curve.ReadChunks(file));
    // The two good keys go as well. Count and search must both come up empty, or callers could
    // still reach keys of a curve whose reading failed.
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(curve.FindKey(Seconds(1), index, CCurve::Search::Before), nullptr);
}

TEST(Tracks, CarryPointAnimationWithTheirNode)
{
    std::unique_ptr<PolygonObject> mesh = PolygonObject::Alloc(2, 0);
    auto track =
        CTrack::Alloc(mesh.get(), ParamPath{{CTrack::c_iPointAnimation, 0}}, u"Mesh_Track");
    int index = 0;
    CKey& key = *track->GetCurve(CTrack::c_iMainCurve, false)->AddKey(Seconds(0.5), index);
    PointAnimData shape = PointAnimData::Alloc().value();
    // Two points, matching the point count the mesh was allocated with.
    shape.GetPointTag().GetPoints() = {{1, 2, 3}, {4, 5, 6}};
    key.SetParameter(ParamPath(10003), GeVariant::FromCustomData(std::move(shape)));
    // The track moves into the mesh and the local pointer is empty afterwards, so the key is
    // filled in before this.
    mesh->InsertTrack(std::move(track));

    const std::unique_ptr<BaseList2D> clone = mesh->GetClone(0, nullptr);
    auto& copiedTrack = static_cast<CTrack&>(*clone->GetTracks().GetFirst());
    GeVariant points;
    ASSERT_TRUE(copiedTrack.GetCurve(CTrack::c_iMainCurve, false)
                    ->GetKey(0)
                    ->GetParameter(ParamPath(10003), points));
    ASSERT_NE(points.GetCustomData<PointAnimData>(), nullptr);
    EXPECT_THAT(points.GetCustomData<PointAnimData>()->GetPointTag().GetPoints(),
                ElementsAre(Vector{1, 2, 3}, Vector{4, 5, 6}));

    // Writes the clone rather than the original, so the copied track has to be complete enough to
    // store. The 5100 is the chunk ID chosen for writing and looked up again below.
    const SChunkValue tree =
        ParseChunkTree(WriteToBytes([&](HyperFile& file) { clone->WriteInChunk(file, 5100); }))
            .value();
    const SChunkValue& tracks = tree.Chunk(5100).Chunk(BaseList2D::c_iTracksChunk);
    EXPECT_THAT(tracks.Chunk(c_iListChunk).ChunkIds(), ElementsAre(CTrack::c_iPointLevelType));
    // The single key accounts for two chunks of this type within the tracks chunk.
    EXPECT_EQ(tracks.FindAll(PointTag::c_iType).size(), 2u);
}
