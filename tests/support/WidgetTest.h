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
        StartApplication();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_cSettingsFolder.Path()));
    }

private:
    /// Qt cannot cleanly start a second application, so the first lasts as long as the process.
    static void StartApplication()
    {
        static char words[3][16] = {"test", "-platform", "offscreen"};
        static char* arguments[] = {words[0], words[1], words[2], nullptr};
        static int argumentCount = 3;
        if (QApplication::instance() == nullptr)
        {
            new QApplication(argumentCount, arguments);
        }
    }

    CTempFolder m_cSettingsFolder;
};
