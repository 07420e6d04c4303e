#include "c4d_exporter/document/animation/CTrack.h"
#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/BaseTag.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>
#include <typeindex>

using namespace c4d;

TEST(HostHooks, MakeTheDataOfTheTypesTheyKnow)
{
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
        bool known = !expected;
        const std::unique_ptr<NodeData> data = HostAllocObjectData(type, known);
        EXPECT_EQ(known, expected.has_value()) << type;
        EXPECT_EQ(data ? std::optional<std::type_index>(typeid(*data)) : std::nullopt, expected)
            << type;
    }

    bool known = false;
    const std::unique_ptr<NodeData> weights = HostAllocTagData(1019365, known);
    EXPECT_TRUE(known);
    EXPECT_NE(dynamic_cast<WeightTagData*>(weights.get()), nullptr);
    EXPECT_EQ(HostAllocTagData(5616, known), nullptr);
    EXPECT_FALSE(known);
}

TEST(HostHooks, MakeListsAndNameTheWriter)
{
    EXPECT_TRUE(HostAllocRootObject()->IsEmpty());
    EXPECT_TRUE(HostAllocRootMaterial()->IsEmpty());
    EXPECT_EQ(HostAllocLayer()->GetType(), 100004801);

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
    HostRelease(block);
    EXPECT_EQ(block, nullptr);

    void* unfilled = HostAllocNoClear(0);
    EXPECT_NE(unfilled, nullptr);
    HostRelease(unfilled);
}

TEST(HostMemory, ExhaustedMemoryMakesEveryFactoryAnswerNull)
{
    const BaseObject owner;
    const std::pair<const char*, std::function<bool()>> factories[] = {
        {"block", [] { return HostAlloc(16) == nullptr && HostAllocNoClear(16) == nullptr; }},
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
             return HostAllocObjectData(5100, known) == nullptr && known;
         }},
    };
    for (const auto& [name, answersNull] : factories)
    {
        const int64_t failuresBefore = HostFailedAllocations();
        bool isNull = false;
        {
            const HostMemoryExhausted exhausted;
            EXPECT_NO_THROW(isNull = answersNull()) << name;
        }
        EXPECT_TRUE(isNull) << name;
        EXPECT_GT(HostFailedAllocations(), failuresBefore) << name;
        EXPECT_FALSE(answersNull()) << name << " once memory is back";
    }
}
