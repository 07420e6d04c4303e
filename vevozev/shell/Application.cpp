/*
 * Sets up the application's names, OpenGL defaults and dark look. PrepareApplication must run
 * before the application object is constructed, because Qt needs the context-sharing attribute,
 * and with it the default surface format, by that time. The constructor then applies the Fusion
 * style, the palette and the style sheet. The palette gives the general colours, and the sheet
 * adds rules for particular widget classes and object names.
 */
#include "shell/Application.h"

#include <QPalette>
#include <QSettings>
#include <QStyleFactory>

namespace
{

const QColor c_cWindow(0x35, 0x38, 0x3B);
const QColor c_cBase(0x26, 0x28, 0x2A);
const QColor c_cText(0xE4, 0xE4, 0xE4);
// The style sheet repeats this green as #5E9E3A and the text colour as #E4E4E4, so a change here
// must be made there too.
const QColor c_cHighlight(0x5E, 0x9E, 0x3A);

QPalette DarkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, c_cWindow);
    palette.setColor(QPalette::WindowText, c_cText);
    palette.setColor(QPalette::Base, c_cBase);
    palette.setColor(QPalette::AlternateBase, c_cWindow);
    palette.setColor(QPalette::ToolTipBase, c_cBase);
    palette.setColor(QPalette::ToolTipText, c_cText);
    palette.setColor(QPalette::Text, c_cText);
    palette.setColor(QPalette::Button, c_cWindow);
    palette.setColor(QPalette::ButtonText, c_cText);
    palette.setColor(QPalette::Highlight, c_cHighlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, c_cHighlight.lighter(140));
    // setColor without a group fills the active, inactive and disabled groups alike, so the
    // disabled colours must be set after the general ones. A factor of 180 divides the brightness
    // by 1.8: 228 becomes about 127.
    palette.setColor(QPalette::Disabled, QPalette::Text, c_cText.darker(180));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, c_cText.darker(180));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, c_cText.darker(180));
    // The style etches disabled text with this colour, which reads as a blur on a dark ground.
    palette.setColor(QPalette::Disabled, QPalette::Light, c_cWindow);
    return palette;
}

} // namespace

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    SetNames();
    // Fusion takes its colours from the palette on every platform, where a native style may ignore
    // parts of it.
    setStyle(QStyleFactory::create("Fusion"));
    setPalette(DarkPalette());
    setStyleSheet(StyleSheet());
}

void CApplication::SetNames()
{
    QCoreApplication::setOrganizationName("Qelvo, Inc.");
    QCoreApplication::setApplicationName("Vevozev");
}

void CApplication::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The QSettings below finds its store by these names, so they must be set first. The setters
    // are static and work before the application object exists.
    SetNames();
    // A missing setting counts as on, which requests 4 samples per pixel.
    const bool multisampling = QSettings().value("preferences/m_bMultisampling", true).toBool();
    QSurfaceFormat::setDefaultFormat(CreateGLFormat(multisampling));
}

// These values are requests, and the context may end up with a different format. The profile has
// meaning only from OpenGL 3.2 on; a swap interval of 1 ties buffer swaps to the vertical refresh.
QSurfaceFormat CApplication::CreateGLFormat(bool multisampling)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSamples(multisampling ? 4 : 0);
    format.setSwapInterval(1);
    return format;
}

// Rules with a # match a widget's object name, so renaming the widget silently drops its look and,
// where qproperty-text is used, its sign. Between equally specific rules the later one wins:
// :pressed stands after :hover because a button under the mouse is in both states when pressed.
// Some signs aren't ASCII and QString reads the literal as UTF-8, so the source must keep that
// encoding.
QString CApplication::StyleSheet()
{
    return R"(
QMainWindow::separator { background: #2B2D30; width: 4px; height: 4px; }
QToolBar { border: none; spacing: 2px; padding: 2px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 3px; }
QToolButton:hover { border-color: #5E9E3A; background: #41454A; }
QToolButton:checked { background: #4A6B36; border-color: #5E9E3A; }
QDockWidget::title { background: #2E3134; padding: 4px; }
QTabBar::tab { background: #2E3134; padding: 5px 14px; border: 1px solid #24262A; }
QTabBar::tab:selected { background: #44484D; border-bottom: 2px solid #5E9E3A; }
QTextEdit#ConsoleView { font-family: monospace; }
QMenu::item:selected { background: #4A6B36; }

/* The property bar's rows. Its small buttons take their signs from here. */
QPushButton#PropertyGroupButton {
    text-align: left; font-weight: bold; padding: 1px 6px;
    background: #2E3134; border: 1px solid #24262A; border-radius: 2px;
}
QPushButton#PropertyGroupButton:hover { background: #3A3E42; border-color: #5E9E3A; }
QPushButton#PropertyHelpButton,
QPushButton#PropertyAdd, QPushButton#PropertyRemove, QPushButton#PropertyDelete {
    padding: 0px; font-weight: bold; color: #E4E4E4;
    background: #41454A; border: 1px solid #24262A; border-radius: 3px;
}
QPushButton#PropertyAdd { qproperty-text: "+"; }
QPushButton#PropertyRemove { qproperty-text: "−"; }
QPushButton#PropertyDelete { qproperty-text: "×"; }
QPushButton#PropertyHelpButton:hover,
QPushButton#PropertyAdd:hover, QPushButton#PropertyRemove:hover {
    background: #4A6B36; border-color: #5E9E3A;
}
QPushButton#PropertyDelete:hover { background: #6B3636; border-color: #C80A0A; }
QPushButton#PropertyHelpButton:pressed,
QPushButton#PropertyAdd:pressed, QPushButton#PropertyRemove:pressed,
QPushButton#PropertyDelete:pressed { background: #5E9E3A; }
QPushButton#RandomizeButton {
    padding: 0px; background: transparent; border: 1px solid transparent; border-radius: 3px;
}
QPushButton#RandomizeButton:hover { border-color: #5E9E3A; }
QPushButton#MaskLabel { text-align: left; border: none; color: #9CCB7E; }
QPushButton#MaskLabel:hover { text-decoration: underline; }

/* The timeline's transport buttons have no text or icon of their own. */
QPushButton#m_pwRewind { qproperty-text: "|◀"; }
QPushButton#m_pwStop { qproperty-text: "■"; }
QPushButton#m_pwPlay { qproperty-text: "▶"; }
QPushButton#m_pwLoop { qproperty-text: "↻"; }
QPushButton#m_pwLoop:checked { background: #4A6B36; border: 1px solid #5E9E3A; }
QPushButton#m_pwStepBack { qproperty-text: "−1"; }
QPushButton#m_pwStepForward { qproperty-text: "+1"; }

/* The mesh pane's file fields: a file to confirm, and a file that is missing. */
QLineEdit#warningFilename { color: #E0990A; border: 1px solid #E0990A; }
QLineEdit#errorFilename { color: #FF5A4A; border: 1px solid #C80A0A; }
)";
}
