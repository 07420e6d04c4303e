/*
 * Feeds small generated pictures to the dialog that cuts a mesh out of a texture, changes its
 * settings through the child widgets and checks the outline, the mesh and the shown numbers. The
 * outline lies in a square from -1 to 1 on both axes, whatever the size of the picture in pixels.
 * Later tests cover saving, replacing a level of an existing mesh, the wheel, closing and dragging
 * the pivot.
 */
#include "asset_panes/OptimalMeshDialog.h"
#include "asset_panes/OptimalMeshWidget.h"
#include "tests/vevozev/asset_panes/PaneFixture.h"
#include "widgets/DoubleSpinBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>

#include <chrono>

namespace
{

class OptimalMeshDialog : public CPaneTest
{
protected:
    OptimalMeshDialog()
    {
        m_cDialog.resize(465, 476);
        m_cDialog.show();
    }

    template <typename TWidget = QWidget>
    TWidget& Child(const char* name)
    {
        auto* child = m_cDialog.findChild<TWidget*>(name);
        EXPECT_NE(child, nullptr) << name;
        return *child;
    }

    std::string Label(const char* name) { return Child<QLabel>(name).text().toStdString(); }

    // Entry 1 of the style list is the grid. The steps count lines of points and not cells: 2 by 5
    // steps give 10 vertices and 8 triangles before any are dropped.
    void UseGrid(int widthSteps, int heightSteps)
    {
        Child<QComboBox>("m_pwStyle").setCurrentIndex(1);
        Child<CDoubleSpinBox>("m_pwGridWidthSteps").setValue(widthSteps);
        Child<CDoubleSpinBox>("m_pwGridHeightSteps").setValue(heightSteps);
    }

    // A point is inside a triangle when it lies on the same side of all three edges. Both signs
    // are accepted, so the winding does not matter, and a point on an edge counts as inside.
    static bool IsInside(const SCutoutOutline& outline, const KivVector2& point)
    {
        const auto side = [](const KivVector2& a, const KivVector2& b, const KivVector2& p)
        { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
        for (size_t first = 0; first + 2 < outline.m_vTriangles.size(); first += 3)
        {
            const KivVector2& a = outline.m_vPoints[outline.m_vTriangles[first]];
            const KivVector2& b = outline.m_vPoints[outline.m_vTriangles[first + 1]];
            const KivVector2& c = outline.m_vPoints[outline.m_vTriangles[first + 2]];
            const float ab = side(a, b, point);
            const float bc = side(b, c, point);
            const float ca = side(c, a, point);
            if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0))
            {
                return true;
            }
        }
        return false;
    }

    COptimalMeshDialog m_cDialog;
};

TEST_F(OptimalMeshDialog, AnOpaqueSquareIsOneQuadCoveringAllButTheLastPixelRowAndColumn)
{
    m_cDialog.SetTexture(WritePicture("opaque.png", 256, 256, [](int, int) { return 0xFF336699; }));
    UseGrid(2, 2);
    EXPECT_EQ(Label("m_pwVertices"), "4");
    EXPECT_EQ(Label("m_pwTriangles"), "2");
    // The quad spans 255 of the 256 pixels each way, and 255 / 256 squared is 0.992203.
    EXPECT_EQ(Label("m_pwCoverage"), "99.2203%");
    EXPECT_TRUE(Child("m_pwOK").isEnabled());
    Screenshot(m_cDialog, "generate_mesh_dialog");
}

// Each opaque pixel must lie in the outline, give or take two pixels. The disc is symmetric, so
// the direction of the y axis makes no difference.
TEST_F(OptimalMeshDialog, AnAdaptiveOctagonEnclosesADisc)
{
    constexpr int size = 128;
    constexpr float radius = 40.0f;
    const auto isOpaque = [](int x, int y)
    { return std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) < radius; };
    // Both colours are white and differ only in alpha, so the cut has to go by the transparency.
    m_cDialog.SetTexture(WritePicture("disc.png", size, size,
                                      [&](int x, int y)
                                      { return isOpaque(x, y) ? 0xFFFFFFFF : 0x00FFFFFF; }));
    Child<CDoubleSpinBox>("m_pwAdaptivePoints").setValue(8);

    const SCutoutOutline& outline = m_cDialog.GetCutout().GetOutline();
    EXPECT_EQ(outline.m_vPoints.size(), 8u);
    // A pixel is 2 / 128 wide in outline units, so this is two pixels, or 0.03125.
    const float slack = 2.0f / size * 2.0f;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            if (!isOpaque(x, y))
            {
                continue;
            }
            const KivVector2 point((x + 0.5f) / size * 2.0f - 1.0f,
                                   (y + 0.5f) / size * 2.0f - 1.0f);
            // Moves the point towards the centre by the slack. Taking the larger length avoids a
            // division by zero, and a point nearer than the slack ends up on the centre itself.
            const KivVector2 inward = point * (1.0f - slack / std::max(point.Length(), slack));
            ASSERT_TRUE(IsInside(outline, point) || IsInside(outline, inward)) << x << ", " << y;
        }
    }
    EXPECT_LT(m_cDialog.GetCutout().GetCoverage(), 1.0f);
    // The outline encloses the disc, so it covers more than the disc's own share of the picture,
    // which is about 0.307.
    EXPECT_GT(m_cDialog.GetCutout().GetCoverage(), 3.14159f * radius * radius / (size * size));
}

// The discs span columns 15 to 65 and 135 to 185, so the opaque part of a row falls into two
// pieces, and the rows above and below them are empty.
TEST_F(OptimalMeshDialog, AGridOverTwoSeparateBlobsFinishes)
{
    const std::string path = WritePicture("blobs.png", 200, 100,
                                          [](int x, int y)
                                          {
                                              const bool left = std::hypot(x - 40, y - 50) < 25;
                                              const bool right = std::hypot(x - 160, y - 50) < 25;
                                              return left || right ? 0xFF00FF00 : 0u;
                                          });
    const auto start = std::chrono::steady_clock::now();
    m_cDialog.SetTexture(path);
    UseGrid(2, 20);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(m_cDialog.HasResult());
    // The outline must not reach past the left or right edge of the picture.
    for (const KivVector2& point : m_cDialog.GetCutout().GetOutline().m_vPoints)
    {
        EXPECT_LE(std::abs(point.x), 1.0f);
    }
}

TEST_F(OptimalMeshDialog, MinAreaDropsTheSmallerTrianglesAndKeepsTheVertices)
{
    // The picture spans about 2 by 2: halves of it stay, eighths go, though all cover the shape.
    m_cDialog.SetTexture(WritePicture("opaque.png", 64, 64, [](int, int) { return 0xFF336699; }));
    Child<CDoubleSpinBox>("m_pwMinArea").setValue(1.0);
    // Two triangles of area 2 each pass the limit of 1. With 2 by 5 steps there are eight of area
    // 0.5, and all of them go while their 10 vertices stay.
    UseGrid(2, 2);
    EXPECT_EQ(Label("m_pwTriangles"), "2");
    UseGrid(2, 5);
    EXPECT_EQ(Label("m_pwVertices"), "10");
    EXPECT_EQ(Label("m_pwTriangles"), "0");
    EXPECT_FALSE(m_cDialog.HasResult());
}

// A good picture is loaded before each bad one, so that a result left over from it would show up
// in the checks.
TEST_F(OptimalMeshDialog, WithoutAResultOkAndSaveStayAvailableAndNoOldPictureIsUsed)
{
    m_cDialog.SetTexture(WritePicture("leaf.png", 64, 64, [](int, int) { return 0xFF808080; }));
    m_cDialog.SetTexture(WritePicture("clear.png", 64, 64, [](int, int) { return 0x00808080; }));
    EXPECT_FALSE(m_cDialog.HasResult());
    EXPECT_TRUE(Child("m_pwOK").isEnabled());
    EXPECT_TRUE(Child("m_pwSave").isEnabled());

    // Saving then writes a mesh without triangles.
    m_cHost.m_strSavePath = QString::fromStdString(m_cFolder.Path("nothing.qtm"));
    // A press without a release is enough, as the button acts when it goes down.
    QTest::mousePress(&Child("m_pwSave"), Qt::LeftButton);
    EXPECT_EQ(m_cHost.m_vTitles, std::vector<QString>{"Save Mesh"});
    EXPECT_EQ(m_cFolder.Read("nothing.qtm"), "0\n");

    m_cDialog.SetTexture(WritePicture("leaf.png", 64, 64, [](int, int) { return 0xFF808080; }));
    m_cDialog.SetTexture(m_cFolder.Path("missing.png"));
    EXPECT_FALSE(m_cDialog.HasResult()) << "the previous picture was cut";
    // Makes the preview draw at once; the warning about the absent file is looked for only after
    // that.
    Child<COptimalMeshWidget>("m_pwPreview").grabFramebuffer();
    EXPECT_TRUE(m_cApp.Printed("<warning> Texture [" + m_cFolder.Path("missing.png") +
                               "] failed to load\n"));
}

// The level to be replaced starts with 40 vertices, a quad and a box reaching to -50. Quad indices
// from 30 to 33 would point past the 4 new vertices if they were kept.
TEST_F(OptimalMeshDialog, ReplacingALevelEmptiesItsQuadsAndScalesItsBounds)
{
    m_cDialog.SetTexture(WritePicture("opaque.png", 64, 64, [](int, int) { return 0xFF336699; }));
    UseGrid(2, 2);
    m_cDialog.SetMeshNames({"Old", "Older"});
    QTest::mouseClick(&Child("m_pwReplaceMeshRadio"), Qt::LeftButton);
    Child<QComboBox>("m_pwReplace").setCurrentIndex(1);
    Child<QComboBox>("m_pwLODChoice").setCurrentIndex(2);
    EXPECT_EQ(m_cDialog.GetReplaceIndex(), 1);

    SMesh mesh;
    SMeshGeometry& level = mesh.Lods[2];
    level.Vertices.resize(40);
    level.Quads = {30, 31, 32, 33};
    level.Extents.Extend({-50, -50, -50});
    level.OrigExtents = level.Extents;
    m_cDialog.CopyToMesh(mesh);
    EXPECT_EQ(level.Vertices.size(), 4u);
    EXPECT_TRUE(level.Quads.empty());
    // If the old corner at -50 were still in the box, its size would be about 50 and not 1.
    EXPECT_FLOAT_EQ(level.Extents.GetSize().x, 1.0f);
    EXPECT_LE(level.OrigExtents.m_vecMax.x, 1.0f) << "the old box is not grown";

    // Entry 1 was chosen and no longer exists, so the choice falls back to the first. With no
    // names at all, a placeholder is shown and the index is -1.
    m_cDialog.SetMeshNames({"Only"});
    EXPECT_EQ(Child<QComboBox>("m_pwReplace").currentIndex(), 0);
    m_cDialog.SetMeshNames({});
    EXPECT_EQ(Child<QComboBox>("m_pwReplace").currentText(), "<No Meshes>");
    EXPECT_EQ(m_cDialog.GetReplaceIndex(), -1);
}

TEST_F(OptimalMeshDialog, TheWheelTurnsTheSettingsWithoutTheFocusButNotTheTypeOrTheMeshToReplace)
{
    m_cDialog.SetMeshNames({"Leaf", "Frond"});
    // Replacing is chosen first so that the list of meshes is in use when the wheel is tried on
    // it.
    Child<QRadioButton>("m_pwReplaceMeshRadio").setChecked(true);
    const auto turn = [this](const char* name)
    {
        auto& combo = Child<QComboBox>(name);
        combo.clearFocus();
        const int before = combo.currentIndex();
        const QPointF centre = QRectF(combo.rect()).center();
        // A step of -120 is one notch downwards, which moves a combo box that takes the wheel to
        // its next entry.
        QWheelEvent wheel(centre, combo.mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &wheel);
        return combo.currentIndex() != before;
    };
    for (const char* name :
         {"m_pwAdaptiveCenter", "m_pwFalloffFrom", "m_pwOrientation", "m_pwFlip", "m_pwLODChoice"})
    {
        EXPECT_TRUE(turn(name)) << name;
    }
    for (const char* name : {"m_pwStyle", "m_pwReplace"})
    {
        EXPECT_FALSE(turn(name)) << name;
    }
    // The grid's own setting is tried only once the grid style is chosen.
    Child<QComboBox>("m_pwStyle").setCurrentIndex(1);
    EXPECT_TRUE(turn("m_pwGridCenter"));
}

// The dialog closes on the press, before any release arrives. The button must come up by itself,
// or it would still look pressed at the next opening.
TEST_F(OptimalMeshDialog, ClosingLeavesNoButtonPressedForTheNextOpening)
{
    m_cDialog.SetTexture(WritePicture("opaque.png", 64, 64, [](int, int) { return 0xFF336699; }));
    for (const char* name : {"m_pwOK", "m_pwCancel"})
    {
        // The first button closed the dialog, so it is shown again for the second.
        m_cDialog.show();
        auto& button = Child<QPushButton>(name);
        QTest::mousePress(&button, Qt::LeftButton);
        EXPECT_FALSE(m_cDialog.isVisible()) << name;
        EXPECT_FALSE(button.isDown()) << name;
    }
}

TEST_F(OptimalMeshDialog, DraggingThePivotCutsAgainAroundIt)
{
    m_cDialog.SetTexture(WritePicture("wide.png", 128, 64, [](int, int) { return 0xFF336699; }));
    UseGrid(2, 2);
    auto& preview = Child<COptimalMeshWidget>("m_pwPreview");
    const float before = m_cDialog.GetCutout().GetMesh().Lods[0].Vertices[0].Position.x;

    // Three quarters of the width is 2 * 0.75 - 1 = 0.5 in outline units. The top edge lies above
    // this wide picture, so y is held at 1.
    const QPoint to(preview.width() * 3 / 4, 0);
    QTest::mousePress(&preview, Qt::LeftButton, {}, to);
    QMouseEvent move(QEvent::MouseMove, to, preview.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&preview, &move);
    QTest::mouseRelease(&preview, Qt::LeftButton, {}, to);

    EXPECT_FLOAT_EQ(preview.GetPivot().x, 0.5f);
    EXPECT_FLOAT_EQ(preview.GetPivot().y, 1.0f) << "the pivot stays on the picture";
    // Positions are measured from the pivot, so moving it right by 0.5 moves each vertex left by
    // as much.
    EXPECT_FLOAT_EQ(m_cDialog.GetCutout().GetMesh().Lods[0].Vertices[0].Position.x, before - 0.5f);

    // The drag goes by the exact fit of the picture, not by its size rounded to whole pixels.
    m_cDialog.SetTexture(WritePicture("narrow.png", 140, 60, [](int, int) { return 0xFF336699; }));
    const QPoint up(preview.width() / 2, preview.height() * 3 / 8);
    QMouseEvent drag(QEvent::MouseMove, up, preview.mapToGlobal(up), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(&preview, &drag);
    const auto w = static_cast<float>(preview.width());
    const auto h = static_cast<float>(preview.height());
    // The picture fills the width and only 60 / 140 of it in height. In a square preview, 3/8 of
    // the way down gives 0.25 * 140 / 60, or about 0.583.
    EXPECT_FLOAT_EQ(preview.GetPivot().y,
                    (1.0f - 2.0f * static_cast<float>(up.y()) / h) * (140.0f * h) / (60.0f * w));
}

} // namespace
