/*
 * Exercises the host hooks and the host memory functions, then drives the library through readers,
 * writers and a whole small export while memory runs out. Two limits are used: one on host
 * allocations, and one kept here in a global counter that the replaced operator new consults.
 * Tests build their inputs first, set a limit in an inner scope, store the outcome in a local, and
 * check it after the scope ends, because the test framework allocates as well. Several tests raise
 * the limit by one per round until the work succeeds, so that failure is tried at successive
 * allocations.
 */
#include "c4d_exporter/document/animation/CCurve.h"
#include "c4d_exporter/document/animation/CKey.h"
#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/data/PointAnimData.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/scene/Views.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <typeindex>

using namespace c4d;

namespace
{
// Negative, so that zero is free to mean that not one more allocation is allowed.
constexpr int64_t c_iUnlimited = -1;
// Initialised with a constant, so allocations made by static constructors of other files already
// find the limit lifted. Atomic, because operator new can be called from several threads at once.
std::atomic<int64_t> g_iGeneralAllowed = c_iUnlimited;

/// While one exists, every allocation of the standard library after the first `allowed` fails,
/// as the host's do under `HostMemoryExhausted`: the containers inside the library fail too.
class CStandardMemoryExhausted
{
public:
    explicit CStandardMemoryExhausted(int64_t allowed) { g_iGeneralAllowed = allowed; }
    // Lifts the limit altogether instead of restoring an earlier one, so two of these must not be
    // nested: the end of the inner one would free the outer scope too.
    ~CStandardMemoryExhausted() { g_iGeneralAllowed = c_iUnlimited; }

    // A copy would lift the limit at its own destruction, while the original still counts on it.
    CStandardMemoryExhausted(const CStandardMemoryExhausted&) = delete;
    CStandardMemoryExhausted& operator=(const CStandardMemoryExhausted&) = delete;
};

// Takes one allocation from the allowance and answers whether it may go ahead. With 2 allowed, two
// calls answer true and leave 1, then 0; the third answers false and leaves 0.
bool TakeGeneralAllocation()
{
    int64_t allowed = g_iGeneralAllowed.load();
    while (allowed != c_iUnlimited)
    {
        // Tested before the decrement: taking one from 0 would give -1, which means unlimited, and
        // the failures would stop.
        if (allowed == 0)
        {
            return false;
        }
        // A failed exchange stores the counter's present value in `allowed`, so the next turn
        // tests afresh for both zero and unlimited. The weak form may fail without cause, which
        // only costs another turn.
        if (g_iGeneralAllowed.compare_exchange_weak(allowed, allowed - 1))
        {
            return true;
        }
    }
    return true;
}
} // namespace

// NOLINTBEGIN(misc-new-delete-overloads): the forms left out call these.
void* operator new(size_t size)
{
    // malloc may answer null for a size of 0, which would look like exhausted memory here, so one
    // byte is asked for instead.
    void* const block = TakeGeneralAllocation() ? std::malloc(size == 0 ? 1 : size) : nullptr;
    if (block == nullptr)
    {
        throw std::bad_alloc();
    }
    return block;
}

// Libraries ask for blocks without exceptions too, and free them through the forms above; the
// sanitizer's own form would not match them.
void* operator new(size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    // Refusal is answered with null, since this form is noexcept and its callers test the pointer.
    // It draws on the same allowance as the throwing form.
    return TakeGeneralAllocation() ? std::malloc(size == 0 ? 1 : size) : nullptr;
}

// Must stay paired with malloc in both forms of operator new above.
void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, size_t /*size*/) noexcept
{
    std::free(block);
}

// Called by the language only when a constructor throws within a nothrow new expression.
void operator delete(void* block, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(block);
}
// NOLINTEND(misc-new-delete-overloads)

TEST(HostHooks, MakeTheDataOfTheTypesTheyKnow)
{
    // One type number and the exact class expected for it; an empty class means that the hook must
    // not know the type.
    struct SCase
    {
        int32_t m_iType;
        std::optional<std::type_index> m_oClass;
    };
    const SCase cases[] = {
        {5100, typeid(PolygonObjectData)},
        {5102, typeid(LightObjectData)},
        {5103, typeid(CameraObjectData)},
        {5108, typeid(PointObjectData)},
        {1011146, typeid(SkyShaderObjectData)},
        {1011194, typeid(CloudGroupData)},
        {1011196, typeid(CloudData)},
        {5140, typeid(NodeData)},
        {5159, typeid(NodeData)},
        {5174, typeid(NodeData)},
        {1019362, typeid(NodeData)},
        {200000118, typeid(NodeData)},
        {5101, std::nullopt},
        {5175, std::nullopt},
        {1019365, std::nullopt},
    };
    for (const auto& [type, expected] : cases)
    {
        // Starts as the opposite of the expected answer, so a hook that leaves the flag untouched
        // fails the check in both directions.
        bool known = !expected;
        const std::unique_ptr<NodeData> data = HostAllocObjectData(type, known);
        EXPECT_EQ(known, expected.has_value()) << type;
        // typeid of the dereferenced pointer gives the dynamic class, so a class derived from
        // NodeData would not pass where NodeData itself is expected.
        const NodeData* const made = data.get();
        EXPECT_EQ(made ? std::optional<std::type_index>(typeid(*made)) : std::nullopt, expected)
            << type;
    }

    bool known = false;
    // The same number was refused as an object type above: object types and tag types are looked
    // up separately.
    const std::unique_ptr<NodeData> weights = HostAllocTagData(1019365, known);
    EXPECT_TRUE(known);
    EXPECT_NE(dynamic_cast<WeightTagData*>(weights.get()), nullptr);
    // `known` is still true from the call before, so the check below shows that the hook clears
    // it.
    EXPECT_EQ(HostAllocTagData(5616, known), nullptr);
    EXPECT_FALSE(known);
}

TEST(HostHooks, MakeListsAndNameTheWriter)
{
    EXPECT_TRUE(HostAllocRootObject()->IsEmpty());
    EXPECT_TRUE(HostAllocRootMaterial()->IsEmpty());
    EXPECT_EQ(HostAllocLayer()->GetType(), 100004801);

    // Neither value is the expected one beforehand, so the hook must have written both.
    int32_t id = -1;
    WideString name;
    HostGetWriterInfo(id, name);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(name, WideString(u"Arbolix C4D Exporter"));

    const GeVariant stack = AllocBlendData();
    ASSERT_NE(stack.GetCustomData<iBlendDataType>(), nullptr);
    EXPECT_EQ(stack.GetCustomData<iBlendDataType>()->m_pLayers->GetCount(), 0u);
}

TEST(HostMemory, GivesClearedBlocksAndReleasesToNull)
{
    void* block = HostAlloc(16);
    ASSERT_NE(block, nullptr);
    const std::array<uint8_t, 16> zeros{};
    EXPECT_EQ(std::memcmp(block, zeros.data(), zeros.size()), 0);
    HostRelease(block);
    EXPECT_EQ(block, nullptr);
    // The first release set the pointer to null, so this shows that releasing null does nothing
    // harmful.
    HostRelease(block);
    EXPECT_EQ(block, nullptr);

    // A request for no bytes still gives a block, which lets callers read null as failure. The
    // contents are not examined, as this form does not promise cleared bytes.
    void* unfilled = HostAllocNoClear(0);
    EXPECT_NE(unfilled, nullptr);
    HostRelease(unfilled);
}

TEST(HostMemory, ExhaustedMemoryMakesEveryFactoryAnswerNull)
{
    // Made while memory is available, as the track factory needs an owner and only the track's own
    // allocation is to fail.
    const BaseObject owner;
    // Each function answers true when its factory gave null. It runs twice, first without memory
    // and then with it, so it must hold no state and must free what it makes.
    const std::pair<const char*, std::function<bool()>> factories[] = {
        {"block",
         []
         {
             void* cleared = HostAlloc(16);
             void* unfilled = HostAllocNoClear(16);
             // Has to be worked out before the releases, which set both pointers to null and would
             // make the answer true every time.
             const bool bothNull = cleared == nullptr && unfilled == nullptr;
             HostRelease(cleared);
             HostRelease(unfilled);
             return bothNull;
         }},
        {"document", [] { return BaseDocument::Alloc() == nullptr; }},
        {"null object", [] { return BaseObject::Alloc(5140) == nullptr; }},
        {"polygon object", [] { return PolygonObject::Alloc(4, 1) == nullptr; }},
        {"weight tag", [] { return BaseTag::Alloc(1019365) == nullptr; }},
        {"texture tag", [] { return BaseTag::Alloc(5616) == nullptr; }},
        {"shader", [] { return BaseShader::Alloc(BaseShader::c_iBitmapType) == nullptr; }},
        {"material", [] { return BaseMaterial::Alloc(BaseMaterial::c_iStandardType) == nullptr; }},
        {"list head", [] { return HostAllocRootObject() == nullptr; }},
        {"track", [&] { return CTrack::Alloc(&owner, ParamPath(1000), {}) == nullptr; }},
        {"object data",
         []
         {
             bool known = false;
             // The type must still be reported as known, so that a caller can tell want of memory
             // from an unknown type.
             return HostAllocObjectData(5100, known) == nullptr && known;
         }},
    };
    for (const auto& [name, answersNull] : factories)
    {
        const int64_t failuresBefore = HostFailedAllocations();
        bool isNull = false;
        {
            // The limit covers the factory call alone; the checks that follow, and the second run,
            // have memory again.
            const HostMemoryExhausted exhausted;
            EXPECT_NO_THROW(isNull = answersNull()) << name;
        }
        EXPECT_TRUE(isNull) << name;
        EXPECT_GT(HostFailedAllocations(), failuresBefore) << name;
        EXPECT_FALSE(answersNull()) << name << " once memory is back";
    }
}

TEST(HostMemory, AWeightTagWithoutMemoryForItsDataIsMadeWithoutIt)
{
    // The least memory that makes the tag leaves none for its data.
    std::unique_ptr<BaseTag> tag;
    // Raises the allowance by one per round, so the first tag obtained comes from the smallest
    // allowance that suffices. The bound of 100 ends the loop if no tag is ever made.
    for (int64_t allowed = 0; !tag && allowed < 100; ++allowed)
    {
        const int64_t failuresBefore = HostFailedAllocations();
        const HostMemoryExhausted exhausted(allowed);
        tag = BaseTag::Alloc(BaseTag::c_iWeightType);
        // Holds in the last round too, where the tag itself was made: the failure counted there is
        // that of its data.
        EXPECT_GT(HostFailedAllocations(), failuresBefore);
    }
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->GetType(), BaseTag::c_iWeightType);
    EXPECT_EQ(tag->GetNodeData(), nullptr);
}

TEST(HostMemory, AViewIsMadeWithAWholeCameraOrNotAtAll)
{
    std::unique_ptr<BaseDraw> view;
    for (int64_t allowed = 0; !view && allowed < 100; ++allowed)
    {
        const HostMemoryExhausted exhausted(allowed);
        view = MakeNode<BaseDraw>();
        if (view)
        {
            // Checked in the round that first yields a view, the tightest allowance, where a
            // camera without its data would show up.
            EXPECT_NE(view->GetCamera().GetNodeData(), nullptr) << allowed;
        }
    }
    // Shows that the loop ended with a view and not at its bound.
    EXPECT_NE(view, nullptr);
}

TEST(HostMemory, AReaderThatCannotGetItsMemoryFailsTheFileForWantOfIt)
{
    // Made beforehand, so that only the reading allocates.
    MemoryBlock bytes = {9};
    WideString text(u"kept");
    std::vector<float> singles = {9};
    TangentTag tag;
    RootTag tags;
    BaseDocument read;
    // The 48 digits are hexadecimal, two to a byte, so 24 zero bytes follow the leading one.
    const std::string vector = "17" + std::string(48, '0');
    struct SCase
    {
        const char* m_pName;
        std::string m_strFile;
        // Answers true only if the read failed and the target still holds what it held before, so
        // a reader may not clear or resize its target before it has the memory.
        std::function<bool(HyperFile&)> m_fnFailsLeavingItsValue;
    };
    // The sizes agree with the contents, so that memory is the only thing lacking. The string, for
    // one, declares 0x40 = 64 bytes and brings 128 hexadecimal digits, which are 64 bytes.
    const SCase cases[] = {
        {"kept chunk", MakeFile("0F 00000001 02 15 01"),
         [&](HyperFile& file)
         { return !file.ReadChunkRaw(bytes, true) && bytes.size() == 1 && bytes[0] == 9; }},
        {"memory block", MakeFile("80 00000003 010203"),
         [&](HyperFile& file)
         { return !file.ReadMemory(bytes) && bytes.size() == 1 && bytes[0] == 9; }},
        {"string", MakeFile("82 00000040" + std::string(128, '6')),
         [&](HyperFile& file) { return !file.ReadString(text) && text == WideString(u"kept"); }},
        {"single block", MakeFile("89 00000008 3F800000 40000000"),
         [&](HyperFile& file)
         { return !file.ReadFloat32Block(singles) && singles.size() == 1 && singles[0] == 9; }},
        {"tangents", MakeFile("0F 00000001" + vector + vector + "02"),
         [&](HyperFile& file)
         { return !tag.Read(file, TangentTag::c_iType, 0) && tag.GetTangents().empty(); }},
    };
    for (const auto& [name, bytesOfFile, failsLeavingItsValue] : cases)
    {
        // Built before the limit is set, so that a failure comes from the read and not from
        // setting up the file.
        CReadFile file(bytesOfFile);
        bool failed = false;
        {
            const CStandardMemoryExhausted exhausted(0);
            failed = failsLeavingItsValue(file);
        }
        EXPECT_TRUE(failed) << name;
        EXPECT_EQ(file.GetError(), FileError::OutOfMemory) << name;
    }

    // A list whose element cannot be made fails, rather than skip the element.
    CReadFile list(MakeFile("02"));
    {
        // The host's limit is used here because the element is a node, made from host memory.
        const HostMemoryExhausted exhausted;
        EXPECT_FALSE(tags.Read(list, TangentTag::c_iType, 0));
    }
    EXPECT_TRUE(tags.IsEmpty());
    EXPECT_EQ(list.GetError(), FileError::OutOfMemory);

    // A document fails too, though the chunk loop gives a node's failure a code of its own.
    CReadFile document(WriteToBytes([](HyperFile& file) { BaseDocument().Write(file); }));
    {
        const CStandardMemoryExhausted exhausted(0);
        EXPECT_FALSE(read.ReadDocument(document));
    }
    EXPECT_FALSE(document.IsGood());
}

namespace
{
/// The work of a small export in the library's own operations, from the document to its file: an
/// object with its tags, weights and a key of its points, a joint, and a material with shaders and
/// layers. Answers whether all of it was made and written. Whatever the caller needs it makes
/// beforehand, so that nothing but the library allocates.
bool ExportSmallScene(const FilePath& path, const FilePath& texture)
{
    std::unique_ptr<BaseDocument> document = BaseDocument::Alloc();
    std::unique_ptr<BaseObject> null = BaseObject::Alloc(5140);
    std::unique_ptr<PolygonObject> made = PolygonObject::Alloc(4, 1);
    std::unique_ptr<BaseObject> joint = BaseObject::Alloc(BaseObject::c_iJointType);
    std::unique_ptr<BaseMaterial> material = BaseMaterial::Alloc(BaseMaterial::c_iStandardType);
    // All five are tested before the first is used, since the steps below dereference them without
    // further checks.
    if (!document || !null || !made || !joint || !material)
    {
        return false;
    }
    null->SetName(WideString(u"Oak"));
    // Inserting hands ownership to the document and empties the local pointer, so from here on the
    // objects are reached through the returned references.
    BaseObject& root = document->InsertObject(std::move(null), nullptr, nullptr);
    auto& object =
        static_cast<PolygonObject&>(document->InsertObject(std::move(made), &root, nullptr));
    BaseObject& bone = document->InsertObject(std::move(joint), &root, nullptr);
    // Gathers the success of each step by and-ing, so it never turns true again. A failed step
    // does not end the function: later steps still run and meet the shortage in their turn.
    bool complete = bone.SetParameterById(JointObjectData::c_iWidthMode, GeVariant(int32_t{1}));

    BaseTag* weightTag = object.MakeTag(BaseTag::c_iWeightType);
    auto* weights = weightTag ? dynamic_cast<WeightTagData*>(weightTag->GetNodeData()) : nullptr;
    // The order matters: the pointer is tested first, and the joint must have been added as number
    // 0 before a weight is set for that number.
    complete &= weights != nullptr && weights->AddJoint(bone) == 0 && weights->SetWeight(0, 2, 1.0);
    complete &= object.MakeTag(5612) != nullptr;
    auto* normals = static_cast<NormalTag*>(object.MakeTag(NormalTag::c_iType));
    auto* uvw = static_cast<UVWTag*>(object.MakeTag(UVWTag::c_iType));
    auto* map = static_cast<VertexMapTag*>(object.MakeTag(VertexMapTag::c_iType));
    auto* selection = static_cast<SelectionTag*>(object.MakeTag(SelectionTag::c_iPolygonType));
    auto* textureTag = static_cast<TextureTag*>(object.MakeTag(TextureTag::c_iType));
    // Each pointer is tested before it is used. The sizes follow the object made above with 4
    // points and 1 polygon: one entry for normals and UVs, four for the map.
    complete &= normals && normals->Resize(1) && uvw && uvw->Resize(1) && map && map->Resize(4) &&
                selection && textureTag;
    if (complete)
    {
        normals->SetPolygonNormals(0, {});
        uvw->SetPolygonUVs(0, {}, {}, {}, {});
        selection->GetBaseSelect().Select(0);
    }

    material->SetName(WideString(u"Bark"));
    complete &= material->MakeBitmapShader(8000, texture) != nullptr;
    BaseShader* fade = material->MakeShader(8007, 1011137);
    BaseShader* layers = material->MakeShader(8003, BaseShader::c_iLayerType);
    GeVariant data = AllocBlendData();
    auto* blend = data.GetCustomData<iBlendDataType>();
    BlendLayer* layer = blend ? blend->m_pLayers->AddLayer(BlendShader::c_iKind, 2, true) : nullptr;
    complete &= fade && layers && layer;
    // Being true here also proves that `map` was made, since its test was and-ed in earlier, so it
    // needs no test of its own.
    if (complete)
    {
        fade->GetDataInstance().SetLink(1001, map);
        // Done before `data` is moved into the shader, as the layer is reached through `data`.
        static_cast<BlendShader*>(layer)->GetLink().SetLink(fade);
        complete &= layers->GetDataInstance().SetData(1001, std::move(data)) != nullptr;
    }
    BaseMaterial& inserted = document->InsertMaterial(std::move(material), nullptr);
    // Tested on its own, because this point is also reached when an earlier step failed.
    if (textureTag)
    {
        textureTag->SetMaterial(&inserted);
    }

    std::unique_ptr<CTrack> track =
        CTrack::Alloc(&object, ParamPath(CTrack::c_iPointAnimation), WideString(u"Wind"));
    CCurve* curve = track ? track->GetCurve(CTrack::c_iMainCurve, true) : nullptr;
    int index = 0;
    CKey* key = curve ? curve->AddKey(BaseTime::FromSeconds(0.5), index) : nullptr;
    complete &= key != nullptr;
    if (key != nullptr)
    {
        std::optional<PointAnimData> shape = PointAnimData::Alloc();
        // The shape is moved into the key only after its points were sized, and is dereferenced
        // only when it was made.
        complete &= shape && shape->GetPointTag().Resize(4) &&
                    key->SetParameterById(10003, GeVariant::FromCustomData(std::move(*shape)));
    }
    // Comes after the key is filled, as the object takes over the track here and the local pointer
    // is left empty.
    if (track)
    {
        object.InsertTrack(std::move(track));
    }

    HyperFile file;
    if (!file.Open(c_iDocumentIdent, path, OpenMode::Write))
    {
        return false;
    }
    document->Write(file);
    // Close stands on the left so that it runs even for an incomplete document, which is written
    // all the same to try the writer under the shortage.
    return file.Close() && complete;
}
} // namespace

TEST(HostMemory, AWriteThatCannotGetItsMemoryFailsTheFileForWantOfIt)
{
    // Each write needs a block of its own: the copy of a text, a link's block, the bytes that a
    // file in memory takes on.
    const WideString text(std::u16string(64, u'x'));
    GeListNode node;
    GeAliasLink link(&node);
    link.SetName(text);
    const std::vector<uint8_t> tail(64, 7);
    const std::pair<const char*, std::function<bool(HyperFile&)>> cases[] = {
        {"string", [&](HyperFile& file) { return file.WriteString(text); }},
        {"link", [&](HyperFile& file) { return link.Write(file); }},
        {"memory file", [&](HyperFile& file) { return file.WriteMemory(tail); }},
    };
    const std::string onDisk = testing::TempDir() + "written.c4d";
    for (const auto& [name, write] : cases)
    {
        // Only the file in memory needs memory to take on bytes.
        FilePath path = FilePath::FromText(onDisk);
        // Compared as a string view, since `==` between two character pointers would compare
        // addresses, not text.
        if (name == std::string_view("memory file"))
        {
            path.SetMemoryWriteMode();
        }
        HyperFile file;
        ASSERT_TRUE(file.Open(c_iDocumentIdent, path, OpenMode::Write));
        // Starts as true, so the failure must come from the write itself.
        bool written = true;
        {
            const CStandardMemoryExhausted exhausted(0);
            written = write(file);
        }
        EXPECT_FALSE(written) << name;
        EXPECT_EQ(file.GetError(), FileError::OutOfMemory) << name;
    }
}

TEST(HostMemory, EveryAllocationOfAnExportMayFailWithoutAnExceptionLeavingTheLibrary)
{
    // Static, because the handler below captures nothing and can reach only a variable with static
    // storage.
    static int s_iReports = 0;
    const auto previous = SetLibraryErrorHandler([](const SourcePlace&) { ++s_iReports; });
    const FilePath texture = FilePath::FromText("bark.tga");

    // Memory runs out ever later, first for the nodes of the host, then for the containers.
    for (const bool containers : {false, true})
    {
        bool complete = false;
        int64_t allowed = 0;
        // The increment also runs after the round that completes: if 30 allocations were the first
        // to suffice, `allowed` would leave the loop as 31.
        for (; !complete; ++allowed)
        {
            // Into memory, so that only the library's own allocations are in play.
            FilePath path;
            path.SetMemoryWriteMode();
            const int64_t failuresBefore = HostFailedAllocations();
            s_iReports = 0;
            bool threw = false;
            {
                // Declared outside the branches so that the chosen limit lasts through the export.
                // An optional holds its value in place, so setting the limit allocates nothing
                // itself.
                std::optional<HostMemoryExhausted> nodes;
                std::optional<CStandardMemoryExhausted> standard;
                if (containers)
                {
                    standard.emplace(allowed);
                }
                else
                {
                    nodes.emplace(allowed);
                }
                // Caught here, since the test's own report could not be made yet.
                try
                {
                    // If this throws, the assignment does not happen and `complete` stays false.
                    complete = ExportSmallScene(path, texture);
                }
                catch (const std::bad_alloc&)
                {
                    threw = true;
                }
            }
            // Whatever failed was answered, counted and reported. A value whose copy failed is
            // stored empty, so the count is what tells the caller that the document is not whole.
            const bool failed = HostFailedAllocations() != failuresBefore;
            EXPECT_FALSE(threw) << containers << " " << allowed;
            // An incomplete export must have counted a failure. Both may be true at once, as a
            // shortage can be met without any step reporting it.
            EXPECT_TRUE(complete || failed) << containers << " " << allowed;
            EXPECT_EQ(failed, s_iReports > 0) << containers << " " << allowed;
            // Needed to end the loop: an export that keeps throwing never completes. Failures stay
            // recorded for the whole test, so the second pass would then stop after one round.
            if (::testing::Test::HasFailure())
            {
                break;
            }
        }
        // Guards against a limit without effect: the first round would then complete and leave
        // `allowed` at 1.
        EXPECT_GT(allowed, 20) << containers;
    }
    // The handler is global to the library, so later tests would otherwise keep reporting to this
    // one's counter.
    SetLibraryErrorHandler(previous);
}
