/*
 * Gets a Qt application with its own settings folder ready for widget tests and holds the longer
 * helpers of the pane tests. The base constructor runs before a derived fixture builds its model
 * or widgets, so these can count on an application instance. The helpers then drain recorded undo
 * steps, act inside a modal dialog from a timer, and write or grab pictures.
 */
#include "tests/vevozev/asset_panes/PaneFixture.h"

#include "tests/gl_support/QtGlContext.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTimer>

CGlWidgetTest::CGlWidgetTest()
{
    // Preparation has to come before the application object exists, so it is skipped once a test
    // finds an instance.
    if (QCoreApplication::instance() == nullptr)
    {
        CDisplaySystemWidget::PrepareApplication();
    }
    EnsureQtApplication();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(m_cSettingsFolder.Path()));
}

std::vector<std::string> CPaneTest::TakeUndoLabels()
{
    std::vector<std::string> labels;
    for (const CTestApp::SUndoStep& step : m_cApp.m_vUndoSteps)
    {
        labels.push_back(step.m_strLabel);
    }
    m_cApp.m_vUndoSteps.clear();
    return labels;
}

void CPaneTest::WithModal(const std::function<void()>& action,
                          const std::function<void(QWidget&)>& inDialog)
{
    bool handled = false;
    QTimer poll;
    poll.setInterval(10);
    // `action` blocks in the dialog's own event loop, where this timer still fires. `handled` is
    // set before the call because `inDialog` may run events itself and let the timer in again.
    // `inDialog` must close the dialog, or `action` does not return.
    QObject::connect(&poll, &QTimer::timeout,
                     [&]
                     {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal != nullptr && !handled)
                         {
                             handled = true;
                             inDialog(*modal);
                         }
                     });
    poll.start();
    action();
    poll.stop();
    EXPECT_TRUE(handled) << "no modal dialog was shown";
}

std::string CPaneTest::WritePicture(const std::string& name, int width, int height,
                                    const std::function<uint32_t(int, int)>& pixel) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // QImage counts rows from the top: with a height of 4, y = 0 lands in row 3.
            image.setPixel(x, height - 1 - y, pixel(x, y));
        }
    }
    const std::string path = m_cFolder.Path() + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
}

std::string CGlWidgetTest::Screenshot(QWidget& widget, const std::string& name)
{
    const QString folder = qEnvironmentVariable("ARBOLIX_SCREENSHOTS");
    if (folder.isEmpty())
    {
        return {};
    }
    const QString path = folder + "/" + QString::fromStdString(name) + ".png";
    widget.grab().save(path);
    return path.toStdString();
}
