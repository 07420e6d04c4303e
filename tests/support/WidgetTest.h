#pragma once

#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

/// Gives each test an application that needs no display, and empty settings of its own.
class CWidgetTest : public testing::Test
{
protected:
    CWidgetTest()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cSettingsFolder.Path()));
    }

private:
    CTempFolder m_cSettingsFolder;
    char m_aWords[3][16] = {"test", "-platform", "offscreen"};
    char* m_aArguments[4] = {m_aWords[0], m_aWords[1], m_aWords[2], nullptr};
    int m_iArgumentCount = 3;
    QApplication m_cApplication{m_iArgumentCount, m_aArguments};
};
