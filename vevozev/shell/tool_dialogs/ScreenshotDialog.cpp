/*
 * Asks for the options of a picture, a material or an image sequence, with one form for all three.
 * The host fills the fields, runs the dialog and copies the answers back when it is accepted.
 * showEvent picks the rows for the current use and loads the stored settings, so the mode and the
 * frame count must be set before the dialog is shown. Width and height, and frame rate and length,
 * drive each other through their slots; m_bGuard keeps such a change from coming back to its
 * origin. The dialog is kept between runs.
 */
#include "shell/tool_dialogs/ScreenshotDialog.h"

#include "property_editors/ColorButton.h"
#include "property_editors/MiniColorDialog.h"
#include "shell/FileDialogs.h"
#include "widgets/DoubleSpinBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace
{

constexpr int c_iSpinWidth = 70;

CDoubleSpinBox* MakeSpin(QWidget* parent, int decimals, double minimum, double maximum, double step)
{
    auto* spin = new CDoubleSpinBox(parent);
    // Decimals first, because the spin box rounds its range and values to the decimals in force.
    spin->setDecimals(decimals);
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    return spin;
}

/// A row of a form whose label the dialog shows, hides or disables with its control.
QLabel* AddRow(QFormLayout& form, const QString& text, QWidget* control)
{
    auto* label = new QLabel(text);
    form.addRow(label, control);
    return label;
}

} // namespace

CScreenshotDialog::CScreenshotDialog(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    m_pwColorPicker = new CMiniColorDialog(this);
    BuildForm();

    // Connected only after BuildForm, so the values set there reach no slot.
    connect(m_pwBackground, &QPushButton::clicked, this, &CScreenshotDialog::BackgroundPressed);
    connect(m_pwWidth, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::WidthChanged);
    connect(m_pwHeight, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::HeightChanged);
    connect(m_pwAspect, &QCheckBox::stateChanged, this, &CScreenshotDialog::AspectChanged);
    connect(m_pwClipboard, &QPushButton::clicked, this, &CScreenshotDialog::Clipboard);
    connect(m_pwAlpha, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateShadow);
    connect(m_pwStreak, &QCheckBox::toggled, this, &CScreenshotDialog::UpdateShadow);
    connect(m_pwFrameRate, &QDoubleSpinBox::valueChanged, this,
            &CScreenshotDialog::SlotFrameRateChanged);
    connect(m_pwLength, &QDoubleSpinBox::valueChanged, this, &CScreenshotDialog::SlotLengthChanged);
    connect(m_pwWind, &QCheckBox::toggled, this, &CScreenshotDialog::SlotWind);
}

CScreenshotDialog::~CScreenshotDialog() = default;

// Builds the rows for every use; showEvent and the host hide those that the current use does not
// need.
void CScreenshotDialog::BuildForm()
{
    setWindowTitle(tr("Screenshot"));
    auto* layout = new QVBoxLayout(this);

    auto* image = new QGroupBox(tr("Image Options"), this);
    auto* imageForm = new QFormLayout(image);
    m_pImageForm = imageForm;
    m_pwAspect = new QCheckBox(image);
    AddRow(*imageForm, tr("Keep aspect ratio"), m_pwAspect);
    m_pwWidth = MakeSpin(image, 0, c_iMinScreenshotSize, c_iMaxScreenshotSize, 1);
    m_pwWidth->setMinimumWidth(c_iSpinWidth);
    AddRow(*imageForm, tr("Width"), m_pwWidth);
    m_pwHeight = MakeSpin(image, 0, c_iMinScreenshotSize, c_iMaxScreenshotSize, 1);
    m_pwHeight->setMinimumWidth(c_iSpinWidth);
    AddRow(*imageForm, tr("Height"), m_pwHeight);
    m_pwAntialiasing = new QCheckBox(image);
    AddRow(*imageForm, tr("Antialiasing"), m_pwAntialiasing);
    m_pwAlpha = new QCheckBox(image);
    m_pwAlphaLabel = AddRow(*imageForm, tr("Include alpha"), m_pwAlpha);
    m_pwStreak = new QCheckBox(image);
    m_pwStreakLabel = AddRow(*imageForm, tr("Streak colors"), m_pwStreak);
    m_pwShadow = new QCheckBox(image);
    m_pwGroundShadowLabel = AddRow(*imageForm, tr("Draw ground"), m_pwShadow);
    m_pwBackground = new CColorButton(image, QColor(128, 128, 128));
    m_pwBackground->setMinimumWidth(c_iSpinWidth);
    AddRow(*imageForm, tr("Background"), m_pwBackground);
    // The form gives it no range of its own: a spin box's first one.
    m_pwTransmissionMaskScalar = MakeSpin(image, 6, 0.0, 99.99, 0.01);
    m_pwTransmissionMaskScalar->setValue(1.0);
    m_pwTransmissionMaskScalarLabel =
        AddRow(*imageForm, tr("Transmission scalar"), m_pwTransmissionMaskScalar);
    m_pwClipboardNote2 = new QLabel(
        tr("<html><head/><body><p><span style=\" font-weight:600;\">Note:</span> The generated "
           "material data will be available in the clipboard for pasting into a current or new "
           "material.</p></body></html>"),
        image);
    m_pwClipboardNote2->setWordWrap(true);
    imageForm->addRow(m_pwClipboardNote2);
    layout->addWidget(image);

    m_pwSequenceBox = new QGroupBox(tr("Sequence Options"), this);
    auto* sequenceForm = new QFormLayout(m_pwSequenceBox);
    m_pwWind = new QCheckBox(m_pwSequenceBox);
    AddRow(*sequenceForm, tr("Include wind"), m_pwWind);
    m_pwFrameRate = MakeSpin(m_pwSequenceBox, 3, 0.0, 1000.0, 0.1);
    m_pwFrameRate->setValue(30.0);
    m_pwFrameRateLabel = AddRow(*sequenceForm, tr("Frame rate (fps)"), m_pwFrameRate);
    m_pwLength = MakeSpin(m_pwSequenceBox, 2, 0.0, 1000000.0, 0.01);
    m_pwLengthLabel = AddRow(*sequenceForm, tr("Length (sec)"), m_pwLength);
    m_pwFrames = MakeSpin(m_pwSequenceBox, 0, 0.0, 10000.0, 1.0);
    m_pwFramesLabel = AddRow(*sequenceForm, tr("Frames"), m_pwFrames);
    layout->addWidget(m_pwSequenceBox);

    auto* buttons = new QHBoxLayout;
    m_pwClipboard = new QPushButton(tr("To clipboard"), this);
    buttons->addWidget(m_pwClipboard);
    m_pwButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_pwButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pwButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(m_pwButtonBox);
    layout->addLayout(buttons);

    // The object names let a widget be found by name or addressed in a style sheet. The table
    // comes last because each entry must point to a widget that exists.
    const std::pair<QWidget*, const char*> names[] = {
        {m_pwAspect, "m_pwAspect"},
        {m_pwWidth, "m_pwWidth"},
        {m_pwHeight, "m_pwHeight"},
        {m_pwAntialiasing, "m_pwAntialiasing"},
        {m_pwAlpha, "m_pwAlpha"},
        {m_pwStreak, "m_pwStreak"},
        {m_pwShadow, "m_pwShadow"},
        {m_pwGroundShadowLabel, "m_pwGroundShadowLabel"},
        {m_pwBackground, "m_pwBackground"},
        {m_pwTransmissionMaskScalar, "m_pwTransmissionMaskScalar"},
        {m_pwTransmissionMaskScalarLabel, "m_pwTransmissionMaskScalarLabel"},
        {m_pwClipboardNote2, "m_pwClipboardNote2"},
        {m_pwSequenceBox, "m_pwSequenceBox"},
        {m_pwWind, "m_pwWind"},
        {m_pwFrameRate, "m_pwFrameRate"},
        {m_pwFrameRateLabel, "m_pwFrameRateLabel"},
        {m_pwLength, "m_pwLength"},
        {m_pwLengthLabel, "m_pwLengthLabel"},
        {m_pwFrames, "m_pwFrames"},
        {m_pwFramesLabel, "m_pwFramesLabel"},
        {m_pwClipboard, "m_pwClipboard"},
    };
    for (const auto& [widget, name] : names)
    {
        widget->setObjectName(name);
    }

    resize(300, 420);
    setMinimumWidth(300);
}

void CScreenshotDialog::BackgroundPressed()
{
    // The picker opens at the button's lower left corner, in screen coordinates. The chosen colour
    // comes back through ColorChanged, not as a return value.
    const QPoint corner = m_pwBackground->mapToGlobal(m_pwBackground->rect().bottomLeft());
    m_pwColorPicker->Open(
        tr("Background"), m_pwBackground->GetColor(), this,
        [this](const QColor& color) { ColorChanged(color); }, corner);
}

void CScreenshotDialog::ColorChanged(const QColor& color)
{
    m_pwBackground->SetColor(color);
}

// Moves the height along with the width in the proportion recorded by showEvent: with a reference
// of 1600 by 900, a width of 800 sets the height to 450.
void CScreenshotDialog::WidthChanged(double width)
{
    // Nothing is done while another slot is setting the value, while the host prepares the hidden
    // dialog, or when the aspect is free. The hidden case also keeps the division from running
    // before showEvent has set the references.
    if (m_bGuard || isHidden() || !m_pwAspect->isChecked())
    {
        return;
    }
    m_bGuard = true;
    m_pwHeight->setValue(width / m_iReferenceWidth * m_iReferenceHeight);
    m_bGuard = false;
}

void CScreenshotDialog::HeightChanged(double height)
{
    if (m_bGuard || isHidden() || !m_pwAspect->isChecked())
    {
        return;
    }
    // Without the guard, setting the width would call WidthChanged, which could set the height
    // again, worked out from a rounded width.
    m_bGuard = true;
    m_pwWidth->setValue(height / m_iReferenceHeight * m_iReferenceWidth);
    m_bGuard = false;
}

void CScreenshotDialog::AspectChanged(int state)
{
    if (m_bMaterialMode || state == Qt::Unchecked)
    {
        return;
    }
    // The larger side stays.
    if (m_pwHeight->value() < m_pwWidth->value())
    {
        WidthChanged(m_pwWidth->value());
    }
    else
    {
        HeightChanged(m_pwHeight->value());
    }
}

void CScreenshotDialog::Clipboard()
{
    // Run reads this flag after the dialog is accepted and passes it on; showEvent clears it for
    // the next run.
    m_bToClipboard = true;
    accept();
}

// The ground is offered only when neither alpha nor streak colours are ticked. The argument is
// unused: the state is read from both boxes, so either one can call this.
void CScreenshotDialog::UpdateShadow(bool)
{
    const bool offered = !m_pwAlpha->isChecked() && !m_pwStreak->isChecked();
    if (!offered)
    {
        m_pwShadow->setChecked(false);
    }
    m_pwShadow->setEnabled(offered);
    m_pwGroundShadowLabel->setEnabled(offered);
}

// Derives the length from the frames and the rate: 300 frames at 25 fps give 12 seconds, and a
// rate of zero gives 0 instead of a division by zero.
void CScreenshotDialog::UpdateLength()
{
    // The guard keeps SlotLengthChanged from working the rate out of the rounded length: 100
    // frames at 30 fps give 3.33 seconds, which would turn the rate into 30.03. The former value
    // is put back, so a caller that holds the guard keeps it.
    const bool guard = std::exchange(m_bGuard, true);
    const int frames = static_cast<int>(m_pwFrames->value());
    const double rate = m_pwFrameRate->value();
    m_pwLength->setValue(rate > 0.0 ? frames / rate : 0.0);
    m_bGuard = guard;
}

void CScreenshotDialog::SlotFrameRateChanged(double)
{
    if (!m_bGuard)
    {
        UpdateLength();
    }
}

// The counterpart of UpdateLength: the frames are fixed, so a new length changes the rate. 300
// frames over 10 seconds give 30 fps, and a length of zero gives 0.
void CScreenshotDialog::SlotLengthChanged(double)
{
    if (m_bGuard)
    {
        return;
    }
    m_bGuard = true;
    const int frames = static_cast<int>(m_pwFrames->value());
    const double length = m_pwLength->value();
    m_pwFrameRate->setValue(length > 0.0 ? frames / length : 0.0);
    m_bGuard = false;
}

// Only enables or disables the controls; their values stay, and Run returns the frame rate either
// way.
void CScreenshotDialog::SlotWind(bool wind)
{
    for (QWidget* widget :
         {static_cast<QWidget*>(m_pwFrameRate), static_cast<QWidget*>(m_pwLength),
          static_cast<QWidget*>(m_pwFrameRateLabel), static_cast<QWidget*>(m_pwLengthLabel)})
    {
        widget->setEnabled(wind);
    }
}

void CScreenshotDialog::SetFrameCount(int frames)
{
    m_pwFrames->setValue(frames);
    m_pwFrames->setEnabled(false);
    m_pwFramesLabel->setEnabled(false);
    UpdateLength();
}

// Runs at each showing, so a stored setting replaces what the dialog held. A key that is absent
// leaves its field alone, except for the material size, which falls back to 1024.
void CScreenshotDialog::LoadSettings()
{
    const QSettings settings;
    if (m_bMaterialMode)
    {
        const int width = settings.value("preferences/export_material_width", 1024).toInt();
        const int height = settings.value("preferences/export_material_height", 1024).toInt();
        if (settings.contains("preferences/export_material_aspect_ratio"))
        {
            m_pwAspect->setChecked(
                settings.value("preferences/export_material_aspect_ratio").toBool());
        }
        if (settings.contains("preferences/export_material_transmission_scalar"))
        {
            m_pwTransmissionMaskScalar->setValue(
                settings.value("preferences/export_material_transmission_scalar").toDouble());
        }
        // With the aspect kept, the height set last wins.
        m_pwWidth->setValue(width);
        m_pwHeight->setValue(height);
    }
    if (settings.contains("preferences/export_sequence_frame_rate"))
    {
        m_pwFrameRate->setValue(settings.value("preferences/export_sequence_frame_rate").toFloat());
    }
    if (settings.contains("preferences/export_sequence_wind"))
    {
        m_pwWind->setChecked(settings.value("preferences/export_sequence_wind").toBool());
    }
}

void CScreenshotDialog::showEvent(QShowEvent* event)
{
    m_bToClipboard = false;
    m_bGuard = false;
    // Recorded before LoadSettings, so the proportion is that of the size the fields hold on
    // opening. With 1200 by 800 and the aspect kept, a stored height of 1024 makes the material's
    // width 1536, if the range allows it.
    m_iReferenceWidth = static_cast<int>(m_pwWidth->value());
    m_iReferenceHeight = static_cast<int>(m_pwHeight->value());
    LoadSettings();

    // The clipboard button is for a single tree image, so it is offered neither for a material nor
    // for a sequence.
    m_pwClipboard->setVisible(!m_bMaterialMode && static_cast<int>(m_pwFrames->value()) == 0);
    // Whole rows, so that the rows left close up.
    for (QWidget* field : {static_cast<QWidget*>(m_pwAlpha), static_cast<QWidget*>(m_pwStreak),
                           static_cast<QWidget*>(m_pwShadow)})
    {
        m_pImageForm->setRowVisible(field, !m_bMaterialMode);
    }
    for (QWidget* field : {static_cast<QWidget*>(m_pwTransmissionMaskScalar),
                           static_cast<QWidget*>(m_pwClipboardNote2)})
    {
        m_pImageForm->setRowVisible(field, m_bMaterialMode);
    }
    // Called by hand, because toggled comes only when the box changes and the controls may not
    // match it yet.
    SlotWind(m_pwWind->isChecked());

    // A wrapped label asks for its height only once it knows its width.
    m_pwClipboardNote2->setMinimumHeight(
        m_pwClipboardNote2->heightForWidth(m_pwClipboardNote2->parentWidget()->width() - 20));
    // Smaller than the layout allows, so the dialog shrinks to the minimum that its visible rows
    // need.
    resize(10, 10);
    QDialog::showEvent(event);
    UpdateShadow(true);
}

CScreenshotDialogHost::CScreenshotDialogHost(QWidget* parent)
    : m_pwParent(parent), m_pwDialog(new CScreenshotDialog(parent))
{
}

CScreenshotDialogHost::~CScreenshotDialogHost()
{
    // With a parent, the dialog is its child and is deleted with it; without one, the host has to
    // delete it.
    if (m_pwParent == nullptr)
    {
        delete m_pwDialog.data();
    }
}

// Prepares the fields, runs the dialog and returns true only when it is accepted. Before that
// nothing is written to the options, so a cancel leaves them as they were.
bool CScreenshotDialogHost::Run(EScreenshotKind kind, int frameCount, SScreenshotOptions& options)
{
    if (m_pwDialog == nullptr)
    {
        return false;
    }
    CScreenshotDialog& dialog = *m_pwDialog;
    // The first run takes the size and the background from the options. Later runs keep the user's
    // entries and, with the aspect kept, fit the height to the view: a width of 800 and a view of
    // 1920 by 1080 give 450.
    if (!m_bPrepared)
    {
        m_bPrepared = true;
        dialog.m_pwAspect->setChecked(true);
        dialog.m_pwAntialiasing->setChecked(true);
        dialog.m_pwShadow->setChecked(true);
        const auto& [red, green, blue, alpha] = options.m_aBackground;
        dialog.m_pwBackground->SetColor(QColor::fromRgbF(red, green, blue, alpha));
        // The dialog is hidden, so WidthChanged and HeightChanged return at once and neither value
        // disturbs the other.
        dialog.m_pwWidth->setValue(options.m_iWidth);
        dialog.m_pwHeight->setValue(options.m_iHeight);
    }
    else if (dialog.m_pwAspect->isChecked() && options.m_iWidth > 0 && options.m_iHeight > 0)
    {
        // The view's proportion, with the width that the user chose last.
        dialog.m_pwHeight->setValue(dialog.m_pwWidth->value() * options.m_iHeight /
                                    options.m_iWidth);
    }

    switch (kind)
    {
    case EScreenshotKind::TreeImage:
        dialog.setWindowTitle(QObject::tr("Export Tree Image"));
        break;
    case EScreenshotKind::Material:
        dialog.setWindowTitle(QObject::tr("Export Material"));
        break;
    case EScreenshotKind::Sequence:
        dialog.setWindowTitle(QObject::tr("Export Image Sequence"));
        break;
    }
    dialog.m_pwSequenceBox->setVisible(frameCount > 0);
    if (frameCount > 0)
    {
        dialog.SetFrameCount(frameCount);
    }
    else
    {
        // Clears the count of an earlier sequence; showEvent offers the clipboard only when it is
        // zero.
        dialog.m_pwFrames->setValue(0);
    }
    // Must precede exec, because showEvent reads the mode to choose the rows and the settings.
    dialog.SetMaterialMode(kind == EScreenshotKind::Material);

    if (dialog.exec() != QDialog::Accepted)
    {
        return false;
    }
    options.m_iWidth = static_cast<int>(dialog.m_pwWidth->value());
    options.m_iHeight = static_cast<int>(dialog.m_pwHeight->value());
    options.m_bKeepAspect = dialog.m_pwAspect->isChecked();
    options.m_bAntialiasing = dialog.m_pwAntialiasing->isChecked();
    const bool material = kind == EScreenshotKind::Material;
    // These rows are hidden for a material, but their boxes keep the state of an earlier run, so
    // it is masked here.
    options.m_bAlpha = !material && dialog.m_pwAlpha->isChecked();
    options.m_bStreakColors = !material && dialog.m_pwStreak->isChecked();
    options.m_bGround = !material && dialog.m_pwShadow->isChecked();
    const QColor background = dialog.m_pwBackground->GetColor();
    // Only the colour is taken: the background is returned opaque, whatever its alpha was.
    options.m_aBackground = {static_cast<float>(background.redF()),
                             static_cast<float>(background.greenF()),
                             static_cast<float>(background.blueF()), 1.0f};
    options.m_dTransmissionScalar = dialog.m_pwTransmissionMaskScalar->value();
    options.m_dFrameRate = dialog.m_pwFrameRate->value();
    options.m_bIncludeWind = dialog.m_pwWind->isChecked();
    options.m_bToClipboard = dialog.IsToClipboard();
    return true;
}

QString CScreenshotDialogHost::AskSavePath(const QString& defaultPath)
{
    return SaveFileDialog(m_pwParent, QObject::tr("Save screenshot"),
                          QObject::tr("Images (*.jpg *.png *.tga *.bmp);;All files (*)"),
                          defaultPath);
}
