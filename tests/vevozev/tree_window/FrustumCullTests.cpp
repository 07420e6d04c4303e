#include "tree_window/3d_camera/FrustumCull.h"

#include <gtest/gtest.h>

namespace
{

/// GL's matrix for glOrtho (-1, 1, -2, 2, 1, 11), column by column.
constexpr std::array<double, 16> c_adOrtho = {1.0, 0, 0,    0, 0, 0.5, 0,    0,
                                              0,   0, -0.2, 0, 0, 0,   -1.2, 1};
constexpr std::array<double, 16> c_adIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

TEST(FrustumCull, ASphereJustBeyondAPlaneIsCulledAndOneTouchingItIsNot)
{
    CFrustumCull frustum;
    frustum.ExtractPlanes(c_adOrtho, c_adIdentity);

    // The box runs from x -1 to 1, y -2 to 2 and z -1 to -11 (the camera looks down -Z).
    struct SCase
    {
        const char* m_pPlane;
        KivVec3 m_vecOutward; ///< Unit step out of the box through that plane.
        KivVec3 m_vecOnPlane;
    };
    const float radius = 0.5f;
    for (const auto& [plane, outward, onPlane] : {SCase{"right", {1, 0, 0}, {1, 0, -5}},
                                                  {"left", {-1, 0, 0}, {-1, 0, -5}},
                                                  {"bottom", {0, -1, 0}, {0, -2, -5}},
                                                  {"top", {0, 1, 0}, {0, 2, -5}},
                                                  {"far", {0, 0, -1}, {0, 0, -11}},
                                                  {"near", {0, 0, 1}, {0, 0, -1}}})
    {
        SCOPED_TRACE(plane);
        EXPECT_TRUE(frustum.IsSphereOutside(onPlane + outward * radius, radius));
        EXPECT_FALSE(frustum.IsSphereOutside(onPlane + outward * (radius - 0.001f), radius));
    }
    EXPECT_FALSE(frustum.IsSphereOutside({0, 0, -5}, 0.0f));
    EXPECT_NEAR(frustum.GetPlane(CFrustumCull::Far).w, 11.0f, 1e-5f);
}

TEST(FrustumCull, PlanesFollowTheModelView)
{
    // The camera moved 100 along x: the scene's origin is now far to its left.
    std::array<double, 16> modelview = c_adIdentity;
    modelview[12] = -100.0;
    CFrustumCull frustum;
    frustum.ExtractPlanes(c_adOrtho, modelview);
    EXPECT_TRUE(frustum.IsSphereOutside({0, 0, -5}, 1.0f));
    EXPECT_FALSE(frustum.IsSphereOutside({100, 0, -5}, 1.0f));
}

TEST(FrustumCull, NothingIsOutsidePlanesNeverExtracted)
{
    EXPECT_FALSE(CFrustumCull().IsSphereOutside({1e6f, 0, 0}, 0.0f));
}
