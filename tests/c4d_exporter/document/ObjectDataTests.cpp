/*
 * These tests check the data behind several kinds of objects: the parameters a new object starts
 * with, the values its chunk holds at different levels, and what it computes from child objects.
 * Most reading goes through ReadData, which wraps the written values in a chunk and takes off the
 * header before the data sees them. The results are then written out again and compared as text,
 * which shows both what was kept and what was dropped. Objects are created through
 * BaseObject::Alloc and own their data, so the references taken from GetNodeData last only as long
 * as the object.
 */
#include "c4d_exporter/document/nodes/HeaderReaders.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace c4d;
using testing::ElementsAre;

namespace
{
/// Offers the data the values that `write` puts into a chunk of this ID and level.
bool ReadData(NodeData& data, int32_t id, int32_t level, const FileWriter& write,
              int32_t version = 13000)
{
    const std::string bytes = WithVersion(WriteToBytes(
                                              [&](HyperFile& file)
                                              {
                                                  file.WriteChunkStart(id, level);
                                                  write(file);
                                                  file.WriteChunkEnd();
                                              }),
                                          version);
    CReadFile file(bytes);
    file.SetFileVersion(version);
    ValueCode code = {};
    int32_t readId = 0;
    int32_t readLevel = 0;
    // The order matters: the value code of the chunk's start, then its ID and level, then the
    // content. The short circuit keeps data from being given a level that was never read, and the
    // last check catches errors noted only in the file.
    return file.ReadValueHeader(code) && file.ReadChunkHeader(readId, readLevel) &&
           data.Read(file, readId, readLevel) && file.IsGood();
}
} // namespace

TEST(IntListArray, WritesItsListsOnlyWhenThereAreAny)
{
    IntListArray lists;
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { lists.Write(file); }), "");
    lists.GetLists() = {{4, 5}, {}};
    // Without lists the chunk is left out altogether. Here it holds the number of lists, 2, then
    // each list as its length and values: 2 with 4 and 5, then 0 for the empty one.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { lists.Write(file); }),
              "110133/1{i2 i2 u4 u5 i0}");

    const std::string bytes = WriteToBytes([&](HyperFile& file) { lists.Write(file); });
    for (const int32_t level : {1, 2})
    {
        // 0x1AE35 is 110133, the same chunk at the unknown level 2. Its count of 5 has no lists
        // behind it, so it must be passed over without being taken at its word.
        CReadFile file(level == 1 ? bytes : MakeFile("01 0001AE35 00000002 0F 00000005 02"));
        ValueCode code = {};
        int32_t id = 0;
        int32_t readLevel = 0;
        ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, readLevel));
        IntListArray read;
        // Both levels have to read without an error; a level it does not know gives no lists
        // rather than a failure.
        EXPECT_TRUE(read.Read(file, id, readLevel));
        EXPECT_EQ(read.GetLists().size(), level == 1 ? 2u : 0u);
    }
}

TEST(IntListArray, RefusesCountsBeyondTheFile)
{
    // The chunk ends directly behind a count of 2147483647. Such a count has to be refused, not
    // used to reserve memory, and the file is marked as failed.
    CReadFile file(MakeFile("01 0001AE35 00000001 0F 7FFFFFFF 02"));
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    IntListArray read;
    EXPECT_FALSE(read.Read(file, id, level));
    EXPECT_FALSE(file.IsGood());
}

TEST(PolygonObjectData, ReadsBackItsSelectionsAndLists)
{
    PolygonObjectData data;
    data.GetPointSelection().Select(3);
    data.GetSelection(4).Select(9);
    data.GetIntLists().GetLists() = {{1, 2, 3}};
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file)
        {
            // The data writes several chunks of its own, so one outer chunk is put around them for
            // the parser and the reader to start from.
            file.WriteChunkStart(1, 0);
            data.Write(file);
            file.WriteChunkEnd();
        });
    // The IDs are compared in order, so the test also fixes the sequence in which the three parts
    // are written.
    EXPECT_THAT(ParseChunkTree(bytes).value().Chunk(1).ChunkIds(),
                ElementsAre(110117, 110132, 110133));

    // ReadChunksAfterHeader belongs to PrivateChunk and calls Read for the chunks it meets; this
    // adapter passes them on to the data, which is a plain member here.
    struct SReader : PrivateChunk
    {
        bool Read(HyperFile& file, int32_t id, int32_t level) override
        {
            return m_cData.Read(file, id, level);
        }
        PolygonObjectData m_cData;
    } reader;
    CReadFile file(bytes);
    ASSERT_TRUE(reader.ReadChunksAfterHeader(file, true));
    EXPECT_TRUE(reader.m_cData.GetPointSelection().IsSelected(3));
    EXPECT_TRUE(reader.m_cData.GetSelection(4).IsSelected(9));
    // The lists are compared as a whole, while the selections are asked only for the one element
    // set in each.
    EXPECT_EQ(reader.m_cData.GetIntLists(), data.GetIntLists());
}

TEST(CloudData, HasOneCellMoreThanItsSizeAlongEachAxis)
{
    const std::unique_ptr<BaseObject> cloud = BaseObject::Alloc(CloudData::c_iType);
    auto& data = static_cast<CloudData&>(*cloud->GetNodeData());
    // 61 * 16 * 51 cells belong to the sizes 60, 15 and 50, since both ends of an axis count.
    EXPECT_EQ(data.GetGrid().size(), 61u * 16u * 51u);
    // The default is stored in single precision and widened, so it equals 0.95f and not the double
    // 0.95.
    EXPECT_EQ(cloud->GetDataInstance().GetVector(2005).x, static_cast<double>(0.95f));

    // A chunk of level 0 holds no values behind the grid.
    ASSERT_TRUE(ReadData(data, 1, 0,
                         [](HyperFile& file)
                         {
                             // Sizes 1, 1 and 0 need 2 * 2 * 1 = 4 cells, which the four bytes
                             // fill exactly.
                             file.WriteValues(true, int32_t{1}, int32_t{1}, int32_t{0});
                             file.WriteMemory(std::vector<uint8_t>(4, 7));
                         }));
    EXPECT_EQ(data.GetGrid(), std::vector<uint8_t>(4, 7));
    // The two values that level 0 lacks are written as -1.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { data.Write(file); }),
              "b1 i1 i1 i0 memory:4 i-1 i-1");

    // A grid that disagrees with the sizes is kept as it came, and written back so.
    ASSERT_TRUE(ReadData(data, 1, 1,
                         [](HyperFile& file)
                         {
                             // Sizes -1, 1 and 0 would need 0 * 2 * 1 = 0 cells, yet five bytes
                             // follow. Anything that indexes the grid by the sizes therefore
                             // cannot count on the two agreeing.
                             file.WriteValues(true, int32_t{-1}, int32_t{1}, int32_t{0});
                             file.WriteMemory(std::vector<uint8_t>(5, 7));
                             file.WriteValues(int32_t{3}, int32_t{4});
                         }));
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { data.Write(file); }),
              "b1 i-1 i1 i0 memory:5 i3 i4");
}

TEST(SkyShaderObjectData, KeepsItsFloatDefaultsInSinglePrecision)
{
    const std::unique_ptr<BaseObject> sky = BaseObject::Alloc(SkyShaderObjectData::c_iType);
    const GeContainer& parameters = sky->GetDataInstance();
    // The index 2 is used next, so too few entries have to end the test here.
    ASSERT_GE(parameters.GetCount(), 3u);
    EXPECT_EQ(parameters.GetIdAt(0), 10000);
    EXPECT_EQ(parameters.GetIdAt(2), 9002);

    // Each value as the nearest float gives it.
    const double degree = std::numbers::pi / 180.0;
    for (const auto& [id, value] :
         std::initializer_list<std::pair<int32_t, double>>{{9007, 0.5},
                                                           {10200, 0.89031184},
                                                           {11001, 2.53},
                                                           {11002, 0.35},
                                                           {13007, 1.41},
                                                           {15009, 8.74},
                                                           {16002, 0.407},
                                                           {14014, -0.1},
                                                           {10528, 20.0 * degree},
                                                           {10532, -2.0 * degree},
                                                           {19005, 40.0 * degree},
                                                           {25010, 0.65},
                                                           {17011, 80000.0}})
    {
        // The expected value is worked out in double precision and rounded to float once at the
        // end. Rounding the degree factor first could give a neighbouring float and fail the exact
        // comparison.
        EXPECT_EQ(parameters.GetFloat(id), static_cast<float>(value)) << id;
    }
    // The first layer's switch, set among the first defaults, keeps its place and its value.
    EXPECT_EQ(parameters.GetInt32(11005), 1);
    EXPECT_EQ(parameters.GetInt32(16005), 0);
    // Unlike the numbers above, the colour is compared with full double precision quotients.
    EXPECT_EQ(parameters.GetVector(12011), (Vector{231.0 / 255.0, 228.0 / 255.0, 239.0 / 255.0}));
}

TEST(CameraObjectData, FillsTheCameraParameters)
{
    const std::unique_ptr<BaseObject> camera = BaseObject::Alloc(CameraObjectData::c_iType);
    const GeContainer& parameters = camera->GetDataInstance();
    EXPECT_EQ(parameters.GetFloat(500), 36.0);
    EXPECT_EQ(parameters.GetInt32(1301), 6);
    EXPECT_EQ(parameters.GetIdAt(0), 1001);
    // The same data made on its own, without an object around it, has no parameters to fill, and
    // Init reports that instead of succeeding.
    EXPECT_FALSE(CameraObjectData().Init());
}

TEST(JointObjectData, ReadsWhatItsLevelHolds)
{
    const std::unique_ptr<BaseObject> joint = BaseObject::Alloc(BaseObject::c_iJointType);
    auto& data = static_cast<JointObjectData&>(*joint->GetNodeData());
    const FileWriter level3 = [](HyperFile& file)
    {
        // Files before level 5 hold three more vectors with the identity.
        file.WriteValues(uint32_t{7}, int32_t{1}, Vector{}, Vector{}, Vector{});
        // Four numbers make one record. They come back as the first array in the text below,
        // behind their count of 4.
        file.WriteInt32Array(std::vector<int32_t>{0, 1, 2, 2});
        file.WriteVectorArray(std::vector<Vector>{{1.0, 2.0, 3.0}});
        file.WriteValues(Matrix{}, 2.5, uint32_t{9});
        file.WriteVectorArray(std::vector<Vector>{});
    };
    ASSERT_TRUE(ReadData(data, 1, 3, level3, 12000));
    // The three vectors behind the leading 7 and 1 are read but not written again. The link at the
    // end is not in the level 3 values, so it comes out empty.
    EXPECT_EQ(DescribeWritten([&](HyperFile& file) { data.Write(file); }),
              "u7 i1 i4 a3(0 1 2 2) i1 a6(1) a6(2) a6(3) m(0 0 0 1 0 0 0 1 0 0 0 1) f2.5 u9 i0 "
              "link:0");
    // The same values offered as level 4 are refused, so the level alone decides how much Read
    // asks for.
    EXPECT_FALSE(ReadData(data, 1, 4, level3, 12000));

    // Values beyond the last whole record of four are left out.
    const FileWriter unevenRecords = [](HyperFile& file)
    {
        file.WriteValues(uint32_t{7}, int32_t{1}, Vector{}, Vector{}, Vector{});
        // Five numbers hold one whole record of four, and the trailing 5 is dropped, as the text
        // below shows.
        file.WriteInt32Array(std::vector<int32_t>{0, 1, 2, 2, 5});
        file.WriteVectorArray(std::vector<Vector>{});
    };
    // At level 2 the chunk ends behind the vectors. Only the start of the output is compared,
    // because the rest does not come from this chunk.
    ASSERT_TRUE(ReadData(data, 1, 2, unevenRecords, 12000));
    EXPECT_THAT(DescribeWritten([&](HyperFile& file) { data.Write(file); }),
                ::testing::StartsWith("u7 i1 i4 a3(0 1 2 2) i0"));

    // The width mode is changed in the object's container, and data picks it up on the next call
    // without being told. For 10.0 the radius is 0.8 in mode 1 and 5.0 in mode 0.
    joint->GetDataInstance().SetInt32(JointObjectData::c_iWidthMode, 1);
    EXPECT_DOUBLE_EQ(data.GetRadius(10.0), 0.8);
    joint->GetDataInstance().SetInt32(JointObjectData::c_iWidthMode, 0);
    EXPECT_EQ(data.GetRadius(10.0), 5.0);
}

TEST(JointObjectData, BonesRunToTheFirstChildJoint)
{
    BaseObject& joint = *BaseObject::Alloc(BaseObject::c_iJointType).release();
    // Takes the ownership back right after the release, so that joint can be used as a reference
    // and is still freed at the end.
    const std::unique_ptr<BaseObject> owner(&joint);
    // InsertUnderLast takes over the new object and returns it, so child lives as long as joint
    // does and must not be freed here.
    BaseObject& child = static_cast<BaseObject&>(
        *BaseShader::InsertUnderLast(BaseObject::Alloc(BaseObject::c_iJointType), joint));
    child.SetParameterById(BaseObject::c_iRelativePosition, Vector{0.0, 10.0, 0.0});

    Matrix bone;
    double length = 0.0;
    auto& data = static_cast<JointObjectData&>(*joint.GetNodeData());
    data.ComputeBone(2, 2, bone, length);
    EXPECT_EQ(length, 10.0);
    // The child lies 10 units along +Y, so the bone is 10 long and its Z axis points that way.
    EXPECT_EQ(bone.m_cZ, (Vector{0.0, 1.0, 0.0}));

    // The child has no joint below it. The same variables are passed again, so the length of 0
    // also shows that the old 10 was overwritten.
    static_cast<JointObjectData&>(*child.GetNodeData()).ComputeBone(2, 2, bone, length);
    EXPECT_EQ(length, 0.0);
    EXPECT_EQ(bone, child.GetGlobalMatrix());
}

TEST(HeaderReaders, SkipTheEntriesOfOldFiles)
{
    const std::string bytes = WriteToBytes(
        [](HyperFile& file)
        {
            file.WriteValues(int32_t{1}, int32_t{2});
            // The numbers 1 and 2 are followed by two entries, each a chunk with a separate value
            // behind it. Both parts have to be skipped.
            for (const int32_t value : {3, 4})
            {
                file.WriteChunkStart(9, 0);
                file.WriteInt32(value);
                file.WriteChunkEnd();
                GeVariant(value).Write(file);
            }
            file.WriteInt32(5);
        });
    CReadFile file(bytes);
    ASSERT_TRUE(SkipLegacyEntries(file, true));
    int32_t after = 0;
    EXPECT_TRUE(file.ReadInt32(after));
    // Reading the 5 shows that the skipping ended exactly behind the last entry; one value too few
    // or too many would give something else here.
    EXPECT_EQ(after, 5);

    CReadFile otherVersion(MakeFile("0F 00000002 0F 00000000"));
    EXPECT_FALSE(SkipLegacyEntries(otherVersion, false));
    // The header that holds them is skipped, and the file read on.
    EXPECT_TRUE(otherVersion.IsGood());
}

TEST(HeaderReaders, TakeAtMostSixteenBytesOfAnId)
{
    // One length is shorter than the 16 bytes of an ID and one longer: 4 gives four bytes of 0xAB,
    // and 20 gives 16, with the other four not stored.
    for (const size_t length : {4u, 20u})
    {
        CReadFile file(WriteToBytes(
            [&](HyperFile& out)
            {
                out.WriteUInt8(1);
                out.WriteMemory(std::vector<uint8_t>(length, 0xAB));
            }));
        // Starts as zeros, so that bytes the file does not fill cannot be counted as 0xAB by
        // chance.
        Guid id = {};
        ASSERT_TRUE(ReadUniqueId(id, file));
        EXPECT_EQ(std::ranges::count(id, 0xAB), std::min<ptrdiff_t>(length, 16));
    }
}

TEST(JointObjectData, SettingTheLengthMovesTheChildJoint)
{
    const std::unique_ptr<BaseObject> joint = BaseObject::Alloc(BaseObject::c_iJointType);
    BaseObject& child = static_cast<BaseObject&>(
        *BaseShader::InsertUnderLast(BaseObject::Alloc(BaseObject::c_iJointType), *joint));
    child.SetParameterById(BaseObject::c_iRelativePosition, Vector{0.0, 10.0, 0.0});
    // The length is asked through GetParameter each time, as it follows from where the child
    // stands and changes with it.
    const auto length = [&]
    {
        GeVariant value;
        EXPECT_TRUE(joint->GetParameter(ParamPath(JointObjectData::c_iLength), value));
        return value.GetFloat();
    };
    EXPECT_EQ(length(), 10.0);

    joint->SetParameterById(JointObjectData::c_iLength, 20.0);
    // The child keeps its direction from the joint and only its distance changes, from 10 to 20.
    EXPECT_EQ(child.GetGlobalMatrix().m_cOffset, (Vector{0.0, 20.0, 0.0}));
    EXPECT_EQ(length(), 20.0);

    // In mode 3 the length reads as 0, and setting it is without effect: the child stays at 20
    // when 5.0 is given.
    joint->SetParameterById(JointObjectData::c_iLengthMode, int32_t{3});
    EXPECT_EQ(length(), 0.0);
    joint->SetParameterById(JointObjectData::c_iLength, 5.0);
    EXPECT_EQ(child.GetGlobalMatrix().m_cOffset, (Vector{0.0, 20.0, 0.0}));
    EXPECT_EQ(length(), 0.0);
}
