/*
 * Checks a stack of blend layers: the bytes it writes, what it reads back, how it copies and
 * compares, and the ranges its parameters keep. MakeStack builds one stack with kinds 1 to 10,
 * StoreVariant turns it into bytes and Load turns bytes into a value again, so a round trip can be
 * judged on bytes alone. MakeList writes a single record by hand, for older levels and for damaged
 * data. The tests from AddsLayersAtEitherEnd on work on layers directly, without a file.
 */
#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/nodes/GeListNode.h"
#include "c4d_exporter/document/nodes/TransArray.h"
#include "tests/c4d_exporter/support/MemoryFiles.h"

#include <gmock/gmock.h>

#include <limits>

using namespace c4d;

namespace
{
/// Stands in for a shader node.
struct CShaderNode : GeListNode
{
    // This override is all that sets the node apart from a plain GeListNode, which
    // ComparesShaderLinksByWhatTheyReach depends on.
    bool IsInstanceOf(int32_t type) const override { return type == 5707 || type == 0; }
};

std::string StoreVariant(const GeVariant& value)
{
    return WriteToBytes([&](HyperFile& file) { value.Write(file); });
}

// The answer of Read is not passed on, so a caller sees a failure only in the value that is left,
// which for cut-off bytes is expected to be of type None.
GeVariant Load(const std::string& bytes)
{
    CReadFile file(bytes);
    GeVariant value;
    value.Read(file);
    return value;
}

/// A stack with a layer of every kind and changed values, the last three in a folder.
GeVariant MakeStack(GeListNode& shaderNode)
{
    iBlendDataType data;
    data.m_iCounter = 7;
    CBlendLayers& layers = *data.m_pLayers;
    for (int32_t kind = 2; kind <= 7; ++kind)
    {
        BlendLayer& layer = *layers.AddLayer(kind, 10 + kind, true);
        // SetParameter converts to the parameter's own type but applies no range: the 0.5 given to
        // kind 5 is written as i0, although the same parameter set to 0 by index becomes 1.
        layer.SetParameter(2000, kind == 6 ? GeVariant(3) : GeVariant(0.5));
        // This ends up in the flag right after the kind, so 5 is written as b1; the folder and its
        // layers, which don't get it, show b0.
        layer.SetParameter(1001, 5);
    }
    // Index 0 is the shader layer only until the folder is put in front of it; afterwards it is at
    // index 1, where the round trip test looks for it.
    static_cast<BlendShader*>(layers.GetLayer(0))->GetLink().SetLink(&shaderNode);
    layers.GetLayer(1)->SetName(u"Brighter");

    auto& folder = static_cast<BlendFolder&>(*layers.AddLayer(BlendFolder::c_iKind, 1, false));
    folder.SetParameter(2002, 0);
    for (int32_t kind = 8; kind <= 10; ++kind)
    {
        folder.GetChildren().AddLayer(kind, kind, true)->SetParameter(2001, 1);
    }
    folder.GetChildren().GetLayer(2)->SetParameter(2004, Vector{1, 2, 3});
    return GeVariant::FromCustomData(std::move(data));
}

/// The layer of a stack that `value` holds.
BlendLayer& LayerOf(GeVariant& value, size_t index)
{
    // Nothing is checked on the way, so `value` must hold an iBlendDataType and `index` must be
    // below its layer count.
    return *value.GetCustomData<iBlendDataType>()->m_pLayers->GetLayer(index);
}

/// A list of one record, written by hand at `level`.
template <class... TValues>
std::string MakeList(int32_t level, int32_t kind, const TValues&... kindData)
{
    return WriteToBytes(
        [&](HyperFile& file)
        {
            file.WriteValues(int32_t(iBlendDataType::c_iType));
            file.WriteChunkStart(0, 2);
            // After the layer count and the level comes the record: kind, flag, name, creation
            // value 4, one more number and then `kindData`. Callers must pass exactly the fields
            // that the kind has at that level, in order and with the right C++ types, since 2 and
            // 2.0 are written differently.
            file.WriteValues(1, level, kind, false, WideString(u"Read"), 4, 9, kindData...);
            file.WriteValues(int32_t(2));
            file.WriteChunkEnd();
        });
}

GeVariant Get(const BlendLayer& layer, int32_t id)
{
    GeVariant value;
    // An ASSERT needs a function that returns void, so a failed lookup is reported with its ID and
    // the test goes on with an empty value.
    EXPECT_TRUE(layer.GetParameter(id, value)) << id;
    return value;
}
} // namespace

TEST(BlendLayers, WritesEachKindInItsOrder)
{
    CShaderNode shaderNode;
    const SChunkValue stack = ParseChunkTree(StoreVariant(MakeStack(shaderNode))).value();
    // The text starts with 7 layers at level 3 and ends with the counter 7. The folder's "i3 i3"
    // is the count and level of its own list, and its flag 1000 follows its children, which is why
    // the Transform line ends in two b1, one for each. The shader's name is empty because nothing
    // has asked for it yet.
    EXPECT_EQ(stack.Describe(), "i1011131 0/2{i7 i3 "
                                R"(i1 b0 "Folder" i1 i0 i1 f1 b0 i3 i3 )"
                                R"(i8 b0 "Clip" i8 i0 f0 f1 b1 )"
                                R"(i9 b0 "Distort" i9 i0 i13 f1 i3 b0 f5 f1 f1 b1 )"
                                R"(i10 b0 "Transform" i10 i0 f0 b1 b0 v(1 1 1) v(1 2 3) b1 b1 )"
                                R"(i2 b1 "" i12 i0 i0 f1 link:1 b1 )"
                                R"(i3 b1 "Brighter" i13 i0 f0.5 f0 f1 b1 )"
                                R"(i4 b1 "HLS" i14 i0 f0.5 f0 f0 b0 b1 )"
                                R"(i5 b1 "Posterize" i15 i0 f0.1 i0 b1 )"
                                "i6 b1 \"Colorize\" i16 i0 i3 132/1{i-1 i1 i1000481 0/1{132/1{i-1 "
                                "i1001 i132 132/1{i-1}} b0}} b0 b0 b1 "
                                R"(i7 b1 "Clamp" i17 i0 f0.5 f1 b1 )"
                                "i7}");

    // A stack made from its type alone has no layers, level 3 and a counter of 2.
    EXPECT_EQ(ParseChunkTree(StoreVariant(GeVariant::FromType(iBlendDataType::c_iType)))
                  .value()
                  .Describe(),
              "i1011131 0/2{i0 i3 i2}");
}

TEST(BlendLayers, ReadsCopiesAndComparesWhatItWrote)
{
    CShaderNode shaderNode, other;
    GeVariant stack = MakeStack(shaderNode);
    const std::string bytes = StoreVariant(stack);

    CReadFile file(bytes);
    GeVariant read;
    ASSERT_TRUE(read.Read(file));
    // The written link carries just the number 1. Resolving it to `other` instead of `shaderNode`
    // shows that the link is bound through the file's table, and the bytes still match because the
    // new goal gets number 1 again.
    file.GetTransArray().ResolveGoal(1, other.GetAliasGoal());
    EXPECT_EQ(StoreVariant(read), bytes);
    EXPECT_EQ(static_cast<BlendShader&>(LayerOf(read, 1)).GetLink().GetLink(), &other);

    // Each shorter prefix has to fail as a whole, without leaving a half-read stack behind.
    for (size_t offset = 0; offset < bytes.size(); ++offset)
    {
        EXPECT_EQ(Load(bytes.substr(0, offset)).GetTypeCode(), DataType::None) << offset;
        std::string changed = bytes;
        // Flips the low seven bits, so 0x0F becomes 0x70. The result isn't looked at, because a
        // changed letter or number can still make a readable list; reading just has to come to an
        // end.
        changed[offset] ^= 0x7F;
        Load(changed);
    }

    const GeVariant copy = stack;
    EXPECT_TRUE(copy == stack);
    EXPECT_EQ(StoreVariant(copy), bytes);

    auto& folder = static_cast<BlendFolder&>(LayerOf(stack, 0));
    // The layers were moved into the variant with their stack, and the owner pointers still have
    // to lead from the layer to its list and from the list to its folder.
    EXPECT_EQ(folder.GetChildren().GetOwner(), &folder);
    EXPECT_EQ(folder.GetChildren().GetLayer(0)->GetOwner(), &folder.GetChildren());
    // NaN is unequal to itself, so even `stack == stack` turns false: the comparison looks at the
    // values and takes no short cut for the same object. The copy made before keeps its old value.
    folder.GetChildren().GetLayer(1)->SetParameter(2003, std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(copy == stack);
    EXPECT_FALSE(stack == stack);
}

TEST(BlendLayers, NamesAShaderLayerOnlyWhenAsked)
{
    CBlendLayers layers;
    BlendLayer& shader = *layers.AddLayer(BlendShader::c_iKind, 0, true);
    const auto stored = [&]
    { return DescribeWritten([&](HyperFile& file) { layers.Write(file); }); };
    EXPECT_EQ(stored(), R"(i1 i3 i2 b0 "" i0 i0 i1 f1 link:0 b1)");
    // GetName fills in the missing name and keeps it, so the same layer is written differently
    // before and after this call.
    EXPECT_EQ(shader.GetName().GetUnits(), u"BlendShader");
    EXPECT_EQ(stored(), R"(i1 i3 i2 b0 "BlendShader" i0 i0 i1 f1 link:0 b1)");
}

TEST(BlendLayers, ComparesShaderLinksByWhatTheyReach)
{
    CShaderNode first, second;
    GeListNode plain;

    // Two empty links are equal, and an empty one differs from a set one. Two different nodes
    // count as equal when their types agree, so `first` matches `second` but `plain` does not.
    BlendShader a, b;
    EXPECT_FALSE(a.Differs(b));
    a.GetLink().SetLink(&first);
    EXPECT_TRUE(a.Differs(b));
    b.GetLink().SetLink(&second);
    EXPECT_FALSE(a.Differs(b));
    b.GetLink().SetLink(&plain);
    EXPECT_TRUE(a.Differs(b));
}

TEST(BlendLayers, OlderListsHoldLess)
{
    // Level 1: no flag 1000, which stays set.
    GeVariant brightness = Load(MakeList(1, BlendEffectBC::c_iKind, 0.25, 0.5, 2.0));
    ASSERT_EQ(brightness.GetTypeCode(), iBlendDataType::c_iType);
    EXPECT_EQ(Get(LayerOf(brightness, 0), 1000).GetInt32(), 1);
    EXPECT_EQ(Get(LayerOf(brightness, 0), 2002).GetFloat(), 2.0);
    EXPECT_EQ(LayerOf(brightness, 0).GetName().GetUnits(), u"Read");
    EXPECT_EQ(LayerOf(brightness, 0).GetCreationValue(), 4);

    // Level 0: colorize layers lack flag 2003; level 2: transforms lack their vectors.
    const GeContainer gradient = {{1, GeVariant::FromCustomData(Gradient())}};
    // The three values are 2000, the gradient and 2002; 2003 isn't in the record and keeps its
    // default of 0.
    GeVariant colorize = Load(MakeList(0, BlendEffectColorize::c_iKind, 2, gradient, true));
    EXPECT_EQ(Get(LayerOf(colorize, 0), 2002).GetInt32(), 1);
    EXPECT_EQ(Get(LayerOf(colorize, 0), 2003).GetInt32(), 0);

    // Level 2 does hold flag 1000, and the last `false` is its value. The vectors would stand just
    // before it.
    GeVariant transform = Load(MakeList(2, BlendEffectTransform::c_iKind, 0.5, true, false, false));
    EXPECT_EQ(Get(LayerOf(transform, 0), 1000).GetInt32(), 0);
    EXPECT_EQ(Get(LayerOf(transform, 0), 2003).GetVector(), (Vector{1, 1, 1}));
    EXPECT_EQ(Get(LayerOf(transform, 0), 2004).GetVector(), Vector());
}

TEST(BlendLayers, DamagedListsFailToRead)
{
    // Entry 1 holds a number where a colorize layer needs a gradient. The other damaged list has
    // kind 11, one above the highest kind.
    const GeContainer notGradient = {{1, 5}};
    for (const std::string& bytes :
         {MakeList(3, 11, 0.5),
          MakeList(3, BlendEffectColorize::c_iKind, 2, notGradient, true, true, true)})
    {
        CReadFile file(bytes);
        GeVariant value;
        EXPECT_FALSE(value.Read(file));
        EXPECT_FALSE(file.IsGood());
    }

    // The layers before a bad record are kept.
    std::string bytes = WriteToBytes(
        [](HyperFile& file)
        {
            // CBlendLayers reads from the layer count on, so no type or chunk comes first: 2
            // layers, level 3, a complete record of kind 5 and then one of kind 11.
            file.WriteValues(2, 3, 5, false, WideString(), 0, 0, 0.5, 5, true);
            file.WriteValues(11, false, WideString(), 0, 0);
        });
    CReadFile file(bytes);
    CBlendLayers layers;
    EXPECT_FALSE(layers.Read(file));
    ASSERT_EQ(layers.GetCount(), 1u);
    EXPECT_EQ(layers.GetLayer(0)->GetKind(), BlendEffectPosterize::c_iKind);
}

TEST(BlendLayers, AddsLayersAtEitherEnd)
{
    CBlendLayers layers;
    layers.AddLayer(BlendEffectBC::c_iKind, 0, true);
    layers.AddLayer(BlendEffectHSL::c_iKind, 0, true);
    layers.AddLayer(BlendEffectClip::c_iKind, 0, false);
    // Kinds outside 1 to 10 add nothing, so the count stays at 3.
    EXPECT_EQ(layers.AddLayer(0, 0, true), nullptr);
    EXPECT_EQ(layers.AddLayer(11, 0, true), nullptr);
    ASSERT_EQ(layers.GetCount(), 3u);
    // The last argument of AddLayer picks the end: `true` appends and `false` puts the layer in
    // front, giving Clip, BC, HSL.
    EXPECT_EQ(layers.GetLayer(0)->GetKind(), BlendEffectClip::c_iKind);
    EXPECT_EQ(layers.GetLayer(2)->GetKind(), BlendEffectHSL::c_iKind);
}

TEST(BlendLayers, KeepsIndexedValuesInTheirRanges)
{
    struct SCase
    {
        int32_t m_iKind;
        int32_t m_iSwitchOn; ///< A parameter set to 1 first, or 0
        // Indices don't follow the order of the IDs: for Posterize, index 0 is 2001 and index 1 is
        // 2000.
        int m_iIndex;
        GeVariant m_cValue;
        int32_t m_iId;
        double m_fStored;
    };
    // Out of range values are moved to the nearest limit, not refused. The range of HSL's 2000
    // depends on 2003: 200 becomes 180 while it is off and stays 200 once it is on, while -20
    // stays as it is or becomes 0.
    const SCase cases[] = {
        {BlendEffectHSL::c_iKind, 0, 0, 200.0, 2000, 180},
        {BlendEffectHSL::c_iKind, 2003, 0, 200.0, 2000, 200},
        {BlendEffectHSL::c_iKind, 0, 0, -20.0, 2000, -20},
        {BlendEffectHSL::c_iKind, 2003, 0, -20.0, 2000, 0},
        {BlendEffectHSL::c_iKind, 2003, 1, -0.5, 2001, 0},
        {BlendEffectHSL::c_iKind, 0, 3, 7, 2003, 7},
        {BlendEffectPosterize::c_iKind, 0, 1, 0, 2000, 1},
        {BlendEffectPosterize::c_iKind, 0, 1, 300, 2000, 255},
        {BlendEffectPosterize::c_iKind, 0, 0, 2.0, 2001, 1},
        {BlendEffectBC::c_iKind, 0, 2, 0.0, 2002, 0.1},
        {BlendEffectColorize::c_iKind, 0, 0, 9, 2000, 6},
        {BlendEffectDistorter::c_iKind, 0, 3, 99.0, 2004, 99},
        {BlendFolder::c_iKind, 0, 0, -1.0, 2001, 0},
    };
    for (const auto& [kind, switchOn, index, value, id, stored] : cases)
    {
        SCOPED_TRACE(testing::Message() << kind << " " << index << " " << stored);
        std::unique_ptr<BlendLayer> layer = CBlendLayers::AllocLayer(kind);
        if (switchOn != 0)
        {
            layer->SetParameter(switchOn, 1);
        }
        // A bit set beforehand shows that the call adds its own bit 2 to the caller's flags and
        // clears none: 0x10 becomes 0x12.
        uint32_t flags = 0x10;
        EXPECT_TRUE(layer->SetParameterByIndex(index, {}, value, flags));
        EXPECT_EQ(flags, 0x12u);
        EXPECT_EQ(Get(*layer, id).GetFloat(), stored);
    }

    BlendEffectPosterize posterize;
    // Setting by ID skips the range that setting by index applies, so 300 stays 300 here and
    // doesn't become 255.
    posterize.SetParameter(2000, 300);
    EXPECT_EQ(Get(posterize, 2000).GetInt32(), 300);
    uint32_t flags = 0;
    GeVariant value;
    // Posterize has just the indices 0 and 1; an index outside them fails and leaves the flags
    // alone.
    EXPECT_FALSE(posterize.SetParameterByIndex(2, {}, 1, flags));
    EXPECT_FALSE(posterize.GetParameterByIndex(-1, {}, value, flags));
    EXPECT_EQ(flags, 0u);
}

TEST(BlendLayers, ReachesVectorComponentsAndGradientsByIndex)
{
    BlendEffectTransform transform;
    uint32_t flags = 0;
    const ParamPath componentY = {{ParamLevel::c_iY, DataType::Float}};
    // The path picks one component, so 4.0 replaces the middle of the default (1 1 1). An empty
    // path stands for the whole vector.
    EXPECT_TRUE(transform.SetParameterByIndex(3, componentY, 4.0, flags));
    EXPECT_TRUE(transform.SetParameterByIndex(4, {}, Vector{5, 6, 7}, flags));
    EXPECT_EQ(Get(transform, 2003).GetVector(), (Vector{1, 4, 1}));
    EXPECT_EQ(Get(transform, 2004).GetVector(), (Vector{5, 6, 7}));
    GeVariant component;
    EXPECT_TRUE(transform.GetParameterByIndex(4, componentY, component, flags));
    EXPECT_EQ(component.GetFloat(), 6.0);

    // A gradient keeps its type, by ID and by index alike.
    BlendEffectColorize colorize;
    EXPECT_FALSE(colorize.SetParameter(2001, 0.5));
    flags = 0;
    EXPECT_FALSE(colorize.SetParameterByIndex(1, {}, 0.5, flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(Get(colorize, 2001).GetTypeCode(), Gradient::c_iType);

    Gradient ramp;
    ramp.InsertKnot({{1, 0, 0}, 1, 0.5, 0.5});
    // Counted before the move below, which hands the contents of `ramp` over.
    const int knots = ramp.GetKnotCount();
    EXPECT_TRUE(colorize.SetParameter(2001, GeVariant::FromCustomData(std::move(ramp))));
    EXPECT_EQ(Get(colorize, 2001).GetCustomData<Gradient>()->GetKnotCount(), knots);
}

TEST(BlendLayers, KnowsTheSameLayerByKindAndName)
{
    BlendFolder a, b;
    a.GetChildren().AddLayer(BlendEffectColorize::c_iKind, 0, true);
    // The creation values 0 and 1, and 2000 being set on one side only, don't keep the folders
    // from matching. They are compared through their children.
    b.GetChildren().AddLayer(BlendEffectColorize::c_iKind, 1, true)->SetParameter(2000, 4);
    EXPECT_TRUE(a.IsSameLayer(&b, false));

    b.GetChildren().GetLayer(0)->SetParameter(2002, 1);
    EXPECT_FALSE(a.IsSameLayer(&b, false));
    // Put back to 0 so that the changed name alone has to make the difference next.
    b.GetChildren().GetLayer(0)->SetParameter(2002, 0);
    b.GetChildren().GetLayer(0)->SetName(u"Tint");
    EXPECT_FALSE(a.IsSameLayer(&b, false));
    EXPECT_FALSE(a.IsSameLayer(nullptr, false));

    BlendEffectClamp clamp;
    BlendEffectClip clip;
    // A layer copies itself only onto its own kind; Clamp and Clip are different kinds.
    EXPECT_FALSE(clamp.CopyTo(clip, nullptr));
}
