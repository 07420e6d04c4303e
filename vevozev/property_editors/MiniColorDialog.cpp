/*
 * A tool window that edits one colour on three pages and passes each change to the receiver given
 * to Open. The value controls call setters, which change m_cColor and run UpdateFromColor; that
 * writes the colour back into all the controls and emits colorChanged. While it writes,
 * m_bUpdating makes the setters ignore the signals this causes. Close emits doneEditing and lets
 * the receiver go; losing the window's activation, starting a drag and a new Open all lead there.
 */
#include "property_editors/MiniColorDialog.h"

#include "property_editors/ColorButton.h"
#include "property_editors/ColorSlider.h"
#include "property_editors/ColorWheel.h"
#include "property_editors/KeepWindowOnScreen.h"

#include "core/KivSysApp.h"
#include "widgets/DoubleSpinBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDrag>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QToolButton>

namespace
{
const char* const c_szPageKey = "preferences/ColorSelectorType";
const char* const c_szWidthKey = "preferences/ColorSelectorWidth";
const char* const c_szHeightKey = "preferences/ColorSelectorHeight";

// Indices into m_apwSpins.
enum ESpin
{
    RedSpin,
    GreenSpin,
    BlueSpin,
    HueSpin,
    SaturationSpin,
    ValueSpin,
    AlphaSpin,
};

QString DataFile(const char* name)
{
    return QString::fromStdString(KivSysApp::Get().GetApplicationFolder() + "/../app_data/") + name;
}

/// Any character that is no hexadecimal digit counts as 0.
int HexDigit(QChar character)
{
    bool ok = false;
    const int digit = QString(character).toInt(&ok, 16);
    return ok ? digit : 0;
}
} // namespace

// Reads up to six digits as RRGGBB, opaque, and seven or eight as AARRGGBB. "ff8000" is an opaque
// orange, "80ff0000" a half transparent red, "f" gives red 240, and empty text gives opaque black.
QColor ParseHexColor(const QString& text)
{
    // Eight digits fill the four bytes; a longer text would run past the array.
    const QString digits = text.left(8);
    int bytes[4] = {};
    for (int i = 0; i < digits.size(); ++i)
    {
        // The high digit comes first, so a last digit without its pair is a byte's high half.
        bytes[i / 2] += HexDigit(digits[i]) << (i % 2 == 0 ? 4 : 0);
    }
    if (digits.size() >= 7)
    {
        return QColor(bytes[1], bytes[2], bytes[3], bytes[0]);
    }
    return QColor(bytes[0], bytes[1], bytes[2], 255);
}

CMiniColorDialog::CMiniColorDialog(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    // Comes first, because ShowPage and UpdateFromColor use the controls it creates.
    BuildForm();
    hide();
    setFocusPolicy(Qt::StrongFocus);
    const QSettings settings;
    ShowPage(settings.value(c_szPageKey, Bars).toInt());
    // Applied after ShowPage, which sets a default size of its own.
    if (settings.contains(c_szWidthKey) && settings.contains(c_szHeightKey))
    {
        resize(settings.value(c_szWidthKey).toInt(), settings.value(c_szHeightKey).toInt());
    }
    // The selectors match the object names given in BuildForm, so both have to change together.
    setStyleSheet("QToolButton, QPushButton#m_pwLast, QPushButton#m_pwMiniDrag { min-width:19px; "
                  "max-width:19px; min-height:18px; max-height:18px; }");
    // Brings the new controls into line with m_cColor; no receiver is connected yet.
    UpdateFromColor();
}

CMiniColorDialog::~CMiniColorDialog()
{
    // Page and size are written here alone, so they last to the next run if the dialog is
    // destroyed in order.
    QSettings settings;
    settings.setValue(c_szPageKey, GetPage());
    settings.setValue(c_szWidthKey, width());
    settings.setValue(c_szHeightKey, height());
}

void CMiniColorDialog::BuildForm()
{
    setObjectName("MiniColorSelector");
    setWindowTitle("Form");
    resize(411, 142);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(3);
    row->setContentsMargins(1, 1, 1, 1);

    auto* tools = new QVBoxLayout;
    tools->setSpacing(1);
    tools->setContentsMargins(0, 1, 0, 1);
    m_pwMiniDrag = new CColorButton(this);
    m_pwMiniDrag->setObjectName("m_pwMiniDrag");
    m_pwMiniDrag->setCursor(Qt::OpenHandCursor);
    m_pwMiniDrag->setToolTip("Drag color");
    m_pwMiniDrag->setIcon(QIcon(DataFile("Asset Bars/drag_faded.png")));
    m_pwLast = new CColorButton(this);
    m_pwLast->setObjectName("m_pwLast");
    m_pwLast->setToolTip("Reset color");
    m_pwLast->setIcon(QIcon(DataFile("Asset Bars/undo_faded.png")));
    m_pwEyedropper = new QToolButton(this);
    m_pwEyedropper->setObjectName("m_pwEyedropper");
    m_pwEyedropper->setToolTip("Select color with eyedropper");
    m_pwEyedropper->setIcon(QIcon(DataFile("AppStyle/eyedropper.png")));
    m_pwType = new QToolButton(this);
    m_pwType->setObjectName("m_pwType");
    m_pwType->setToolTip("Color selector type...");
    m_pwType->setIcon(QIcon(DataFile("AppStyle/ColorType.png")));
    m_pwType->setPopupMode(QToolButton::InstantPopup);
    for (QWidget* button : std::initializer_list<QWidget*>{m_pwMiniDrag, m_pwLast})
    {
        button->setFixedSize(25, 25);
        tools->addWidget(button);
    }
    // The stretching spacer pushes the two tool buttons below it to the bottom.
    tools->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    tools->addWidget(m_pwEyedropper);
    tools->addWidget(m_pwType);
    row->addLayout(tools);

    auto* menu = new QMenu(m_pwType);
    // The position in this list is the page number stored in the action, so the order must match
    // that in which the pages enter m_pwStack.
    const char* const pages[] = {"Wheel", "Bars", "Numbers"};
    for (int page = 0; page < 3; ++page)
    {
        QAction* action = menu->addAction(pages[page]);
        action->setData(page);
        connect(action, &QAction::triggered, this, &CMiniColorDialog::SlotTypeChange);
    }
    m_pwType->setMenu(menu);

    m_pwStack = new QStackedWidget(this);
    // Puts a titled box into the page's layout and returns the layout inside the box. The page
    // needs its own layout beforehand, which is why an QHBoxLayout is created on it first.
    const auto group = [](QWidget* page, const char* title, QBoxLayout::Direction direction)
    {
        auto* box = new QGroupBox(title, page);
        auto* layout = new QBoxLayout(direction, box);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->setSpacing(2);
        page->layout()->addWidget(box);
        return layout;
    };
    // Creates a slider and records it under its index; adding it to a box's layout later gives it
    // its final parent.
    const auto slider = [this](ESlider index, Qt::Orientation orientation, int maximum)
    {
        auto* control = new CColorSlider(orientation, this);
        control->setRange(0, maximum);
        if (orientation == Qt::Vertical)
        {
            control->setMaximumWidth(16);
        }
        else
        {
            control->setMinimumWidth(40);
        }
        m_apwSliders[index] = control;
        return control;
    };

    auto* wheelPage = new QWidget(m_pwStack);
    wheelPage->setObjectName("Wheel");
    new QHBoxLayout(wheelPage);
    m_pwWheel = new CColorWheel(wheelPage);
    m_pwWheel->setObjectName("m_pwWheel");
    group(wheelPage, "HSV", QBoxLayout::LeftToRight)->addWidget(m_pwWheel);
    // Lets the wheel's box take the spare width, while the sliders beside it stay narrow.
    static_cast<QBoxLayout*>(wheelPage->layout())->setStretch(0, 1);
    QBoxLayout* wheelLa = group(wheelPage, "LA", QBoxLayout::LeftToRight);
    wheelLa->addWidget(slider(Luminance, Qt::Vertical, 255));
    wheelLa->addWidget(slider(Alpha, Qt::Vertical, 255));

    auto* barsPage = new QWidget(m_pwStack);
    barsPage->setObjectName("Bars");
    new QHBoxLayout(barsPage);
    QBoxLayout* hsv = group(barsPage, "HSV", QBoxLayout::TopToBottom);
    // Stops at 359, since 360 would be the same hue as 0.
    hsv->addWidget(slider(Hue, Qt::Horizontal, 359));
    hsv->addWidget(slider(Saturation, Qt::Horizontal, 255));
    hsv->addWidget(slider(Value, Qt::Horizontal, 255));
    QBoxLayout* rgb = group(barsPage, "RGB", QBoxLayout::TopToBottom);
    rgb->addWidget(slider(Red, Qt::Horizontal, 255));
    rgb->addWidget(slider(Green, Qt::Horizontal, 255));
    rgb->addWidget(slider(Blue, Qt::Horizontal, 255));
    QBoxLayout* barsLa = group(barsPage, "LA", QBoxLayout::LeftToRight);
    // The bars page has its own luminance and alpha sliders, as a widget can sit on one page at a
    // time; UpdateFromColor keeps both pairs equal.
    barsLa->addWidget(slider(LuminanceBar, Qt::Vertical, 255));
    barsLa->addWidget(slider(AlphaBar, Qt::Vertical, 255));

    auto* numbersPage = new QWidget(m_pwStack);
    numbersPage->setObjectName("Numbers");
    new QHBoxLayout(numbersPage);
    // Creates a field for a channel from 0 to 1. Three decimals are enough to tell 8-bit steps
    // apart, as 1 / 255 is about 0.004.
    const auto spin = [this](ESpin index)
    {
        auto* field = new CDoubleSpinBox(this);
        field->setRange(0.0, 1.0);
        field->setDecimals(3);
        field->setSingleStep(0.001);
        field->setMinimumWidth(60);
        m_apwSpins[index] = field;
        return field;
    };
    QBoxLayout* hsvNumbers = group(numbersPage, "HSV", QBoxLayout::TopToBottom);
    for (ESpin index : {HueSpin, SaturationSpin, ValueSpin})
    {
        hsvNumbers->addWidget(spin(index));
    }
    QBoxLayout* rgbNumbers = group(numbersPage, "RGB", QBoxLayout::TopToBottom);
    for (ESpin index : {RedSpin, GreenSpin, BlueSpin})
    {
        rgbNumbers->addWidget(spin(index));
    }
    group(numbersPage, "Alpha", QBoxLayout::TopToBottom)->addWidget(spin(AlphaSpin));
    m_pwInteger = new QLineEdit(this);
    m_pwInteger->setObjectName("m_pwInteger");
    // Room for the eight digits that UpdateFromColor writes, plus some padding.
    m_pwInteger->setMinimumWidth(m_pwInteger->fontMetrics().horizontalAdvance("00000000") + 12);
    group(numbersPage, "Integer", QBoxLayout::TopToBottom)->addWidget(m_pwInteger);

    // This order makes the wheel page 0, the bars page 1 and the numbers page 2.
    for (QWidget* page : {wheelPage, barsPage, numbersPage})
    {
        page->layout()->setContentsMargins(0, 0, 0, 0);
        m_pwStack->addWidget(page);
    }
    row->addWidget(m_pwStack, 1);

    // Wiring
    const std::pair<ESlider, void (CMiniColorDialog::*)(int)> sliders[] = {
        {Red, &CMiniColorDialog::SetRed},
        {Green, &CMiniColorDialog::SetGreen},
        {Blue, &CMiniColorDialog::SetBlue},
        {Hue, &CMiniColorDialog::SetHue},
        {Saturation, &CMiniColorDialog::SetSaturation},
        {Value, &CMiniColorDialog::SetValue},
        {Alpha, &CMiniColorDialog::SetAlpha},
        {AlphaBar, &CMiniColorDialog::SetAlpha},
        {Luminance, &CMiniColorDialog::SetLuminance},
        {LuminanceBar, &CMiniColorDialog::SetLuminance},
    };
    // Connected after the ranges are set, so that building the form calls no setter. The twin
    // alpha and luminance sliders share one setter each.
    for (const auto& [index, setter] : sliders)
    {
        connect(m_apwSliders[index], &QSlider::valueChanged, this, setter);
    }
    const std::pair<ESpin, void (CMiniColorDialog::*)(double)> spins[] = {
        {RedSpin, &CMiniColorDialog::SetRedF},
        {GreenSpin, &CMiniColorDialog::SetGreenF},
        {BlueSpin, &CMiniColorDialog::SetBlueF},
        {HueSpin, &CMiniColorDialog::SetHueF},
        {SaturationSpin, &CMiniColorDialog::SetSaturationF},
        {ValueSpin, &CMiniColorDialog::SetValueF},
        {AlphaSpin, &CMiniColorDialog::SetAlphaF},
    };
    for (const auto& [index, setter] : spins)
    {
        connect(m_apwSpins[index], &QDoubleSpinBox::valueChanged, this, setter);
    }
    connect(m_pwWheel, &CColorWheel::colorChanged, this, &CMiniColorDialog::SetColor);
    // Comes on Return or when the field loses focus, so half-typed text is not read as a colour.
    connect(m_pwInteger, &QLineEdit::editingFinished, this,
            &CMiniColorDialog::IntegerEditingFinished);
    // Uses pressed and not clicked, because the drag has to start while the button is still held.
    connect(m_pwMiniDrag, &QPushButton::pressed, this, &CMiniColorDialog::Drag);
    connect(m_pwEyedropper, &QToolButton::clicked, this, &CMiniColorDialog::EyeDropper);
    connect(m_pwLast, &QPushButton::clicked, this, &CMiniColorDialog::LastClicked);
}

int CMiniColorDialog::GetPage() const
{
    return m_pwStack->currentIndex();
}

void CMiniColorDialog::ShowPage(int page)
{
    // A number from the settings may name no page; it falls back to the bars.
    if (page < Wheel || page > Numbers)
    {
        page = Bars;
    }
    m_pwStack->setCurrentIndex(page);
    // The wheel page gets a fixed height and its least width, the other two a fixed width and
    // their least height.
    if (page == Wheel)
    {
        resize(minimumSizeHint().width(), 140);
    }
    else
    {
        resize(250, minimumSizeHint().height());
    }
    // The new size may reach over the screen's edge.
    KeepWindowOnScreen(*this);
}

// Starts an edit for one requester: it ends the previous one, loads the colour, shows the window
// and connects the receiver.
void CMiniColorDialog::Open(const QString& title, const QColor& color, QObject* context,
                            std::function<void(const QColor&)> receiver, QPoint position)
{
    // Without a window manager the last requester may never have been let go.
    Close();
    m_cColor = color.toRgb();
    UpdateFromColor();
    // Keeps the opening colour for LastClicked.
    m_pwLast->SetColor(m_cColor);
    setWindowTitle(title);
    move(position);
    showNormal();
    // Runs after the window is shown, as the size of its frame is not reliable before.
    KeepWindowOnScreen(*this);
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Connected last, so the receiver does not get the opening colour that UpdateFromColor emits
    // above. With context as the receiving object, the connection ends when that object is
    // destroyed.
    m_cReceiver = connect(this, &CMiniColorDialog::colorChanged, context, std::move(receiver));
}

// May be called at any time: with no receiver connected it emits nothing and just ends picking and
// hides.
void CMiniColorDialog::Close()
{
    if (m_cReceiver)
    {
        // Emitted while the receiver is still connected, so a colour change made in response still
        // reaches it.
        emit doneEditing();
        disconnect(m_cReceiver);
        m_cReceiver = {};
    }
    StopPicking();
    hide();
}

// The one path from m_cColor to the screen. It brings the colour to RGB, refreshes values and
// gradients and then emits colorChanged, even if the colour is the same as before.
void CMiniColorDialog::UpdateFromColor()
{
    m_bUpdating = true;
    m_cColor = m_cColor.toRgb();
    QColor hsv = m_cColor.toHsv();
    // A grey has hue -1; 0 takes its place so that the hue controls and gradients get a real hue.
    // As its saturation is 0, the colour itself does not change.
    if (hsv.hsvHue() < 0)
    {
        hsv.setHsv(0, hsv.hsvSaturation(), hsv.value(), m_cColor.alpha());
        m_cColor = hsv.toRgb();
        m_cColor.setAlpha(hsv.alpha());
    }
    const int red = m_cColor.red();
    const int green = m_cColor.green();
    const int blue = m_cColor.blue();
    const int alpha = m_cColor.alpha();
    const int hue = hsv.hsvHue();
    const int saturation = hsv.hsvSaturation();
    const int value = hsv.value();

    const std::pair<ESlider, int> values[] = {
        {Red, red},     {Green, green}, {Blue, blue},      {Hue, hue}, {Saturation, saturation},
        {Value, value}, {Alpha, alpha}, {AlphaBar, alpha},
    };
    for (const auto& [index, setting] : values)
    {
        // Emits valueChanged at once if the value differs, and so calls the setters; without
        // m_bUpdating they would start this method again from half-updated controls.
        m_apwSliders[index]->setValue(setting);
    }
    // The luminance sliders follow greys alone: (120, 120, 120) shows 120, (120, 121, 120) shows
    // 0.
    const int grey = red == green && green == blue ? red : 0;
    m_apwSliders[Luminance]->setValue(grey);
    m_apwSliders[LuminanceBar]->setValue(grey);

    m_apwSpins[RedSpin]->setValue(m_cColor.redF());
    m_apwSpins[GreenSpin]->setValue(m_cColor.greenF());
    m_apwSpins[BlueSpin]->setValue(m_cColor.blueF());
    m_apwSpins[HueSpin]->setValue(std::max(0.0f, static_cast<float>(hsv.hsvHueF())));
    m_apwSpins[SaturationSpin]->setValue(hsv.hsvSaturationF());
    m_apwSpins[ValueSpin]->setValue(hsv.valueF());
    m_apwSpins[AlphaSpin]->setValue(m_cColor.alphaF());

    // The gradients show what the colour would become if that one slider moved and the other
    // channels stayed.
    m_apwSliders[Red]->SetStops({QColor(0, green, blue), QColor(255, green, blue)});
    m_apwSliders[Green]->SetStops({QColor(red, 0, blue), QColor(red, 255, blue)});
    m_apwSliders[Blue]->SetStops({QColor(red, green, 0), QColor(red, green, 255)});
    std::vector<QColor> hues;
    // Seven stops 60 degrees apart; the last, 360 % 360 = 0, returns to the first hue and closes
    // the circle.
    for (int stop = 0; stop <= 6; ++stop)
    {
        hues.push_back(QColor::fromHsv(stop * 60 % 360, saturation, value));
    }
    m_apwSliders[Hue]->SetStops(std::move(hues));
    m_apwSliders[Saturation]->SetStops(
        {QColor::fromHsv(hue, 0, value), QColor::fromHsv(hue, 255, value)});
    m_apwSliders[Value]->SetStops(
        {QColor::fromHsv(hue, saturation, 0), QColor::fromHsv(hue, saturation, 255)});
    for (ESlider index : {Alpha, AlphaBar})
    {
        // The transparent stop comes first, which makes CColorSlider draw its chequer.
        m_apwSliders[index]->SetStops({QColor(red, green, blue, 0), QColor(red, green, blue, 255)});
    }
    for (ESlider index : {Luminance, LuminanceBar})
    {
        m_apwSliders[index]->SetStops({Qt::black, Qt::white});
    }
    // Alpha first, the order in which ParseHexColor reads eight digits: opaque red is "ffff0000".
    // Setting the text does not emit editingFinished.
    m_pwInteger->setText(QString::asprintf("%02x%02x%02x%02x", alpha, red, green, blue));
    m_pwWheel->SetColor(m_cColor);
    m_pwMiniDrag->SetColor(m_cColor);

    // Cleared before the signal goes out, so that a slot may use the setters again and finds the
    // controls up to date.
    m_bUpdating = false;
    update();
    emit colorChanged(m_cColor);
}

// Needs no guard against m_bUpdating, as the wheel connected to it emits nothing when its colour
// is set.
void CMiniColorDialog::SetColor(const QColor& color)
{
    m_cColor = color;
    UpdateFromColor();
}

void CMiniColorDialog::SetRed(int red)
{
    // A signal caused by UpdateFromColor ends here; the other guarded setters work the same way.
    if (!m_bUpdating)
    {
        m_cColor.setRed(red);
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetGreen(int green)
{
    if (!m_bUpdating)
    {
        m_cColor.setGreen(green);
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetBlue(int blue)
{
    if (!m_bUpdating)
    {
        m_cColor.setBlue(blue);
        UpdateFromColor();
    }
}

// A grey cannot hold a hue: its saturation of 0 is kept, the colour stays grey in RGB, and
// UpdateFromColor puts the slider back to 0.
void CMiniColorDialog::SetHue(int hue)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsv(hue, m_cColor.hsvSaturation(), m_cColor.value(), m_cColor.alpha());
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetSaturation(int saturation)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsv(m_cColor.hsvHue(), saturation, m_cColor.value(), m_cColor.alpha());
        UpdateFromColor();
    }
}

// At 0 the colour is black, which has neither hue nor saturation in RGB, so those sliders drop to
// 0 as well.
void CMiniColorDialog::SetValue(int value)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsv(m_cColor.hsvHue(), m_cColor.hsvSaturation(), value, m_cColor.alpha());
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetAlpha(int alpha)
{
    if (!m_bUpdating)
    {
        m_cColor.setAlpha(alpha);
        UpdateFromColor();
    }
}

// Replaces the colour instead of adjusting it; the alpha sliders jump to 255 with it.
void CMiniColorDialog::SetLuminance(int level)
{
    if (!m_bUpdating)
    {
        // A grey of that level, made opaque.
        m_cColor.setHsv(std::max(0, m_cColor.hsvHue()), 0, level, 255);
        UpdateFromColor();
    }
}

// QColor keeps 16 bits a channel, so the thousandths of the number fields survive. Red 0.5 shows
// as 128 on the slider, and the guard keeps that rounded value from being written back.
void CMiniColorDialog::SetRedF(double red)
{
    if (!m_bUpdating)
    {
        m_cColor.setRedF(static_cast<float>(red));
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetGreenF(double green)
{
    if (!m_bUpdating)
    {
        m_cColor.setGreenF(static_cast<float>(green));
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetBlueF(double blue)
{
    if (!m_bUpdating)
    {
        m_cColor.setBlueF(static_cast<float>(blue));
        UpdateFromColor();
    }
}

// The range 0 to 1 covers the full circle, so 0.5 is 180 degrees, a cyan.
void CMiniColorDialog::SetHueF(double hue)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsvF(static_cast<float>(hue), m_cColor.hsvSaturationF(), m_cColor.valueF(),
                         m_cColor.alphaF());
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetSaturationF(double saturation)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsvF(m_cColor.hsvHueF(), static_cast<float>(saturation), m_cColor.valueF(),
                         m_cColor.alphaF());
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetValueF(double value)
{
    if (!m_bUpdating)
    {
        m_cColor.setHsvF(m_cColor.hsvHueF(), m_cColor.hsvSaturationF(), static_cast<float>(value),
                         m_cColor.alphaF());
        UpdateFromColor();
    }
}

void CMiniColorDialog::SetAlphaF(double alpha)
{
    if (!m_bUpdating)
    {
        m_cColor.setAlphaF(static_cast<float>(alpha));
        UpdateFromColor();
    }
}

// UpdateFromColor then rewrites the text in full form: "f" becomes "fff00000".
void CMiniColorDialog::IntegerEditingFinished()
{
    if (!m_bUpdating)
    {
        m_cColor = ParseHexColor(m_pwInteger->text());
        UpdateFromColor();
    }
}

// Goes back to the colour the dialog was opened with; the receiver hears of it like any other
// change.
void CMiniColorDialog::LastClicked()
{
    m_cColor = m_pwLast->GetColor();
    UpdateFromColor();
}

void CMiniColorDialog::SlotTypeChange()
{
    // The sender is the chosen menu action, whose data is the page number. Called directly,
    // without a sender, this does nothing.
    if (const auto* action = qobject_cast<QAction*>(sender()))
    {
        ShowPage(action->data().toInt());
    }
}

// Ends the edit and carries the colour away as a drag, which a colour button can take as a drop.
void CMiniColorDialog::Drag()
{
    // The drag takes over the mouse, so the button would miss its release and stay down.
    m_pwMiniDrag->setDown(false);
    // Copied before Close, whose doneEditing may lead a slot to set another colour.
    const QColor color = m_cColor;
    Close();
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setColorData(color);
    drag->setMimeData(data);
    drag->setDragCursor(QPixmap(DataFile("Cursors/dragdrop_true.png")), Qt::CopyAction);
    // Returns once the drop is made or cancelled. Qt disposes of the drag object, which owns its
    // mime data.
    drag->exec(Qt::CopyAction);
}

// Grabs the mouse, so the next press comes to this window's mousePressEvent even over one of its
// child widgets. StopPicking has to follow to give the mouse back.
void CMiniColorDialog::EyeDropper()
{
    m_bPicking = true;
    grabMouse(Qt::CrossCursor);
}

void CMiniColorDialog::StopPicking()
{
    // Close calls this whether or not a pick is running; without one there is no grab to release.
    if (!m_bPicking)
    {
        return;
    }
    m_pwEyedropper->setDown(false);
    releaseMouse();
    unsetCursor();
    m_bPicking = false;
}

// While picking, takes the colour of the screen pixel under the pointer; otherwise the press is
// handled as usual.
void CMiniColorDialog::mousePressEvent(QMouseEvent* event)
{
    if (!m_bPicking)
    {
        QWidget::mousePressEvent(event);
        return;
    }
    // Ends the grab first, so the mouse is free again even if no pixel can be read.
    StopPicking();
    const QPoint global = event->globalPosition().toPoint();
    if (QScreen* screen = QGuiApplication::screenAt(global))
    {
        // The grab counts from the screen's own corner: on a screen starting at x = 1920, global
        // 2000 is local 80.
        const QPoint local = global - screen->geometry().topLeft();
        const QImage picture = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        // If the screen gives no picture, the colour stays as it was and is announced again below.
        if (!picture.isNull())
        {
            m_cColor = picture.pixelColor(0, 0);
        }
    }
    UpdateFromColor();
    event->accept();
}

void CMiniColorDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys end a pick without changing the colour. They are accepted in any case, so
        // Escape and Return do not close the window.
        if (m_bPicking)
        {
            StopPicking();
        }
        update();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool CMiniColorDialog::event(QEvent* event)
{
    // Activating another window ends the edit. The visibility test skips a deactivation that
    // arrives once Close has hidden the window.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
    {
        Close();
    }
    return QWidget::event(event);
}
