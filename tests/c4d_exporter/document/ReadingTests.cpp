/*
 * Writes documents to bytes in memory, reads them into fresh documents and checks that nodes,
 * links and values come back. Several tests patch the bytes between the two steps, to stand for
 * files with other flags, levels, types or missing chunks. Write and Read wrap the two directions,
 * and Content reduces a file to the chunks that two writes can be compared by. BuildScene fills a
 * document with the nodes that the larger tests look up again by their place in the tree, so its
 * order of insertion matters to them.
 */
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/UnitScaleData.h"
#include "c4d_exporter/document/image/ImageHolder.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

using namespace c4d;

namespace
{
constexpr int32_t c_iNullType = 5140;
constexpr int32_t c_iUnknownTagType = 1234567;
constexpr int32_t c_iUnknownObjectType = 1234568;

// Gives the object to the document and returns a reference to it there. A null parent puts it at
// the top level, and it goes behind the siblings already present, which the tests count on when
// they look nodes up by position.
BaseObject& Insert(BaseDocument& document, int32_t type, const char* name, BaseObject* parent)
{
    std::unique_ptr<BaseObject> object = BaseObject::Alloc(type);
    object->SetName(WideString::FromText(name));
    return document.InsertObject(std::move(object), parent, nullptr);
}

/// Nested objects with a track, two joints weighing a mesh, its tags, an object and a tag of types
/// unknown here, and a material with shaders linked from a texture tag.
void BuildScene(BaseDocument& document)
{
    BaseObject& root = Insert(document, c_iNullType, "tree", nullptr);
    std::unique_ptr<PolygonObject> made = PolygonObject::Alloc(4, 1);
    // Named while the pointer still owns the mesh; the insertion below moves it away and leaves
    // the pointer null.
    made->SetName(WideString::FromText("mesh"));
    auto& mesh =
        static_cast<PolygonObject&>(document.InsertObject(std::move(made), &root, nullptr));
    mesh.GetPointW()[2] = {1.0, 2.0, 3.0};
    mesh.GetPolygonW()[0] = {0, 1, 2, 3};
    // The first joint hangs under the mesh and the second under the first, so the round trip test
    // finds them as the mesh's first child and that joint's first child.
    BaseObject& bone = Insert(document, BaseObject::c_iJointType, "Bone_0", &mesh);
    BaseObject& tip = Insert(document, BaseObject::c_iJointType, "Bone_1", &bone);

    // An object of a type unknown here, with the data chunk another program wrote.
    BaseObject& foreign = Insert(document, c_iUnknownObjectType, "foreign", &root);
    // The bytes form one Int32, code 15 followed by 0 0 0 7, and then the 2 that ends a chunk.
    // They have to stay well formed, as the round trip test parses them and expects to see i7.
    foreign.GetRawData() = {.m_iLevel = 2, .m_vBytes = {15, 0, 0, 0, 7, 2}};
    bone.SetParameterById(JointObjectData::c_iLength, 2.5);

    auto& material =
        document.InsertMaterial(BaseMaterial::Alloc(BaseMaterial::c_iStandardType), nullptr);
    material.SetName(WideString::FromText("bark"));
    material.MakeBitmapShader(8000, FilePath::FromText("bark.png"));
    BaseShader* const layers = material.MakeShader(8007, BaseShader::c_iLayerType);
    // Puts a shader under another shader, so that the material carries a nested list as well as a
    // flat one.
    BaseShader::InsertUnderLast(BaseShader::Alloc(BaseShader::c_iBitmapType), *layers);

    std::unique_ptr<CTrack> track = CTrack::Alloc(&root, ParamPath(BaseObject::c_iRelativePosition),
                                                  WideString::FromText("Position"));
    int key = 0;
    track->GetCurve(0, true)->AddKey(BaseTime::FromSeconds(1.0), key);
    // The track is filled before this, as the move leaves the local pointer null.
    root.InsertTrack(std::move(track));

    auto& selection = static_cast<SelectionTag&>(*mesh.MakeTag(SelectionTag::c_iPolygonType));
    selection.GetBaseSelect().Select(0);
    // Named, as reading would name them otherwise.
    auto& uvw = static_cast<UVWTag&>(*mesh.MakeTag(UVWTag::c_iType));
    uvw.SetName(WideString::FromText("UVW"));
    // One entry, for the mesh's single polygon; the coordinates below go to its index 0.
    uvw.Resize(1);
    uvw.SetPolygonUVs(0, {0.25, 0.75, 0.0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    auto& texture = static_cast<TextureTag&>(*mesh.MakeTag(TextureTag::c_iType));
    texture.SetName(WideString::FromText("Texture"));
    texture.SetMaterial(&material);

    auto& weights =
        static_cast<WeightTagData&>(*mesh.MakeTag(BaseTag::c_iWeightType)->GetNodeData());
    weights.AddJoint(bone);
    weights.AddJoint(tip);
    // Joint 0 weighs point 1 by a half. Weights come back as integers, and the round trip test
    // expects 32768 for this one.
    weights.SetWeight(0, 1, 0.5);
    weights.SetWeight(1, 3, 1.0);

    auto unknown = std::make_unique<BaseTag>(BaseTag::c_iPlaceholderType, c_iUnknownTagType);
    // An Int32 7 and the chunk's end, as a file of another program may hold them.
    unknown->SetRawData({15, 0, 0, 0, 7, 2}, 3);
    // Goes behind the tags made so far, which is why the round trip test takes the last
    // placeholder it finds.
    mesh.InsertTag(std::move(unknown), mesh.GetTags().GetLast());
}

std::string Write(BaseDocument& document)
{
    // The document is not const because writing stores values in it, such as the checksums of the
    // geometry.
    return WriteToBytes([&](HyperFile& file) { document.Write(file); });
}

/// Everything that the document's chunk holds but its own common part, which every write renews
/// with the date.
std::vector<std::string> Content(const std::string& bytes)
{
    const std::optional<SChunkValue> tree = ParseChunkTree(bytes);
    std::vector<std::string> content;
    // If the bytes did not parse, value() throws here, so a broken file cannot pass as one without
    // content.
    for (const SChunkValue& chunk : tree.value().Chunk(BaseDocument::c_iType).m_vChildren)
    {
        if (chunk.m_iId != BaseList2D::c_iHeaderChunk)
        {
            // The id goes in front of the description, so chunks with equal values but different
            // ids still compare as different.
            content.push_back(std::to_string(chunk.m_iId) + " " + chunk.Describe());
        }
    }
    return content;
}

bool Read(const std::string& bytes, BaseDocument& document)
{
    CReadFile file(bytes);
    // Both are needed: the document has to accept what it read, and the file must not have run
    // into an error on the way.
    return document.ReadDocument(file) && file.IsGood();
}
} // namespace

TEST(BaseDocument, ReadsBackWhatItWrote)
{
    BaseDocument original;
    BuildScene(original);
    const UnitScaleData metres{.m_fScale = 2.5, .m_eUnit = LengthUnit::Meters};
    // Stores a custom value in the document's own parameters, so that the comparison of the
    // containers covers more than plain numbers.
    original.SetParameterById(2117, GeVariant::FromCustomData(metres));
    const std::string written = Write(original);

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    // The document's own parameters, with what writing stored among them.
    EXPECT_EQ(read.GetDataInstance(), original.GetDataInstance());
    const UnitScaleData* const unit =
        read.GetDataInstance().Find(2117).GetCustomData<UnitScaleData>();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(*unit, metres);
    // Writing stores checksums of the geometry, so the clone is made before.
    const std::unique_ptr<BaseList2D> clone = read.GetClone(0, nullptr);
    ASSERT_NE(clone, nullptr);
    // Comparing the two files covers chunks that no single expectation below looks at. The clone
    // is written as well, so a value that cloning drops would show up as a difference.
    const std::string rewritten = Write(read);
    EXPECT_EQ(Content(rewritten), Content(written));
    EXPECT_EQ(Content(Write(static_cast<BaseDocument&>(*clone))), Content(written));

    // The nodes are of their classes again, and their links are joined.
    BaseObject* const mesh = read.GetObjects().GetFirst()->GetDown();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetName().ToText(), "mesh");
    EXPECT_EQ(static_cast<PolygonObject*>(mesh)->GetPointW()[2], (Vector{1.0, 2.0, 3.0}));
    BaseObject* const bone = mesh->GetDown();
    ASSERT_NE(bone, nullptr);
    // The cast gives null for any other class, so this checks that the joint's own data was
    // rebuilt, not just a plain object.
    EXPECT_NE(dynamic_cast<JointObjectData*>(bone->GetNodeData()), nullptr);
    // Reading builds the nodes without giving them a document.
    EXPECT_EQ(bone->GetDocument(), nullptr);

    const auto* const texture = static_cast<TextureTag*>(mesh->GetTag(TextureTag::c_iType));
    ASSERT_NE(texture, nullptr);
    // Compares pointers: the link has to lead to the material of the document just read, not
    // merely to an equal one.
    EXPECT_EQ(texture->GetMaterial(), read.GetMaterials().GetFirst());

    const BaseTag* const weightTag = mesh->GetTag(BaseTag::c_iWeightType);
    ASSERT_NE(weightTag, nullptr);
    const auto& weights = static_cast<const WeightTagData&>(*weightTag->GetNodeData());
    ASSERT_EQ(weights.GetJointCount(), 2u);
    // The second joint recorded is the tip, which was inserted under the first.
    EXPECT_EQ(weights.GetJoint(1).m_cJoint.GetLink(), bone->GetDown());
    EXPECT_EQ(weights.GetJoint(0).m_cWeights.GetWeight(1), 32768);

    // Tracks and keys keep their common part.
    auto* const originalTrack =
        static_cast<CTrack*>(original.GetObjects().GetFirst()->GetTracks().GetFirst());
    auto* const track = static_cast<CTrack*>(read.GetObjects().GetFirst()->GetTracks().GetFirst());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->GetName().ToText(), "Position");
    EXPECT_EQ(track->GetUniqueId(), originalTrack->GetUniqueId());
    const CKey* const key = track->GetCurve(0, false)->GetKey(0);
    ASSERT_NE(key, nullptr);
    // The ids are compared with those of the original, as a key made anew while reading would
    // otherwise look the same.
    EXPECT_EQ(key->GetUniqueId(), originalTrack->GetCurve(0, false)->GetKey(0)->GetUniqueId());

    // The unknown object's and tag's bytes come back as they were.
    const std::optional<SChunkValue> tree = ParseChunkTree(rewritten);
    const SChunkValue& root = tree.value()
                                  .Chunk(BaseDocument::c_iType)
                                  .Chunk(110107)
                                  .Chunk(c_iListChunk)
                                  .Chunk(BaseObject::c_iPlainType);
    const SChunkValue& foreign =
        root.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(BaseObject::c_iPlainType);
    // The unknown object is written under the plain type, and its data chunk begins with the real
    // one. The description therefore reads i1234568, i0, the name, and then the i7 from the raw
    // bytes.
    EXPECT_EQ(foreign.Chunk(BaseObject::c_iDataChunk).Describe(),
              "i" + std::to_string(c_iUnknownObjectType) + R"( i0 "foreign" i7)");

    const std::vector<const SChunkValue*> unknown =
        tree.value().FindAll(BaseTag::c_iPlaceholderType);
    ASSERT_FALSE(unknown.empty());
    // Same layout as for the object, but with an empty name, as BuildScene gives this tag none.
    EXPECT_EQ(unknown.back()->Chunk(BaseTag::c_iDataChunk).Describe(),
              "i" + std::to_string(c_iUnknownTagType) + R"( i0 "" i7)");
}

// Patches the flags in the written bytes. Code 0F with its four bytes and twelve flags of two
// bytes each make 5 + 24 = 29 bytes in both patterns, so the replacement moves nothing behind it.
TEST(BaseDocument, KeepsTheFlagsBehindItsThirdSettingsWord)
{
    // Settings word 3 and the twelve flags at the end of the settings chunk, as a new document
    // writes them and with every flag turned over.
    const std::string defaults =
        FromHex("0F 00000001 1500 1500 1501 1500 1501 1500 1500 1500 1500 1500 1500 1500");
    const std::string turned =
        FromHex("0F 00000001 1501 1501 1500 1501 1500 1501 1501 1501 1501 1501 1501 1501");
    BaseDocument original;
    std::string written = Write(original);
    const size_t place = written.rfind(defaults);
    ASSERT_NE(place, std::string::npos);
    written.replace(place, defaults.size(), turned);

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    const std::string rewritten = Write(read);
    // The default pattern must be gone, which shows that the flags were read and not set anew. The
    // comparison of the contents then covers each of them.
    EXPECT_EQ(rewritten.find(defaults), std::string::npos);
    EXPECT_EQ(Content(rewritten), Content(written));
}

TEST(BaseDocument, SkipsSettingsOfANegativeLevel)
{
    // The second settings word and the four groups of flags behind it, as a new document writes
    // them, all cleared in a settings chunk of level -1 in place of 12.
    std::string defaults = "0F 0000311E";
    std::string cleared = defaults;
    // Each round adds four flags of two bytes to both strings, so both end at 5 + 4 * 8 = 37 bytes
    // and differ in the flag values alone.
    for (int group = 0; group < 4; ++group)
    {
        defaults += " 1501 1501 1501 1500";
        cleared += " 1500 1500 1500 1500";
    }
    // A chunk starts with code 01, its id and its level, four bytes each; 0000000C is the level
    // 12, and the FFFFFFFF put in below is -1.
    const std::string settings = FromHex("01 0001ADEB 0000000C");
    BaseDocument original;
    std::string written = Write(original);
    const size_t place = written.find(FromHex(defaults));
    const size_t start = written.find(settings);
    ASSERT_NE(place, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    // Both places were found before either change. That works because each replacement is as long
    // as what it replaces.
    written.replace(place, FromHex(defaults).size(), FromHex(cleared));
    written.replace(start, settings.size(), FromHex("01 0001ADEB FFFFFFFF"));

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    // The cleared flags have to be ignored, so the document read keeps its defaults and writes
    // them out again. Had they been taken over, this pattern would be missing.
    EXPECT_NE(Write(read).find(FromHex(defaults)), std::string::npos);
}

TEST(BaseDocument, ReadsNullsAndMeshesWhoseDataHasNoValues)
{
    BaseDocument original;
    Insert(original, c_iNullType, "null", nullptr);
    // A mesh of no points and no polygons: the reader has to accept empty data and go on to what
    // follows.
    original.InsertObject(PolygonObject::Alloc(0, 0), nullptr, nullptr);

    BaseDocument read;
    ASSERT_TRUE(Read(Write(original), read));
    ASSERT_NE(read.GetObjects().GetFirst(), nullptr);
    EXPECT_EQ(read.GetObjects().GetFirst()->GetName().ToText(), "null");
    EXPECT_EQ(read.GetObjects().GetLast()->GetType(), PolygonObject::c_iType);
}

TEST(BaseDocument, LinksReachTheirGoalsBeforeAndAfterThem)
{
    // The first mesh is weighed by a joint written after it, the second by one written before.
    BaseDocument original;
    BaseObject& early = original.InsertObject(PolygonObject::Alloc(2, 0), nullptr, nullptr);
    BaseObject& joint = Insert(original, BaseObject::c_iJointType, "joint", nullptr);
    BaseObject& late = original.InsertObject(PolygonObject::Alloc(2, 0), nullptr, nullptr);
    for (BaseObject* const mesh : {&early, &late})
    {
        auto& weights =
            static_cast<WeightTagData&>(*mesh->MakeTag(BaseTag::c_iWeightType)->GetNodeData());
        weights.AddJoint(joint);
    }

    BaseDocument read;
    ASSERT_TRUE(Read(Write(original), read));
    // Objects come back in the order of insertion, mesh, joint, mesh, so the joint follows the
    // first one.
    const BaseObject* const readJoint = read.GetObjects().GetFirst()->GetNext();
    ASSERT_NE(readJoint, nullptr);
    for (const BaseObject* const mesh : {read.GetObjects().GetFirst(), readJoint->GetNext()})
    {
        const auto& weights =
            static_cast<const WeightTagData&>(*mesh->GetTag(BaseTag::c_iWeightType)->GetNodeData());
        // Both meshes must point to the one joint of the document read. For the first mesh the
        // joint does not exist yet when the link is read, so the link can only be joined later.
        EXPECT_EQ(weights.GetJoint(0).m_cJoint.GetLink(), readJoint);
    }
}

TEST(BaseDocument, ReadsOnPastAJointWithoutItsBindChunk)
{
    BaseDocument original;
    BaseObject& mesh = original.InsertObject(PolygonObject::Alloc(2, 0), nullptr, nullptr);
    BaseObject& first = Insert(original, BaseObject::c_iJointType, "first", nullptr);
    BaseObject& last = Insert(original, BaseObject::c_iJointType, "last", nullptr);
    // Different positions let the two joints' records be told apart, and the first one is expected
    // below as the offset of its bind matrix.
    first.GetTransform().m_cLocalPosition = {1.0, 0.0, 0.0};
    last.GetTransform().m_cLocalPosition = {2.0, 0.0, 0.0};
    auto& weights =
        static_cast<WeightTagData&>(*mesh.MakeTag(BaseTag::c_iWeightType)->GetNodeData());
    weights.AddJoint(first);
    weights.AddJoint(last);

    // The last record's chunk taken out: the end of the tag's data follows in its place.
    std::string bytes = Write(original);
    // A file with nothing written to it holds just the header. Its length is cut from the front of
    // the next one, which leaves the bare bytes of the chunk.
    const std::string header = WriteToBytes([](HyperFile&) {});
    const std::string chunk =
        WriteToBytes([&](HyperFile& file) { weights.GetJoint(1).WriteExtraChunk(file); })
            .substr(header.size());
    // Searched from the back, so that the last place where these bytes stand is the one removed.
    const size_t place = bytes.rfind(chunk);
    ASSERT_NE(place, std::string::npos);
    bytes.erase(place, chunk.size());

    BaseDocument read;
    ASSERT_TRUE(Read(bytes, read));
    const BaseObject* const readMesh = read.GetObjects().GetFirst();
    const auto& readWeights =
        static_cast<const WeightTagData&>(*readMesh->GetTag(BaseTag::c_iWeightType)->GetNodeData());
    // The second joint still counts, although its chunk is gone.
    ASSERT_EQ(readWeights.GetJointCount(), 2u);
    EXPECT_EQ(readWeights.GetJoint(0).m_cJointBind.m_cOffset, (Vector{1.0, 0.0, 0.0}));
    // The objects behind the mesh have to be there too. A reader that took the end of the tag's
    // data for the missing chunk would lose its place before them.
    ASSERT_NE(readMesh->GetNext(), nullptr);
    ASSERT_NE(readMesh->GetNext()->GetNext(), nullptr);
    EXPECT_EQ(readMesh->GetNext()->GetNext()->GetName().ToText(), "last");
}

TEST(BaseDocument, RefusesEveryCutOfItsFile)
{
    // Every offset of a small document, and offsets all through a large one.
    BaseDocument small;
    // The inner call runs first, as its result is the parent for the joint.
    Insert(small, BaseObject::c_iJointType, "joint", &Insert(small, c_iNullType, "null", nullptr));
    const std::string smallFile = Write(small);
    // Starts with the empty file and stops one byte short of the whole, so even a lost last byte
    // has to make the reading fail. The length is printed with a failure to show which cut got
    // through.
    for (size_t length = 0; length < smallFile.size(); ++length)
    {
        BaseDocument read;
        EXPECT_FALSE(Read(smallFile.substr(0, length), read)) << length;
    }

    BaseDocument original;
    BuildScene(original);
    const std::string written = Write(original);
    for (size_t length = 0; length < written.size(); length += 7)
    {
        BaseDocument read;
        EXPECT_FALSE(Read(written.substr(0, length), read)) << length;
    }
}

TEST(BaseDocument, KeepsCustomValuesOfUnknownTypesByteForByte)
{
    BaseDocument original;
    BaseObject& null = Insert(original, c_iNullType, "null", nullptr);
    null.GetDataInstance().SetData(7000,
                                   GeVariant::FromCustomData(UnitScaleData{2.0, LengthUnit::Feet}));

    // The written type becomes one that nothing here knows.
    std::string written = Write(original);
    const std::string known = FromHex("0BEBC313");
    const std::string unknown = FromHex("0BEBC5E7");
    // Searching on from the same place ends, because the pattern there has just been replaced.
    // Both patterns are four bytes, so the lengths in the file stay right.
    for (size_t at = written.find(known); at != std::string::npos; at = written.find(known, at))
    {
        written.replace(at, known.size(), unknown);
    }
    // Its type, the chunk with a Float and an Int32, and the chunk's end.
    const size_t valueBytes = 5 + 9 + 9 + 5 + 1;
    // One byte back from the pattern, so that the code in front of the type is taken along. The
    // sum gives 29 bytes: a code with four bytes for the type, a code with id and level for the
    // chunk, a code with eight bytes for the Float, a code with four for the Int32, and the end.
    const std::string value = written.substr(written.rfind(unknown) - 1, valueBytes);

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    const std::string rewritten = Write(read);
    // The bytes must appear again unchanged, so the reader has to keep a value whose type it
    // cannot build.
    EXPECT_NE(rewritten.find(value), std::string::npos);
    EXPECT_EQ(Content(rewritten), Content(written));
}

TEST(BaseObject, TakesTheRotationOrderOnlyFromTransformsThatStoreIt)
{
    BaseDocument original;
    BaseObject& null = Insert(original, c_iNullType, "null", nullptr);
    null.SetParameterById(BaseObject::c_iRotationOrder, int32_t{2});
    null.SetParameterById(BaseObject::c_iRelativePosition, Vector{1.0, 2.0, 3.0});
    const std::string written = Write(original);

    // The transform chunk as written, and as a file of the level before would have it.
    const std::string header = FromHex("01 0001ADE4 00000009");
    ASSERT_NE(written.find(header), std::string::npos);
    for (const int32_t level : {9, 8})
    {
        std::string file = written;
        // Only the last byte of the header, the level, changes. The rest of the chunk stays as
        // level 9 wrote it, so with level 8 the order is still in the bytes and has to be passed
        // over.
        file.replace(file.find(header), header.size(),
                     FromHex("01 0001ADE4 000000") + static_cast<char>(level));
        BaseDocument read;
        ASSERT_TRUE(Read(file, read)) << level;
        const ObjectTransform& transform = read.GetObjects().GetFirst()->GetTransform();
        // At level 8 the stored 2 is not taken, and the order stays at the default of 6. The
        // position is read at both levels.
        EXPECT_EQ(transform.m_iRotationOrder, level == 9 ? 2 : 6);
        EXPECT_EQ(transform.m_cRelativePosition, (Vector{1.0, 2.0, 3.0}));
    }
}

TEST(BaseDocument, ReadsObjectsAndMaterialsOnlyWhenAsked)
{
    BaseDocument original;
    BuildScene(original);
    // A name of its own tells render data that was read from what a new document brings along.
    original.GetRenderData().GetFirst()->SetName(WideString::FromText("final"));
    const std::string written = Write(original);

    for (const uint32_t flags : {0u, BaseDocument::c_uReadObjects, BaseDocument::c_uReadMaterials})
    {
        BaseDocument read;
        CReadFile file(written);
        ASSERT_TRUE(read.ReadDocument(file, flags)) << flags;
        // The list is empty exactly when its flag was not given, while the render data below is
        // expected with each of the three flag values.
        EXPECT_EQ(read.GetObjects().IsEmpty(), (flags & BaseDocument::c_uReadObjects) == 0);
        EXPECT_EQ(read.GetMaterials().IsEmpty(), (flags & BaseDocument::c_uReadMaterials) == 0);
        EXPECT_EQ(read.GetRenderData().GetFirst()->GetName().ToText(), "final");
    }
}

TEST(BaseDocument, NamesTagsAndSplinesThatTheFileLeftUnnamed)
{
    BaseDocument original;
    BaseObject& spline = Insert(original, SplineObject::c_iType, "", nullptr);
    // A spline's data follows all of the rest of it, and comes back from there.
    static_cast<PointObjectData*>(spline.GetNodeData())->GetPointSelection().Select(4);
    BaseObject& mesh = original.InsertObject(PolygonObject::Alloc(3, 1), nullptr, nullptr);
    mesh.MakeTag(UVWTag::c_iType);
    mesh.MakeTag(TextureTag::c_iType);
    // This tag has a name before writing, so reading must leave it alone, unlike the tag of the
    // same type above.
    mesh.MakeTag(UVWTag::c_iType)->SetName(WideString::FromText("second"));
    original.InsertMaterial(BaseMaterial::Alloc(BaseMaterial::c_iStandardType), nullptr);

    BaseDocument read;
    ASSERT_TRUE(Read(Write(original), read));
    EXPECT_EQ(read.GetObjects().GetFirst()->GetName().ToText(), "Spline");
    auto* const splineData =
        dynamic_cast<PointObjectData*>(read.GetObjects().GetFirst()->GetNodeData());
    ASSERT_NE(splineData, nullptr);
    EXPECT_TRUE(splineData->GetPointSelection().IsSelected(4));
    ASSERT_EQ(read.GetMaterials().GetCount(), 1u);
    EXPECT_EQ(read.GetMaterials().GetFirst()->GetName().ToText(), "Mat");
    std::vector<std::string> names;
    for (const BaseTag& tag : read.GetObjects().GetLast()->GetTags())
    {
        names.push_back(tag.GetName().ToText());
    }
    // Tags are named by their type only where the test made them without a name. The two in front
    // came with the mesh, and they stay unnamed.
    EXPECT_THAT(names, testing::ElementsAre("", "", "UVW", "Texture", "second"));
}

TEST(BaseDocument, KeepsTheFlagOfItsInformation)
{
    // The version 13051, then the flag, then whether a preview follows.
    const std::string cleared = FromHex("0F 000032FB 1500");
    BaseDocument original;
    std::string written = Write(original);
    const size_t place = written.find(cleared);
    ASSERT_NE(place, std::string::npos);
    // Turns the flag from 0 to 1 and leaves the version and the length as they were.
    written.replace(place, cleared.size(), FromHex("0F 000032FB 1501"));

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    EXPECT_EQ(read.GetDocumentFlag(), 1);
    EXPECT_EQ(original.GetDocumentFlag(), 0);
    // The flag is held by the document read but not written out again: the file has the 0 once
    // more, although GetDocumentFlag answers 1.
    EXPECT_NE(Write(read).find(cleared), std::string::npos);
}

TEST(BaseDocument, DecodesItsPreviewAndRefusesABrokenOne)
{
    BaseDocument original;
    ASSERT_EQ(original.GetPreview().Init(4, 3, PixelKind::Rgb), ImageResult::Done);
    const std::string written = Write(original);

    BaseDocument read;
    ASSERT_TRUE(Read(written, read));
    EXPECT_EQ(read.GetPreview().GetWidth(), 4);
    EXPECT_EQ(read.GetPreview().GetHeight(), 3);

    // Without its start marker the picture is no JPEG at all.
    std::string broken = written;
    // The inner search finds the start of the preview's chunk, and the outer one the first JPEG
    // marker behind it. If the chunk is missing, the outer search starts past the end and finds
    // nothing, which the check below catches.
    const size_t start = broken.find(FromHex("FFD8FF"), broken.find(FromHex("01 0001ADC8")));
    ASSERT_NE(start, std::string::npos);
    broken.replace(start, 2, FromHex("0000"));
    BaseDocument refused;
    // A preview that cannot be decoded makes the reading of the whole document fail, not just
    // leave the picture empty.
    EXPECT_FALSE(Read(broken, refused));
}

TEST(BaseDocument, ReadsNoFurtherThanItsPreviewWhenAsked)
{
    BaseDocument original;
    BuildScene(original);
    ASSERT_EQ(original.GetPreview().Init(4, 3, PixelKind::Rgb), ImageResult::Done);

    BaseDocument read;
    CReadFile file(Write(original));
    // The preview flag wins over the request for everything: reading succeeds and stops early,
    // with objects and materials left empty although the file has both.
    ASSERT_TRUE(
        read.ReadDocument(file, BaseDocument::c_uReadAll | BaseDocument::c_uReadPreviewOnly));
    EXPECT_TRUE(file.IsGood());
    EXPECT_EQ(read.GetPreview().GetWidth(), 4);
    EXPECT_TRUE(read.GetObjects().IsEmpty());
    EXPECT_TRUE(read.GetMaterials().IsEmpty());
}

TEST(BaseObject, ReadsTheTransformOfFilesBeforeBaseTransforms)
{
    // The layout of files from 7500 to 11600: two matrices after the values, of which the second
    // shows a mirrored X axis, and the flags at the end.
    const Matrix mirrored{.m_cX = {-1.0, 0.0, 0.0}};
    const std::string written = WriteToBytes(
        [&](HyperFile& file)
        {
            file.WriteChunkStart(BaseObject::c_iTransformChunk, 6);
            // The order and the types of these values are the layout itself, so a changed or left
            // out one would shift what the reader takes for each field after it.
            file.WriteValues(Vector{1, 2, 3}, Vector{2, 2, 2}, Vector{0.5, 0, 0}, Matrix(),
                             mirrored, int32_t{1}, int32_t{0}, int32_t{1}, true, false,
                             Vector{0.5, 0.5, 0.5}, int32_t{4}, Vector(), int32_t{0}, Matrix(),
                             false, false, uint32_t{0});
            file.WriteChunkEnd();
        });
    // The file has to claim a version inside that range, as the bytes alone do not tell the reader
    // which layout they follow.
    CReadFile file(WithVersion(written, 11000));
    int32_t id = 0;
    int32_t level = 0;
    // Read expects a chunk whose header has already been taken, so the start code, id and level
    // are read here and handed on.
    ASSERT_TRUE(file.ExpectCode(ValueCode::ChunkStart) && file.ReadChunkHeader(id, level));

    BaseObject object(c_iNullType);
    ASSERT_TRUE(object.Read(file, id, level));
    const ObjectTransform& transform = object.GetTransform();
    EXPECT_EQ(transform.m_cRelativePosition, (Vector{1, 2, 3}));
    // The scale was written as {2, 2, 2}. The X axis of the second matrix points to -1, and this
    // mirroring is carried over as a negative X scale.
    EXPECT_EQ(transform.m_cRelativeScale, (Vector{-2, 2, 2}));
    EXPECT_EQ(transform.m_cLocalPosition, (Vector{1, 2, 3}));
    // This layout is read without a rotation order, so the default has to stand.
    EXPECT_EQ(transform.m_iRotationOrder, ObjectTransform::c_iDefaultRotationOrder);
    GeVariant value;
    ASSERT_TRUE(object.GetParameter(ParamPath(BaseObject::c_iParam907), value));
    // This is the 4 written after the colour-like vector of halves, which shows that the reader
    // kept its place past both matrices.
    EXPECT_EQ(value.GetInt32(), 4);
}
