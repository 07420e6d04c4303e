/*
 * Feeds small pieces of raw XML to the reader and checks what arrives in memory, from single
 * numbers up to whole levels. The helpers nest: ReadBranch wraps its text in a geometry for
 * ReadLevel, which wraps it in a level for ReadBody, which adds the root element. A large part
 * deals with input that contradicts itself: the reader is expected to keep what it can use, fall
 * back to defaults for the rest and collect defects. TakeReports hands those defects over as text,
 * one report for each kind.
 */
#include "common_source/RawData.h"

#include "common_source/RawValues.h"
#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <cfloat>
#include <functional>

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::FloatEq;
using testing::IsEmpty;

SRawData ReadBody(const std::string& body)
{
    return ReadRawText("<ArbolixRaw>" + body + "</ArbolixRaw>");
}

// The level comes with a single material, ID 7 at index 0. A blank material appended by the reader
// therefore stands at index 1, which the tests below rely on.
SRawData ReadLevel(const std::string& body)
{
    return ReadBody("<Materials><Material ID='7'/></Materials><Lods><Lod>" + body +
                    "</Lod></Lods>");
}

// The branch is returned by value, because the data it is taken from is a temporary that ends with
// this statement. The at calls throw if the reader produced no level or branch, so a failed read
// ends the test instead of reaching past an empty vector.
SGeometry ReadBranch(const std::string& body)
{
    return ReadLevel("<Geometries><Geometry Type='Branch'>" + body + "</Geometry></Geometries>")
        .lods.at(0)
        .branches.at(0);
}

TEST(RawValues, ListsTakeTheModelersNumberFormsAndLeaveTheRestAlone)
{
    std::array<float, 8> values;
    values.fill(9.0f);
    // A word without a number still takes a place, as 0 for abc, and 12abc gives 12. Seven values
    // are found, so the eighth element keeps the 9 it was filled with.
    EXPECT_EQ(ParseFloatList("  1.\t1.e-002\n-.5 +2E2 abc 12abc 3e1", values), 7u);
    EXPECT_THAT(values, ElementsAre(1.0f, FloatEq(0.01f), -0.5f, 200.0f, 0.0f, 12.0f, 30.0f, 9.0f));

    // Blanks may stand between an exponent mark and its digits, not between two numbers' parts.
    EXPECT_EQ(ParseFloatList("1e 5 2E\t-1 3e x 4", values), 5u);
    // The text splits into 1e 5, 2E -1, 3e, x and 4. The mark after 3 has no digits to follow, so
    // it is dropped and x counts as a value of its own. Elements five to seven still hold the
    // results of the first call.
    EXPECT_THAT(values,
                ElementsAre(100000.0f, FloatEq(0.2f), 3.0f, 0.0f, 4.0f, 12.0f, 30.0f, 9.0f));
    // Counting has to split the text just as parsing does, or a size taken from the count would
    // not fit the values.
    EXPECT_EQ(CountListValues("1e 5 2E\t-1 3e x 4"), 5u);

    EXPECT_EQ(ParseInt(" -12"), -12);
    // Unlike the float list, which takes +2E2 as 200, the integer form stops at a plus sign and
    // gives 0.
    EXPECT_EQ(ParseInt("+5"), 0);
    EXPECT_EQ(ParseInt("7.9"), 7);
    // Values beyond the signed range wrap to 32 bits, so 4294967295 (0xFFFFFFFF) becomes -1.
    EXPECT_EQ(ParseInt("4294967295"), -1);
}

TEST(RawData, RefusesWhatIsNoRawFileAndKeepsNothing)
{
    const CTempFolder folder;
    const std::string good = folder.Write("good.xml", FormatRawFile(MakeSampleTree()));
    // In turn: no file, a folder, no content, elements left open, and a root whose name differs
    // just in case.
    const std::string bad[] = {
        folder.Path("missing.xml"),
        folder.Path(),
        folder.Write("empty.xml", ""),
        folder.Write("cut.xml", "<ArbolixRaw><Lods>"),
        folder.Write("case.xml", "<arbolixraw/>"),
    };
    for (const std::string& path : bad)
    {
        SRawData raw;
        // A good file is read into the same object first. The empty lists afterwards then prove
        // that a failed read clears older data, and not merely that nothing was added.
        ASSERT_TRUE(raw.Read(good));
        EXPECT_FALSE(raw.Read(path)) << path;
        EXPECT_FALSE(raw.loaded || raw.readError.empty()) << path;
        EXPECT_TRUE(raw.lods.empty() && raw.materials.empty()) << path;
    }
}

TEST(RawData, ReadsTheHeaderAndPlacesLevelsByTheirNumber)
{
    // Level 3 appears twice although Count is 2. The list grows to four entries so that the number
    // can serve as the index, and both elements add their bones to lods[3].
    const SRawData raw = ReadRawText(R"(<ArbolixRaw Exporter="Compiler" UsedAsGrass="TRUE">
        <Lods Enabled="true" Count="2" Near="3" Far="">
          <Lod Level="3"><Bones><Bone ID="1"/></Bones></Lod>
          <Lod Level="3"><Bones><Bone ID="2"/></Bones></Lod>
        </Lods>
        <Camera><Pos X="1" Y="2" Z="3"/><Dir Z="-1"/></Camera>
        <UserData Data4="樫 &amp; é"/>
        <Bounds><Min X="-1" Z="-3"/></Bounds>
        <Wind><Vevozev Strength="0.75"/></Wind></ArbolixRaw>)");

    EXPECT_TRUE(raw.loaded && raw.fromCompiler && raw.usedAsGrass && raw.lodEnabled);
    // A bound that the file leaves out keeps its starting value, FLT_MAX for the minimum and
    // -FLT_MAX for the maximum, so that the first point compared with it would replace it.
    EXPECT_EQ(raw.boundsMin, KivVec3(-1, FLT_MAX, -3));
    EXPECT_EQ(raw.boundsMax.x, -FLT_MAX);
    EXPECT_EQ(raw.cameraPos, KivVec3(1, 2, 3));
    EXPECT_EQ(raw.cameraDir, KivVec3(0, 0, -1));
    EXPECT_EQ(raw.userData[4], "樫 & é");
    EXPECT_FLOAT_EQ(raw.wind.vevozevStrength, 0.75f);
    EXPECT_EQ(raw.lodNear, 3.0f);
    // An empty attribute counts as absent, so Far keeps its default of 100.
    EXPECT_EQ(raw.lodFar, 100.0f);
    ASSERT_EQ(raw.lods.size(), 4u);
    EXPECT_EQ(raw.lods[3].bones.size(), 2u);
}

TEST(RawData, ReadsAFileThatThreadsShare)
{
    // Twenty million blanks push the one element to the far end of a long text. It is found only
    // if the last stretch of the file is read and joined correctly.
    const std::string padding(20'000'000, ' ');
    EXPECT_EQ(ReadBody(padding + "<UserData Data0='end'/>").userData[0], "end");
}

TEST(RawData, ReadsMaterialsAndAppendsTheBlankOne)
{
    // Two materials share ID 7, and the geometry below must get the later one. The text is a raw
    // string, so \n in the texture path is a backslash and a letter, not a line break.
    const SRawData raw = ReadBody(R"(<Materials Count="2000000000">
        <Material ID="7" Name="First"/><Material ID="0" Name="Zero"/>
        <Material ID="7" Name="Bark" Diffuse="4294901760" Shininess="0.5" UseSpecular="1"
                  Opaque="True" UseTransmission="" Contrast="2" Culling="2">
          <Textures Normal="maps\été\n.png"/><RenderState Contrast="3" FadeToBillboard="true"/>
          <ColorAdjustment DetailColor="-8355712" DetailAmount=".25"/>
        </Material></Materials>
        <Lods><Lod><Geometries>
          <Geometry Type="Cap" MaterialID="7"/><Geometry Type="Cap" MaterialID="0"/>
          <Geometry Type="Cap" MaterialID="99"/><Geometry Type="cap"/>
        </Geometries></Lod></Lods>)");

    // Three materials from the file and the appended blank one; the Count of two billion is
    // neither believed nor reported as a defect.
    ASSERT_EQ(raw.materials.size(), 4u);
    const SRawMaterial& bark = raw.materials[2];
    // Colors are accepted as unsigned or signed decimals of the same 32 bits: 4294901760 is
    // 0xFFFF0000, and -8355712 is 0xFF808080.
    EXPECT_EQ(bark.diffuse, 0xFFFF0000);
    EXPECT_EQ(bark.detailAdjustColor, 0xFF808080);
    // Flags are true for the word in either case, but not for 1. The empty UseTransmission keeps
    // its default, which is true.
    EXPECT_TRUE(bark.opaque && !bark.useSpecular && bark.useTransmission && bark.fadeToBillboard);
    // Contrast exists twice: 2 comes from the Material element, 3 from its RenderState.
    EXPECT_EQ(std::tie(bark.shininess, bark.contrast, bark.renderContrast, bark.culling),
              std::tuple(0.5f, 2.0f, 3, 2));
    EXPECT_EQ(bark.textures[RawLayerNormal], "maps/été/n.png");

    std::vector<std::string> names;
    for (const SGeometry* geometry : raw.lods[0].ListGeometries())
    {
        names.push_back(raw.materials[geometry->materialIndex].name);
    }
    // Three names for four geometries, because the type cap in lower case is not recognized.
    // MaterialID 0 gets the blank material even though the file has a material with that ID, and
    // 99 gets it because nothing matches.
    EXPECT_THAT(names, ElementsAre("Bark", "__Blank__", "__Blank__"));
    EXPECT_EQ(raw.defects.CountCases(ERawDefect::CountMismatch), 0u);
}

TEST(RawData, GeometryHasAMaterialEvenInAFileWithoutAny)
{
    // Without geometry no blank material is added; the single leaf below is enough to need one.
    EXPECT_THAT(ReadBody("").materials, IsEmpty());
    const SRawData raw =
        ReadBody("<Lods><Lod><Geometries><Geometry Type='Leaf'/></Geometries></Lod></Lods>");
    EXPECT_EQ(raw.materials.at(raw.lods[0].leaves.at(0).materialIndex).name, "__Blank__");
}

TEST(RawData, EveryVertexColumnReachesItsFieldInAnyOrder)
{
    // Several names end in another one, such as DetailTexcoord and Texcoord or LodOffset and
    // Offset, so a match on part of a name would fill the wrong field.
    const std::pair<std::string, std::string> groups[] = {
        {"BranchBlendDetailTexCoord", "UV"},
        {"BranchBlendTexCoord", "UVW"},
        {"WindNonBranch", "XYZ"},
        {"WindBranch", "XYZW"},
        {"DetailTexcoord", "UV"},
        {"Texcoord", "UV"},
        {"Binormal", "XYZ"},
        {"Tangent", "XYZ"},
        {"Normal", "XYZ"},
        {"LodOffset", "XYZ"},
        {"Offset", "XYZ"},
        {"Anchor", "XYZ"},
    };
    // AmbientOcclusion has one value for two records, so the second vertex must keep its default
    // of 1.
    std::string columns = "<BoneID>0 -7</BoneID><AmbientOcclusion>.5</AmbientOcclusion>";
    int number = 0;
    for (const auto& [name, axes] : groups)
    {
        for (const char axis : axes)
        {
            // The second vertex gets a different number in each column, from 1 for
            // BranchBlendDetailTexCoordU to 34 for AnchorZ, so swapped columns show up. The first
            // vertex gets 0.
            columns +=
                "<" + name + axis + ">0 " + std::to_string(++number) + "</" + name + axis + ">";
        }
    }

    const SGeometry branch = ReadBranch("<Vertices Count='2'>" + columns + "</Vertices>");
    const SRawVertex& vertex = branch.vertices.at(1);
    EXPECT_THAT(vertex.branchBlendDetailTexCoord, ElementsAre(1, 2));
    EXPECT_THAT(vertex.branchBlendTexCoord, ElementsAre(3, 4, 5));
    EXPECT_THAT(vertex.windNonBranch, ElementsAre(6, 7, 8));
    EXPECT_THAT(vertex.windBranch, ElementsAre(9, 10, 11, 12));
    EXPECT_THAT(vertex.detailTexcoord, ElementsAre(13, 14));
    EXPECT_THAT(vertex.texcoord, ElementsAre(15, 16));
    EXPECT_THAT((std::array{vertex.binormal, vertex.tangent, vertex.normal, vertex.lodOffset,
                            vertex.offset, vertex.anchor}),
                ElementsAre(KivVec3(17, 18, 19), KivVec3(20, 21, 22), KivVec3(23, 24, 25),
                            KivVec3(26, 27, 28), KivVec3(29, 30, 31), KivVec3(32, 33, 34)));
    EXPECT_EQ(vertex.boneId, -7);
    EXPECT_EQ(branch.vertices[0].ambientOcclusion, 0.5f);
    EXPECT_EQ(vertex.ambientOcclusion, 1.0f);
}

TEST(RawData, CountsAreBoundedByTheTextAndBrokenFacesAreDropped)
{
    // Both huge counts are cut to what the text holds. The four vertices allow indices 0 to 3, so
    // the faces with 4 and -1 are dropped whole, as is the unfinished 0 1 at the end.
    const SGeometry branch = ReadBranch(R"(
        <Indices Count="2000000000" Max="10">0 1 2  0 1 4  -1 1 2  3 2 1  0 1</Indices>
        <QuadIndices Count="7" Max="20">0 1 2 3 3 2 1 0</QuadIndices>
        <Vertices Count="2000000000"><OffsetX>1 2 3 4 </OffsetX></Vertices>)");

    EXPECT_EQ(branch.vertices.size(), 4u);
    EXPECT_THAT(branch.indices, ElementsAre(0, 1, 2, 3, 2, 1));
    EXPECT_THAT(branch.quadIndices, ElementsAre(0, 1, 2, 3))
        << "seven read: one quad and a cut one";
    EXPECT_EQ(branch.maxIndex, 20);
    // With no vertices, even index 0 names nothing, so the face goes.
    EXPECT_THAT(ReadBranch("<Indices Count='3'>0 0 0</Indices>").indices, IsEmpty());

    // The count says how many records there are; only one beyond every list is cut to the data.
    const std::pair<const char*, size_t> counts[] = {
        {"<Vertices Count='2'><AnchorX>1 2 3</AnchorX><OffsetX>1 2 3</OffsetX></Vertices>", 2},
        {"<Vertices><AnchorX>1 2 3</AnchorX></Vertices>", 0},
        {"<Vertices Count='-1'><AnchorX>1 2 3</AnchorX></Vertices>", 0},
        {"<Vertices Count='3'><AnchorX>1 2</AnchorX><OffsetX>1</OffsetX></Vertices>", 2},
    };
    // In the last case Count 3 is beyond both columns, so the longer one decides and two records
    // remain. In the first, Count 2 is within reach and the third value of each column is ignored.
    for (const auto& [text, records] : counts)
    {
        EXPECT_EQ(ReadBranch(text).vertices.size(), records) << text;
    }
}

/// One case of a file that contradicts itself: a piece of a level, what is read of it, and the
/// report, which names the element.
struct SDamageCase
{
    std::string lod;
    ERawDefect kind;
    // Part of the expected text; the report also carries the path of the file in front.
    const char* report;
    // Returns true if the level holds what could be saved from the damaged text.
    std::function<bool(const SLod&)> readAsWellAsItCan;
};

TEST(RawData, WhatContradictsItselfIsReadAsWellAsItCanAndReportedOnceAKind)
{
    // Three records, so faces may use indices 0 to 2.
    const std::string vertices =
        "<Vertices Count='3'><AnchorX>1 2 3</AnchorX><NormalX>0 0 1</NormalX></Vertices>";
    // The cap in front makes the branch the second geometry of the level. Reports must therefore
    // say Geometry 2, counting from 1 across the types, although the branch is at index 0 of its
    // own list.
    const auto branch = [&](const std::string& inside, const std::string& attributes = "")
    {
        return "<Geometries><Geometry Type='Cap'/><Geometry Type='Branch' " + attributes + ">" +
               inside + "</Geometry></Geometries>";
    };
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // geometry.
    const auto firstBranch = [](const SLod& lod) -> const SGeometry& { return lod.branches.at(0); };
    const std::string triangle = "<Indices Count='3'>0 1 2</Indices>";

    // Counts fail in two ways: a negative one reads nothing, while one that is merely too large is
    // cut to the data. A value such as inf still takes its place in the column, so the 1 after it
    // reaches the second vertex. 1e39 is well formed but exceeds the largest float, about 3.4e38.
    const SDamageCase cases[] = {
        {"<Geometries><Geometry Type='Branch'><Vertices Count='2000000000'>"
         "<AnchorX>1 2 3</AnchorX><NormalX>0 0 1</NormalX></Vertices></Geometry></Geometries>",
         ERawDefect::CountMismatch,
         "Lod 0, Geometry 1 (Branch): Vertices Count=\"2000000000\" disagrees with its data; 3 "
         "records were read",
         [&](const SLod& lod) { return firstBranch(lod).vertices.size() == 3; }},
        {branch(vertices + "<Indices Count='-3'>0 1 2</Indices>"), ERawDefect::ImpossibleCount,
         "Lod 0, Geometry 2 (Branch): Indices Count=\"-3\" is no possible count, so none of its "
         "indices were read",
         [&](const SLod& lod) { return firstBranch(lod).indices.empty(); }},
        {branch(vertices + "<Indices Count='4000000000'>0 1 2</Indices>"),
         ERawDefect::ImpossibleCount, "Indices Count=\"4000000000\" is no possible count",
         [&](const SLod& lod) { return firstBranch(lod).indices.size() == 3; }},
        {branch(vertices + "<Indices Count='6'>0 1 2 0 1 3</Indices>"), ERawDefect::BrokenFace,
         "Geometry 2 (Branch): Indices name vertex 3 of 3, so its face was left out",
         [&](const SLod& lod) {
             // The second face names vertex 3, one past the last, so it is left out and the first
             // stays.
             return firstBranch(lod).indices == std::vector{0, 1, 2};
         }},
        {branch(vertices + "<Indices Count='4'>0 1 2 0</Indices>"), ERawDefect::BrokenFace,
         "Indices ends inside a face, whose 1 indices were left out",
         [&](const SLod& lod) { return firstBranch(lod).indices.size() == 3; }},
        {branch("<Vertices Count='3'><AnchorX>1 2 3</AnchorX><NormalX>1</NormalX></Vertices>"),
         ERawDefect::ColumnLength,
         "the column NormalX holds 1 values for 3 records; the rest keep their defaults",
         [&](const SLod& lod) { return firstBranch(lod).vertices.at(2).anchor.x == 3; }},
        {branch("<Vertices Count='2'><AnchorX>1 nan</AnchorX><BoneID>inf 1</BoneID></Vertices>"),
         ERawDefect::NotANumber,
         "the column AnchorX holds \"nan\", which is no finite number; 1 such values there were "
         "read as numbers as far as they go",
         [&](const SLod& lod) { return firstBranch(lod).vertices.at(1).boneId == 1; }},
        {branch("<Vertices Count='1'><AnchorX>1e39</AnchorX></Vertices>"), ERawDefect::NotANumber,
         "\"1e39\", which is no finite number",
         [&](const SLod& lod) { return firstBranch(lod).vertices.size() == 1; }},
        {branch(vertices + triangle, "MaterialID='999'"), ERawDefect::UnknownMaterial,
         "Geometry 2 (Branch): MaterialID=\"999\" names no material of the file, so the part has "
         "the blank one",
         [&](const SLod& lod) { return firstBranch(lod).materialIndex == 1; }},
        {"<Spines><Spine MaterialID='5'><Vertices Count='1'><Radius>2</Radius></Vertices></Spine>"
         "</Spines>",
         ERawDefect::UnknownMaterial, "Lod 0, Spine 1: MaterialID=\"5\" names no material",
         [](const SLod& lod) { return lod.spines.at(0).vertices.at(0).radius == 2; }},
    };
    for (const SDamageCase& damage : cases)
    {
        // Not const, because taking the reports changes the defects.
        SRawData raw = ReadLevel(damage.lod);
        ASSERT_TRUE(raw.loaded) << damage.lod;
        EXPECT_TRUE(damage.readAsWellAsItCan(raw.lods.at(0))) << damage.lod;
        EXPECT_GE(raw.defects.CountCases(damage.kind), 1u) << damage.lod;
        const std::vector<std::string> reports = raw.defects.TakeReports();
        // One damaged place must not set off reports of other kinds as well.
        ASSERT_EQ(reports.size(), 1u) << damage.lod;
        EXPECT_THAT(reports[0], testing::StartsWith("\""));
        EXPECT_THAT(reports[0], testing::HasSubstr("Tree.xml\" is damaged: "));
        EXPECT_THAT(reports[0], testing::HasSubstr(damage.report));
        EXPECT_THAT(raw.defects.TakeReports(), IsEmpty()) << "reported once";
    }
}

TEST(RawData, ManyCasesOfOneFaultGiveOneReport)
{
    // IDs 3 and 4 are both unknown, which gives one report that quotes the first and counts 1
    // more. The third leaf has a known material but 9 records announced for 1 value, which is
    // another kind and gets its own report.
    SRawData raw = ReadLevel(R"(<Geometries>
        <Geometry Type="Leaf" MaterialID="3"/><Geometry Type="Leaf" MaterialID="4"/>
        <Geometry Type="Leaf" MaterialID="7"><Vertices Count="9"><AnchorX>1</AnchorX></Vertices>
        </Geometry></Geometries>)");
    const std::vector<std::string> reports = raw.defects.TakeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_THAT(reports[0], testing::EndsWith("the blank one. The file has 1 more like it."));
    EXPECT_THAT(reports[1], testing::HasSubstr("Geometry 3 (Leaf): Vertices Count=\"9\""));
    // An undamaged tree must give no defects, or ordinary files would be reported too.
    EXPECT_TRUE(ReadRawText(FormatRawFile(MakeSampleTree())).defects.IsEmpty());
}

TEST(RawData, LevelsWithoutAPlaceAreLeftOutAndTheRestIsRead)
{
    // The second number is one more than a signed 32-bit integer can hold, and the report must
    // still quote it as written. The first case fails at the count, the other two at a single
    // level.
    const std::pair<std::string, std::string> cases[] = {
        {"<Lods Count='999999999'>", "Lods Count=\"999999999\" is no possible number of levels"},
        {"<Lods Count='2'><Lod Level='2147483648'/>", "Lod Level=\"2147483648\" lies outside"},
        {"<Lods Count='2'><Lod Level='-1'/>", "Lod Level=\"-1\" lies outside 0 to 999"},
    };
    for (const auto& [opening, report] : cases)
    {
        // Valid levels 1 and 0 follow each bad opening, in falling order, to show that reading
        // goes on after the fault.
        SRawData raw = ReadBody("<Materials Count='1'><Material ID='7'/></Materials>" + opening +
                                "<Lod Level='1'><Bones><Bone ID='4'/></Bones></Lod>"
                                "<Lod Level='0'/></Lods>");
        ASSERT_TRUE(raw.loaded) << opening;
        EXPECT_GE(raw.lods.size(), 2u) << opening;
        EXPECT_EQ(raw.lods.at(1).bones.at(0).id, 4) << opening;
        EXPECT_THAT(raw.defects.TakeReports(), ElementsAre(testing::HasSubstr(report)));
    }
}

TEST(RawData, ACountBesideOtherLevelsIsAnOrdinaryFile)
{
    struct SCase
    {
        const char* lods;
        size_t levels;
    };
    // The size is the larger of Count and the highest level plus one: 3 against 2 gives 3, 2
    // against 6 gives 6. Repeating level 1 adds no entries.
    const SCase cases[] = {
        {"<Lods Count='3'><Lod Level='1'/></Lods>", 3},
        {"<Lods Count='2'><Lod Level='5'/></Lods>", 6},
        {"<Lods Count='2'><Lod Level='1'/><Lod Level='1'/><Lod Level='1'/></Lods>", 2},
    };
    for (const SCase& test : cases)
    {
        SRawData raw = ReadBody(test.lods);
        EXPECT_EQ(raw.lods.size(), test.levels) << test.lods;
        EXPECT_TRUE(raw.defects.IsEmpty()) << test.lods;
    }
}

TEST(RawData, ReadsBonesAndSpines)
{
    const SLod lod = ReadLevel(R"(
        <Bones><Bone ID="4" ParentID="3" Node="N" Radius="1" Mass="2" MassWithChildren="3"
                     Breakable="true"><Start X="5"/><End Z="6"/></Bone></Bones>
        <Spines><Spine ID="6" ParentID="3" MaterialID="7" Generator="G"><Vertices Count="1">
          <PositionZ>1</PositionZ><UpY>2</UpY><RightX>3</RightX><OutZ>4</OutZ><Radius>7</Radius>
          <CumulativeLength>5</CumulativeLength><CumulativePercent>6</CumulativePercent>
        </Vertices></Spine><Spine/></Spines>)")
                         .lods.at(0);

    const SBone& bone = lod.bones.at(0);
    // FieldsAre compares members in the order of their declaration and needs a matcher for each,
    // so adding or moving a member of the struct means changing this line. The empty string stands
    // for the attribute that the bone leaves out.
    EXPECT_THAT(
        bone, testing::FieldsAre(4, 3, "", "N", KivVec3(5, 0, 0), KivVec3(0, 0, 6), 1, 2, 3, true));
    // The empty Spine element counts as well, with its defaults.
    ASSERT_EQ(lod.spines.size(), 2u);
    // The 7 is the material's ID from the file, the 0 after it the index of that material in the
    // list.
    EXPECT_THAT(lod.spines[0], testing::FieldsAre(6, 3, "G", "", 7, 0, testing::SizeIs(1)));
    EXPECT_THAT(lod.spines[0].vertices.at(0),
                testing::FieldsAre(KivVec3(0, 0, 1), KivVec3(0, 2, 0), KivVec3(3, 0, 0),
                                   KivVec3(0, 0, 4), 5, 6, 7));
}

TEST(RawData, OnlyACapsuleHasASecondPosition)
{
    // Starts inside the opening tag, right after the Type attribute, so both shapes get the same
    // radius and positions.
    const std::string ends =
        " Radius='2'><Position X='1' Y='2'/><Position2 X='5'/></CollisionObject>";
    const SRawData raw = ReadBody("<CollisionObjects><CollisionObject Type='Sphere'" + ends +
                                  "<CollisionObject Type='Capsule'" + ends + "</CollisionObjects>");
    const KivVec3 first(1, 2, 0);
    // The sphere ignores Position2 and repeats its first position. The capsule takes X 5 from it,
    // while the missing Y and Z come from the first position, giving 5, 2, 0.
    EXPECT_THAT(raw.collisionObjects,
                ElementsAre(testing::FieldsAre(ERawCollisionShape::Sphere, first, first, 2, ""),
                            testing::FieldsAre(ERawCollisionShape::Capsule, first, KivVec3(5, 2, 0),
                                               2, "")));
}

TEST(RawData, BillboardDistancesAndCutoutGoWithTheVerticalBillboards)
{
    const std::string vertical = R"(<Vertical Width="2"><Billboard Rotated="true">
        <TexcoordU>1 2 3 4</TexcoordU><TexcoordV>5 6 7 8</TexcoordV></Billboard></Vertical>)";
    // This piece also closes the Billboards element, so it has to come last in both texts.
    const std::string rest = R"(<Horizontal Z="3"/><Cutout><Indices Count="3">0 1 2</Indices>
        <Vertices Count="3"><InterpolateY>1 2 3</InterpolateY></Vertices></Cutout></Billboards>)";

    const SRawData both = ReadBody("<Billboards Near='10'>" + vertical + rest);
    EXPECT_EQ(both.billboardNear, 10.0f);
    EXPECT_EQ(both.billboards.verticalWidth, 2.0f);
    // U and V are separate columns that meet by corner: the fourth of each gives 4 and 8.
    EXPECT_THAT(both.billboards.vertical.at(0).texcoords[3], ElementsAre(4, 8));
    EXPECT_THAT(both.billboards.cutoutVertices.at(2), ElementsAre(0, 3));

    // Without vertical billboards the near distance stays at its default of 100 and the cutout is
    // left empty, although the text has both. The horizontal billboard is still read.
    const SRawData flat = ReadBody("<Billboards Near='10'>" + rest);
    EXPECT_EQ(flat.billboards.horizontalZ, 3.0f);
    EXPECT_EQ(flat.billboardNear, 100.0f);
    EXPECT_THAT(flat.billboards.cutoutVertices, IsEmpty());
}
} // namespace
