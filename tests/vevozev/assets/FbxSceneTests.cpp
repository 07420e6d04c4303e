/*
 * Checks that meshes and cameras are read from scenes written by Blender and that damaged files
 * are refused. The fixture writes the scenes into the test's folder and derives a 3ds file from
 * the FBX one; the tests load them whole, cut short or patched, and add COLLADA text made by hand.
 * A mesh file that cannot be read has to give an empty mesh and a printed message with its name,
 * while the program goes on. WriteScenes has to run before a test reads one of the scenes.
 */
#include "assets/FbxScene.h"
#include "gl/Gl.h"
#include "tests/exporter_support/SceneDescription.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/assets/AssetFixture.h"

#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>

namespace
{

class FbxScene : public CAssetTest
{
protected:
    // A failed ASSERT_EQ leaves only this helper and not the test that called it, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE. The script gets the folder to write to as its argument.
    void WriteScenes() const
    {
        ASSERT_EQ(RunBlender("tests/vevozev/assets/write_scenes.py", {m_cFolder.Path()}).error, "");
    }

    /// Blender has no writer for this format.
    void ConvertTo3ds() const
    {
        // Needs the scene.fbx of WriteScenes. The importer owns the scene it returns, so it has to
        // live until the export is done. The flag works the placement of the nodes into the
        // vertices themselves.
        Assimp::Importer importer;
        const aiScene* scene =
            importer.ReadFile(m_cFolder.Path("scene.fbx"), aiProcess_PreTransformVertices);
        ASSERT_EQ(Assimp::Exporter().Export(scene, "3ds", m_cFolder.Path("scene.3ds")),
                  aiReturn_SUCCESS);
    }
};

} // namespace

TEST_F(FbxScene, MeshesComeAsPlacedInTheFilesOwnAxes)
{
    ASSERT_NO_FATAL_FAILURE(WriteScenes());
    ASSERT_NO_FATAL_FAILURE(ConvertTo3ds());
    for (const std::string name : {"scene.fbx", "scene.dae", "scene.3ds"})
    {
        SCOPED_TRACE(name);
        const std::string bytes = m_cFolder.Read(name);
        const SMeshGeometry level = LoadMesh(name, bytes).Lods[0];
        // A quad cut into two triangles that share two corners: four vertices, not six, show that
        // equal corners were joined.
        ASSERT_EQ(level.Indices.size(), 6u);
        ASSERT_EQ(level.Vertices.size(), 4u);
        const SMeshVertex& farthest = level.Vertices.back();
        // Positions are kept fitted to unit size, so OrigScale has to be multiplied back in before
        // they compare with the file's units.
        EXPECT_TRUE(IsNear(farthest.Position * level.OrigScale, {4, 1, 5}));
        EXPECT_TRUE(IsNear(farthest.Normal, KivVec3(-1, 0, 2).Normalized()));
        EXPECT_EQ(farthest.TexCoord, KivVector2(1, 1));
        // A 3ds mesh has room for one set of texture coordinates, so the second set, read into
        // AuxA, is zero there.
        EXPECT_EQ(farthest.AuxA, name == "scene.3ds" ? KivVector2() : KivVector2(4, 4));

        // The first third of the same bytes, under a name of its own so that the message can be
        // told from others.
        EXPECT_TRUE(
            LoadMesh("cut " + name, bytes.substr(0, bytes.size() / 3)).Lods[0].Vertices.empty());
        EXPECT_TRUE(m_cApp.Printed("cut " + name));
    }
}

TEST_F(FbxScene, AFileThatBreaksTheImportersOwnChecksIsNotReadAndTheProgramGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(WriteScenes());
    // The camera's animation starts long after its last key, which leaves the importer a channel
    // without keys: a case its own checks stop on.
    std::string bytes = m_cFolder.Read("scene.fbx");
    const std::string start = "LocalStart";
    // The length is given because the text holds zero bytes: without it the string would end after
    // the S.
    const std::string time = std::string("S\0\0\0\0L", 6);
    int patched = 0;
    // Patches the value after every occurrence of the name, since the file can hold more than one.
    // Starting again at at + 1 keeps the search moving.
    for (size_t at = bytes.find(start); at != std::string::npos; at = bytes.find(start, at + 1))
    {
        const size_t found = bytes.find(time, at);
        ASSERT_NE(found, std::string::npos);
        const size_t value = found + time.size();
        // Makes sure that all eight bytes to be replaced lie within the file.
        ASSERT_LT(value + 8, bytes.size());
        const std::string late("\0\0\0\0\0\0\1\0", 8);
        // Eight bytes replace eight, so nothing behind them moves and positions stored elsewhere
        // in the file stay right.
        bytes.replace(value, late.size(), late);
        ++patched;
    }
    // If the name were no longer found, the file would be unchanged and the checks below would
    // test nothing of this case.
    ASSERT_GT(patched, 0);
    EXPECT_TRUE(LoadMesh("late.fbx", bytes).Lods[0].Vertices.empty());
    EXPECT_TRUE(m_cApp.Printed("late.fbx] failed to load"));
    // A failed import must not spoil the next one: the unpatched scene still gives its four
    // vertices.
    EXPECT_EQ(LoadMesh("scene.fbx", m_cFolder.Read("scene.fbx")).Lods[0].Vertices.size(), 4u);
}

TEST_F(FbxScene, CamerasFollowTheirKeys)
{
    ASSERT_NO_FATAL_FAILURE(WriteScenes());
    // Made before the scenes because ApplyCamera leaves its matrices in the GL state, which the
    // wall below is drawn with.
    const COffscreenGl gl;
    for (const char* name : {"scene.fbx", "scene.dae"})
    {
        SCOPED_TRACE(name);
        CFbxScene scene(m_cFolder.Path(name));
        ASSERT_THAT(scene.GetCameraNames(), testing::ElementsAre("Dolly"));
        EXPECT_NEAR(scene.GetCameraAspect(), 2, 1e-4f);
        EXPECT_EQ(scene.GetLastFrame(), 30);
        // An unknown name gives an empty optional, not some other camera.
        EXPECT_FALSE(scene.ApplyCamera("Other"));

        // Frame 10 of 30 finds the camera a third of the way from 0 to 6, at x = 2. Frames before
        // the start and after the end hold the first and the last position.
        for (const auto& [frame, x] : {std::pair(-5, 0.0f), {10, 2.0f}, {99, 6.0f}})
        {
            scene.SetFrame(frame);
            const SFbxCameraView view = scene.ApplyCamera("Dolly").value();
            EXPECT_NEAR(view.m_fFieldOfView, 53.13f, 0.01f);
            EXPECT_NEAR(view.m_fNear, 2, 1e-4f);
            EXPECT_NEAR(view.m_fFar, 50, 1e-4f);
            // The camera stands at (x, -10, 1) and looks along positive y with z up. The point is
            // 1 to its right, 2 above it and 10 ahead, and what lies ahead has a negative z in
            // view space.
            EXPECT_TRUE(IsNear(view.m_cView.TransformPoint({x + 1, 0, 3}), {1, 2, -10}, 1e-3f))
                << frame;
        }

        // A wall ten units away that covers the upper right quarter of the picture.
        gl.Clear();
        // The last pass of the loop left the camera at x = 6. At ten units the view reaches 10 *
        // tan(53.13 / 2 degrees) = 5 up and, with an aspect of 2, 10 to the side. The turn stands
        // the 10 by 5 rectangle upright, with its lower left corner on the line of sight.
        glTranslatef(6, 0, 1);
        glRotatef(90, 1, 0, 0);
        glRectf(0, 0, 10, 5);
        // A quarter of a picture of 64 by 64 pixels. The pixel read next tells which quarter it
        // is.
        EXPECT_EQ(gl.CountDrawnPixels(), 32 * 32);
        EXPECT_EQ(gl.ReadPixel(60, 60), c_sWhitePixel);
    }
}

TEST_F(FbxScene, OtherFormatsAreNotRead)
{
    // The triangle is well formed and Assimp has a reader for OFF, so it is the format that is
    // refused here and not a faulty file.
    CFbxScene scene(m_cFolder.Write("triangle.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"));
    // Setting a frame has to be harmless when no scene was loaded.
    scene.SetFrame(3);
    EXPECT_FALSE(scene.IsLoaded());
    // Without a scene there is no camera to take an aspect from, and -1 says so.
    EXPECT_EQ(scene.GetCameraAspect(), -1);
}

// Counts, strides and offsets in a COLLADA file are only claims about the lists beside them. Each
// has to be compared with what is really there before memory is set aside or an index is followed.
TEST_F(FbxScene, ATextSceneWhoseListsLieIsRefusedBeforeItsReaderAllocates)
{
    // A quad, whose parts the cases below damage one at a time.
    const auto scene = [](const std::string& positions, const std::string& indices)
    {
        // The two inserted parts have to fit the ids used here: positions brings the array "pa"
        // that the accessor reads as 4 points of 3 values, and indices refers to the vertices "v".
        return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
 <library_geometries><geometry id="quad"><mesh>
  <source id="p">)" +
               positions +
               R"(<technique_common><accessor source="#pa" count="4" stride="3"><param name="X"
    type="float"/><param name="Y" type="float"/><param name="Z" type="float"/></accessor>
   </technique_common></source>
  <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
  )" + indices +
               R"(
 </mesh></geometry></library_geometries>
 <library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#quad"/>
 </node></visual_scene></library_visual_scenes>
 <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>)";
    };
    const std::string positions =
        R"(<float_array id="pa" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>)";
    const std::string indices =
        R"(<polylist count="1"><input semantic="VERTEX" source="#v" offset="0"/><vcount>4</vcount>
   <p>0 1 2 3</p></polylist>)";
    // The undamaged text has to load, or the refusals below could come from the frame around the
    // parts instead of from the damage.
    EXPECT_EQ(LoadMesh("sound.dae", scene(positions, indices)).Lods[0].Indices.size(), 6u);

    // Some numbers are chosen to wrap in 64 bits. The corner counts 18446744073709551615 and 5 add
    // up to 4, just the number of indices listed. Three strides of 2^63 and an offset of 2^63 add
    // up to 0, which would seem to fit in any array. A check that adds or multiplies first and
    // compares afterwards would let both through.
    const struct
    {
        const char* m_szCase;
        std::string m_strText;
        // A piece of the expected message. It tells that the file was refused for this damage and
        // not for another.
        const char* m_szReason;
    } cases[] = {
        {"a stray byte among the indices",
         scene(positions, R"(<polylist count="1"><input semantic="VERTEX" source="#v" offset="0"/>
   <vcount>4</vcount><p>0 1 \xC3\xBF 2 3</p></polylist>)"),
         "the element \"p\" holds something other than numbers"},
        {"an array that counts billions",
         scene(R"(<float_array id="pa" count="2000000000">0 0 0 1 0 0 1 1 0 0 1 0</float_array>)",
               indices),
         "the element \"float_array\" named \"pa\" counts 2000000000 items"},
        {"an array that counts more than it holds",
         scene(R"(<float_array id="pa" count="40">0 0 0 1 0 0 1 1 0 0 1 0</float_array>)", indices),
         "counts 40 values but holds 12"},
        {"a primitive count of billions",
         scene(positions, R"(<polylist count="4000000000"><input semantic="VERTEX" source="#v"
   offset="0"/><vcount>4</vcount><p>0 1 2 3</p></polylist>)"),
         "the element \"polylist\" counts 4000000000 items"},
        {"a count that is no number",
         scene(positions, R"(<polylist count="-1"><input semantic="VERTEX" source="#v"
   offset="0"/><vcount>4</vcount><p>0 1 2 3</p></polylist>)"),
         "a count that is no number"},
        {"an accessor that reads past its array",
         scene(R"(<float_array id="pa" count="9">0 0 0 1 0 0 1 1 0</float_array>)", indices),
         "the element \"accessor\" reads past the end of its array"},
        {"an accessor of an array without a count",
         scene(R"(<float_array id="pa">0 0 0 1 0 0 1 1 0 0 1 0</float_array>)", indices),
         "the element \"accessor\" reads past the end of its array"},
        {"values without an accessor",
         R"(<COLLADA><library_animations><animation><source id="out"><float_array id="oa"
            count="2">1 2</float_array></source></animation></library_animations></COLLADA>)",
         "the element \"source\" named \"out\" holds values without an accessor"},
        {"two arrays in one source",
         R"(<COLLADA><library_animations><animation><source id="out"><float_array id="oa"
            count="2">1 2</float_array><Name_array id="na" count="2">A B</Name_array>
            <technique_common><accessor source="#na" count="2"/></technique_common></source>
            </animation></library_animations></COLLADA>)",
         "the element \"source\" named \"out\" holds more than one array"},
        {"numbers read from names",
         R"(<COLLADA><library_animations><animation><source id="out"><Name_array id="na"
            count="2">A B</Name_array><technique_common><accessor source="#na" count="2"/>
            </technique_common></source><sampler id="s"><input semantic="OUTPUT"
            source="#out"/></sampler></animation></library_animations></COLLADA>)",
         "the element \"input\" reads numbers from a list of names"},
        {"an input offset beyond what a number holds",
         scene(positions, R"(<polylist count="1"><input semantic="VERTEX" source="#v"
   offset="33333333333333333333332"/><vcount>4</vcount><p>0 1 2 3</p></polylist>)"),
         "the element \"polylist\" has an input whose offset is no number or lies beyond its "
         "indices"},
        {"an input offset past the indices",
         scene(positions, R"(<polylist count="1"><input semantic="VERTEX" source="#v"
   offset="4"/><vcount>4</vcount><p>0 1 2 3</p></polylist>)"),
         "has an input whose offset is no number or lies beyond its indices"},
        {"corner counts that overflow when added",
         scene(positions, R"(<polylist count="2"><input semantic="VERTEX" source="#v"
   offset="0"/><vcount>18446744073709551615 5</vcount><p>0 1 2 3</p></polylist>)"),
         "has another number of indices than its count asks"},
        {"an accessor whose stride and offset wrap around",
         scene(R"(<float_array id="pa" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
   <technique_common><accessor source="#pa" count="3" stride="9223372036854775808"
   offset="9223372036854775808"/></technique_common>)",
               indices),
         "the element \"accessor\" reads past the end of its array"},
        {"an accessor stride that is no number",
         scene(R"(<float_array id="pa" count="12">0 0 0 1 0 0 1 1 0 0 1 0</float_array>
   <technique_common><accessor source="#pa" count="3" stride="-1"/></technique_common>)",
               indices),
         "the element \"accessor\" has a stride or an offset that is no number or too large"},
        {"polygons without their corner counts",
         scene(positions, R"(<polylist count="1"><input semantic="VERTEX" source="#v"
   offset="0"/><p>0 1 2 3</p></polylist>)"),
         "the element \"polylist\" has polygons but no list of their corners"},
        {"fewer indices than the count asks",
         scene(positions, R"(<triangles count="2"><input semantic="VERTEX" source="#v"
   offset="0"/><p>0 1 2</p></triangles>)"),
         "the element \"triangles\" has another number of indices than its count asks"},
        {"more polygons counted than listed",
         scene(positions, R"(<polylist count="2"><input semantic="VERTEX" source="#v"
   offset="0"/><vcount>4</vcount><p>0 1 2 3</p></polylist>)"),
         "counts another number of polygons than it lists"},
        {"an id given twice", scene(positions, R"(<extra id="v"/>)" + indices),
         "the id \"v\" is given twice"},
        {"no scene at all", "<COLLADA><unclosed>", "not well-formed"},
    };
    for (const auto& [name, text, reason] : cases)
    {
        // The case's name is part of the file name, so the message looked for below belongs to
        // this case.
        const std::string file = std::string("damaged ") + name + ".dae";
        EXPECT_TRUE(LoadMesh(file, text).Lods[0].Vertices.empty()) << name;
        EXPECT_TRUE(m_cApp.Printed(file + "] is not read: ")) << name;
        EXPECT_TRUE(m_cApp.Printed(reason)) << name;
    }
}
