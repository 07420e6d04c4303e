/*
 * Checks the shell's small widgets and the look that each colour theme gives them, by reading
 * their properties or the pixels of grabbed pictures. Clicks, wheel turns and focus changes are
 * made by the tests and delivered at once, so a result can be read on the next line. Tests that
 * set the application's palette or style sheet keep the former one and put it back at the end.
 */
#include "property_editors/NoWheelComboBox.h"
#include "shell/ColorTheme.h"
#include "shell/ShellIcons.h"
#include "shell/ShellWidgets.h"
#include "tests/support/qt/QtWarnings.h"
#include "tests/vevozev/shell/ShellTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QSlider>
#include <QTest>

#include <algorithm>

namespace
{

// The base constructor sees to the Qt application, without which no widget may be built.
class ShellWidgets : public CShellTest
{
};

TEST_F(ShellWidgets, AProgressDialogWithoutMaximumOnlyTalks)
{
    CProgressDialog busy(nullptr, 0, false);
    busy.SetProgress(7, "Computing");
    const auto* bar = busy.findChild<QProgressBar*>();
    EXPECT_EQ(bar->maximum(), 0) << "Busy";
    // A maximum of 0 leaves the bar the range 0 to 0, which Qt draws as busy, and a value of 7
    // lies outside it.
    EXPECT_NE(bar->value(), 7);
    EXPECT_EQ(busy.findChild<QLabel*>()->text(), "Computing");
    // The last constructor argument decides about the cancel button: false here leaves the dialog
    // without any button, true below gives it one to click.
    EXPECT_EQ(busy.findChild<QPushButton*>(), nullptr);
    EXPECT_FALSE(busy.IsCancelled());

    CProgressDialog counted(nullptr, 10, true);
    counted.SetProgress(7, "Seven");
    EXPECT_EQ(counted.findChild<QProgressBar*>()->value(), 7);
    EXPECT_EQ(counted.height(), 110);
    QTest::mouseClick(counted.findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_TRUE(counted.IsCancelled());
}

TEST_F(ShellWidgets, ALineEditTellsItsBuddyOfTheFocus)
{
    // Declared before the line edit and so destroyed after it, which keeps the pointer given to
    // SetBuddy valid for the edit's whole life.
    struct SBuddy : CCMyLineEditBuddy
    {
        void OnLineEditFocus(CMyLineEdit* edit) override { m_pFocused = edit; }
        CMyLineEdit* m_pFocused = nullptr;
    } buddy;
    CMyLineEdit edit;
    edit.SetBuddy(&buddy);
    // Sent by hand because the edit is never shown and so cannot receive the real focus.
    QFocusEvent focus(QEvent::FocusIn);
    QApplication::sendEvent(&edit, &focus);
    EXPECT_EQ(buddy.m_pFocused, &edit);
}

TEST_F(ShellWidgets, TheDocumentAreaCentresItsPicture)
{
    CMdiAreaWithImage area;
    area.resize(100, 100);
    int opened = 0;
    area.SetOpenAction([&opened] { ++opened; });

    // Wider than the area: only its middle third shows.
    QImage picture(300, 40, QImage::Format_RGB32);
    // Green marks the outer thirds, which must stay out of sight. In an area 100 wide, (300 - 100)
    // / 2 = 100 columns are cut off on each side, which leaves columns 100 to 199, the red ones.
    picture.fill(Qt::green);
    for (int x = 100; x < 200; ++x)
    {
        for (int y = 0; y < 40; ++y)
        {
            picture.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    QBrush brush(QColor(0, 0, 80));
    // The brush keeps its colour beside the texture, so one brush carries both the picture and the
    // ground around it.
    brush.setTexture(QPixmap::fromImage(picture));
    area.setBackground(brush);
    area.show();

    const QImage shown = area.viewport()->grab().toImage();
    const int middle = shown.height() / 2;
    // Red at both ends shows the picture centred; drawn from its left edge, it would be green
    // here.
    EXPECT_EQ(shown.pixelColor(0, middle), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(shown.width() - 1, middle), QColor(255, 0, 0));
    // The picture is 40 high, so in an area 100 high it covers rows 30 to 69, and row 2 shows the
    // ground colour.
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 2), QColor(0, 0, 80));

    {
        // The block ends this expectation before the left double click.
        const CExpectedQtWarning ignored("Mouse event \"MouseDClick\" not accepted");
        QTest::mouseDClick(area.viewport(), Qt::RightButton);
    }
    // Only the left button opens; the count must still be 0 after the right one.
    EXPECT_EQ(opened, 0);
    QTest::mouseDClick(area.viewport(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    // A double click leaves its button held for the events that follow it in this program.
    const CExpectedQtWarning ignored("Mouse event \"MouseRelease\" not accepted");
    QTest::mouseRelease(area.viewport(), Qt::RightButton);
    QTest::mouseRelease(area.viewport(), Qt::LeftButton);
}

TEST_F(ShellWidgets, EveryThemeGivesThePropertyButtonsTheirSigns)
{
    const QString before = qApp->styleSheet();
    for (const EColorTheme theme : {EColorTheme::Dark, EColorTheme::Light})
    {
        qApp->setStyleSheet(ColorThemeStyleSheet(theme));
        QWidget bar;
        // The first entry spells out std::pair so that the element type can be deduced; the bare
        // braces after it have no type of their own.
        for (const auto& [name, sign] : {std::pair{"PropertyAdd", "+"},
                                         {"PropertyRemove", "\u2212"},
                                         {"PropertyDelete", "\u00D7"}})
        {
            auto* button = new QPushButton(&bar);
            button->setObjectName(name);
            // Style sheet rules take effect when a widget is polished, which otherwise waits until
            // it is shown. The name has to be set before that, since the rules choose buttons by
            // name, and the button has no text except what the sheet gives it.
            button->ensurePolished();
            EXPECT_EQ(button->text(), QString::fromUtf8(sign)) << name;
        }

        // The timeline's transport buttons have no face of their own; each needs one of its own.
        QSet<QString> faces;
        for (const char* name :
             {"m_pwRewind", "m_pwStop", "m_pwPlay", "m_pwLoop", "m_pwStepBack", "m_pwStepForward"})
        {
            auto* button = new QPushButton(&bar);
            button->setObjectName(name);
            button->ensurePolished();
            EXPECT_FALSE(button->text().isEmpty()) << name;
            faces.insert(button->text());
        }
        // The set drops duplicates, so two buttons with the same sign would leave 5.
        EXPECT_EQ(faces.size(), 6);

        // A missing mesh file reads differently from one that waits to be confirmed.
        QLineEdit warning(&bar);
        // Both fields are empty and differ only in their names, so any difference between the two
        // pictures comes from the style sheet.
        warning.setObjectName("warningFilename");
        QLineEdit error(&bar);
        error.setObjectName("errorFilename");
        bar.show();
        EXPECT_NE(warning.grab().toImage(), error.grab().toImage()) << int(theme);
    }
    qApp->setStyleSheet(before);
}

TEST_F(ShellWidgets, ToolBarIconsAreDrawnInTheTextColourOfTheThemeOfTheMoment)
{
    const QPalette before = QApplication::palette();
    // Made once, before the loop, so the icon has to take up each theme's colour when a pixmap is
    // asked for and not when it is created.
    const QIcon open = ShellIcon(EShellIcon::Open);
    for (const EColorTheme theme : {EColorTheme::Dark, EColorTheme::Light})
    {
        QApplication::setPalette(ColorThemePalette(theme));
        const QColor ink = ColorThemePalette(theme).color(QPalette::WindowText);
        const QImage image = open.pixmap(48).toImage();
        int solid = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor pixel = image.pixelColor(x, y);
                // Pixels that are partly see-through belong to softened edges or empty ground; the
                // exact colour is asked only of solid ones.
                if (pixel.alpha() < 255)
                {
                    continue;
                }
                ++solid;
                // Rounding through premultiplied alpha may move a channel by one.
                const int off = std::max({std::abs(pixel.red() - ink.red()),
                                          std::abs(pixel.green() - ink.green()),
                                          std::abs(pixel.blue() - ink.blue())});
                // Stops at the first wrong pixel, which spares a failure for each of the others.
                ASSERT_LE(off, 1) << int(theme) << ": " << pixel.name().toStdString();
            }
        }
        // An empty picture would pass the loop above without a single comparison, so some solid
        // pixels are required.
        EXPECT_GT(solid, 20) << int(theme);
    }
    QApplication::setPalette(before);
}

TEST_F(ShellWidgets, ADisabledSliderLooksDisabledInEveryTheme)
{
    const QPalette before = QApplication::palette();
    // The pixels of a slider at 7/10 that carry the hue of the highlight, strongly.
    const auto tinted = [](bool enabled, const QColor& highlight)
    {
        QSlider slider(Qt::Horizontal);
        slider.resize(160, 20);
        slider.setRange(0, 10);
        slider.setValue(7);
        slider.setEnabled(enabled);
        const QImage image = slider.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
        {
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor pixel = image.pixelColor(x, y);
                // Adds 1 or 0. Greys have no saturation and fall out. With a highlight of hue 210,
                // a strong pixel of hue 200 counts, while one of 180 does not, being 30 away.
                count += pixel.hsvSaturation() > 80 &&
                         std::abs(pixel.hsvHue() - highlight.hsvHue()) < 20;
            }
        }
        return count;
    };
    for (const EColorTheme theme : {EColorTheme::Dark, EColorTheme::Light})
    {
        QApplication::setPalette(ColorThemePalette(theme));
        const QColor highlight = ColorThemePalette(theme).color(QPalette::Highlight);
        // Shows that the count does find the coloured part of an enabled slider; without this, the
        // 0 below would prove nothing.
        EXPECT_GT(tinted(true, highlight), 100) << int(theme);
        EXPECT_EQ(tinted(false, highlight), 0) << int(theme);
    }
    QApplication::setPalette(before);
}

TEST_F(ShellWidgets, AComboBoxTakesTheWheelOnlyOnceClicked)
{
    QScrollArea area;
    auto* page = new QWidget;
    // Far taller than the area, so there is something to scroll when the box refuses the wheel.
    page->setFixedSize(200, 2000);
    auto* box = new CNoWheelComboBox(page);
    box->addItems({"one", "two", "three"});
    auto* elsewhere = new QLineEdit(page);
    elsewhere->move(0, 40);
    // The area takes over the page, and with it the box and the line edit, so none of them is
    // deleted by hand.
    area.setWidget(page);
    area.resize(200, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // Moves the focus away from the box, which could otherwise hold it from the start.
    elsewhere->setFocus();

    // The box refuses the wheel, which then goes on to the area around it.
    const auto turn = [box]
    {
        const QPointF middle = QRectF(box->rect()).center();
        // An angle of -120 is one notch downwards, which moves an accepting box one entry on, from
        // 0 to 1.
        QWheelEvent wheel(middle, box->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &wheel);
        return wheel.isAccepted();
    };
    EXPECT_FALSE(turn());
    EXPECT_EQ(box->currentIndex(), 0);

    // The focus is given directly instead of by a click, and the same turn of the wheel is now
    // taken.
    box->setFocus();
    EXPECT_TRUE(turn());
    EXPECT_EQ(box->currentIndex(), 1);
}

} // namespace
