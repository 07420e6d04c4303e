/*
 * Checks the navigation schemes of C3dCamera through the camera itself. Each test frames a box,
 * which places pivot and camera, then holds buttons or keys on the gesture application and sends
 * drags or wheel turns, and compares the matrix and pivot before and after. The application
 * decides which gesture is under way, so buttons are held there and not on the mouse state passed
 * along. Most numbers follow from the ten-unit box: its centre is the pivot and the camera stands
 * twenty units off.
 */
#include "scene/KivMouseState.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/tree_window/GestureApp.h"
#include "tree_window/3d_camera/3dCamera.h"
#include "tree_window/3d_camera/Navigation.h"
#include "xml/KivMasterXMLInterface.h"

#include <cmath>
#include <numbers>

namespace
{

using EType = CNavigation::EType;

// Its centre is (0, 0, 5) and its longest extent 10. The centre is off the origin, so a pivot left
// at zero would be noticed.
const KivBox c_boxTen{{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 10.0f}};

// The angle in degrees. Rounding can take the cosine of two equal directions just past 1, where
// acos gives NaN, hence the clamp.
float AngleBetween(const KivVec3& a, const KivVec3& b)
{
    const float cosine = std::clamp(Dot(a.Normalized(), b.Normalized()), -1.0f, 1.0f);
    return std::acos(cosine) * 180.0f / std::numbers::pi_v<float>;
}

// The rows of the matrix are the camera's axes, and it looks along the negative third one.
KivVec3 Forward(const KivMatrix4& matrix)
{
    return -matrix.GetRow(2).Normalized();
}

// Unit lengths and right angles alone would also let a mirrored matrix through; the cross product
// rules that out.
bool IsOrthonormal(const KivMatrix4& matrix)
{
    const KivVec3 x = matrix.GetRow(0);
    const KivVec3 y = matrix.GetRow(1);
    const KivVec3 z = matrix.GetRow(2);
    const auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
    return near(x.Length(), 1) && near(y.Length(), 1) && near(z.Length(), 1) &&
           near(Dot(x, y), 0) && near(Dot(y, z), 0) && near(Dot(x, z), 0) &&
           IsNear(Cross(x, y), z, 1e-4f);
}

class Navigation : public testing::Test
{
protected:
    /// A camera of the scheme, framed on the box with defaults.
    C3dCamera& Framed(EType type, const KivBox& box = c_boxTen)
    {
        // The scheme is chosen and taken over by Update before the box is framed, so that the
        // framing is done by that scheme.
        m_cCamera.GetNavigationTypeProperty()->SetInt(static_cast<int>(type));
        m_cCamera.Update();
        m_cCamera.FrameBox(box, {1, 0, 0}, {0, 0, 1}, 1.0f);
        return m_cCamera;
    }

    float PivotDistance() const
    {
        return Distance(m_cCamera.GetMatrix().GetTranslation(),
                        m_cCamera.GetNavigation().GetPivot());
    }

    void Drag(float dx, float dy)
    {
        bool reseat = false;
        m_cCamera.MouseMove(m_cMouse, dx, dy, reseat);
    }

    // Declared first, so that the application exists before the camera is built and until after it
    // is destroyed.
    CGestureApp m_cApp;
    C3dCamera m_cCamera;
    KivMouseState m_cMouse;
};

} // namespace

TEST_F(Navigation, LookingAtAPointKeepsTheHorizonLevel)
{
    for (const KivVec3& target : {KivVec3(10, 0, 0), {3, -4, 2}, {-1, 1, -6}, {0, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << target.x << " " << target.y << " " << target.z);
        const KivVec3 from{0, 0, 1};
        const KivMatrix3 rotation = CNavigation::LookRotation(from, target);
        const KivMatrix4 matrix(rotation, from);
        EXPECT_TRUE(IsOrthonormal(matrix));
        // A right axis without a z part is what makes the horizon level, and an up axis with z of
        // at least 0 keeps the view from being upside down.
        EXPECT_NEAR(rotation[0].z, 0.0f, 1e-6f);
        EXPECT_GE(rotation[1].z, 0.0f);
        // The target (0, 0, 0) lies straight below (0, 0, 1), so its x difference is 0 and the
        // comparison is skipped: such a look does not point at the target but comes out level, as
        // the check after the loop shows.
        if (!(target - from).IsZero() && (target - from).x != 0.0f)
        {
            EXPECT_TRUE(IsNear(Forward(matrix), (target - from).Normalized(), 1e-5f));
        }
    }
    // Straight down there is no direction to face but the one chosen.
    EXPECT_TRUE(IsNear(-CNavigation::LookRotation({0, 0, 5}, {0, 0, 0})[2], {-1, 0, 0}));
}

TEST_F(Navigation, FramingPutsTheBoxAheadAtTwiceItsSize)
{
    for (const EType type : {EType::Standard, EType::Trackball, EType::Traveler})
    {
        SCOPED_TRACE(static_cast<int>(type));
        Framed(type);
        const KivMatrix4 matrix = m_cCamera.GetMatrix();
        EXPECT_TRUE(IsOrthonormal(matrix));
        // Twice the longest extent of the box: 2 * 10.
        EXPECT_NEAR(PivotDistance(), 20.0f, 1e-3f);
        EXPECT_TRUE(IsNear(m_cCamera.GetNavigation().GetPivot(), c_boxTen.GetCenter(), 1e-4f));
        const KivVec3 toPivot = m_cCamera.GetNavigation().GetPivot() - matrix.GetTranslation();
        EXPECT_LT(AngleBetween(Forward(matrix), toPivot), 0.01f);
    }
}

TEST_F(Navigation, AFramedDragOfTenPixelsTurnsByTheSchemesStep)
{
    struct SCase
    {
        EType m_eType;
        float m_fDegrees;
    };
    // The turn is the rotation step times the pixels: 10 * 0.5 = 5 degrees, and 10 * 0.25 = 2.5
    // for the traveler.
    for (const auto& [type, degrees] :
         {SCase{EType::Standard, 5.0f}, {EType::Trackball, 5.0f}, {EType::Traveler, 2.5f}})
    {
        SCOPED_TRACE(static_cast<int>(type));
        Framed(type);
        const KivVec3 before = Forward(m_cCamera.GetMatrix());
        m_cApp.Hold({KivMouseButton::Left});
        Drag(10, 0);
        EXPECT_NEAR(AngleBetween(before, Forward(m_cCamera.GetMatrix())), degrees, 1e-2f);
        EXPECT_TRUE(IsOrthonormal(m_cCamera.GetMatrix()));
    }
}

TEST_F(Navigation, ADollyFollowsTheSchemeAndTheReversal)
{
    struct SCase
    {
        KivControlScheme m_eScheme;
        bool m_bReversed;
        float m_fFactor;
    };
    // Ten pixels change the distance by a tenth, from 20 to 22 or 18. The Max scheme goes the
    // other way from the default one, and the reversal flips either, so Max reversed equals
    // Default as it is.
    for (const auto& [scheme, reversed, factor] : {SCase{KivControlScheme::Default, false, 1.1f},
                                                   {KivControlScheme::Max, false, 0.9f},
                                                   {KivControlScheme::Max, true, 1.1f},
                                                   {KivControlScheme::Default, true, 0.9f}})
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(scheme) << reversed);
        Kiv3dCamera::SetReverseNavigation({.m_bZooming = reversed});
        m_cApp.m_eScheme = scheme;
        Framed(EType::Standard);
        if (scheme == KivControlScheme::Max)
        {
            // The Max scheme zooms with Alt, Control and the middle button, the default one with
            // left and middle together.
            m_cApp.m_bAltDown = m_cApp.m_bControlDown = true;
            m_cApp.Hold({KivMouseButton::Middle});
        }
        else
        {
            m_cApp.Hold({KivMouseButton::Left, KivMouseButton::Middle});
        }
        Drag(0, 10);
        EXPECT_NEAR(PivotDistance(), 20.0f * factor, 1e-3f);
        // The keys would otherwise still be held in the next case, which may belong to the other
        // scheme.
        m_cApp.m_bAltDown = m_cApp.m_bControlDown = false;
    }
    // The reversal is static, so it has to be put back for the tests that follow.
    Kiv3dCamera::SetReverseNavigation({});
}

TEST_F(Navigation, WheelZoomStopsShortOfThePivot)
{
    Framed(EType::Standard);
    m_cCamera.Wheel(m_cMouse, 120);
    // One notch of 120 adds 12 percent: 20 becomes 22.4.
    EXPECT_NEAR(PivotDistance(), 20.0f * 1.12f, 1e-3f);
    m_cCamera.Wheel(m_cMouse, -20000);
    // However far the wheel turns, a thousandth of the longest extent remains, 0.001 * 10 = 0.01.
    // At no distance at all there would be no direction from camera to pivot.
    EXPECT_NEAR(PivotDistance(), 0.001f * 10.0f, 1e-5f);
    EXPECT_TRUE(IsOrthonormal(m_cCamera.GetMatrix()));
}

TEST_F(Navigation, ADragWithoutGestureOnlyReplacesTheCameraBehindThePivot)
{
    Framed(EType::Standard);
    const KivVec3 pivot = m_cCamera.GetNavigation().GetPivot();
    const KivMatrix4 before = m_cCamera.GetMatrix();

    // Move the camera aside by hand; a drag with the right button alone puts it back in line.
    KivMatrix4 aside = before;
    // Three units along the camera's own right axis, so that it no longer looks at the pivot. The
    // distance grows from 20 to the root of 409, about 20.22.
    aside.SetTranslation(before.GetTranslation() + before.GetRow(0) * 3.0f);
    m_cCamera.SetMatrix(aside);
    m_cApp.Hold({KivMouseButton::Right});
    Drag(25, -8);

    const KivMatrix4 after = m_cCamera.GetMatrix();
    // The drag must not turn the view. It keeps the direction and the new distance of about 20.22,
    // and only the place changes, to the point that far behind the pivot.
    EXPECT_LT(AngleBetween(Forward(after), Forward(before)), 0.01f);
    EXPECT_TRUE(IsNear(after.GetTranslation() + Forward(after) * PivotDistance(), pivot, 1e-3f));
    EXPECT_NEAR(PivotDistance(), Distance(aside.GetTranslation(), pivot), 1e-3f);
}

TEST_F(Navigation, PanningMovesPivotAndCameraTogether)
{
    Framed(EType::Standard);
    const KivMatrix4 before = m_cCamera.GetMatrix();
    const KivVec3 pivot = m_cCamera.GetNavigation().GetPivot();
    m_cApp.Hold({KivMouseButton::Middle});
    Drag(10, 0);
    const KivVec3 moved = m_cCamera.GetNavigation().GetPivot() - pivot;
    // A zero move has no direction, so this must hold for the normalized vector below to mean
    // anything.
    EXPECT_GT(moved.Length(), 0.0f);
    // The pivot goes against the drag, to the left for a drag to the right, which makes the scene
    // appear to follow the mouse.
    EXPECT_NEAR(Dot(moved.Normalized(), before.GetRow(0)), -1.0f, 1e-4f);
    EXPECT_TRUE(
        IsNear(m_cCamera.GetMatrix().GetTranslation() - before.GetTranslation(), moved, 1e-4f));
}

TEST_F(Navigation, TravelerWalksLevelUnlessShiftIsHeld)
{
    for (const bool shift : {false, true})
    {
        SCOPED_TRACE(shift);
        m_cApp.m_bShiftDown = false;
        Framed(EType::Traveler);
        // Look down a little first.
        m_cCamera.Wheel(m_cMouse, -600);
        const KivMatrix4 before = m_cCamera.GetMatrix();
        const float distance = PivotDistance();
        // With a level look, walking level and walking along the view would be the same step, and
        // the two cases could not be told apart.
        ASSERT_LT(Forward(before).z, -0.1f);

        m_cApp.m_bShiftDown = shift;
        m_cApp.Hold({KivMouseButton::Left});
        Drag(0, 40);
        const KivVec3 step = m_cCamera.GetMatrix().GetTranslation() - before.GetTranslation();
        EXPECT_GT(step.Length(), 0.0f);
        if (shift)
        {
            // With Shift the step follows the view, here downward; without it the height stays as
            // it was.
            EXPECT_TRUE(IsNear(step.Normalized(), Forward(before), 1e-4f));
        }
        else
        {
            EXPECT_NEAR(step.z, 0.0f, 1e-5f);
        }
        // The pivot is carried along, so walking does not bring the camera nearer to it.
        EXPECT_NEAR(PivotDistance(), distance, 1e-3f);
    }
    m_cApp.m_bShiftDown = false;
}

TEST_F(Navigation, TrackballFramingMakesAnOrthonormalViewOfSkewAxes)
{
    Framed(EType::Trackball);
    // The second axis leans toward the first, with a dot product of 0.5, so using the two as they
    // stand would give a skewed matrix.
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {0.5f, 0, 1}, 1.0f);
    EXPECT_TRUE(IsOrthonormal(m_cCamera.GetMatrix()));
    EXPECT_NEAR(PivotDistance(), 20.0f, 1e-3f);

    // Parallel axes make no orientation; the camera is framed as the standard scheme frames it.
    m_cCamera.FrameBox(c_boxTen, {1, 0, 0}, {2, 0, 0}, 1.0f);
    EXPECT_TRUE(IsOrthonormal(m_cCamera.GetMatrix()));
    EXPECT_NEAR(PivotDistance(), 20.0f, 1e-3f);
}

TEST_F(Navigation, SwitchingSchemesCarriesTheStateAndRealigns)
{
    Framed(EType::Standard);
    m_cCamera.GetNavigation().SetPivot({1, 2, 3});
    CNavigation* before = &m_cCamera.GetNavigation();

    // Setting the type that is already in use must keep the navigation object, not replace it by a
    // fresh one.
    m_cCamera.GetNavigationTypeProperty()->SetInt(0);
    m_cCamera.Update();
    EXPECT_EQ(&m_cCamera.GetNavigation(), before);

    m_cCamera.GetNavigationTypeProperty()->SetInt(2);
    m_cCamera.Update();
    // Fetched anew after Update, because a change of type may put another object in place of the
    // earlier one.
    const CNavigation& traveler = m_cCamera.GetNavigation();
    EXPECT_EQ(traveler.GetType(), EType::Traveler);
    EXPECT_FLOAT_EQ(traveler.GetLongestExtent(), 10.0f);
    // The traveler's own steps, and its camera made level.
    EXPECT_FLOAT_EQ(traveler.GetRotationStep(), 0.25f);
    EXPECT_NEAR(m_cCamera.GetMatrix().GetRow(0).z, 0.0f, 1e-5f);

    // No scheme has the number 7. The camera keeps the one it has and prints a message.
    m_cCamera.GetNavigationTypeProperty()->SetInt(7);
    m_cCamera.Update();
    EXPECT_EQ(m_cCamera.GetNavigation().GetType(), EType::Traveler);
    EXPECT_TRUE(m_cApp.Printed("Default reached in C3dCamera::Calculate( )"));
}

TEST_F(Navigation, KeysMissingFromADocumentTakeTheirDefaults)
{
    KivMasterXMLInterface xml;
    xml.New("Navigation", "");
    m_cCamera.GetNavigation().ReadXml(xml);
    // The document has no keys at all, so this is the default and not a value that was read.
    EXPECT_FLOAT_EQ(m_cCamera.GetNavigation().GetRotationStep(), 0.5f);
    KivMasterXMLInterface defaults;
    defaults.New("Navigation", "");
    m_cCamera.GetNavigation().WriteXml(defaults);
    EXPECT_EQ(defaults.ReadFloat("m_boxExtents_min_0"), -1.0f);
    EXPECT_EQ(defaults.ReadFloat("m_boxExtents_max_2"), 1.0f);

    // What is written reads back.
    Framed(EType::Standard);
    // Moved away from the centre of the box, so that the pivot read back can't have been derived
    // from the extents.
    m_cCamera.GetNavigation().SetPivot({1, 2, 3});
    KivMasterXMLInterface written;
    written.New("Navigation", "");
    m_cCamera.GetNavigation().WriteXml(written);
    // Only its navigation reads the document, and it is never framed, so everything compared below
    // must come from what was written.
    C3dCamera copy;
    copy.GetNavigation().ReadXml(written);
    EXPECT_TRUE(IsNear(copy.GetNavigation().GetPivot(), {1, 2, 3}));
    EXPECT_FLOAT_EQ(copy.GetNavigation().GetLongestExtent(), 10.0f);
    EXPECT_FLOAT_EQ(copy.GetNavigation().GetTranslationStep(), 0.1f);
    EXPECT_TRUE(IsNear(copy.GetNavigation().GetCameraToPivot(),
                       m_cCamera.GetNavigation().GetCameraToPivot(), 1e-4f));
}

TEST_F(Navigation, ScalingTheSceneScalesPivotAndPlace)
{
    Framed(EType::Standard);
    // Kept from before the scaling, because both the scaled place and the later check after the
    // new pivot are measured against it.
    const KivVec3 position = m_cCamera.GetMatrix().GetTranslation();
    const KivVec3 forward = Forward(m_cCamera.GetMatrix());
    m_cCamera.ScaleScene(0.5f);
    // The centre (0, 0, 5) becomes (0, 0, 2.5).
    EXPECT_TRUE(IsNear(m_cCamera.GetNavigation().GetPivot(), c_boxTen.GetCenter() * 0.5f));
    EXPECT_TRUE(IsNear(m_cCamera.GetMatrix().GetTranslation(), position * 0.5f, 1e-4f));
    EXPECT_TRUE(IsNear(Forward(m_cCamera.GetMatrix()), forward, 1e-4f));

    // A new pivot turns the camera toward it where it stands.
    m_cCamera.GetNavigation().SetPivotAndRealign({0, 0, 0});
    const KivMatrix4 matrix = m_cCamera.GetMatrix();
    EXPECT_TRUE(IsNear(matrix.GetTranslation(), position * 0.5f, 1e-4f));
    // With the pivot at the origin, the way to it is the camera's own position negated.
    EXPECT_TRUE(IsNear(Forward(matrix), (-matrix.GetTranslation()).Normalized(), 1e-4f));
}
