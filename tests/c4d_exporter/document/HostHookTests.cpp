#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/host/HostHooks.h"
#include "c4d_exporter/document/objects/CameraData.h"
#include "c4d_exporter/document/objects/CloudData.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/objects/PointData.h"
#include "c4d_exporter/document/objects/SkyData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/LayerObject.h"

#include <gmock/gmock.h>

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
