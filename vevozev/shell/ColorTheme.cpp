/*
 * Turns a colour theme into what Qt draws with. Each theme is one constant set of colours, and
 * `Colors` picks the set for every function here. From it come a palette, for widgets and drawing
 * that read palette roles, and a style sheet, made by filling the colour names in one template
 * shared by both themes. `ApplyColorTheme` builds both and gives them to the application. The
 * colour of the document area is in neither of them and has its own function.
 */
#include "shell/ColorTheme.h"

#include <QApplication>

#include <utility>

namespace
{

/// The colours a theme is made of; the palette and the style sheet are built from them.
struct SThemeColors
{
    // Also the button colour, and the colour that the palette's Light, Midlight, Mid, Dark and
    // Shadow shades are computed from, so a change here moves all frames with it.
    QColor m_cWindow;
    QColor m_cBase;
    QColor m_cText;
    // Also used for placeholder text and for the highlight of disabled widgets.
    QColor m_cDisabledText;
    // The palette puts white text on it in both themes, so it must stay dark enough to read white
    // on.
    QColor m_cHighlight;  ///< Selections, and the border of what the pointer is over.
    // Also the resting background of the property bar's small buttons and of a name being edited
    // in a list, so it shows without a pointer too.
    QColor m_cHover;      ///< Behind a tool button under the pointer.
    QColor m_cChecked;    ///< Behind a checked tool button or a chosen menu entry.
    QColor m_cPanel;      ///< Dock titles, tabs, the property bar's group titles.
    QColor m_cPanelHover; ///< A group title under the pointer.
    // In the light theme this is also the alternate row colour of lists.
    QColor m_cSelectedTab;
    QColor m_cBorder;
    QColor m_cSeparator;   ///< Between docks.
    QColor m_cDeleteHover; ///< Behind a delete button under the pointer.
    QColor m_cDanger;      ///< Its border, and that of a missing file.
    // The style sheet uses it in both themes, the palette's Link role only in the light one.
    QColor m_cLink;        ///< Mask names, which open their asset.
    QColor m_cWarningText; ///< A file that waits to be confirmed.
    QColor m_cErrorText;   ///< A file that is missing.
    QColor m_cDocumentArea;
};

// The initialisers must follow the order in which the struct declares its members. A member left
// out still compiles, but holds an invalid QColor, which the style sheet would write as black.
// Disabled text is derived from the text colour: `darker(180)` divides its brightness by 1.8, so
// 228 becomes about 127.
const SThemeColors c_sDark = {
    .m_cWindow = QColor(0x35, 0x38, 0x3B),
    .m_cBase = QColor(0x26, 0x28, 0x2A),
    .m_cText = QColor(0xE4, 0xE4, 0xE4),
    .m_cDisabledText = QColor(0xE4, 0xE4, 0xE4).darker(180),
    .m_cHighlight = QColor(0x5E, 0x9E, 0x3A),
    .m_cHover = QColor(0x41, 0x45, 0x4A),
    .m_cChecked = QColor(0x4A, 0x6B, 0x36),
    .m_cPanel = QColor(0x2E, 0x31, 0x34),
    .m_cPanelHover = QColor(0x3A, 0x3E, 0x42),
    .m_cSelectedTab = QColor(0x44, 0x48, 0x4D),
    .m_cBorder = QColor(0x24, 0x26, 0x2A),
    .m_cSeparator = QColor(0x2B, 0x2D, 0x30),
    .m_cDeleteHover = QColor(0x6B, 0x36, 0x36),
    .m_cDanger = QColor(0xC8, 0x0A, 0x0A),
    .m_cLink = QColor(0x9C, 0xCB, 0x7E),
    .m_cWarningText = QColor(0xE0, 0x99, 0x0A),
    .m_cErrorText = QColor(0xFF, 0x5A, 0x4A),
    .m_cDocumentArea = QColor(0x23, 0x25, 0x28),
};

// Must fill the same members as the dark set. Disabled text is given outright here, because it has
// to be lighter than the text, where `darker` would go the wrong way.
const SThemeColors c_sLight = {
    .m_cWindow = QColor(0xE4, 0xE6, 0xE2),
    .m_cBase = QColor(0xFF, 0xFF, 0xFF),
    .m_cText = QColor(0x1F, 0x23, 0x20),
    .m_cDisabledText = QColor(0x8E, 0x92, 0x8C),
    .m_cHighlight = QColor(0x4E, 0x8A, 0x2E),
    .m_cHover = QColor(0xD3, 0xDB, 0xCC),
    .m_cChecked = QColor(0xB7, 0xD2, 0xA3),
    .m_cPanel = QColor(0xD2, 0xD5, 0xCF),
    .m_cPanelHover = QColor(0xDD, 0xE2, 0xD8),
    .m_cSelectedTab = QColor(0xF3, 0xF4, 0xF1),
    .m_cBorder = QColor(0xB1, 0xB5, 0xAE),
    .m_cSeparator = QColor(0xC6, 0xC9, 0xC3),
    .m_cDeleteHover = QColor(0xEC, 0xBE, 0xBE),
    .m_cDanger = QColor(0xC8, 0x0A, 0x0A),
    .m_cLink = QColor(0x2F, 0x6A, 0x18),
    .m_cWarningText = QColor(0xA8, 0x62, 0x00),
    .m_cErrorText = QColor(0xC0, 0x14, 0x0A),
    .m_cDocumentArea = QColor(0xB8, 0xBC, 0xB4),
};

// Every value but Light gets the dark set, while `ColorThemePalette` tests for Dark. With two
// themes these agree; a third needs a change in both places. The reference stays valid for the
// whole run, but the sets are filled during static initialisation, so don't call this from the
// initialiser of a global in another file.
const SThemeColors& Colors(EColorTheme theme)
{
    return theme == EColorTheme::Light ? c_sLight : c_sDark;
}

// "{name}" in the template stands for the colour of that name.
constexpr const char* c_szStyleSheet = R"(
QMainWindow::separator { background: {separator}; width: 4px; height: 4px; }
QToolBar { border: none; spacing: 2px; padding: 2px; }
QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 3px; }
QToolButton:hover { border-color: {highlight}; background: {hover}; }
QToolButton:checked { background: {checked}; border-color: {highlight}; }
QDockWidget::title { background: {panel}; padding: 4px; }
QTabBar::tab { background: {panel}; padding: 5px 14px; border: 1px solid {border}; }
QTabBar::tab:selected { background: {selectedTab}; border-bottom: 2px solid {highlight}; }
QTextEdit#ConsoleView { font-family: monospace; }
QMenu::item:selected { background: {checked}; }

/* The property bar's rows. Its small buttons take their signs from here. */
QPushButton#PropertyGroupButton {
    text-align: left; font-weight: bold; padding: 1px 6px;
    background: {panel}; border: 1px solid {border}; border-radius: 2px;
}
QPushButton#PropertyGroupButton:hover { background: {panelHover}; border-color: {highlight}; }
QPushButton#PropertyHelpButton,
QPushButton#PropertyAdd, QPushButton#PropertyRemove, QPushButton#PropertyDelete {
    padding: 0px; font-weight: bold; color: {text};
    background: {hover}; border: 1px solid {border}; border-radius: 3px;
}
QPushButton#PropertyAdd { qproperty-text: "+"; }
QPushButton#PropertyRemove { qproperty-text: "−"; }
QPushButton#PropertyDelete { qproperty-text: "×"; }
QPushButton#PropertyHelpButton:hover,
QPushButton#PropertyAdd:hover, QPushButton#PropertyRemove:hover {
    background: {checked}; border-color: {highlight};
}
QPushButton#PropertyDelete:hover { background: {deleteHover}; border-color: {danger}; }
QPushButton#PropertyHelpButton:pressed,
QPushButton#PropertyAdd:pressed, QPushButton#PropertyRemove:pressed,
QPushButton#PropertyDelete:pressed { background: {highlight}; }
QPushButton#RandomizeButton {
    padding: 0px; background: transparent; border: 1px solid transparent; border-radius: 3px;
}
QPushButton#RandomizeButton:hover { border-color: {highlight}; }
QPushButton#MaskLabel { text-align: left; border: none; color: {link}; }
QPushButton#MaskLabel:hover { text-decoration: underline; }

/* The timeline's transport buttons have no text or icon of their own. */
QPushButton#m_pwRewind { qproperty-text: "|◀"; }
QPushButton#m_pwStop { qproperty-text: "■"; }
QPushButton#m_pwPlay { qproperty-text: "▶"; }
QPushButton#m_pwLoop { qproperty-text: "↻"; }
QPushButton#m_pwLoop:checked { background: {checked}; border: 1px solid {highlight}; }
QPushButton#m_pwStepBack { qproperty-text: "−1"; }
QPushButton#m_pwStepForward { qproperty-text: "+1"; }

/* A name being edited in a list: the bare style draws the editor as the row, so nothing showed
   that typing would rename it. */
QAbstractItemView QLineEdit { border: 1px solid {highlight}; background: {hover}; }

/* The mesh pane's file fields: a file to confirm, and a file that is missing. */
QLineEdit#warningFilename { color: {warningText}; border: 1px solid {warningText}; }
QLineEdit#errorFilename { color: {errorText}; border: 1px solid {danger}; }
)";

} // namespace

// Fills the roles for all widget states first and then overrides some for disabled widgets. That
// order matters: `setColor` without a group writes the active, inactive and disabled groups alike,
// so a general call placed after the overrides would undo them.
QPalette ColorThemePalette(EColorTheme theme)
{
    const SThemeColors& colors = Colors(theme);
    const bool dark = theme == EColorTheme::Dark;
    QPalette palette;
    palette.setColor(QPalette::Window, colors.m_cWindow);
    palette.setColor(QPalette::WindowText, colors.m_cText);
    palette.setColor(QPalette::Base, colors.m_cBase);
    // Alternate rows must differ a little from Base. The dark window colour is slightly lighter
    // than its base; in the light theme the selected tab's colour is nearer to the white base than
    // the window colour is.
    palette.setColor(QPalette::AlternateBase, dark ? colors.m_cWindow : colors.m_cSelectedTab);
    palette.setColor(QPalette::ToolTipBase, colors.m_cBase);
    palette.setColor(QPalette::ToolTipText, colors.m_cText);
    palette.setColor(QPalette::Text, colors.m_cText);
    palette.setColor(QPalette::PlaceholderText, colors.m_cDisabledText);
    palette.setColor(QPalette::Button, colors.m_cWindow);
    palette.setColor(QPalette::ButtonText, colors.m_cText);
    palette.setColor(QPalette::BrightText, dark ? Qt::white : Qt::black);
    palette.setColor(QPalette::Highlight, colors.m_cHighlight);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The dark theme brightens its highlight for links instead of taking `m_cLink`, so palette
    // links and the style sheet's mask names differ there.
    palette.setColor(QPalette::Link, dark ? colors.m_cHighlight.lighter(140) : colors.m_cLink);
    // The shades around the window colour, which frames and nested groups are drawn with.
    palette.setColor(QPalette::Light, colors.m_cWindow.lighter(dark ? 140 : 110));
    // The percentages depend on the theme because the window's brightness does. The light window's
    // is 230 of 255: 110 percent gives 253 and still fits, while the dark theme's 140 would give
    // 322 and overflow. The dark window's is only 59, where 140 percent gives about 83 and smaller
    // steps would hardly show.
    palette.setColor(QPalette::Midlight, colors.m_cWindow.lighter(dark ? 120 : 104));
    palette.setColor(QPalette::Mid, colors.m_cWindow.darker(dark ? 125 : 115));
    palette.setColor(QPalette::Dark, colors.m_cWindow.darker(dark ? 150 : 135));
    palette.setColor(QPalette::Shadow, colors.m_cWindow.darker(dark ? 250 : 200));
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    {
        palette.setColor(QPalette::Disabled, role, colors.m_cDisabledText);
    }
    // A disabled slider fills its groove with this: in the active colour it looked usable.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, colors.m_cDisabledText);
    // The style etches disabled text with this colour, which reads as a blur on a dark ground.
    if (dark)
    {
        palette.setColor(QPalette::Disabled, QPalette::Light, colors.m_cWindow);
    }
    return palette;
}

// Replaces each "{name}" in the template by its colour as "#rrggbb", so "{danger}" becomes
// "#c80a0a". The braces belong to the search text: "{hover}" is not found inside "{panelHover}",
// nor "{panel}", so the order of the pairs does not matter. The braces of the style rules are
// followed by white space and never match.
QString ColorThemeStyleSheet(EColorTheme theme)
{
    const SThemeColors& colors = Colors(theme);
    // A name used in the template needs a pair here; without one it stays in the sheet as it is
    // written.
    const std::pair<const char*, QColor> names[] = {
        {"{separator}", colors.m_cSeparator},
        {"{highlight}", colors.m_cHighlight},
        {"{hover}", colors.m_cHover},
        {"{checked}", colors.m_cChecked},
        {"{panel}", colors.m_cPanel},
        {"{panelHover}", colors.m_cPanelHover},
        {"{selectedTab}", colors.m_cSelectedTab},
        {"{border}", colors.m_cBorder},
        {"{text}", colors.m_cText},
        {"{deleteHover}", colors.m_cDeleteHover},
        {"{danger}", colors.m_cDanger},
        {"{link}", colors.m_cLink},
        {"{warningText}", colors.m_cWarningText},
        {"{errorText}", colors.m_cErrorText},
    };
    // The template holds signs such as "▶" and "×", so it must be read as UTF-8.
    QString sheet = QString::fromUtf8(c_szStyleSheet);
    for (const auto& [name, color] : names)
    {
        sheet.replace(name, color.name());
    }
    return sheet;
}

// `ApplyColorTheme` does not hand this colour to any widget, so after a change of theme it has to
// be fetched again.
QColor ColorThemeDocumentArea(EColorTheme theme)
{
    return Colors(theme).m_cDocumentArea;
}

// Needs an existing QApplication, since `qApp` is null before. The style sheet replaces the
// application's former one as a whole, so rules set there by other code are lost; add them to the
// template instead.
void ApplyColorTheme(EColorTheme theme)
{
    QApplication::setPalette(ColorThemePalette(theme));
    qApp->setStyleSheet(ColorThemeStyleSheet(theme));
}
