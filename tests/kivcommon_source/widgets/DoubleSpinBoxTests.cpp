/*
 * Drives two spin boxes with synthetic key, mouse, focus and wheel events and checks the text,
 * value and signals that follow. One box behaves as in the modeler and the other as in the
 * exporters; both get the same range and step, so differences come from the host alone. The
 * helpers Type, Drag and SendFocus act on the box that m_pBox points to, which is the modeler's
 * until UseExporterBox is called.
 */
#include "widgets/DoubleSpinBox.h"

#include "tests/support/WidgetTest.h"

#include <QSignalSpy>
#include <QTest>

namespace
{
class DoubleSpinBox : public CWidgetTest
{
protected:
    DoubleSpinBox()
    {
        for (CDoubleSpinBox* box : {&m_cBox, &m_cExporterBox})
        {
            box->setDecimals(3);
            box->setSingleStep(0.1);
            box->setRange(-5.0, 10.0);
            box->setValue(2.0);
            box->resize(100, 30);
        }
        m_cBox.show();
    }

    /// Puts the exporters' box in the place of the modeler's.
    void UseExporterBox()
    {
        m_cBox.hide();
        m_cExporterBox.show();
        m_pBox = &m_cExporterBox;
    }

    void Type(const QString& text)
    {
        // Clears the old text by key as well, so the box sees the whole change as typing.
        m_pBox->selectAll();
        QTest::keyClick(m_pBox, Qt::Key_Delete);
        QTest::keyClicks(m_pBox, text);
    }

    void Drag(int pixelsUp, Qt::KeyboardModifiers modifiers = {})
    {
        // The distance is counted from the pressed arrow, not from the last position, and up is
        // positive although y grows downward.
        const QPoint to = m_cUpArrow - QPoint(0, pixelsUp);
        QMouseEvent move(QEvent::MouseMove, to, to, Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(m_pBox, &move);
    }

    void SendFocus(QEvent::Type type)
    {
        // Sent straight to the box, so the tests do not depend on the window system giving the
        // window the focus.
        QFocusEvent event(type);
        QApplication::sendEvent(m_pBox, &event);
    }

    CDoubleSpinBox m_cBox;
    CDoubleSpinBox m_cExporterBox{nullptr, ESpinBoxHost::Exporter};
    CDoubleSpinBox* m_pBox = &m_cBox;
    // Lies in the upper right corner of a box of 100 by 30 pixels, so it depends on the resize in
    // the constructor.
    QPoint m_cUpArrow{94, 6};
};

TEST_F(DoubleSpinBox, TypedTextEndsAsAValueInRangeAndOnAStep)
{
    // With steps of 0.1, 1.26 goes to 1.3. Numbers beyond the range of -5 to 10 go to its nearer
    // end, and text that is no number gives the minimum. Trailing zeros are not shown despite
    // three decimals.
    const std::pair<const char*, const char*> cases[] = {
        {"1.26", "1.3"}, {"15", "10"}, {"-1e3", "-5"}, {"abc", "-5"}, {"nan", "-5"}, {"", "0"},
    };
    for (const auto& [typed, shown] : cases)
    {
        Type(typed);
        QTest::keyClick(&m_cBox, Qt::Key_Return);
        EXPECT_EQ(m_cBox.text().toStdString(), shown) << typed;
        EXPECT_NEAR(m_cBox.value(), std::stod(shown), 0.05) << typed;
    }
}

TEST_F(DoubleSpinBox, KeepsItsRangeWhileTypingAndTakesUpANewOne)
{
    // As when a box of a pool is handed out again for another range.
    m_cBox.setRange(0.0, 100.0);
    Type("50");
    QTest::keyClick(&m_cBox, Qt::Key_Return);
    EXPECT_EQ(m_cBox.value(), 50.0);
    // Only the maximum changes here, so the lower end has to stay at 0.
    m_cBox.setMaximum(20.0);
    Type("-3");
    QTest::keyClick(&m_cBox, Qt::Key_Return);
    EXPECT_EQ(m_cBox.value(), 0.0);
    Type("30");
    QTest::keyClick(&m_cBox, Qt::Key_Return);
    EXPECT_EQ(m_cBox.value(), 20.0);
}

TEST_F(DoubleSpinBox, TheExportersBoxClampsAValueSetBeforeItsFirstRead)
{
    // As a stored setting out of range is loaded into a dialog.
    const std::pair<double, double> cases[] = {{1000.0, 600.0}, {0.0, 0.1}, {30.0, 30.0}};
    for (const auto& [stored, loaded] : cases)
    {
        // A new box for each case, since the clamping has to work before value() has ever been
        // called.
        CDoubleSpinBox box(nullptr, ESpinBoxHost::Exporter);
        box.setRange(0.1, 600.0);
        box.setValue(stored);
        EXPECT_EQ(box.value(), loaded) << stored;
    }
}

TEST_F(DoubleSpinBox, TheModelersBoxClampsAFinishedEditAndTheExportersEveryKey)
{
    for (const bool exporter : {false, true})
    {
        if (exporter)
        {
            UseExporterBox();
        }
        for (const bool byReturn : {true, false})
        {
            SCOPED_TRACE(testing::Message() << exporter << byReturn);
            SendFocus(QEvent::FocusIn);
            Type("15");
            // The exporters' box corrects the text as soon as the 5 makes it 15. The modeler's
            // leaves it until the edit is finished by Return or by losing the focus.
            EXPECT_EQ(m_pBox->text(), exporter ? "10" : "15");
            if (byReturn)
            {
                QTest::keyClick(m_pBox, Qt::Key_Return);
            }
            else
            {
                SendFocus(QEvent::FocusOut);
            }
            EXPECT_EQ(m_pBox->text(), "10");
            // Letting 15 stand in the meantime must not leave a widened range behind.
            EXPECT_EQ(m_pBox->maximum(), 10.0);
        }
    }
}

TEST_F(DoubleSpinBox, DragGrowsWithTheSquareOfTheDistanceAndKeepsItsOvershoot)
{
    const QSignalSpy starts(&m_cBox, &CDoubleSpinBox::StartSpin);
    const QSignalSpy ends(&m_cBox, &CDoubleSpinBox::EndSpin);
    QTest::mousePress(&m_cBox, Qt::LeftButton, {}, m_cUpArrow);
    // The press itself already takes one step.
    EXPECT_DOUBLE_EQ(m_cBox.value(), 2.1);
    EXPECT_EQ(starts.size(), 1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);

    Drag(20);
    // The steps are the squared pixels over 100: 20 pixels give 4 steps, or 0.4.
    EXPECT_DOUBLE_EQ(m_cBox.value(), 2.5);
    Drag(-10, Qt::ShiftModifier);
    // Ten pixels are one step, and Shift makes it ten: 2.5 - 1.0.
    EXPECT_DOUBLE_EQ(m_cBox.value(), 1.5);
    // A hundred pixels add 10 and lead to 11.5, of which 10 is shown. The first 30 pixels down
    // take 0.9 and leave 10.6, still shown as 10; the second 30 lead to 9.7.
    Drag(100);
    Drag(-30);
    EXPECT_DOUBLE_EQ(m_cBox.value(), 10.0);
    Drag(-30);
    EXPECT_DOUBLE_EQ(m_cBox.value(), 9.7);

    EXPECT_EQ(ends.size(), 0);
    QTest::mouseRelease(&m_cBox, Qt::LeftButton, {}, m_cUpArrow);
    EXPECT_EQ(ends.size(), 1);
    // An override cursor applies to the whole application, so it must not outlast the drag.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DoubleSpinBox, TheExportersBoxDragsAtOneSpeedHoldingTheMouseAndKeepsItsMenu)
{
    UseExporterBox();
    EXPECT_EQ(m_cExporterBox.contextMenuPolicy(), Qt::DefaultContextMenu);
    EXPECT_EQ(m_cBox.contextMenuPolicy(), Qt::NoContextMenu);

    QTest::mousePress(&m_cExporterBox, Qt::LeftButton, {}, m_cUpArrow);
    EXPECT_EQ(QWidget::mouseGrabber(), &m_cExporterBox);
    Drag(-10, Qt::ShiftModifier);
    // Ten pixels take one step from the 2.1 left by the press. The modeler's box would have gone
    // down by ten.
    EXPECT_DOUBLE_EQ(m_cExporterBox.value(), 2.0) << "Shift changes nothing";
    Drag(10);
    EXPECT_DOUBLE_EQ(m_cExporterBox.value(), 2.1);
    QTest::mouseRelease(&m_cExporterBox, Qt::LeftButton, {}, m_cUpArrow);
    // A grab that stayed would keep mouse events from the other widgets.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(DoubleSpinBox, LosingTheFocusFinishesAnEditOnceAndOnlyIfThereWasOne)
{
    for (const bool exporter : {false, true})
    {
        SCOPED_TRACE(exporter ? "exporter" : "modeler");
        if (exporter)
        {
            UseExporterBox();
        }
        // Created after the switch, so that it listens to the box under test, and anew for each
        // box, so that its count starts at zero.
        const QSignalSpy finishes(m_pBox, &CDoubleSpinBox::editingFinished);
        SendFocus(QEvent::FocusIn);
        SendFocus(QEvent::FocusOut);
        EXPECT_EQ(finishes.size(), 0);

        SendFocus(QEvent::FocusIn);
        Type("");
        SendFocus(QEvent::FocusOut);
        EXPECT_EQ(finishes.size(), 1);
        EXPECT_EQ(m_pBox->text(), "0");
    }
}

TEST_F(DoubleSpinBox, LeavesTheWheelToItsParent)
{
    QWheelEvent wheel(m_cUpArrow, m_cUpArrow, {}, {0, 120}, {}, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&m_cBox, &wheel);
    // An ignored wheel event is passed on to the parent, which lets a surrounding panel scroll.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(m_cBox.value(), 2.0);
}
} // namespace
