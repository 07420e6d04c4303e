#pragma once

#include "tests/gl_support/QtGlContext.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

/// An application that can show GL windows, with empty settings of its own for each test, and
/// answers for the message boxes that the code under test brings up.
class CShellTest : public testing::Test
{
protected:
    CShellTest()
    {
        EnsureQtApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cSettingsFolder.Path()));
        QSettings().clear();
        m_cAnswerer.setInterval(20);
        QObject::connect(&m_cAnswerer, &QTimer::timeout, [this] { AnswerBox(); });
        m_cAnswerer.start();
    }

    /// The buttons to press, one for each box to come, in order.
    void Answer(std::initializer_list<QMessageBox::StandardButton> buttons)
    {
        m_dAnswers.insert(m_dAnswers.end(), buttons);
    }

    /// Lets events run until `condition` holds, for at most a generous while, so that a loaded
    /// machine is waited for rather than outrun. What the test then checks says whether it held.
    template <typename TCondition>
    static bool WaitUntil(TCondition condition)
    {
        return QTest::qWaitFor(condition, 20000);
    }

    std::vector<QString> m_vBoxTexts; ///< Of the boxes answered.
    std::deque<QMessageBox::StandardButton> m_dAnswers;

private:
    void AnswerBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
        {
            return;
        }
        m_vBoxTexts.push_back(box->text());
        QAbstractButton* button = m_dAnswers.empty() ? nullptr : box->button(m_dAnswers.front());
        if (!m_dAnswers.empty())
        {
            m_dAnswers.pop_front();
        }
        if (button == nullptr)
        {
            // A box that the test did not expect fails it, and must not hold it up.
            ADD_FAILURE() << "Unexpected box: " << box->text().toStdString();
            box->done(QMessageBox::Cancel);
            return;
        }
        button->click();
    }

    CTempFolder m_cSettingsFolder;
    QTimer m_cAnswerer;
};
