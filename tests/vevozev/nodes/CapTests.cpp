/*
 * Builds caps on the end of a synthetic branch and checks the disc geometry, the changes made to
 * the bark and the positions used for level of detail. The fixture writes one ring of bark
 * vertices and, behind it, an equally long ring for the lip; the cap then creates its disc in its
 * own skin but moves and retextures the vertices in the branch skin. Parameters of the cap have to
 * be set before Build is called. Each Build writes the bark positions and texture coordinates
 * anew, so a test can build several times.
 */
#include "nodes/Cap.h"
#include "tests/support/VectorMatchers.h"

#include <set>

namespace
{

/// The end of a branch of radius 2 that points up, with room for a lip.
class Cap : public testing::Test
{
protected:
    // The ring does not start at zero, so an index that leaves out the start lands on vertices
    // that belong to something else.
    static constexpr int c_iRingStart = 5;

    void Build(int ringSize, int rings, const SCapSurroundings& surroundings = {})
    {
        end.m_vPosition = {0, 0, 10};
        end.m_fRingRadius = 2;
        end.m_iRingStart = c_iRingStart;
        // The ring repeats its first vertex at the end as a texture seam, hence one vertex more
        // than there are sides.
        end.m_iRingCount = ringSize + 1;

        branch.ReserveVertices(c_iRingStart + 2 * end.m_iRingCount);
        for (int column = 0; column <= ringSize; ++column)
        {
            // The modulo gives the seam column exactly the angle of column 0; a full turn computed
            // in floats would leave a tiny gap.
            const float angle = c_fTwoPi * static_cast<float>(column % ringSize) / ringSize;
            Bark(column).m_vNormal = {std::cos(angle), std::sin(angle), 0};
            Bark(column).m_vPosition = end.m_vPosition + Bark(column).m_vNormal * 2;
            Bark(column).m_vTexcoord.y = Bark(column).m_vDetailTexcoord.y = 0.5f;
            Bark(column).m_vWindBranch.x = 7;
            Lip(column).m_fWindNonBranchZ = 3;
            Lip(column).m_vBranchBlendTexcoord.z = 0.5f;
        }

        cap.m_pSpineVertex = &end;
        cap.m_nNumRings = rings;
        cap.Build(branch, surroundings);
    }

    SSkinVertex& Bark(int column) { return branch.GetVertex(c_iRingStart + column); }
    // The lip ring follows the bark ring directly, so with four sides Lip(0) is Bark(5) and Lip(4)
    // is Bark(9).
    SSkinVertex& Lip(int column) { return Bark(end.m_iRingCount + column); }
    const SSkinVertex& Disc(int index) const { return cap.GetSkin().GetVertex(index); }

    SSpinePoint end;
    CSkin branch;
    CCap cap;
};

TEST_F(Cap, ASlopedDiscMeetsTheBranchAndLengthensItsBark)
{
    cap.m_fSlope = 0.5f;
    cap.m_fLengthReference = 10;
    cap.m_fVPerLength = 0.1f;
    cap.m_sBaseTexCoordSettings.m_bVAbsolute = true;
    cap.m_sDetailTexCoordSettings = {.m_fVTile = 8, .m_bClampV = true, .m_fClampTop = 0.25f};
    Build(8, 3, {.m_bQuads = true});

    // Three rings count the centre as the last: 8 + 8 + 1 vertices. The band between the outer two
    // gives 16 triangles and the centre 8, which as quads are 8 faces and 4 faces.
    EXPECT_EQ(cap.GetSkin().GetVertexCount(), 17);
    EXPECT_EQ(cap.GetSkin().GetTriangleCount(), 24);
    EXPECT_EQ(cap.GetSkin().GetFaceCount(), 12);
    for (int column = 0; column <= 8; ++column)
    {
        // The disc has no seam vertex, so bark columns 0 and 8 both meet disc vertex 0.
        EXPECT_EQ(Bark(column).m_vPosition, Disc(column % 8).m_vPosition);
    }

    // A slope of 0.5 over a radius of 2 lifts this side by 1, from 10 to 11, and the centre by
    // half of that.
    EXPECT_TRUE(IsNear(Disc(0).m_vPosition, {2, 0, 11}));
    EXPECT_TRUE(IsNear(Disc(12).m_vPosition, {-1, 0, 10}));
    EXPECT_TRUE(IsNear(Disc(16).m_vPosition, {0, 0, 10.5f}));
    // The disc texture is centred on 0.5. This vertex lies at half the radius, so it reaches half
    // way to the edge at 1.
    EXPECT_NEAR(Disc(8).m_vTexcoord.x, 0.75f, 1e-6f);
    EXPECT_EQ(Disc(16).m_vWindBranch.x, 7.0f);
    EXPECT_FALSE(cap.GetSkin().HasPartialTriangles());

    EXPECT_FLOAT_EQ(Bark(8).m_vTexcoord.y, 0.55f);
    EXPECT_FLOAT_EQ(Bark(8).m_vDetailTexcoord.y, 0.25f);
    EXPECT_FLOAT_EQ(Bark(2).m_vDetailTexcoord.y, 0.9f * 0.25f);

    cap.m_fSlope = -0.5f;
    cap.m_fLengthReference = 0;
    // The negative slope raises the opposite side, and a growth of 0.5 halves the lift of 1.
    Build(8, 3, {.m_fGrowth = 0.5f});
    EXPECT_TRUE(IsNear(Disc(4).m_vPosition, {-2, 0, 10.5f}));
    // This column was raised too, but with a length reference of 0 its V stays as the branch set
    // it.
    EXPECT_EQ(Bark(4).m_vTexcoord.y, 0.5f);
    EXPECT_FALSE(cap.GetSkin().HasQuads());
}

TEST_F(Cap, QuadsAndTrianglesCoverTheSameDiscAndFaceOutward)
{
    cap.m_fAngle = c_fHalfPi;
    // An odd ring leaves one centre triangle without a partner, so the quad list must also hold a
    // face with a repeated corner.
    for (const auto& [ringSize, rings] : {std::pair(7, 2), std::pair(7, 4), std::pair(8, 3)})
    {
        Build(ringSize, rings, {.m_bQuads = true});
        // The copy gets its indices from the quad list, so that the area below is measured for
        // both ways of covering the disc.
        CSkin quads = cap.GetSkin();
        quads.SetQuads(cap.GetSkin().GetQuadIndices(), false);

        // Exporters take a quad whose last two corners coincide for a triangle; any other
        // repeated corner would make a degenerate face.
        const std::span<const int> corners = cap.GetSkin().GetQuadIndices();
        for (size_t first = 0; first < corners.size(); first += 4)
        {
            const std::set<int> distinct(corners.begin() + first, corners.begin() + first + 3);
            EXPECT_EQ(distinct.size(), 3u);
            EXPECT_FALSE(distinct.contains(corners[first + 3]) &&
                         corners[first + 3] != corners[first + 2]);
        }

        for (const CSkin* skin : {&cap.GetSkin(), &quads})
        {
            float upwardArea = 0.0f;
            for (int first = 0; first < skin->GetIndexCount(); first += 3)
            {
                const auto corner = [&](int i)
                { return Disc(skin->GetIndex(first + i)).m_vPosition; };
                // The area is signed: a face wound the wrong way is subtracted, so a right total
                // shows both full cover and outward winding.
                upwardArea += Cross(corner(1) - corner(0), corner(2) - corner(0)).z / 2;
            }
            // A regular polygon with n corners and radius r has the area n * r * r * sin(2 pi / n)
            // / 2, which for r = 2 is 2 * n * sin(2 pi / n).
            EXPECT_NEAR(upwardArea, 2 * ringSize * std::sin(c_fTwoPi / ringSize), 1e-4f);
        }
        for (const SSkinVertex& vertex : cap.GetSkin().GetVertices())
        {
            EXPECT_TRUE(IsNear(vertex.m_vNormal, c_vecUnitZ));
            EXPECT_TRUE(IsNear(vertex.m_vTangent, -c_vecUnitY));
        }
    }

    // A single ring leaves nothing to span, and the disc of the previous build must not linger.
    Build(8, 1);
    EXPECT_FALSE(cap.GetSkin().HasVertices());
}

TEST_F(Cap, TheDisplacementMapIsStretchedToTheAmount)
{
    std::vector<KivVector2> sampled;
    cap.m_fScale = 3;
    cap.SetDisplacementMapping(0.25f, 0, 2, c_fHalfPi);
    Build(5, 2,
          {.m_fnSample =
               [&](float u, float v)
           {
               sampled.emplace_back(u, v);
               return v / 10;
           },
           .m_fAmount = 1,
           .m_fnAmountCurve = [](float distance) { return 1 + distance; }});

    // One sample is taken for each of the five corners, then one for the centre.
    ASSERT_EQ(sampled.size(), 6u);
    // Corner 0 lies 0.5 from the texture's centre along U. The scale of 2 makes that 1, the
    // quarter turn points it along V, and the offset moves U from 0.5 to 0.75.
    EXPECT_LT(sampled[0].Distance({0.75f, 1.5f}), 1e-5f);
    EXPECT_LT(sampled[5].Distance({0.75f, 0.5f}), 1e-5f);
    // Corner 0 has the highest sample and gets the full lift: amount 1, times 2 from the curve at
    // the rim, times scale 3.
    EXPECT_NEAR(Disc(0).m_vPosition.z, 16, 1e-4f);
    // Corner 2 shares the lowest sample, about -0.03, and stays level with the branch end: samples
    // are stretched over their own range, not used as heights.
    EXPECT_NEAR(Disc(2).m_vPosition.z, 10, 1e-4f);
    EXPECT_NEAR(Disc(5).m_vPosition.z, 11.5f, 1e-4f);
}

TEST_F(Cap, ABorderNarrowsTheDiscAndALipJoinsItToTheBark)
{
    cap.m_fBorder = 0.25f;
    cap.m_fOffset = 0.5f;
    cap.m_sBaseTexCoordSettings.m_fVTile = 1;
    Build(4, 2);

    const SSkinVertex& lipSeam = Bark(9);
    EXPECT_TRUE(IsNear(Bark(0).m_vPosition, {2, 0, 10}));
    // The border takes a quarter off the radius of 2, and the offset lifts the disc by 0.5. The
    // bark itself stays at the full radius, so the lip has to bridge the two.
    EXPECT_TRUE(IsNear(lipSeam.m_vPosition, {1.5f, 0, 10.5f}));
    EXPECT_TRUE(IsNear(lipSeam.m_vNormal, KivVec3(1, 0, 1).Normalized()));
    // The lip runs 0.5 inward and 0.5 up, so its V grows by that slanted length, the root of 0.5,
    // at one tile per unit.
    EXPECT_FLOAT_EQ(lipSeam.m_vTexcoord.y, 0.5f + std::sqrt(0.5f));
    EXPECT_EQ(lipSeam.m_vBranchBlendTexcoord.z, 1) << "not blended";
    EXPECT_EQ(lipSeam.m_fWindNonBranchZ, 3) << "as the branch built it";

    // With these flags the disc collapses into the branch end while the lip keeps its place; the
    // next call collapses the lip.
    cap.SetLodPositions(branch, true, false);
    EXPECT_EQ(Disc(1).m_vLodPosition, end.m_vPosition);
    EXPECT_EQ(lipSeam.m_vLodPosition, lipSeam.m_vPosition);
    cap.SetLodPositions(branch, false, true);
    EXPECT_EQ(lipSeam.m_vLodPosition, end.m_vPosition);
    // The vertex just before the ring belongs to the rest of the branch and must not be touched.
    EXPECT_EQ(Bark(-1).m_vLodPosition, KivVec3());
}

} // namespace
