// Linked into every test program that uses Qt: a warning or a critical message from Qt fails the
// test that is running, since a user would see the same line in the console. Qt's own output is
// kept, so the failure shows where the message came from.

#include "tests/support/qt/QtWarnings.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <utility>

#include <gtest/gtest.h>

namespace
{

QtMessageHandler g_fnQtHandler = nullptr;
CExpectedQtWarning* g_pExpected = nullptr;

/// The offscreen platform of the tests lacks what every desktop has (raising a window, grabbing
/// the keyboard...) and says so; a user never sees that.
bool IsOffscreenLimit(const QString& message)
{
    return QGuiApplication::platformName() == "offscreen" &&
           message.startsWith("This plugin does not support");
}

void FailOnQtWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_fnQtHandler != nullptr)
    {
        g_fnQtHandler(type, context, message);
    }
    if ((type != QtWarningMsg && type != QtCriticalMsg) || IsOffscreenLimit(message))
    {
        return;
    }
    if (g_pExpected == nullptr || !g_pExpected->Takes(message.toStdString()))
    {
        ADD_FAILURE() << "Qt printed: " << message.toStdString();
    }
}

const bool c_bInstalled = []
{
    g_fnQtHandler = qInstallMessageHandler(FailOnQtWarning);
    return true;
}();

} // namespace

CExpectedQtWarning::CExpectedQtWarning(std::string start)
    : m_strStart(std::move(start)), m_pOuter(std::exchange(g_pExpected, this))
{
}

CExpectedQtWarning::~CExpectedQtWarning()
{
    g_pExpected = m_pOuter;
    EXPECT_GT(m_iSeen, 0) << "Qt did not warn: " << m_strStart;
}

bool CExpectedQtWarning::Takes(const std::string& message)
{
    if (message.starts_with(m_strStart))
    {
        ++m_iSeen;
        return true;
    }
    return m_pOuter != nullptr && m_pOuter->Takes(message);
}
