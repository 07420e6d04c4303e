/*
 * Builds documents in memory and checks how their nodes are inserted, removed, written, read and
 * cloned. A document holds lists of objects, materials, layers and render data; objects hold
 * children and tags, and inserting hands ownership to the list while the caller keeps a plain
 * pointer or reference. Written bytes are parsed into a tree of chunks, whose IDs and order are
 * compared. Clones are checked for links that lead to their own nodes, not to those of the source,
 * and deep trees are handled on a small stack to show which operations nest calls.
 */
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/camera/CameraParameters.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/RenderData.h"
#include "c4d_exporter/document/scene/Views.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"
#include "tests/c4d_exporter/support/SmallStack.h"

#include <gmock/gmock.h>

using namespace c4d;
using testing::ElementsAre;

namespace
{
constexpr int32_t c_iNullType = 5140;
constexpr int32_t c_iColorShader = 8000;

// Passes ownership to the caller. The type has to be one that Alloc knows how to make, since the
// result is used without a check.
std::unique_ptr<BaseObject> MakeNamed(const char* name, int32_t type = c_iNullType)
{
    std::unique_ptr<BaseObject> object = BaseObject::Alloc(type);
    object->SetName(WideString::FromText(name));
    return object;
}

// Joins the names of a list's direct elements without a separator, so one string shows both
// content and order: "mesh", "a" and "b" give "meshab".
template <class TList>
std::string Names(const TList& list)
{
    std::string names;
    for (const BaseList2D& node : list)
    {
        names += node.GetName().ToText();
    }
    return names;
}

// Returns a copy of the document's chunk, as the parsed tree ends with the function. If the bytes
// cannot be parsed, value() throws and the test fails.
SChunkValue WriteDocument(BaseDocument& document)
{
    const std::optional<SChunkValue> tree =
        ParseChunkTree(WriteToBytes([&](HyperFile& file) { document.Write(file); }));
    return tree.value().Chunk(BaseDocument::c_iType);
}

/// A mesh under a null, with a joint under the mesh, and a material on the mesh's polygons.
struct SScene
{
    // Owns everything the pointers below refer to. They hold only as long as the node is neither
    // deleted nor outlives this document.
    BaseDocument m_cDocument;
    BaseObject* m_pNull = nullptr;
    PolygonObject* m_pMesh = nullptr;
    BaseObject* m_pJoint = nullptr;
    Material* m_pMaterial = nullptr;
    TextureTag* m_pTexture = nullptr;

    SScene()
    {
        m_pNull = &m_cDocument.InsertObject(MakeNamed("tree"), nullptr, nullptr);
        // Three points and one polygon are enough for the mesh to get a point tag and a polygon
        // tag of its own, ahead of those made below.
        std::unique_ptr<PolygonObject> mesh = PolygonObject::Alloc(3, 1);
        mesh->SetName(WideString::FromText("mesh"));
        m_pMesh = static_cast<PolygonObject*>(
            &m_cDocument.InsertObject(std::move(mesh), m_pNull, nullptr));
        m_pJoint = &m_cDocument.InsertObject(MakeNamed("Bone_0", BaseObject::c_iJointType), m_pMesh,
                                             nullptr);

        m_pMaterial = static_cast<Material*>(&m_cDocument.InsertMaterial(
            BaseMaterial::Alloc(BaseMaterial::c_iStandardType), nullptr));
        m_pMaterial->SetName(WideString::FromText("bark"));

        // Casting is sound because MakeTag is given the type that belongs to the class; the same
        // goes for the texture tag.
        auto* const selection =
            static_cast<SelectionTag*>(m_pMesh->MakeTag(SelectionTag::c_iPolygonType));
        selection->GetBaseSelect().Select(0);
        m_pTexture = static_cast<TextureTag*>(m_pMesh->MakeTag(TextureTag::c_iType));
        // The one link between two branches of the document, from a tag below the objects to a
        // material. The tests on writing and cloning follow it.
        m_pTexture->SetMaterial(m_pMaterial);
    }
};
} // namespace

TEST(BaseDocument, InsertsObjectsInOrder)
{
    BaseDocument document;
    BaseObject& first = document.InsertObject(MakeNamed("1"), nullptr, nullptr);
    document.InsertObject(MakeNamed("3"), nullptr, nullptr);
    // Without a node to follow, an object goes to the end of its list; with one it goes right
    // behind it. So "2" lands between "1" and "3".
    document.InsertObject(MakeNamed("2"), nullptr, &first);
    EXPECT_EQ(Names(document.GetObjects()), "123");

    for (const char* name : {"a", "b", "c"})
    {
        document.InsertObject(MakeNamed(name), &first, nullptr);
    }
    EXPECT_EQ(Names(first.GetChildren()), "abc");
    EXPECT_EQ(first.GetDown()->GetDocument(), &document);
    EXPECT_EQ(first.GetDown()->GetUp(), &first);

    // The node list's own insertion under a parent puts each new one in front.
    for (const char* name : {"x", "y", "z"})
    {
        BaseList2D::InsertUnderLast(MakeNamed(name), first);
    }
    EXPECT_EQ(Names(first.GetChildren()), "zyxabc");

    // Insertion gives the object its document, not what it brings along.
    std::unique_ptr<BaseObject> branch = MakeNamed("branch");
    // The branch gets its child and its tag while it is still outside of the document, and neither
    // is visited when the branch goes in.
    BaseList2D& twig = *BaseList2D::InsertUnderLast(MakeNamed("twig"), *branch);
    BaseTag& tag = branch->InsertTag(BaseTag::Alloc(5671), nullptr);
    BaseObject& inserted = document.InsertObject(std::move(branch), nullptr, nullptr);
    EXPECT_EQ(inserted.GetDocument(), &document);
    EXPECT_EQ(twig.GetDocument(), nullptr);
    EXPECT_EQ(tag.GetDocument(), nullptr);
}

TEST(BaseObject, InsertsTagsInFrontUnlessAfterAnother)
{
    BaseObject object;
    BaseTag& a = object.InsertTag(BaseTag::Alloc(5671), nullptr);
    BaseTag& b = object.InsertTag(BaseTag::Alloc(5711), nullptr);
    EXPECT_EQ(object.GetTags().GetFirst(), &b);
    // The list was b, a. Behind a, the new tag makes it b, a, c, and the tag from MakeTag then
    // goes to the end rather than to the front.
    BaseTag& c = object.InsertTag(BaseTag::Alloc(5682), &a);
    EXPECT_EQ(b.GetNext(), &a);
    EXPECT_EQ(a.GetNext(), &c);
    EXPECT_EQ(c.GetObject(), &object);
    const BaseTag* const made = object.MakeTag(5616);
    EXPECT_EQ(made, object.GetTags().GetLast());
}

TEST(BaseDocument, RemovedObjectsLeaveTheDocumentButTagsKeepIt)
{
    SScene scene;
    // Removing hands ownership back to the caller, so the node lives on in the pointer.
    std::unique_ptr<BaseList2D> tag = scene.m_pTexture->Remove();
    EXPECT_EQ(tag->GetDocument(), &scene.m_cDocument);
    EXPECT_EQ(tag->GetList(), nullptr);
    // A node that is in no list has nothing to hand over, so a second removal gives null.
    EXPECT_EQ(tag->Remove(), nullptr);

    std::unique_ptr<BaseList2D> mesh = scene.m_pMesh->Remove();
    EXPECT_EQ(mesh->GetDocument(), nullptr);
    EXPECT_TRUE(scene.m_pNull->GetChildren().IsEmpty());
    // The joint stays below the mesh: a node leaves together with its whole branch.
    EXPECT_EQ(static_cast<BaseObject&>(*mesh).GetDown(), scene.m_pJoint);
}

TEST(BaseObject, AllocatesTheDataOfItsType)
{
    // The type asked for, the type that the object then reports and the one it is written under
    // may all differ. So 5137 turns into 5101, and 5100 stays 5100 but is written as 1001091, an
    // ID that joints use too.
    struct SCase
    {
        int32_t m_iType;
        int32_t m_iStoredType;
        int32_t m_iDiskType;
        // Some IDs come without node data, such as 4999. They still give an object and not null.
        bool m_bHasData;
    };
    for (const SCase& sample : {
             SCase{c_iNullType, c_iNullType, 5154, true},
             SCase{5154, 5154, 5154, false},
             SCase{5137, 5101, 5101, true},
             SCase{4999, 4999, 5154, false},
             SCase{1001001, 1001001, 5154, false},
             SCase{1001002, 1001002, 5154, true},
             SCase{5100, 5100, 1001091, true},
             SCase{5108, 5108, 5156, true},
             SCase{BaseObject::c_iJointType, BaseObject::c_iJointType, 1001091, true},
         })
    {
        SCOPED_TRACE(sample.m_iType);
        const std::unique_ptr<BaseObject> object = BaseObject::Alloc(sample.m_iType);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetType(), sample.m_iStoredType);
        EXPECT_EQ(object->GetDiskType(), sample.m_iDiskType);
        EXPECT_EQ(object->GetNodeData() != nullptr, sample.m_bHasData);
    }
    // The temporary object lives until the end of the whole expression, so the cast looks at one
    // that still exists.
    EXPECT_NE(dynamic_cast<SplineObject*>(BaseObject::Alloc(5137).get()), nullptr);
}

TEST(PolygonObject, IsMadeWithItsPointsAndPolygons)
{
    EXPECT_TRUE(PolygonObject::Alloc(0, 0)->GetTags().IsEmpty());

    const std::unique_ptr<PolygonObject> mesh = PolygonObject::Alloc(8, 6);
    EXPECT_EQ(mesh->GetPointCount(), 8);
    EXPECT_EQ(mesh->GetPolygonCount(), 6);
    // Made after the points and polygons, so each tag starts with a size that the second resize
    // has to change.
    mesh->MakeTag(UVWTag::c_iType);
    mesh->MakeTag(NormalTag::c_iType);
    mesh->MakeTag(VertexMapTag::c_iType);
    auto& data = static_cast<PolygonObjectData&>(*mesh->GetNodeData());
    // Stands for the n-gons, whose indices would no longer fit once the polygons change.
    data.GetIntLists().GetLists() = {{0, 1}};

    // A resize that changes nothing keeps the n-gons; one that does drops them.
    ASSERT_TRUE(mesh->ResizeObject(-1, -1));
    EXPECT_EQ(data.GetIntLists().GetLists().size(), 1u);
    ASSERT_TRUE(mesh->ResizeObject(10, 2));
    EXPECT_TRUE(data.GetIntLists().GetLists().empty());
    // UVWs and normals are counted by polygon, so they follow the 2, while a vertex map has one
    // value for each point and follows the 10.
    EXPECT_EQ(static_cast<UVWTag*>(mesh->GetTag(UVWTag::c_iType))->GetData().size(), 2u);
    EXPECT_EQ(static_cast<NormalTag*>(mesh->GetTag(NormalTag::c_iType))->GetData().size(), 2u);
    EXPECT_EQ(static_cast<VertexMapTag*>(mesh->GetTag(VertexMapTag::c_iType))->GetData().size(),
              10u);
}

TEST(BaseDocument, NewOneWritesItsRenderDataAndSettingsOnly)
{
    BaseDocument document;
    // Empty lists are left out: the chunks for materials, 110308, and objects, 110107, appear only
    // in the test below, where the scene has both.
    EXPECT_THAT(WriteDocument(document).ChunkIds(),
                ElementsAre(110024, 110050, 110069, 110106, 110015, 110059));
    EXPECT_EQ(document.GetDataInstance().GetString(BaseDocument::c_iWriterName).ToText(),
              "Arbolix C4D Exporter - PEXOLIN Saver V5.1");
}

TEST(BaseDocument, WritesTheTreeOfItsObjects)
{
    SScene scene;
    const SChunkValue written = WriteDocument(scene.m_cDocument);
    EXPECT_THAT(written.ChunkIds(),
                ElementsAre(110024, 110050, 110069, 110308, 110107, 110106, 110015, 110059));

    // Children lie two list chunks deep, under the disk type of their object.
    const SChunkValue& null = written.Chunk(110107).Chunk(c_iListChunk).Chunk(5154);
    const SChunkValue& mesh = null.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(1001091);
    // Children, 110100, are written before the tags, 110108.
    EXPECT_THAT(mesh.ChunkIds(), ElementsAre(110050, 110069, 110064, 110100, 110108, 110052));
    EXPECT_EQ(mesh.Chunk(110064).Describe(), R"(i5100 i0 "mesh")");
    // The tags for points and polygons come with the mesh, and the two from the scene follow in
    // the order they were made.
    EXPECT_THAT(mesh.Chunk(110108).Chunk(c_iListChunk).ChunkIds(),
                ElementsAre(PointTag::c_iType, PolygonTag::c_iType, SelectionTag::c_iPolygonType,
                            TextureTag::c_iType));

    // A joint shares the meshes' disk type, but keeps its data in its data chunk.
    const SChunkValue& joint = mesh.Chunk(c_iListChunk).Chunk(c_iListChunk).Chunk(1001091);
    // The level is what the joint's reader goes by, so it must be that of the joint data and not
    // that of a mesh.
    EXPECT_EQ(joint.Chunk(110064).m_iLevel, JointObjectData::c_iChunkLevel);
    EXPECT_THAT(joint.Chunk(110064).Describe(),
                testing::StartsWith(R"(i1019362 i0 "Bone_0" u4294967295 i0 i0 i0 m()"));

    // The texture tag's link reaches the material's goal.
    const SChunkValue& material = written.Chunk(110308).Chunk(c_iListChunk).Chunk(5703);
    // Goals and links are matched by number: goal:1 here and link:1 in the tag have to agree, or
    // the material would be lost on reading.
    EXPECT_THAT(material.Chunk(110050).Describe(), testing::HasSubstr("goal:1"));
    const SChunkValue& texture =
        mesh.Chunk(110108).Chunk(c_iListChunk).Chunk(TextureTag::c_iType).Chunk(110050);
    EXPECT_THAT(texture.Describe(), testing::HasSubstr("i1010 i133 link:1"));
}

TEST(BaseDocument, PolygonDataFollowsTheTransform)
{
    // Allocated by type alone, the mesh has no points and no tags, so no tag chunk appears among
    // the IDs below.
    const std::unique_ptr<BaseObject> mesh = BaseObject::Alloc(PolygonObject::c_iType);
    static_cast<PolygonObjectData*>(mesh->GetNodeData())->GetSelection(0).Select(2);
    const std::optional<SChunkValue> tree =
        ParseChunkTree(WriteToBytes([&](HyperFile& file) { mesh->WriteInChunk(file, 1); }));
    EXPECT_THAT(tree.value().Chunk(1).ChunkIds(),
                ElementsAre(110050, 110069, 110064, 110052, 110119));
    // The first index selected into an empty set is not remembered as the last one.
    EXPECT_EQ(tree.value().Chunk(1).Chunk(110119).Chunk(110011).Describe(), "i1 i2 i2 i0");
}

TEST(BaseDocument, CloneLinksItsOwnMaterials)
{
    SScene scene;
    // No translation is passed in, so the clone has to redirect the links between its own nodes by
    // itself.
    const std::unique_ptr<BaseList2D> clone = scene.m_cDocument.GetClone(0, nullptr);
    auto& document = static_cast<BaseDocument&>(*clone);
    const BaseMaterial* const material = document.GetMaterials().GetFirst();
    ASSERT_NE(material, nullptr);
    EXPECT_NE(material, scene.m_pMaterial);
    EXPECT_EQ(material->GetName().ToText(), "bark");

    const BaseObject* const mesh = document.GetObjects().GetFirst()->GetDown();
    const auto* const texture = static_cast<TextureTag*>(mesh->GetTag(TextureTag::c_iType));
    ASSERT_NE(texture, nullptr);
    // Were the link copied as it is, the tag would still lead to the material of the source
    // document.
    EXPECT_EQ(texture->GetMaterial(), material);
    // Copying gives the copied nodes no document.
    EXPECT_EQ(texture->GetDocument(), nullptr);
    // Cloning must not touch the source, whose tag keeps its own material.
    EXPECT_EQ(scene.m_pTexture->GetMaterial(), scene.m_pMaterial);
    EXPECT_EQ(mesh->GetDown()->GetType(), BaseObject::c_iJointType);
}

TEST(BaseShader, ClonesItsChildrenUnlessAsked)
{
    const std::unique_ptr<BaseShader> layers = BaseShader::Alloc(BaseShader::c_iLayerType);
    EXPECT_EQ(layers->GetDiskType(), BaseShader::c_iLayerType);
    for (const char* name : {"a", "b"})
    {
        std::unique_ptr<BaseShader> child = BaseShader::Alloc(BaseShader::c_iBitmapType);
        child->SetName(WideString::FromText(name));
        // Adding to an empty list and then again keeps the order here: the clone below lists "ab".
        BaseShader::InsertUnderLast(std::move(child), *layers);
    }

    const std::unique_ptr<BaseList2D> clone = layers->GetClone(0, nullptr);
    EXPECT_EQ(clone->GetType(), BaseShader::c_iLayerType);
    EXPECT_EQ(Names(static_cast<BaseShader&>(*clone).GetChildren()), "ab");
    // The clone is a temporary that lasts until the whole expression is done, so its list can be
    // looked at in place.
    EXPECT_TRUE(static_cast<BaseShader&>(*layers->GetClone(CopyNoChildren, nullptr))
                    .GetChildren()
                    .IsEmpty());
}

TEST(RootList2D, CopiesNothingWhenAsked)
{
    SScene scene;
    BaseDocument other;
    other.InsertObject(MakeNamed("kept"), nullptr, nullptr);
    // Being told to leave lists out counts as success, and the destination keeps what it had.
    EXPECT_TRUE(scene.m_cDocument.GetObjects().CopyTo(other.GetObjects(), CopyNoList, nullptr));
    EXPECT_EQ(Names(other.GetObjects()), "kept");
    // Without the flag the copy replaces the elements, so "kept" is gone and is not followed by
    // "tree".
    EXPECT_TRUE(scene.m_cDocument.GetObjects().CopyToTranslated(other.GetObjects(), 0, nullptr));
    EXPECT_EQ(Names(other.GetObjects()), "tree");
}

TEST(RootList2D, AListChunkReadTwiceLeavesTheSecondsElements)
{
    const auto listOf = [](std::initializer_list<const char*> names)
    {
        auto list = std::make_unique<RootRenderData>();
        for (const char* name : names)
        {
            list->AppendChunk(std::make_unique<RenderData>()).SetName(WideString::FromText(name));
        }
        return list;
    };
    // Puts two list chunks into one outer chunk, the way a damaged or unusual file might hold the
    // same list twice.
    const std::string bytes = WriteToBytes(
        [&](HyperFile& file)
        {
            file.WriteChunkStart(1, 0);
            listOf({"a"})->Write(file);
            listOf({"b", "c"})->Write(file);
            file.WriteChunkEnd();
        });

    CReadFile file(bytes);
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    // ReadChunks starts inside a chunk, so the header of the outer one has to be consumed first.
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    const std::unique_ptr<RootRenderData> read = listOf({"old"});
    EXPECT_TRUE(read->ReadChunks(file));
    // Each list chunk clears the list before it fills it. That removes "old" with the first and
    // "a" with the second.
    EXPECT_EQ(Names(*read), "bc");
}

TEST(BaseList2D, WritesItsCommonPart)
{
    BaseList2D node(7);
    node.SetName(WideString::FromText("n"));
    node.SetFlags(0x30);
    // Writes the node anew on each call, so the checks see the changes made in between.
    const auto describe = [&]
    {
        const std::optional<SChunkValue> tree =
            ParseChunkTree(WriteToBytes([&](HyperFile& file) { node.WriteInChunk(file, 1); }));
        return tree.value().Chunk(1);
    };
    EXPECT_THAT(describe().ChunkIds(), ElementsAre(110050, 110069));
    // The flags 0x30 appear as i48, and c0 tells that nothing links to the node. Its empty data
    // container is left out, marked by the i0 behind the name.
    EXPECT_EQ(describe().Chunk(110050).Describe(),
              R"(i48 i0 132/1{i-1} c0 "n" i0 i1 i0 link:0 c1 memory:16 b0)");

    // A linked node carries its goal in its header, not with its bits.
    const GeAliasLink link(&node);
    // With an entry the container is written after all, announced by i1 in place of the i0.
    node.GetDataContainer().SetInt32(3, 4);
    node.AddUniqueIdEntry(9);
    node.AddUniqueIdEntry(3).m_vData = {7};
    node.InsertTrack(std::make_unique<BaseList2D>(5350));
    EXPECT_THAT(describe().ChunkIds(), ElementsAre(110417, 110050, 110068, 110069));
    EXPECT_EQ(describe().Chunk(110050).Describe(),
              R"(i48 i0 132/1{i-1} c1 goal:1 "n" i1 132/1{i-1 i3 i15 i4} i1 i0 link:0 c1 )"
              "memory:16 b0");
    // Entries keep the order in which they were added, 9 before 3. The one without data is written
    // as an empty block and not skipped.
    EXPECT_EQ(describe().Chunk(110068).Describe(), "i2 i9 memory:0 i3 memory:1");
    EXPECT_EQ(describe().Chunk(110069).Describe(), "i4 i0 i0 i0 i0 c0");
    EXPECT_THAT(describe().Chunk(110417).Chunk(c_iListChunk).ChunkIds(), ElementsAre(5350));
}

TEST(BaseList2D, KeepsApplicationEntriesInTheOrderOfTheFile)
{
    CReadFile file(WriteToBytes(
        [](HyperFile& out)
        {
            // Builds the chunk by hand: a count, then an application ID and a block of one byte
            // for each entry.
            out.WriteChunkStart(BaseList2D::c_iApplicationIdsChunk, 1);
            out.WriteCount(3);
            for (const auto& [application, byte] : {std::pair{9, 1}, {3, 2}, {9, 3}})
            {
                out.WriteInt32(application);
                out.WriteMemory(MemoryBlock{static_cast<uint8_t>(byte)});
            }
            out.WriteChunkEnd();
        }));
    BaseList2D node;
    node.AddUniqueIdEntry(5); // replaced by what the file holds
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    // Read is given the ID and level, so the chunk's header must be consumed before the call.
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    ASSERT_TRUE(node.Read(file, id, level));

    std::vector<std::pair<int32_t, MemoryBlock>> entries;
    for (const UniqueIdEntry& entry : node.GetUniqueIdEntries().value())
    {
        entries.emplace_back(entry.m_iApplication, entry.m_vData);
    }
    // The ID 9 occurs twice and both entries remain, each with its own byte. Sorting or merging
    // them by ID would lose this.
    EXPECT_THAT(entries, ElementsAre(std::pair{9, MemoryBlock{1}}, std::pair{3, MemoryBlock{2}},
                                     std::pair{9, MemoryBlock{3}}));
}

// A list of tracks has to make each element from the type it finds in the file, and the two kinds
// have different type IDs.
TEST(RootCTrack, MakesTracksOfBothKindsInOrder)
{
    BaseList2D node;
    node.InsertTrack(std::make_unique<CTrack>(CTrack::c_iType));
    node.InsertTrack(std::make_unique<CTrack>(CTrack::c_iPointLevelType));
    CReadFile file(WriteToBytes([&](HyperFile& out) { node.GetTracks().Write(out); }));

    RootCTrack tracks;
    ValueCode code = {};
    int32_t id = 0;
    int32_t level = 0;
    // As with a node, the list reads from behind its chunk header and is told the ID and level.
    ASSERT_TRUE(file.ReadValueHeader(code) && file.ReadChunkHeader(id, level));
    ASSERT_TRUE(tracks.Read(file, id, level));
    std::vector<int32_t> types;
    for (const BaseList2D& track : tracks)
    {
        types.push_back(track.GetType());
    }
    EXPECT_THAT(types, ElementsAre(CTrack::c_iType, CTrack::c_iPointLevelType));
}

TEST(BaseDocument, RecordsItsCreation)
{
    BaseDocument document;
    GeVariant created;
    // This parameter is put together when asked for: 2021 is not among the stored IDs listed
    // below.
    ASSERT_TRUE(document.GetParameter(ParamPath(2021), created));
    EXPECT_THAT(created.GetString().ToText(), testing::MatchesRegex("[0-9]{4}/[0-9]{2}/.*"));

    // The creation follows the defaults; the saver stands in for a missing ID.
    std::vector<int32_t> ids;
    for (const GeContainer::Entry& entry : document.GetDataInstance())
    {
        ids.push_back(entry.m_iId);
    }
    EXPECT_THAT(ids, ElementsAre(10001, 2101, 2102, 2117, 2113, 2112, 2114, 2115, 2116, 50006,
                                 50008, 465001520, 2020, 2000, 2001));
    EXPECT_EQ(document.GetDataInstance().GetInt32(BaseDocument::c_iCreatorId), 200000219);
    EXPECT_EQ(document.GetDataInstance().GetString(BaseDocument::c_iCreatorName).ToText(),
              "Arbolix C4D Exporter - PEXOLIN Saver V5.1");
    EXPECT_EQ(document.GetSettings()[0].GetInt32(10037), -1);
}

TEST(RenderData, StartsWithItsDefaults)
{
    BaseDocument document;
    // 1 over the film aspect of 4:3.
    EXPECT_EQ(GetAspectFactor(&document), 0.75);
    const GeContainer& settings = document.GetActiveRenderData()->GetDataInstance();
    EXPECT_EQ(settings.GetCount(), 133u);
    EXPECT_EQ(settings.GetContainer(5702)->GetInt32(10024), 353);
    // The value is minus half of pi.
    EXPECT_EQ(settings.GetFloat(5048), -1.5707963267948966);
}

TEST(RenderData, IsMarkedActiveWhenFirstAskedFor)
{
    BaseDocument document;
    RenderData& only = *document.GetRenderData().GetFirst();
    // Asking for the active render data changes the document. As long as nothing has asked, the
    // element carries no mark.
    EXPECT_FALSE(only.HasFlags(RenderData::c_iFlagActive));
    EXPECT_EQ(document.GetActiveRenderData(), &only);
    EXPECT_TRUE(only.HasFlags(RenderData::c_iFlagActive));
    // A second call finds the mark and gives the same element.
    EXPECT_EQ(document.GetActiveRenderData(), &only);

    // With an empty list there is nothing to mark, and the answer is null.
    document.GetRenderData().FreeAll();
    EXPECT_EQ(document.GetActiveRenderData(), nullptr);
}

TEST(BaseDraw, LooksFromItsOwnCamera)
{
    BaseDraw view;
    // The nearest single-precision number to 0.1, widened to double, so a plain 0.1 would not
    // compare equal.
    EXPECT_EQ(view.GetDataInstance().GetFloat(1066), 0.10000000149011612);
    EXPECT_EQ(view.GetDataInstance().GetCount(), 73u);
    BaseObject& camera = view.GetCamera();
    EXPECT_NE(camera.GetNodeData(), nullptr);
    EXPECT_EQ(camera.GetTransform().m_cLocalPosition, (Vector{600.0001, 300.0, -600.0}));
    EXPECT_EQ(camera.GetDataInstance().GetInt32(1123), 1);
}

TEST(BaseDocument, CloneWeighsWithItsOwnJoints)
{
    SScene scene;
    BaseTag* const tag = scene.m_pMesh->MakeTag(BaseTag::c_iWeightType);
    auto& weights = static_cast<WeightTagData&>(*tag->GetNodeData());
    // Gives the place of the joint in the tag, which SetWeight below takes as its first argument.
    ASSERT_EQ(weights.AddJoint(*scene.m_pJoint), 0);
    // Gives joint 0 the full weight at point 2. Weights are kept in 16 bits, so 1.0 is found again
    // as 65535.
    weights.SetWeight(0, 2, 1.0);

    const std::unique_ptr<BaseList2D> clone = scene.m_cDocument.GetClone(0, nullptr);
    const BaseObject* const mesh =
        static_cast<BaseDocument&>(*clone).GetObjects().GetFirst()->GetDown();
    const BaseTag* const clonedTag = mesh->GetTag(BaseTag::c_iWeightType);
    ASSERT_NE(clonedTag, nullptr);
    const auto& clonedWeights = static_cast<const WeightTagData&>(*clonedTag->GetNodeData());
    ASSERT_EQ(clonedWeights.GetJointCount(), 1u);
    // The joint's link has to lead to the child of the cloned mesh. Otherwise the clone would be
    // bent by the joints of the source.
    EXPECT_EQ(clonedWeights.GetJoint(0).m_cJoint.GetLink(), mesh->GetDown());
    EXPECT_EQ(clonedWeights.GetJoint(0).m_cWeights.GetWeight(2), 65535);
    EXPECT_EQ(clonedWeights.FindJoint(*mesh->GetDown()), 0);
}

TEST(BaseDocument, DeletingAnObjectKeepsItsNeighboursLinked)
{
    SScene scene;
    // Goes right behind the mesh and becomes first in the list when the mesh is deleted.
    BaseObject& before =
        scene.m_cDocument.InsertObject(MakeNamed("a"), scene.m_pNull, scene.m_pMesh);
    scene.m_cDocument.InsertObject(MakeNamed("b"), scene.m_pNull, nullptr);
    ASSERT_EQ(Names(scene.m_pNull->GetChildren()), "meshab");
    // Remove hands over the mesh and reset deletes it at once, together with the joint below it.
    scene.m_pMesh->Remove().reset();
    EXPECT_EQ(Names(scene.m_pNull->GetChildren()), "ab");
    // The parent's way to its first child must lead on to the next node, not to the deleted one.
    EXPECT_EQ(scene.m_pNull->GetDown(), &before);
}

TEST(BaseDocument, WritesClonesAndFreesDeepTreesOnASmallStack)
{
    // On a small stack, deep enough that writing, cloning or freeing each node's children by a
    // nested call would run out of it, as a skeleton of one chain of a hundred thousand bones would
    // on a whole one.
#if defined(__SANITIZE_ADDRESS__)
    // The address checker's frames are several times larger, so the whole stack reads less deep.
    constexpr int c_iDepth = 1500;
#else
    constexpr int c_iDepth = 5000;
#endif
    auto document = std::make_unique<BaseDocument>();
    BaseObject* joint = nullptr;
    for (int depth = 0; depth < c_iDepth; ++depth)
    {
        // Each joint goes under the one before, which makes a single chain. The first has no
        // parent and becomes the only top object.
        joint =
            &document->InsertObject(BaseObject::Alloc(BaseObject::c_iJointType), joint, nullptr);
    }
    std::string written;
    ASSERT_TRUE(RunOnSmallStack(
        [&] { written = WriteToBytes([&](HyperFile& file) { document->Write(file); }); }));
    // Asks for over 100 bytes for each level, so a writer that gave up part of the way down could
    // not pass.
    EXPECT_GT(written.size(), size_t{c_iDepth} * 100);

    // Reading nests for each level, and so reads the chain where the stack holds it, and fails
    // cleanly where it does not.
    const auto depthRead = [&]
    {
        BaseDocument read;
        CReadFile file(written);
        int depth = 0;
        // Counts only what was read without an error, so a failed read gives 0 and not the depth
        // it reached.
        if (read.ReadDocument(file) && file.IsGood())
        {
            for (const BaseObject* object = read.GetObjects().GetFirst(); object;
                 object = object->GetDown())
            {
                ++depth;
            }
        }
        return depth;
    };
    EXPECT_EQ(depthRead(), c_iDepth);
    // Starts at -1 to tell a read that failed, which gives 0, from a function that never ran.
    int smallStackDepth = -1;
    ASSERT_TRUE(RunOnSmallStack([&] { smallStackDepth = depthRead(); }));
    EXPECT_EQ(smallStackDepth, 0);

    // A chain as deep, as a file may hold one, clones where the stack would not hold a nested
    // call for each level.
    const auto chainDepth = [](const BaseObject* object)
    {
        int depth = 0;
        for (; object; object = object->GetDown())
        {
            ++depth;
        }
        return depth;
    };
    std::unique_ptr<BaseList2D> clone;
    ASSERT_TRUE(
        RunOnSmallStack([&] { clone = document->GetObjects().GetFirst()->GetClone(0, nullptr); }));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(chainDepth(static_cast<BaseObject*>(clone.get())), c_iDepth);
    // Freeing is an operation of its own to check: a destructor that called itself for each level
    // would run out here.
    ASSERT_TRUE(RunOnSmallStack([&] { clone.reset(); }));

    // Stacks of shaders and of layers as deep write, clone and free the same way.
    BaseMaterial& material =
        document->InsertMaterial(BaseMaterial::Alloc(BaseMaterial::c_iStandardType), nullptr);
    BaseList2D* const topShader = material.MakeShader(c_iColorShader, BaseShader::c_iLayerType);
    BaseList2D* shader = topShader;
    for (int depth = 0; depth < c_iDepth; ++depth)
    {
        // Each new shader goes under the last one, so the chain has c_iDepth shaders below the top
        // one.
        shader = BaseShader::InsertUnderLast(BaseShader::Alloc(BaseShader::c_iLayerType), *shader);
    }
    // Marks the far end, so that a clone can be shown to reach all the way down.
    shader->SetName(WideString::FromText("deepest"));
    LayerObject* layer = &document->GetLayers().AppendChunk(std::make_unique<LayerObject>());
    for (int depth = 0; depth < c_iDepth; ++depth)
    {
        layer = static_cast<LayerObject*>(
            BaseShader::InsertUnderLast(std::make_unique<LayerObject>(), *layer));
    }
    layer->SetName(WideString::FromText("deepest"));
    // Follows the first child down by a loop, as the check itself must not nest calls. It ends at
    // a node that has no child list or an empty one.
    const auto deepestName = [](const BaseList2D* node)
    {
        for (const RootList2D* children = node->GetChildList(); children && !children->IsEmpty();
             children = node->GetChildList())
        {
            node = children->GetFirst();
        }
        return node->GetName().ToText();
    };
    for (BaseList2D* const top :
         {topShader, static_cast<BaseList2D*>(document->GetLayers().GetFirst())})
    {
        std::string bytes;
        ASSERT_TRUE(RunOnSmallStack(
            [&] { bytes = WriteToBytes([&](HyperFile& file) { top->Write(file); }); }));
        // The same node written with plenty of stack is the measure: the small stack may not
        // change or shorten the result.
        const std::string bytesOnWholeStack =
            WriteToBytes([&](HyperFile& file) { top->Write(file); });
        EXPECT_EQ(bytes, bytesOnWholeStack);
        EXPECT_GT(bytes.size(), size_t{c_iDepth} * 100);
        ASSERT_TRUE(RunOnSmallStack([&] { clone = top->GetClone(0, nullptr); }));
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(deepestName(clone.get()), "deepest");
        ASSERT_TRUE(RunOnSmallStack([&] { clone.reset(); }));
    }

    // Render data nests as well, though its copies leave the children behind.
    RenderData settings;
    BaseList2D* data = &settings;
    for (int depth = 0; depth < c_iDepth; ++depth)
    {
        data = BaseShader::InsertUnderLast(std::make_unique<RenderData>(), *data);
    }
    std::string bytes;
    ASSERT_TRUE(RunOnSmallStack(
        [&] { bytes = WriteToBytes([&](HyperFile& file) { settings.Write(file); }); }));
    EXPECT_GT(bytes.size(), size_t{c_iDepth} * 100);
    ASSERT_TRUE(RunOnSmallStack([&] { settings.GetChildren().FreeAll(); }));
    // Comes last, since the steps above use the document. It still holds the chains of joints,
    // shaders and layers, and all of them are freed in this one call.
    ASSERT_TRUE(RunOnSmallStack([&] { document.reset(); }));
    EXPECT_EQ(document, nullptr);
}

TEST(BaseObject, ClonesCarryTheirChildrenUnlessAsked)
{
    const std::unique_ptr<BaseObject> parent = MakeNamed("p");
    for (const char* name : {"a", "b"})
    {
        BaseShader::InsertUnderLast(MakeNamed(name), *parent);
    }
    parent->MakeTag(TextureTag::c_iType);
    const std::unique_ptr<BaseList2D> clone = parent->GetClone(0, nullptr);
    EXPECT_EQ(Names(static_cast<BaseObject&>(*clone).GetChildren()), "ab");
    // Tags are copied along with the object, not only its children.
    EXPECT_EQ(static_cast<BaseObject&>(*clone).GetTags().GetCount(), 1u);
    EXPECT_TRUE(static_cast<BaseObject&>(*parent->GetClone(CopyNoChildren, nullptr))
                    .GetChildren()
                    .IsEmpty());

    // Copying into an object leaves the children it has, and gives it the source's type.
    BaseObject target(5100);
    BaseShader::InsertUnderLast(MakeNamed("kept"), target);
    ASSERT_TRUE(parent->CopyTo(target, 0, nullptr));
    EXPECT_EQ(Names(target.GetChildren()), "kept");
    EXPECT_EQ(target.GetType(), c_iNullType);
    EXPECT_EQ(target.GetName().ToText(), "p");
}

TEST(BaseObject, CopiesAcrossTypesReportEachMismatch)
{
    // A source with data gives the destination its type, a source without data cannot; each
    // mismatch is reported once, the last not when lists are left out of the copy.
    struct SCase
    {
        // The types of source and destination, the flags for the copy, the number of reports
        // expected and the type the destination ends up with.
        int32_t m_iSource;
        int32_t m_iDestination;
        uint32_t m_uFlags;
        int m_iReports;
        int32_t m_iTypeAfter;
    };
    constexpr int32_t c_iUnknown = 1234567;
    // Static, so that the handler can count without capturing anything.
    static int s_iReports = 0;
    // The handler is shared by the whole library, so the previous one is kept and put back at the
    // end for the tests that follow.
    const auto previous = SetLibraryErrorHandler([](const SourcePlace&) { ++s_iReports; });
    for (const SCase& test : {SCase{c_iNullType, c_iNullType, 0, 0, c_iNullType},
                              SCase{c_iNullType, 5100, 0, 2, c_iNullType},
                              SCase{c_iUnknown, c_iNullType, 0, 2, c_iNullType},
                              SCase{c_iUnknown, c_iNullType, CopyNoList, 1, c_iNullType}})
    {
        // Each case counts from zero, so the reports of the one before do not add up.
        s_iReports = 0;
        const std::unique_ptr<BaseObject> source = BaseObject::Alloc(test.m_iSource);
        // Confirms what the cases rest on: the null type has node data and the unknown type has
        // none.
        ASSERT_EQ(source->GetNodeData() != nullptr, test.m_iSource == c_iNullType);
        BaseObject destination(test.m_iDestination);
        // A mismatch is reported but does not fail the copy, so the answer is true in all four
        // cases.
        EXPECT_TRUE(source->CopyTo(destination, test.m_uFlags, nullptr));
        EXPECT_EQ(s_iReports, test.m_iReports) << test.m_iSource << " " << test.m_iDestination;
        EXPECT_EQ(destination.GetType(), test.m_iTypeAfter);
    }
    SetLibraryErrorHandler(previous);
}
