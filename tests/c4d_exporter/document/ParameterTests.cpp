/*
 * Writes parameters to objects, a document, a layer and a light, by id or by component path, and
 * reads them back through GetParameter. Get unwraps the answer, and Component builds the two-level
 * path to one part of a vector. The tests share no nodes, but inside a test the order of steps
 * counts: values stay between steps, and reading an object's colour changes what the next read
 * answers.
 */
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/LightData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/BaseShader.h"
#include "c4d_exporter/document/scene/LayerObject.h"

#include <gmock/gmock.h>

using namespace c4d;

namespace
{
// Records a failure without stopping the test when the node refuses the path, and still returns
// the variant, so the comparison that follows may fail as well.
GeVariant Get(const BaseList2D& node, const ParamPath& path)
{
    GeVariant value;
    EXPECT_TRUE(node.GetParameter(path, value));
    return value;
}

GeVariant Get(const BaseList2D& node, int32_t id)
{
    return Get(node, ParamPath(id));
}

// The first level names the vector and the second its component. The second id is not checked
// here, so tests can also pass ids that name no component.
ParamPath Component(int32_t id, int32_t component)
{
    return {{id, ParamLevel::c_iVector}, {component}};
}
} // namespace

TEST(ObjectParameters, AnswerFromMembers)
{
    BaseObject object;
    EXPECT_EQ(Get(object, BaseObject::c_iParam906).GetInt32(), 1);
    // The parameter works as a switch: the 5 written here reads back as 1, and the 0 below as 0.
    object.SetParameterById(BaseObject::c_iParam906, int32_t{5});
    EXPECT_EQ(Get(object, BaseObject::c_iParam906).GetInt32(), 1);
    object.SetParameterById(BaseObject::c_iParam906, int32_t{0});
    EXPECT_EQ(Get(object, BaseObject::c_iParam906).GetInt32(), 0);
    EXPECT_EQ(Get(object, BaseObject::c_iRotationOrder).GetInt32(), 6);
    EXPECT_EQ(object.GetDataInstance().GetCount(), 0u);

    // Reading the colour answers it as it stands, and settles it into its range afterwards.
    object.SetParameterById(BaseObject::c_iColor, Vector{2.0, -1.0, 0.5});
    // This read answers the raw 2.0 and then clamps the whole colour, not just X, so the next one
    // finds {1, 0, 0.5}. Swapping the two reads would break both expectations.
    EXPECT_EQ(Get(object, Component(BaseObject::c_iColor, ParamLevel::c_iX)).GetFloat(), 2.0);
    EXPECT_EQ(Get(object, BaseObject::c_iColor).GetVector(), (Vector{1.0, 0.0, 0.5}));
    object.SetParameterById(BaseObject::c_iColor, Vector{2.0, -1.0, 0.5});
    EXPECT_EQ(Get(object, BaseObject::c_iColor).GetVector(), (Vector{2.0, -1.0, 0.5}));
    EXPECT_EQ(Get(object, BaseObject::c_iColor).GetVector(), (Vector{1.0, 0.0, 0.5}));

    // A second level that names no component leaves the value alone.
    GeVariant untouched = int32_t{7};
    // The 7 put in beforehand shows that the call reports success and yet writes nothing to the
    // variant.
    EXPECT_TRUE(object.GetParameter(Component(BaseObject::c_iColor, 1003), untouched));
    EXPECT_EQ(untouched.GetInt32(), 7);
}

TEST(ObjectParameters, MoveTheTransform)
{
    BaseObject parent;
    parent.SetParameterById(BaseObject::c_iRelativePosition, Vector{10.0, 0.0, 0.0});
    BaseObject& child = static_cast<BaseObject&>(
        *BaseShader::InsertUnderLast(std::make_unique<BaseObject>(), parent));

    child.SetParameterById(BaseObject::c_iRelativePosition, Vector{1.0, 2.0, 3.0});
    // A write to one component keeps the other two: {1, 2, 3} becomes {1, 7, 3}. The parent adds
    // its 10 along X, so the global position is {11, 7, 3}.
    child.SetParameter(Component(BaseObject::c_iRelativePosition, ParamLevel::c_iY), 7.0);
    EXPECT_EQ(Get(child, BaseObject::c_iRelativePosition).GetVector(), (Vector{1.0, 7.0, 3.0}));
    EXPECT_EQ(Get(child, BaseObject::c_iGlobalPosition).GetVector(), (Vector{11.0, 7.0, 3.0}));
    // Writing differs from reading here: a component id that names nothing clears the whole vector
    // to zero instead of leaving it alone.
    child.SetParameter(Component(BaseObject::c_iRelativePosition, 1003), 7.0);
    EXPECT_EQ(Get(child, BaseObject::c_iRelativePosition).GetVector(), Vector{});

    child.SetParameterById(BaseObject::c_iGlobalPosition, Vector{10.0, 0.0, 0.0});
    EXPECT_EQ(Get(child, BaseObject::c_iLocalPosition).GetVector(), Vector{});
    EXPECT_EQ(Get(child, BaseObject::c_iGlobalRotation).GetVector(), Vector{});
}

TEST(DocumentParameters, KeepTheirRanges)
{
    BaseDocument document;
    // The frame rate is held between 1 and 1000: 0 goes up to 1, and 5000 down to 1000.
    document.SetParameterById(BaseDocument::c_iFramesPerSecond, int32_t{0});
    EXPECT_EQ(Get(document, BaseDocument::c_iFramesPerSecond).GetInt32(), 1);
    document.SetParameterById(BaseDocument::c_iFramesPerSecond, int32_t{5000});
    EXPECT_EQ(Get(document, BaseDocument::c_iFramesPerSecond).GetInt32(), 1000);

    document.SetParameterById(BaseDocument::c_iMinTime, BaseTime::FromSeconds(-700.0));
    EXPECT_EQ(Get(document, BaseDocument::c_iMinTime).GetTime(), BaseTime::FromSeconds(-600.0));
    document.SetParameterById(BaseDocument::c_iMaxTime, BaseTime::FromSeconds(-650.0));
    EXPECT_EQ(Get(document, BaseDocument::c_iMaxTime).GetTime(), BaseTime::FromSeconds(-600.0));
    EXPECT_EQ(Get(document, BaseDocument::c_iRangeEnd).GetTime(), BaseTime::FromSeconds(-600.0));

    document.SetParameterById(BaseDocument::c_iMaxTime, BaseTime::FromSeconds(10.0));
    document.SetParameterById(BaseDocument::c_iRangeEnd, BaseTime::FromSeconds(4.0));
    // A start of 5 seconds lies behind the end of 4, so it is pulled back to 4.
    document.SetParameterById(BaseDocument::c_iRangeStart, BaseTime::FromSeconds(5.0));
    EXPECT_EQ(Get(document, BaseDocument::c_iRangeStart).GetTime(), BaseTime::FromSeconds(4.0));
}

TEST(DocumentParameters, ComposeTheInformation)
{
    BaseDocument document;
    GeContainer& information = document.GetDataInstance();
    EXPECT_EQ(Get(document, 1022).GetInt32(), 1);
    EXPECT_EQ(Get(document, 2023).GetString().ToText(), "");

    // Parameter 2002 is composed from the name and the id: the name alone while the id is 0, both
    // as "Tree (#7)", and "#7" once the name is empty.
    information.SetString(BaseDocument::c_iCreatorName, WideString::FromText("Tree"));
    information.SetInt32(BaseDocument::c_iCreatorId, 0);
    EXPECT_EQ(Get(document, 2002).GetString().ToText(), "Tree");
    information.SetInt32(BaseDocument::c_iCreatorId, 7);
    EXPECT_EQ(Get(document, 2002).GetString().ToText(), "Tree (#7)");
    information.SetString(BaseDocument::c_iCreatorName, WideString());
    EXPECT_EQ(Get(document, 2002).GetString().ToText(), "#7");

    information.SetInt32(2113, 1);
    EXPECT_EQ(Get(document, Component(2112, ParamLevel::c_iY)).GetFloat(), 0.38);
}

TEST(LayerParameters, AnswerTheColourByComponent)
{
    BaseDocument document;
    LayerObject& layer = document.GetLayers().AppendChunk(std::make_unique<LayerObject>());
    layer.SetDocument(&document);
    layer.SetParameterById(LayerObject::c_iColor, Vector{0.1, 0.2, 0.3});
    EXPECT_EQ(Get(layer, Component(LayerObject::c_iColor, ParamLevel::c_iY)).GetFloat(), 0.2);
    // Component 5 does not exist: the read still succeeds, and the variant stays without a type.
    EXPECT_EQ(Get(layer, Component(LayerObject::c_iColor, 5)).GetTypeCode(), DataType::None);

    layer.SetParameterById(LayerObject::c_iFirstSwitch, int32_t{1});
    EXPECT_TRUE(document.GetBit(LayerObject::c_uDocumentBit));
    layer.SetParameterById(LayerObject::c_iFirstSwitch, int32_t{0});
    EXPECT_FALSE(document.GetBit(LayerObject::c_uDocumentBit));
}

TEST(LightParameters, AnswerFromTheLightData)
{
    const std::unique_ptr<BaseObject> light = BaseObject::Alloc(LightObjectData::c_iType);
    EXPECT_EQ(Get(*light, 100010).GetFloat(), 200.0);
    EXPECT_EQ(Get(*light, 80013).GetInt32(), 14);
    EXPECT_EQ(Get(*light, Component(60007, ParamLevel::c_iX)).GetFloat(), 1.0);

    // Both negated switches follow the first; the data keeps its parameters to itself.
    light->SetParameterById(100018, int32_t{1});
    EXPECT_EQ(Get(*light, 100018).GetInt32(), 1);
    EXPECT_EQ(Get(*light, 100019).GetInt32(), 1);
    EXPECT_EQ(Get(*light, 90006).GetInt32(), 1);
    // The second negated switch writes the same state as the first: cleared here, it takes 90006
    // back to 0.
    light->SetParameterById(100019, int32_t{0});
    EXPECT_EQ(Get(*light, 100019).GetInt32(), 0);
    EXPECT_EQ(Get(*light, 90006).GetInt32(), 0);
    EXPECT_EQ(light->GetDataInstance().GetCount(), 0u);

    light->SetParameterById(80013, int32_t{99});
    EXPECT_EQ(Get(*light, 80013).GetInt32(), 40);
}
