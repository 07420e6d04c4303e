/*
 * Reads triangle meshes from text and writes them back, checking vertices, indices, messages and
 * the exact text. The reading helper puts its input in a temporary file and returns level 0 of the
 * mesh read from it; the writing helper returns the content of the file that it wrote. Reading
 * merges equal corners into sorted vertices, so the expected indices follow that order and not the
 * order of the lines.
 */
#include "scene/MeshFile.h"
#include "tests/support/DecimalCommaLocale.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

class MeshFile : public testing::Test
{
protected:
    SMeshGeometry Read(const std::string& text)
    {
        SMesh mesh;
        EXPECT_TRUE(ReadQtmFile(folder.Write("mesh.qtm", text), mesh));
        return mesh.Lods[0];
    }

    std::string Written(const SMesh& mesh, int level, const std::string& name)
    {
        // The suffix of the name picks the format: QTM, or OBJ.
        EXPECT_TRUE(WriteMeshFile(mesh, mesh.Lods[level], folder.Path(name)));
        return folder.Read(name);
    }

    CTestApp app;
    CTempFolder folder;
    // A corner has eight fields here: position, normal and texture coordinates. The corners are
    // out of order, so that the sorting shows.
    const std::string triangle = "1 0 0 0 0 1 1 0\n0 0 0 0 0 1 0 0\n0 1 0 0 0 1 0 1\n";
};

TEST_F(MeshFile, WeldsEqualCornersAndSortsThem)
{
    const SMeshGeometry mesh = Read("2 triangles\r\n" + triangle +
                                    "1,0,0, 0,0,4, 1,0\r\n"
                                    "0 0 0  0 0 1  0 0  0 0  1 1 0.5\n"
                                    "0 1 0  0 0 1  0 1  0 0  1 1 1\n"
                                    "this line is beyond the count\n");
    // Six corners become four vertices. The normal 0 0 4 is brought to length 1, and the five
    // fields that short lines leave out count as 0 0 1 1 1, so only the corner ending in 0.5 stays
    // apart, as vertex 0.
    EXPECT_THAT(mesh.Indices, ElementsAre(3, 1, 2, 3, 0, 2));
    ASSERT_EQ(mesh.Vertices.size(), 4u);
    EXPECT_EQ(mesh.Vertices[0].AuxB, KivVec3(1, 1, 0.5f));
    EXPECT_EQ(mesh.Vertices[3].TexCoord, KivVector2(1, 0));
    EXPECT_EQ(mesh.OrigExtents, (KivBox{{0, 0, 0}, {1, 1, 0}}));

    // An empty field between two commas is a zero, not a field skipped.
    const SMeshGeometry commas = Read("1\n0,,1,0,0,1,0,0\n0 0 0 0 0 1 0 0\n0 1 0 0 0 1 0 1\n");
    ASSERT_EQ(commas.Vertices.size(), 3u);
    EXPECT_EQ(commas.Vertices[1].Position, KivVec3(0, 0, 1));
    EXPECT_EQ(commas.Vertices[1].Normal, KivVec3(0, 0, 1));
    EXPECT_THAT(app.Messages(), IsEmpty());
}

TEST_F(MeshFile, ShortLinesAreReportedAndCompleted)
{
    // Lines are numbered from the one with the count, and a line that is short or empty still
    // yields its corner.
    EXPECT_EQ(Read("1\n1 0 0 0 0 1 1 0\n1 2 3 0 0 1 0\n\n").Indices.size(), 3u);
    EXPECT_THAT(app.Messages(), ElementsAre("<error> Invalid mesh vertex data on line 3\n",
                                            "<error> Invalid mesh vertex data on line 4\n"));
}

TEST_F(MeshFile, ABadCountGivesOnlyWholeTriangles)
{
    // The count is far beyond the file, so the lines decide: four corners make one triangle, and
    // the fourth is dropped without widening the extents.
    const SMeshGeometry truncated = Read("1e30\n" + triangle + "9 9 9 0 0 1 0 0\n");
    EXPECT_THAT(truncated.Indices, ElementsAre(2, 0, 1));
    EXPECT_EQ(truncated.OrigExtents.m_vecMax, KivVec3(1, 1, 0));

    for (const std::string count : {"\n", "0\n", "-1\n", "many\n"})
    {
        // An unusable count gives an empty mesh, but the read itself still succeeds, as Read
        // expects.
        EXPECT_THAT(Read(count + triangle).Vertices, IsEmpty());
    }
    EXPECT_THAT(Read("").Vertices, IsEmpty());
}

TEST_F(MeshFile, WritesEachLevelAtItsSizeAsLoaded)
{
    const CDecimalCommaLocale locale;
    SMesh mesh;
    mesh.Lods[1] = Read("1\n" + triangle);
    mesh.Lods[0].OrigScale = 2.5f;
    mesh.Lods[1].OrigScale = 4.0f;
    // Level 1 is written at the scale of level 0, 2.5, as long as the mesh is not unitized, and at
    // its own, 4, afterwards. The decimal point stays a point under a locale that uses a comma.
    EXPECT_EQ(Written(mesh, 1, "tree.QTM"), "1\n"
                                            "2.5 0 0 0 0 1 1 0 0 0 1 1 1\n"
                                            "0 0 0 0 0 1 0 0 0 0 1 1 1\n"
                                            "0 2.5 0 0 0 1 0 1 0 0 1 1 1\n");
    mesh.Unitized = true;
    // OBJ counts from 1, so the indices 2, 0, 1 become 3, 1, 2.
    EXPECT_EQ(Written(mesh, 1, "tree"), "v 0 0 0\nvn 0 0 1\nvt 0 0\n"
                                        "v 0 4 0\nvn 0 0 1\nvt 0 1\n"
                                        "v 4 0 0\nvn 0 0 1\nvt 1 0\n"
                                        "f 3/3/3 1/1/1 2/2/2\n");

    mesh.Lods[1].Quads = {0, 1, 2, 2, 2, 1, 0, 1};
    // Quads are written in place of the triangles. 0, 1, 2, 2 repeats its last corner and becomes
    // a triangle; 2, 1, 0, 1 repeats an earlier one and keeps four.
    EXPECT_THAT(Written(mesh, 1, "tree.obj"),
                testing::EndsWith("vt 1 0\nf 1/1/1 2/2/2 3/3/3\nf 3/3/3 2/2/2 1/1/1 2/2/2\n"));
}

TEST_F(MeshFile, AMissingFolderFailsBothWays)
{
    SMesh mesh;
    const std::string path = folder.Path("missing/tree.qtm");
    EXPECT_FALSE(ReadQtmFile(path, mesh));
    EXPECT_FALSE(WriteMeshFile(mesh, mesh.Lods[0], path));
    EXPECT_TRUE(app.Printed("Could not save file [" + path + "]"));
}

} // namespace
