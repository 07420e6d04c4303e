/*
 * Writes a display system's settings to XML, reads them into another and compares the two, then
 * reads blocks with bad or missing entries and reads during an undo. What matters is which state
 * survives: the projection types, the camera's placement, the current viewport and the projection
 * objects themselves. The last test carries a placement between viewports by navigation commands
 * and brings back the one that was read. Messages collected by the test application show whether
 * an entry was missed.
 */
#include "scene/Kiv3dCamera.h"
#include "tests/support/TestApp.h"
#include "tree_window/3d_display_system/3dDisplaySystem.h"
#include "xml/KivMasterXMLInterface.h"

#include <gmock/gmock.h>

namespace
{

using testing::ElementsAre;

class ViewportSettings : public testing::Test
{
protected:
    /// Makes the viewport under a window position current, as the mouse does.
    static void Hover(C3dDisplaySystem& view, int x, int y)
    {
        // Positions count from the lower left. With four viewports in 800 by 600, (100, 100) is in
        // the lower left one, (600, 500) in the upper right and (100, 500) in the upper left.
        KivMouseState mouse;
        mouse.SetPosition(KivVector2(static_cast<float>(x), static_cast<float>(y)));
        bool cursorMoved = false;
        view.MouseMove(mouse, 1.0f, 0.0f, cursorMoved, 1.0f);
    }

    static std::array<EProjectionType, c_iViewportCount> Types(const C3dDisplaySystem& view)
    {
        // Indexed by viewport number, in the order upper left, lower left, upper right, lower
        // right.
        std::array<EProjectionType, c_iViewportCount> types{};
        for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
        {
            types[viewport] = view.GetProjection(viewport).GetProjectionType();
        }
        return types;
    }

    static void ExpectNear(const KivMatrix4& actual, const KivMatrix4& expected)
    {
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
        }
    }

    CTestApp m_cApp;
};

TEST_F(ViewportSettings, ProjectionTypesCameraAndTheCurrentViewportSurviveSavingAndReading)
{
    C3dDisplaySystem saved;
    // The view needs a size and the layout of four before Hover() can tell one viewport from
    // another.
    saved.Resize(800, 600);
    saved.SetLayout(ELayout::LO_FOUR);
    saved.SetViewportProjection(VIEWPORT_UPPER_LEFT, EProjectionType::Perspective);
    saved.SetViewportProjection(VIEWPORT_LOWER_RIGHT, EProjectionType::XZPlane);
    KivMatrix4 placement(KivMatrix3(), {12.0f, -30.0f, 8.0f});
    placement.Rotate(c_vecUnitX, 80.0f);
    saved.GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera()->SetMatrix(placement);
    Hover(saved, 100, 100);
    ASSERT_EQ(saved.GetCurrentViewport(), VIEWPORT_LOWER_LEFT);

    KivMasterXMLInterface xml;
    xml.New("Extra");
    saved.WriteXml(xml);
    C3dDisplaySystem read;
    read.ReadXml(xml);

    EXPECT_THAT(Types(read), ElementsAre(EProjectionType::Perspective, EProjectionType::XZPlane,
                                         EProjectionType::Perspective, EProjectionType::XZPlane));
    ExpectNear(read.GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera()->GetMatrix(), placement);
    EXPECT_EQ(read.GetCurrentViewport(), VIEWPORT_LOWER_LEFT);
    EXPECT_EQ(read.GetSingleViewport(), VIEWPORT_LOWER_LEFT);
    EXPECT_EQ(m_cApp.Messages(), std::vector<std::string>());

    // And the second write is the first.
    KivMasterXMLInterface again;
    again.New("Extra");
    read.WriteXml(again);
    EXPECT_EQ(again.SaveToBuffer(), xml.SaveToBuffer());
}

TEST_F(ViewportSettings, StoredNumbersThatNameNoViewportOrProjectionGiveTheDefaults)
{
    KivMasterXMLInterface xml;
    xml.New("Extra");
    xml.BeginChild("Projection_Types");
    // 9 and -1 lie past either end of the types and give the defaults of their viewports, while 4
    // is a scene camera. The lower right has no entry and gets its default too.
    xml.WriteInt("PT_UPPER_LEFT", 9);
    xml.WriteInt("PT_LOWER_LEFT", -1);
    xml.WriteInt("PT_UPPER_RIGHT", 4);
    xml.Parent();
    xml.WriteInt("Current_Projection", 7);

    C3dDisplaySystem view;
    view.ReadXml(xml);
    EXPECT_THAT(Types(view), ElementsAre(EProjectionType::XYPlane, EProjectionType::XZPlane,
                                         EProjectionType::SceneCamera, EProjectionType::YZPlane));
    // Reading keeps the scene camera type even though the view has no cameras, so its camera is
    // null and callers have to allow for that.
    EXPECT_EQ(view.GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera(), nullptr);
    EXPECT_EQ(view.GetCurrentViewport(), VIEWPORT_UPPER_RIGHT);
    EXPECT_EQ(view.GetSingleViewport(), VIEWPORT_UPPER_RIGHT);
    EXPECT_TRUE(m_cApp.Printed("Failed to locate node 'Grid_Lower_Right'"));
    EXPECT_TRUE(m_cApp.Printed("Failed to locate node 'Projection_Upper_Left'"));

    xml.New("Extra");
    xml.WriteInt("Current_Projection", -1);
    view.ReadXml(xml);
    EXPECT_EQ(view.GetCurrentViewport(), VIEWPORT_UPPER_RIGHT);
}

TEST_F(ViewportSettings, ABlockWithoutTypesKeepsTheProjectionsAndSaysSoOnce)
{
    C3dDisplaySystem view;
    // The default here is the XZ plane, so a YZ plane that remains shows that no defaults were
    // applied.
    view.SetViewportProjection(VIEWPORT_LOWER_LEFT, EProjectionType::YZPlane);
    KivMasterXMLInterface xml;
    xml.New("Extra");
    view.ReadXml(xml);

    EXPECT_EQ(view.GetProjection(VIEWPORT_LOWER_LEFT).GetProjectionType(),
              EProjectionType::YZPlane);
    const std::vector<std::string> messages = m_cApp.Messages();
    EXPECT_EQ(
        std::ranges::count_if(messages, [](const std::string& message)
                              { return message.find("'Projection_Types'") != std::string::npos; }),
        1);
}

TEST_F(ViewportSettings, UndoKeepsTheProjectionObjects)
{
    C3dDisplaySystem view;
    KivMasterXMLInterface xml;
    xml.New("Extra");
    view.WriteXml(xml);
    const CProjection* before = &view.GetProjection(VIEWPORT_UPPER_LEFT);

    // During an undo the values are read into the existing projections, so pointers to them stay
    // good. An ordinary read puts new ones in their place, and a pointer from before must be
    // fetched again.
    m_cApp.m_bApplyingUndo = true;
    view.ReadXml(xml);
    EXPECT_EQ(&view.GetProjection(VIEWPORT_UPPER_LEFT), before);
    m_cApp.m_bApplyingUndo = false;
    view.ReadXml(xml);
    EXPECT_NE(&view.GetProjection(VIEWPORT_UPPER_LEFT), before);
}

TEST_F(ViewportSettings, AViewIsCopiedPastedAndRestoredInTheCurrentViewport)
{
    C3dDisplaySystem saved;
    saved.Resize(800, 600);
    saved.SetLayout(ELayout::LO_FOUR);
    saved.SetViewportProjection(VIEWPORT_UPPER_LEFT, EProjectionType::Perspective);
    // Taken after the upper left changed its type, since that replaces the projection.
    Kiv3dCamera& left = *saved.GetProjection(VIEWPORT_UPPER_LEFT).GetCamera();
    Kiv3dCamera& right = *saved.GetProjection(VIEWPORT_UPPER_RIGHT).GetCamera();
    const KivMatrix4 placement(KivMatrix3(), {12.0f, -30.0f, 8.0f});
    right.SetMatrix(placement);

    // Copied in one view and pasted in the other.
    Hover(saved, 600, 500);
    // 0 copies the current view, 1 pastes it and 2 returns to the view that the document was read
    // with. 3 is no command.
    saved.NavigationCommand(0);
    Hover(saved, 100, 500);
    ASSERT_EQ(saved.GetCurrentViewport(), VIEWPORT_UPPER_LEFT);
    const int redraws = m_cApp.m_iRedrawRequests;
    saved.NavigationCommand(1);
    ExpectNear(left.GetMatrix(), placement);
    EXPECT_GT(m_cApp.m_iRedrawRequests, redraws);

    // A document's view returns after navigating away; an unknown command does nothing.
    KivMasterXMLInterface xml;
    xml.New("Extra");
    // The upper left is current now and holds the pasted placement, so that is the view to be
    // restored after reading.
    saved.WriteXml(xml);
    C3dDisplaySystem read;
    read.ReadXml(xml);
    Kiv3dCamera& camera = *read.GetProjection(read.GetCurrentViewport()).GetCamera();
    camera.SetMatrix(KivMatrix4(KivMatrix3(), {1.0f, 2.0f, 3.0f}));
    read.NavigationCommand(3);
    EXPECT_EQ(camera.GetMatrix().GetTranslation(), KivVec3(1.0f, 2.0f, 3.0f));
    read.NavigationCommand(2);
    ExpectNear(camera.GetMatrix(), placement);
}

} // namespace
