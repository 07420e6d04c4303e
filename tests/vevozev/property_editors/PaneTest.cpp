/*
 * Supplies the shared helpers of the property editor tests: containers with a controlled lifetime,
 * a forced layout, mouse events sent straight to a widget, and screenshots.
 */
#include "tests/vevozev/property_editors/PaneTest.h"

#include "property_editors/ScrollableToolbox.h"

#include "nodes/SplineProperty.h"
#include "tests/support/ProjectPaths.h"

#include <QApplication>
#include <QDir>

#include <filesystem>

CTestContainer& CPaneTest::MakeContainer()
{
    // The vector owns the container through a pointer, so the returned reference stays valid when
    // later calls make the vector grow.
    return *m_vContainers.emplace_back(std::make_unique<CTestContainer>());
}

CSplineProperty& CPaneTest::AddCurve(KivPropertyContainer& owner, const std::string& name)
{
    return *AddSplineProperty(owner, name,
                              {.m_bHasValue = true,
                               .m_bHasVariance = true,
                               .m_bHasParentCurve = true,
                               .m_bHasProfileCurve = true});
}

void CPaneTest::ShowToolbox(CScrollableToolbox& toolbox, int width, int height)
{
    toolbox.resize(width, height);
    toolbox.show();
    QApplication::processEvents();
    // Events come first so that the new size has arrived before the rows are placed.
    toolbox.Relayout();
}

CPaneDocumentTest::CPaneDocumentTest()
{
    // The style sheets of the rows name pictures of the data beside the program.
    std::filesystem::create_directory_symlink(StagedPath("app_data"), m_cFolder.Path("app_data"));
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, buttons, modifiers);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and its effects are there when this returns.
    QApplication::sendEvent(&widget, &event);
}

void SaveScreenshot(QWidget& widget, const std::string& name)
{
    // The folder is shared between runs, and a picture of the same name is overwritten.
    const QString folder = QDir::tempPath() + "/property_editors_screens";
    QDir().mkpath(folder);
    widget.grab().save(folder + "/" + QString::fromStdString(name) + ".png");
}
