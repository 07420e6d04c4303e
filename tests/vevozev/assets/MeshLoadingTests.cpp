/*
 * Writes mesh files as text, loads them through CAssets and checks the geometry, the messages and
 * the time-critical cases. Loading cuts polygons into triangles, smooths normals up to a crease
 * angle, builds tangent frames and scales the positions, keeping the divisor in OrigScale. The
 * helpers measure the result by winding and by area at the file's own size, so tests need not know
 * how a polygon was cut. Smoothing, quad pairing and orientation are also called directly where a
 * file would blur the exact input. Messages gather in m_cApp until they are taken, so loops take
 * them after each file.
 */
#include "assets/MeshLoader.h"
#include "assets/MeshProcessing.h"
#include "assets/MeshQuads.h"
#include "assets/SkinConversion.h"
#include "assets/SmoothNormals.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/assets/AssetFixture.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <random>
#include <ranges>

#include <sys/stat.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{

using MeshLoading = CAssetTest;

// Corners 1 to 4 run counterclockwise seen from +z and enclose an area of 1. A vertex added by a
// test therefore becomes number 5.
const std::string c_strSquare = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

const SMeshVertex& CornerOf(const SMeshGeometry& level, size_t corner)
{
    // Both lookups are bounds-checked, so an index outside the vertices throws and fails the test
    // instead of reading stray memory.
    return level.Vertices.at(level.Indices.at(corner));
}

// Points to the side from which the triangle runs counterclockwise, with a length of twice its
// area. The second argument must be the position of a triangle's first index.
KivVec3 FaceVector(const SMeshGeometry& level, size_t first)
{
    const KivVec3 origin = CornerOf(level, first).Position;
    return Cross(CornerOf(level, first + 1).Position - origin,
                 CornerOf(level, first + 2).Position - origin);
}

bool IsWoundAsItsNormals(const SMeshGeometry& level)
{
    // An empty level counts as disagreeing, so a load that dropped all its faces cannot pass. A
    // triangle without area fails too, since its product is 0.
    bool agrees = !level.Indices.empty();
    for (size_t first = 0; first < level.Indices.size(); first += 3)
    {
        agrees &= Dot(FaceVector(level, first), CornerOf(level, first).Normal) > 0;
    }
    return agrees;
}

float AreaAsLoaded(const SMeshGeometry& level)
{
    float area = 0;
    for (size_t first = 0; first < level.Indices.size(); first += 3)
    {
        // Positions were divided by OrigScale, so areas shrank by its square; multiplying twice
        // restores the size in the file.
        area += 0.5f * FaceVector(level, first).Length() * level.OrigScale * level.OrigScale;
    }
    return area;
}

SMeshGeometry MakeQuads(const std::vector<KivVec3>& positions, const std::vector<int>& indices)
{
    SMeshGeometry geometry = {.Indices = indices};
    for (const KivVec3& position : positions)
    {
        geometry.Vertices.push_back({position});
    }
    BuildQuads(geometry);
    return geometry;
}

} // namespace

TEST_F(MeshLoading, ACubeKeepsItsEdgesAndFitsAUnitBoxWithTheOrigin)
{
    m_cModel.SetLeafQuads(true);
    const SMeshGeometry& level = LoadMesh("cube.OBJ", CubeObj(10, 11)).Lods[0];

    // Six faces keep four corners each because the right angles are not smoothed away: 24
    // vertices, 6 * 2 * 3 = 36 indices and 6 * 4 = 24 quad corners.
    EXPECT_EQ(level.Vertices.size(), 24u);
    EXPECT_EQ(level.Indices.size(), 36u);
    EXPECT_EQ(level.Quads.size(), 24u);
    // The cube spans 10 to 11, but the box also takes in the origin and is 11 wide. The nearest
    // corner lands at 10/11 on each axis, which is the smallest radius, not its distance of about
    // 1.57.
    EXPECT_EQ(level.OrigScale, 11);
    EXPECT_EQ(level.Extents, (KivBox{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_NEAR(std::ranges::min(level.Radii), 10.0f / 11, 1e-6f);
    EXPECT_TRUE(IsWoundAsItsNormals(level));
    for (const SMeshVertex& vertex : level.Vertices)
    {
        EXPECT_NEAR(std::abs(Dot(Cross(vertex.Tangent, vertex.Binormal), vertex.Normal)), 1, 1e-6f);
    }
}

TEST_F(MeshLoading, AShortCornerLineIsReportedOnlyOnItsOwnLine)
{
    // After the triangle count, each corner takes eight numbers: position, normal and texture
    // coordinates. The last line stops after six.
    LoadMesh("short.qtm", "1\n0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1\n");
    EXPECT_THAT(m_cApp.TakeMessages(), ElementsAre("<error> Invalid mesh vertex data on line 4\n"));
}

TEST_F(MeshLoading, SmoothsUpToTheCreaseAngle)
{
    // The first face looks along +z and the second along (-z, 0, x) of its free corner. With (0.5,
    // 0.866) they meet at 60 degrees and share both hinge corners, leaving 4 vertices; with
    // (-0.17, 0.98) it is nearly 100 degrees, and the two split into 6.
    const std::string hinge = "v 0 0 0\nv 0 1 0\nv -1 0 0\nv %g 0 %g\nf 1 2 3\nf 2 1 4\n";
    const SMeshGeometry at60 = LoadMesh("60.obj", KivFormat(hinge.c_str(), 0.5, 0.8660254)).Lods[0];
    EXPECT_EQ(at60.Vertices.size(), 4u);
    EXPECT_TRUE(IsNear(CornerOf(at60, 0).Normal, {-0.5f, 0, 0.8660254f}));
    EXPECT_EQ(LoadMesh("100.obj", KivFormat(hinge.c_str(), -0.17, 0.98)).Lods[0].Vertices.size(),
              6u);

    // Faces exactly at the crease angle still share their corners: the angle of a cosine of 0.5
    // comes out as 60 in degrees of 57.295776 to the radian, where 180/pi in floats gives more.
    const KivVec3 tip{0.5f, 0.0f, 0.8660254f};
    const SSmoothVertex corners[] = {{{0, 0, 0}}, {{0, 1, 0}}, {{-1, 0, 0}},
                                     {{0, 1, 0}}, {{0, 0, 0}}, {tip}};
    for (const auto& [crease, vertices] : {std::pair{60.0f, 4u}, {std::nextafter(60.0f, 0.0f), 6u}})
    {
        EXPECT_EQ(ComputeSmoothNormals(corners, crease).m_vVertices.size(), vertices) << crease;
    }
}

TEST_F(MeshLoading, NormalsAreScaledByTheReciprocalOfTheirLength)
{
    // (1, 0, 6) divided by its length would end in another last bit.
    const float reciprocal = 1.0f / std::sqrt(37.0f);
    const KivVec3 unit(reciprocal, 0.0f, 6.0f * reciprocal);
    // The second file gives no normal, but its edges (0, -1, 0) and (6, -1, -1) have the cross
    // product (1, 0, 6), the same vector the first file states.
    const std::string files[] = {"v 0 1 0\nv 0 0 0\nv 6 0 -1\nvn 1 0 6\nf 1//1 2//1 3//1\n",
                                 "v 0 1 0\nv 0 0 0\nv 6 0 -1\nf 1 2 3\n"};
    for (const std::string& text : files)
    {
        const SMeshGeometry& level = LoadMesh("tilted.obj", text).Lods[0];
        ASSERT_EQ(level.Vertices.size(), 3u) << text;
        for (const SMeshVertex& vertex : level.Vertices)
        {
            EXPECT_EQ(vertex.Normal, unit) << text;
        }
    }
}

TEST_F(MeshLoading, KeepsTheFacesThatMakeSense)
{
    // Each area tells which faces survived. One bad reference drops the whole face: in "f 1 5 2 3
    // 77" the first four corners alone would have added 0.5. The pentagon with a notch covers 1 -
    // 0.25 = 0.75, and the last face crosses itself into two triangles of 0.25, both of which
    // count.
    const struct
    {
        std::string text;
        float area;
    } cases[] = {
        {"F -4 -3 -2 -1\r\nvtx 1 1\nusemtl a\n\n", 1},
        {"f 1 2 3\nf 1 3 9\nf 1 2\nf 0 1 2", 0.5f},
        {"vt 0 0\nf 1/1 2/1 3/1\nf 1 3 4", 0.5f},
        {"vt 0 0\nvn 0 0 1\nf 1/1 2/1 3/1\nf 1//1 3//1 4//1", 1},
        {"vn 0 0 1\nf 1 2 3\nf 1 3 4//2\nf 1 3 4/1\nf 1 3 99999999999", 0.5f},
        {"v 2 0 0\nf 1 2 3\nf 1 2 5\nf 1 3 4", 1},
        {"v .5 .5 0\nf 1 2 3 5 4", 0.75f},
        {"v .5 0 0\nf 1 5 2 3 77\nf 1 2 3", 0.5f},
        {"v .5 0 0\nvn 0 0 1\nf 1 5 2 4 3", 0.5f},
    };
    for (const auto& [text, area] : cases)
    {
        EXPECT_NEAR(AreaAsLoaded(LoadMesh("case.obj", c_strSquare + text).Lods[0]), area, 1e-5f)
            << text;
    }
}

TEST_F(MeshLoading, ALevelOfDegenerateTrianglesStaysLoadedWithoutThem)
{
    // Corners on one line, a repeated corner and three coinciding points: each triangle has zero
    // area, though its vertices exist.
    const std::string cases[] = {"v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\nf 1 1 2\n",
                                 "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 3\n"};
    for (const std::string& text : cases)
    {
        SMeshAsset& mesh = AddMesh("Flat");
        mesh.Lods[0].Filename = m_cFolder.Write("flat.obj", text);
        EXPECT_TRUE(m_cAssets.LoadMesh(mesh, 0)) << text;
        const SMeshGeometry& level = mesh.Lods[0];
        EXPECT_TRUE(level.Loaded);
        EXPECT_TRUE(level.Indices.empty());
        EXPECT_FALSE(level.Vertices.empty());
        EXPECT_EQ(level.Radii.size(), level.Vertices.size());
    }
    EXPECT_THAT(m_cApp.Messages(), ElementsAre());
}

TEST_F(MeshLoading, AFileThatLoadsOnlyInPartIsNamed)
{
    // Left two numbers short on purpose, so that the files below can finish the last corner with "
    // 0 1".
    const std::string corners = "0 0 0 0 0 1 0 0\n1 0 0 0 0 1 1 0\n0 1 0 0 0 1";
    const std::pair<const char*, std::string> cases[] = {
        {"ends early.qtm", "2\n" + corners + " 0 1\n"},
        {"with normals.obj", c_strSquare + "vn 0 0 1\nf 1 2 3\nf 1 3 4//2"},
    };
    for (const auto& [name, text] : cases)
    {
        EXPECT_EQ(LoadMesh(name, text).Lods[0].Indices.size(), 3u) << name;
        EXPECT_THAT(m_cApp.TakeMessages(), Contains(HasSubstr(m_cFolder.Path(name))));
    }

    LoadMesh("whole.qtm", "1\n" + corners + " 0 1");
    LoadMesh("whole.obj", c_strSquare + "vn 0 0 1\nf 1 2 3");
    // Smoothed faces that name no entry are dropped without a word.
    EXPECT_EQ(LoadMesh("smoothed.obj", c_strSquare + "f 1 2 3\nf 1 3 9").Lods[0].Indices.size(),
              3u);
    EXPECT_THAT(m_cApp.Messages(), ElementsAre());
}

TEST_F(MeshLoading, CutsAFaceOfThousandsOfCorners)
{
    std::string points = "vn 0 0 1\n";
    std::string face = "f";
    for (int i = 0; i < 3000; ++i)
    {
        // Alternating radii make a star that is concave at every other corner. Neighbours are 2 *
        // pi / 3000 apart, so the area is close to 3000 * 0.5 * 1 * 0.5 * 0.0020944 = 1.5708.
        const float radius = i % 2 == 0 ? 1.0f : 0.5f;
        points += KivFormat("v %f %f 0\n", radius * std::cos(i * 0.002094395),
                            radius * std::sin(i * 0.002094395));
        face += KivFormat(" %d", i + 1);
    }
    EXPECT_NEAR(AreaAsLoaded(LoadMesh("star.obj", points + face).Lods[0]), 1.5708f, 0.02f);
}

TEST_F(MeshLoading, AFaceTooDearToCutIsLeftOutAndTheFileNamed)
{
    // Corners that meet again and again make the tessellator's work grow with their square.
    const std::string quad = "f 1 2 3 4\n";
    std::string circling = quad + "f";
    // Goes round the square's four corners 5000 times within a single face.
    for (int i = 0; i < 20000; ++i)
    {
        circling += KivFormat(" %d", i % 4 + 1);
    }
    circling += "\n" + quad;
    // Run without and with a normal in the file, as the two kinds are handled differently
    // elsewhere. The string is a copy because append changes it.
    for (std::string normals : {"", "vn 0 0 1\n"})
    {
        const std::string name = normals.empty() ? "circling.obj" : "circling with normals.obj";
        const SMeshAsset& mesh = LoadMesh(name, c_strSquare + normals.append(circling));
        // The quads before and after the costly face both survive, at two triangles each, so
        // giving up on one face does not end the reading.
        EXPECT_EQ(mesh.Lods[0].Indices.size(), 12u) << name;
        EXPECT_THAT(m_cApp.TakeMessages(), Contains(HasSubstr(m_cFolder.Path(name))));
    }
}

TEST_F(MeshLoading, SmallFacesAreAllCutHoweverManyThereAre)
{
    // Faces of 64 corners, each costing their square, so many that they cost more than a face of
    // 8192 corners does.
    constexpr int corners = 64;
    // 16400 * 64 * 64 = 67174400, just above 8192 * 8192 = 67108864, so a limit on the sum over
    // the file would drop faces here.
    constexpr int faces = 16400;
    std::string text;
    std::string face = "f";
    for (int i = 0; i < corners; ++i)
    {
        const double angle = 2.0 * std::numbers::pi * i / corners;
        text += KivFormat("v %f %f 0\n", std::cos(angle), std::sin(angle));
        face += KivFormat(" %d", i + 1);
    }
    for (int i = 0; i < faces; ++i)
    {
        text += face + "\n";
    }
    EXPECT_EQ(LoadMesh("many.obj", text).Lods[0].Indices.size(), size_t(faces) * (corners - 2) * 3);
    EXPECT_THAT(m_cApp.Messages(), ElementsAre());
}

TEST_F(MeshLoading, FacesWhoseNormalsTakeTurnsAtACornerAreSmoothedAsOne)
{
    // Two faces at a slight angle, over and over by turns: each would have been compared with all
    // those before it at the corners they share.
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv -1 0 0.2\n";
    for (int i = 0; i < 100000; ++i)
    {
        text += "f 1 2 3\nf 1 3 4\n";
    }
    // The second face leans by atan(0.2), about 11 degrees, well within the crease, so one group
    // per corner is enough.
    const SMeshGeometry& level = LoadMesh("pleated.obj", text).Lods[0];
    EXPECT_EQ(level.Indices.size(), 600000u);
    // The two shared corners get the mean of both normals, the others their own face's.
    EXPECT_EQ(level.Vertices.size(), 4u);
    EXPECT_THAT(m_cApp.Messages(), ElementsAre());
}

TEST_F(MeshLoading, AFaceJoinsTheFirstGroupAtACornerWhoseFacesAllLieWithinTheCrease)
{
    // Faces that meet only at the origin, each leaning by its angle from +z towards +x, or of no
    // area where the angle is not a number. There each gets the sum of its group's normals, made
    // unit; a sum of opposite normals stays zero.
    constexpr float none = std::numeric_limits<float>::quiet_NaN();
    // In the third case 50 joins 0, while 100 is too far from 0 and opens group 1. Then 30 fits
    // group 0, and 120 is within 20 of 100 and goes to group 1. In the fifth, -20 is near 0 but 90
    // from 70, so it stands alone. A face without area joins the first group and keeps nobody out.
    const struct
    {
        float crease;
        std::vector<float> leans;
        std::vector<int> groups;
    } cases[] = {
        {80, {0, 79.9f}, {0, 0}},
        {80, {0, 80.1f}, {0, 1}},
        {80, {0, 50, 100, 30, 120}, {0, 0, 1, 0, 1}},
        {80, {0, 100, 60}, {0, 1, 0}},
        {80, {0, 70, -20, 75}, {0, 0, 1, 0}},
        {80, {0, 180}, {0, 1}},
        {180, {0, 180}, {0, 0}},
        {80, {0, none, 100}, {0, 0, 1}},
        {80, {none, 100, 0}, {0, 0, 1}},
    };
    for (const auto& [crease, leans, groups] : cases)
    {
        // Sines and cosines of whole quarter turns come out exact.
        const auto exact = [](double value) { return std::abs(value) < 1e-12 ? 0.0 : value; };
        std::vector<SSmoothVertex> corners;
        std::vector<std::array<double, 2>> sums(leans.size()); // x and z
        for (size_t face = 0; face < leans.size(); ++face)
        {
            // Growing sizes keep the outer corners of different faces apart. They also give the
            // faces unequal areas, while the expected sums count each normal once, so weighting by
            // area would show.
            const float scale = static_cast<float>(face + 1);
            const double lean = leans[face] * std::numbers::pi / 180.0;
            const KivVec3 side(exact(std::cos(lean)), 0, exact(-std::sin(lean)));
            const bool isFlat = std::isnan(leans[face]);
            corners.insert(corners.end(),
                           {{{}},
                            {isFlat ? KivVec3(0, 0, scale) : side * scale},
                            {isFlat ? KivVec3(0, 0, 2 * scale) : KivVec3(0, scale, 0)}});
            if (!isFlat)
            {
                sums[groups[face]][0] += exact(std::sin(lean));
                sums[groups[face]][1] += exact(std::cos(lean));
            }
        }
        const SSmoothedMesh mesh = ComputeSmoothNormals(corners, crease);

        const testing::Message context = testing::Message()
                                         << crease << ": " << testing::PrintToString(leans);
        for (size_t face = 0; face < leans.size(); ++face)
        {
            const auto [x, z] = sums[groups[face]];
            const double length = std::hypot(x, z);
            const KivVec3 expected = length > 1e-9 ? KivVec3(x / length, 0, z / length) : KivVec3();
            // Each face starts with its corner at the origin, so its first index names the vertex
            // its group shares.
            const int tip = mesh.m_vIndices[3 * face];
            EXPECT_TRUE(IsNear(mesh.m_vVertices[tip].m_vecNormal, expected)) << context << face;
            for (size_t other = 0; other < face; ++other)
            {
                EXPECT_EQ(mesh.m_vIndices[3 * other] == tip, groups[other] == groups[face])
                    << context << other << ", " << face;
            }
        }
    }
}

TEST_F(MeshLoading, AWideFanIsSmoothedAtItsTipInGroupsOfFacesWithinTheCrease)
{
    // A cone of many faces about its tip, whose normals lean so far from its axis that most lie
    // too far from the first for a quick join; those at 60 degrees split into four groups.
    constexpr int faces = 100000;
    // Opposite normals are 76 degrees apart at a lean of 38, so all fit within 80. At 60 degrees,
    // 0.25 + 0.75 * cos(turn) = cos(80) gives a turn of about 96 degrees per group, and 360 / 96
    // needs four.
    for (const auto& [lean, tipVertices] : {std::pair{38.0, 1u}, {60.0, 4u}})
    {
        const float drop = static_cast<float>(std::tan(lean * std::numbers::pi / 180));
        const auto rim = [drop](int i)
        {
            // The remainder brings the last face back to exactly the first rim point; the sine of
            // a full turn in floating point is not quite 0, and the corner would not be shared.
            const double angle = 2.0 * std::numbers::pi * (i % faces) / faces;
            return KivVec3(std::cos(angle), std::sin(angle), -drop);
        };
        std::vector<SSmoothVertex> corners;
        for (int i = 0; i < faces; ++i)
        {
            corners.insert(corners.end(), {{{}}, {rim(i)}, {rim(i + 1)}});
        }
        const SSmoothedMesh mesh = ComputeSmoothNormals(corners, 80);
        // Each rim corner is shared by two faces all but alike.
        EXPECT_EQ(mesh.m_vVertices.size(), faces + tipVertices) << lean;
        if (tipVertices == 1)
        {
            EXPECT_TRUE(
                IsNear(mesh.m_vVertices[mesh.m_vIndices[0]].m_vecNormal, c_vecUnitZ, 1e-4f));
        }
    }
}

TEST_F(MeshLoading, OnlyARegularFileOfAMeshesSizeIsRead)
{
    // A pipe would hold the reader up for ever, a sparse file would be read to its stated end, and
    // the system's report files state no size.
    const std::string pipe = m_cFolder.Path("pipe.obj");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string sparse = m_cFolder.Write("sparse.qtm", "1\n");
    // The file is extended without writing its contents. The cast comes before the shift because
    // 20 GiB does not fit an int.
    std::filesystem::resize_file(sparse, std::uintmax_t(20) << 30);
    const std::string report = m_cFolder.Path("report.obj");
    std::filesystem::create_symlink("/proc/self/maps", report);
    const std::string scene = m_cFolder.Write("sparse.fbx", "");
    std::filesystem::resize_file(scene, std::uintmax_t(20) << 30);

    for (const std::string& path : {pipe, sparse, report, scene})
    {
        SMeshAsset& mesh = AddMesh(BaseNameOfPath(path));
        mesh.Lods[0].Filename = path;
        EXPECT_FALSE(m_cAssets.LoadMesh(mesh, 0)) << path;
        EXPECT_TRUE(mesh.Lods[0].Indices.empty()) << path;
        EXPECT_THAT(m_cApp.TakeMessages(), Contains(HasSubstr(path)));
    }
}

TEST_F(MeshLoading, TheTangentFrameFollowsTheTextureOnASkin)
{
    const std::string corners = "vn 0 0 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    // Texture coordinates equal the positions here, so u runs along x and v along y.
    const SSkinVertex plain = ToSkinVertex(
        LoadMesh("a.obj", c_strSquare + corners + "f 1/1 2/2 3/3 4/4").Lods[0].Vertices[0]);
    EXPECT_TRUE(IsNear(plain.m_vTangent, c_vecUnitX));
    EXPECT_TRUE(IsNear(plain.m_vBinormal, c_vecUnitY));

    // Corners swap their u values, so u runs against x while v still follows y. The binormal must
    // stay +y; a cross product of normal and tangent alone would give -y.
    const SSkinVertex mirrored = ToSkinVertex(
        LoadMesh("b.obj", c_strSquare + corners + "f 1/2 2/1 3/4 4/3").Lods[0].Vertices[0]);
    EXPECT_TRUE(IsNear(mirrored.m_vTangent, -c_vecUnitX));
    EXPECT_TRUE(IsNear(mirrored.m_vBinormal, c_vecUnitY));
}

TEST_F(MeshLoading, EveryOrientationKeepsWindingAndNormalsTogether)
{
    SMeshAsset& mesh = LoadMesh("cube.obj", CubeObj(0, 1));
    // Both counters start below zero, so negative settings are loaded as well. The same file is
    // read again for each pair, with the normals flipped on every third one.
    for (mesh.Orient = -1; mesh.Orient <= 10; ++mesh.Orient)
    {
        for (mesh.Flip = -1; mesh.Flip <= 8; ++mesh.Flip)
        {
            mesh.FlipNormals = mesh.Flip % 3 == 0;
            m_cAssets.LoadMesh(mesh, 0);
            EXPECT_TRUE(IsWoundAsItsNormals(mesh.Lods[0])) << mesh.Orient << ", " << mesh.Flip;
        }
    }
    // The loop would also accept a wrong turn that is consistent in itself, so two results are
    // pinned down: (x, -z, y) and (z, x, y).
    EXPECT_EQ(CMeshOrientation(7, 0).Apply({1, 2, 3}), KivVec3(1, -3, 2));
    EXPECT_EQ(CMeshOrientation(4, 5).Apply({1, 2, 3}), KivVec3(3, 1, 2));
}

TEST_F(MeshLoading, MatchesWindingOnlyWhenAsked)
{
    // The corners run counterclockwise seen from +z, but the stated normals point to -z.
    SMeshAsset& mesh =
        LoadMesh("down.qtm", "1\n0 0 0 0 0 -1 0 0\n1 0 0 0 0 -1 1 0\n0 1 0 0 0 -1 0 1\n");
    EXPECT_FALSE(IsWoundAsItsNormals(mesh.Lods[0]));
    mesh.FixWinding = true;
    // Setting the flag does not touch geometry already loaded; the level has to be read again.
    EXPECT_TRUE(m_cAssets.LoadMesh(mesh, 0));
    EXPECT_TRUE(IsWoundAsItsNormals(mesh.Lods[0]));
}

TEST_F(MeshLoading, LowerLevelsKeepTheirSizeThroughChangesOfTheFirst)
{
    SMeshAsset& mesh = LoadMesh("first.obj", CubeObj(0, 2));
    mesh.Lods[1].Filename = m_cFolder.Write("second.obj", CubeObj(0, 4));
    const auto reach = [&mesh]
    {
        return std::ranges::max(mesh.Lods[1].Vertices, {},
                                [](const SMeshVertex& v) { return v.Position.x; })
            .Position.x;
    };
    m_cAssets.LoadMesh(mesh);
    // The second cube of 4 is divided by the size of the first, 4 / 2 = 2. Unitized, it is divided
    // by its own size and reaches 1.
    EXPECT_EQ(reach(), 2);
    SetMeshUnitized(mesh, true);
    EXPECT_EQ(reach(), 1);
    SetMeshUnitized(mesh, false);

    mesh.Lods[0].Filename = m_cFolder.Path("gone.obj");
    EXPECT_FALSE(m_cAssets.LoadMesh(mesh, 0));
    // A failed load of the first level must not disturb the scale the second one already has.
    EXPECT_EQ(reach(), 2);
    EXPECT_THAT(m_cApp.Messages(),
                ElementsAre("<warning>Mesh [" + mesh.Lods[0].Filename + "] failed to load.\n"));
    EXPECT_THAT(m_cAssets.GetMissingMeshFiles(), IsEmpty()) << "the level was loaded before";

    m_cFolder.Write("gone.obj", CubeObj(0, 8));
    EXPECT_TRUE(m_cAssets.LoadMesh(mesh, 0));
    // The second level was not read again, yet it follows the new first level: 4 / 8 = 0.5.
    EXPECT_EQ(reach(), 0.5f);
}

TEST_F(MeshLoading, DamagedFilesGiveASoundOrEmptyMesh)
{
    m_cModel.SetLeafQuads(true);
    const std::string intact =
        CubeObj(-1, 1) + "vt 0 1\nv 3e38 -3e38 1e-44\nf 1/1 2/1 4/1 8/1 7/1 5/1\n";
    SMeshAsset& mesh = AddMesh("Damaged");
    // A fixed seed and a generator whose sequence the standard defines make the same 400 files on
    // each run.
    std::minstd_rand random(1);
    for (int trial = 0; trial < 400; ++trial)
    {
        // Every other trial begins with a normal, so files with and without normals are both
        // damaged.
        std::string text = (trial % 2 == 0 ? "vn 0 0 1\n" : "") + intact;
        for (int edit = 0; edit < 4; ++edit)
        {
            const size_t place = random() % text.size();
            text[place] = "0123456789-/e \n"[random() % 15];
        }
        mesh.Lods[0].Filename =
            m_cFolder.Write("damaged.obj", text.substr(0, text.size() - random() % 40));
        m_cAssets.LoadMesh(mesh, 0);

        const SMeshGeometry& level = mesh.Lods[0];
        ASSERT_EQ(level.Indices.size() % 3, 0u);
        for (size_t corner = 0; corner < level.Indices.size(); ++corner)
        {
            const SMeshVertex& vertex = CornerOf(level, corner);
            // One infinite or undefined component survives the additions, so a single test covers
            // all four vectors.
            ASSERT_TRUE(
                (vertex.Position + vertex.Normal + vertex.Tangent + vertex.Binormal).IsFinite())
                << text;
        }
    }
}

TEST(MeshQuads, PairsFlatConvexNeighboursOnly)
{
    const std::vector<int> pair = {0, 1, 2, 0, 2, 3};
    // A triangle left without a partner is stored as a quad whose last corner is repeated.
    const std::vector<int> apart = {0, 1, 2, 2, 0, 2, 3, 3};
    EXPECT_THAT(MakeQuads({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, pair).Quads,
                ElementsAre(0, 1, 2, 3));
    // Here one corner is lifted out of the plane; in the next case corner 2 is pushed in, which
    // makes the outline concave.
    EXPECT_EQ(MakeQuads({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5f}}, pair).Quads, apart);
    EXPECT_EQ(MakeQuads({{0, 0, 0}, {3, -1, 0}, {1, 0, 0}, {3, 1, 0}}, pair).Quads, apart);

    // A long diamond starts on its short diagonal, whichever edge of the first triangle is shared.
    const std::vector<KivVec3> diamond = {{-3, 0, 0}, {0, -1, 0}, {3, 0, 0}, {0, 1, 0}};
    // The diagonals are 0-2 with length 6 and 1-3 with length 2, so the list begins at corner 1 or
    // 3.
    EXPECT_THAT(MakeQuads(diamond, pair).Quads, ElementsAre(1, 2, 3, 0));
    EXPECT_THAT(MakeQuads(diamond, {2, 0, 1, 0, 2, 3}).Quads, ElementsAre(3, 0, 1, 2));
}

TEST_F(MeshLoading, ALargeFileIsReadWholeWithoutProgressOrAWayToStop)
{
    std::string text = c_strSquare + "f 1 2 3 4\n";
    text.reserve(text.size() + 200000 * 8);
    for (int line = 0; line < 200000; ++line)
    {
        text += "v 0 0 0\n";
    }
    SMeshAsset mesh;
    mesh.Lods[0].Filename = m_cFolder.Write("large.obj", text);
    int updates = 0;
    m_cApp.m_fnDuringProgress = [&updates] { ++updates; };
    // A load that asked whether to go on would be cancelled, so success shows that it never asked.
    m_cApp.m_bCancelProgress = true;
    EXPECT_TRUE(LoadMeshLevel(mesh, 0));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(mesh.Lods[0].Indices.size(), 6u);
}
