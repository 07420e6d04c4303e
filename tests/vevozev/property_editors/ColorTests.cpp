/*
 * Exercises the colour widgets and the flow layout by sending them events and edited text, then
 * comparing the colours, pixels and positions that result. The selector tests share one pattern:
 * Open takes a start colour, a requester and a callback, a gesture or a typed value changes the
 * colour, and the result is read from the dialog, from what the callback recorded, or both. Where
 * a property page takes part, the stored properties and the undo steps are checked too.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/ColorButton.h"
#include "property_editors/ColorSlider.h"
#include "property_editors/ColorWheel.h"
#include "property_editors/MiniColorDialog.h"
#include "property_editors/PropertyPage.h"
#include "property_editors/ScrollableToolbox.h"
#include "widgets/FlowLayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QTest>

namespace
{
class CColorTest : public CPaneTest
{
};

TEST_F(CColorTest, PackedColoursKeepRedInTheLowestByte)
{
    CColorButton button(nullptr);
    // From the top byte down this is alpha 0x80 = 128, blue 0xFF, green 0, red 0. Read in the
    // order of QRgb it would be a half transparent red.
    button.SetPackedColor(0x80FF0000u);
    EXPECT_EQ(button.GetColor(), QColor(0, 0, 255, 128));
    button.SetColor(Qt::red);
    EXPECT_EQ(button.GetPackedColor(), 0xFF0000FFu);
}

TEST_F(CColorTest, APatchIsRoundedByTwiceItsHeightKeptCircular)
{
    struct SCase
    {
        QRect patch;
        double radius; ///< Of its corners along the width, in pixels.
    };
    // A wide patch of 100 by 14: roundness 28, 3 along the width after the integer division, so
    // radii of 1.5 and 1.96 pixels; a square one of 14 has 1.96 on both axes.
    const SCase cases[] = {{{0, 0, 100, 14}, 1.5}, {{0, 0, 14, 14}, 1.96}};
    for (const SCase& test : cases)
    {
        const QRectF corner = PatchOutline(test.patch).boundingRect();
        EXPECT_EQ(corner, QRectF(test.patch)) << test.patch.width();
        // At r along the top edge the arc has already met the edge, so a depth of 0.3 r is inside.
        // A tenth of r from both sides is outside: in the square that is 0.9 of the radius from
        // the arc's centre on both axes, and 0.81 + 0.81 exceeds 1.
        const double r = test.radius;
        // Just inside the corner's arc, and just outside it at the corner itself.
        EXPECT_TRUE(PatchOutline(test.patch).contains(QPointF(r, r * 0.3)))
            << test.patch.width() << "x" << test.patch.height();
        EXPECT_FALSE(PatchOutline(test.patch).contains(QPointF(r * 0.1, r * 0.1)))
            << test.patch.width() << "x" << test.patch.height();
    }
}

TEST_F(CColorTest, HexadecimalTextReadsAlphaFirstWhenLong)
{
    // Up to six digits are red, green and blue with alpha 255; a seventh already makes the first
    // pair the alpha. A missing pair counts as 0, as in FF00, and so does the unreadable zz. The
    // lone 8 of ff8 becomes 0x80 = 128.
    const std::pair<const char*, QColor> cases[] = {
        {"ff0000", QColor(255, 0, 0, 255)},
        {"80ff0000", QColor(255, 0, 0, 128)},
        {"FF00", QColor(255, 0, 0, 255)},
        {"zz00ff", QColor(0, 0, 255, 255)},
        // A digit without its pair is the high half of its byte.
        {"ff8", QColor(255, 128, 0, 255)},
        {"80ff00f", QColor(255, 0, 240, 128)},
    };
    for (const auto& [text, expected] : cases)
    {
        EXPECT_EQ(ParseHexColor(text), expected) << text;
    }
}

TEST_F(CColorTest, TheLuminanceSliderMakesAnOpaqueGrey)
{
    CMiniColorDialog dialog(nullptr);
    dialog.SetColor(QColor(200, 40, 40, 100));
    // The slider replaces the alpha as well as the hue: 120 is 0x78 in the three channels, and the
    // former alpha of 100 becomes ff, which the hex field puts first.
    dialog.GetSlider(CMiniColorDialog::LuminanceBar).setValue(120);
    EXPECT_EQ(dialog.GetColor().rgba(), qRgba(120, 120, 120, 255));
    EXPECT_EQ(dialog.GetHexField().text(), "ff787878");

    dialog.SetColor(QColor(40, 120, 200, 160));
    dialog.show();
    for (const int page :
         {CMiniColorDialog::Wheel, CMiniColorDialog::Bars, CMiniColorDialog::Numbers})
    {
        dialog.ShowPage(page);
        EXPECT_EQ(dialog.GetPage(), page);
        SaveScreenshot(dialog, "color_page_" + std::to_string(page));
    }
}

TEST_F(CColorTest, TheWheelPicksTheColourUnderThePressAndAPureHueFromItsRim)
{
    CColorWheel wheel;
    wheel.resize(200, 200);
    const QPoint centre(100, 100);
    const auto press = [&](QPoint offset)
    {
        SendMouse(wheel, QEvent::MouseButtonPress, centre + offset, Qt::LeftButton, Qt::LeftButton);
        SendMouse(wheel, QEvent::MouseButtonRelease, centre + offset, Qt::LeftButton, Qt::NoButton);
        return wheel.GetColor();
    };

    // A grey has no hue of its own: its square is drawn for one, and picked from for the same.
    for (const QColor& start : {QColor(128, 128, 128), QColor(40, 120, 200, 90)})
    {
        for (const QPoint offset : {QPoint(35, -20), QPoint(-30, 25)})
        {
            wheel.SetColor(start);
            // The picture must be taken before the press, because the picked colour changes what
            // the wheel draws.
            const QColor shown = wheel.grab().toImage().pixelColor(centre + offset);
            const QColor picked = press(offset);
            EXPECT_NEAR(picked.red(), shown.red(), 10) << start.name().toStdString();
            EXPECT_NEAR(picked.green(), shown.green(), 10) << start.name().toStdString();
            EXPECT_NEAR(picked.blue(), shown.blue(), 10) << start.name().toStdString();
            EXPECT_EQ(picked.alpha(), start.alpha());
        }
    }

    // Straight up, near the rim.
    const QColor pure = press({0, -95}).toHsv();
    EXPECT_NEAR(pure.hsvHue(), 90, 1);
    EXPECT_EQ(pure.hsvSaturation(), 255);
    EXPECT_EQ(pure.value(), 255);
}

TEST_F(CColorTest, TheWheelIsDrawnInAWholePixelSquareCentredAcross)
{
    // 100 by 60: a square of 58 from x 20, so the wheel's middle lies at x 49.
    CColorWheel wheel;
    wheel.resize(100, 60);
    wheel.SetColor(Qt::blue);
    const QImage picture = wheel.grab().toImage();
    const QColor window = wheel.palette().color(QPalette::Window);
    std::vector<int> drawn;
    for (int x = 0; x < picture.width(); ++x)
    {
        if (picture.pixelColor(x, 30) != window)
        {
            drawn.push_back(x);
        }
    }
    ASSERT_FALSE(drawn.empty());
    // Columns placed evenly about x 49 have a first and a last index that add up to 97, such as 20
    // and 77. The sum checks the centring without fixing the width.
    EXPECT_EQ(drawn.front() + drawn.back(), 2 * 49 - 1) << drawn.front() << " to " << drawn.back();
}

TEST_F(CColorTest, AnOpenedSelectorFeedsOnlyItsLatestRequester)
{
    CMiniColorDialog dialog(nullptr);
    QObject first;
    QObject second;
    std::vector<QColor> firstGot;
    std::vector<QColor> secondGot;
    dialog.Open("First", Qt::red, &first, [&](const QColor& c) { firstGot.push_back(c); }, {});
    // No window manager may ever deactivate it before the next request.
    dialog.Open("Second", Qt::green, &second, [&](const QColor& c) { secondGot.push_back(c); }, {});
    firstGot.clear();
    dialog.GetHexField().setText("0000ff");
    // setText does not emit editingFinished, the signal for Enter or for leaving the field, so the
    // test emits it to have the text taken over.
    emit dialog.GetHexField().editingFinished();
    EXPECT_TRUE(firstGot.empty());
    ASSERT_FALSE(secondGot.empty());
    EXPECT_EQ(secondGot.back(), QColor(Qt::blue));

    dialog.GetResetButton().click();
    EXPECT_EQ(dialog.GetColor(), QColor(Qt::green));
}

TEST_F(CColorTest, ThePipetteTakesTheScreenPixelOfTheNextPressOnly)
{
    QWidget patch;
    patch.setAutoFillBackground(true);
    QPalette palette = patch.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 60));
    patch.setPalette(palette);
    patch.setGeometry(300, 300, 60, 60);
    patch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&patch));

    CMiniColorDialog dialog(nullptr);
    QObject requester;
    std::vector<QColor> got;
    dialog.Open("Pipette", Qt::white, &requester, [&](const QColor& c) { got.push_back(c); }, {});
    const QPoint target = patch.mapToGlobal(patch.rect().center());
    // The target lies on another window, yet the events go to the dialog in its own coordinates,
    // as a mouse grab would deliver them.
    const auto press = [&]
    {
        SendMouse(dialog, QEvent::MouseButtonPress, dialog.mapFromGlobal(target), Qt::LeftButton,
                  Qt::LeftButton);
        SendMouse(dialog, QEvent::MouseButtonRelease, dialog.mapFromGlobal(target), Qt::LeftButton,
                  Qt::NoButton);
    };

    // Escape disarms it: the press that follows picks nothing.
    dialog.EyeDropper();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    press();
    EXPECT_EQ(dialog.GetColor(), QColor(Qt::white));

    got.clear();
    dialog.EyeDropper();
    press();
    EXPECT_EQ(dialog.GetColor(), QColor(200, 30, 60));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), QColor(200, 30, 60));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Armed once, it picks once.
    patch.hide();
    // With the patch gone from the screen, a second pick here would most likely read another
    // colour and fail the check below.
    press();
    EXPECT_EQ(dialog.GetColor(), QColor(200, 30, 60));
}

TEST_F(CColorTest, LosingActivationClosesTheSelectorAlsoWhilePicking)
{
    CMiniColorDialog dialog(nullptr);
    QObject requester;
    std::vector<QColor> got;
    dialog.Open("Pipette", Qt::white, &requester, [&](const QColor& c) { got.push_back(c); }, {});
    ASSERT_TRUE(dialog.isVisible());
    dialog.EyeDropper();

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&dialog, &deactivate);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Once closed, the selector must have let go of its requester: even a finished hex entry may
    // not reach the old callback.
    got.clear();
    dialog.GetHexField().setText("0000ff");
    emit dialog.GetHexField().editingFinished();
    EXPECT_TRUE(got.empty());
}

TEST_F(CColorTest, APastedColourIsStoredWithAnUndoStep)
{
    CTestContainer& first = MakeContainer();
    CTestContainer& second = MakeContainer();
    first.AddProperty("Tint", KPT_COLOR, {})->SetColor(0xFF000000u);
    second.AddProperty("Tint", KPT_COLOR, {})->SetColor(0xFF00FF00u);
    CScrollableToolbox toolbox(nullptr);
    CPropertyPage page(toolbox, EPageKey::Name);
    page.Build({&first, &second}, {});
    ShowToolbox(toolbox, 400, 200);
    auto* button = toolbox.viewport()->findChild<CColorButton*>();
    ASSERT_NE(button, nullptr);
    // The two objects hold different tints, black and green, so the button shows light grey
    // instead of either.
    EXPECT_EQ(button->styleSheet(), "background-color:lightgrey;");

    CColorButton source(nullptr, QColor(10, 20, 30));
    source.CopyColor();
    button->PasteColor();
    EXPECT_EQ(first.FindProperty("Tint")->GetColor(), PackColor(QColor(10, 20, 30)));
    EXPECT_EQ(second.FindProperty("Tint")->GetColor(), PackColor(QColor(10, 20, 30)));
    // One step for each of the two objects; the drop further down adds another two, which makes 4.
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 2u);

    // A colour dropped on it is an edit too.
    QMimeData data;
    data.setColorData(QColor(Qt::yellow));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Qt passes a drop to the widget that accepted the drag's entry, so a drop without this event
    // would reach nothing.
    QApplication::sendEvent(button, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &drop);
    EXPECT_EQ(first.FindProperty("Tint")->GetColor(), PackColor(Qt::yellow));
    EXPECT_EQ(m_cApp.m_vUndoSteps.size(), 4u);
}

TEST_F(CColorTest, AFlowLayoutWrapsWhenTheRowIsFull)
{
    QWidget host;
    auto* layout = new CFlowLayout(&host, 0, 10, 10);
    std::vector<QWidget*> items;
    for (int i = 0; i < 4; ++i)
    {
        auto* item = new QWidget(&host);
        item->setFixedSize(100, 20);
        layout->addWidget(item);
        items.push_back(item);
    }
    // The host is never shown, so the layout gets its rectangle directly. Items of 100 with gaps
    // of 10 start at 0, 110 and 220; a fourth would start at 330 and wraps to y = 20 + 10 = 30.
    // Two rows need 20 + 10 + 20 = 50.
    layout->setGeometry(QRect(0, 0, 330, 100));
    EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(220, 0));
    EXPECT_EQ(items[3]->geometry().topLeft(), QPoint(0, 30));
    EXPECT_EQ(layout->heightForWidth(330), 50);

    // Three items end exactly on a row of 320: the third goes to the next row.
    layout->setGeometry(QRect(0, 0, 320, 100));
    EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(0, 30));
    EXPECT_EQ(layout->heightForWidth(321), 50);
}
TEST_F(CColorTest, TheSelectorOpensWhollyOnTheScreen)
{
    CMiniColorDialog& selector = m_cHost.GetColorSelector();
    QObject context;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Ten pixels from the corner leave no room for the dialog, so it has to move inwards to fit
    // with its frame.
    selector.Open(
        "Tint", Qt::red, &context, [](const QColor&) {}, screen.bottomRight() - QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(selector.frameGeometry()))
        << selector.frameGeometry().x() << "," << selector.frameGeometry().y() << " "
        << selector.frameGeometry().width() << "x" << selector.frameGeometry().height();
    // The selector belongs to the host and outlives this test body, while context does not, so it
    // is closed before context goes.
    selector.Close();
}
} // namespace
