/*
 * Builds the preferences dialog and turns the state of its widgets back into an SPreferences. The
 * constructor fills each widget from the given preferences and sorts the widgets into titled boxes
 * in two columns. GetPreferences does the reverse, starting from the copy kept at construction.
 * Nothing is saved or applied here: OK and Cancel just close the dialog, and the caller reads the
 * result. A new preference needs a line in both methods, or its edits are lost.
 */
#include "shell/PreferencesDialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

// The preferences are copied, so the caller's object need not outlive the constructor and is not
// changed by the edits.
CPreferencesDialog::CPreferencesDialog(QWidget* parent, const SPreferences& preferences)
    : QDialog(parent), m_sPreferences(preferences)
{
    setWindowTitle(tr("Preferences"));
    setObjectName("PreferencesDialog");

    m_pwControlScheme = new QComboBox(this);
    // The index of an entry is cast to and from the enumeration, so the entries must stand in the
    // order of the enumerators. Load admits the values 0 to 2 for this setting, which matches the
    // three entries.
    m_pwControlScheme->addItems({tr("Default"), tr("Alt with left, middle or right button"),
                                 tr("Middle button, with Alt to orbit")});
    m_pwControlScheme->setCurrentIndex(static_cast<int>(preferences.m_eControlScheme));
    m_pwReversePanning = new QCheckBox(tr("Reverse panning"), this);
    m_pwReversePanning->setChecked(preferences.m_bReversePanning);
    m_pwReverseRotating = new QCheckBox(tr("Reverse rotating"), this);
    m_pwReverseRotating->setChecked(preferences.m_bReverseRotating);
    m_pwReverseZooming = new QCheckBox(tr("Reverse zooming"), this);
    m_pwReverseZooming->setChecked(preferences.m_bReverseZooming);

    m_pwMultithreading = new QCheckBox(tr("Compute on several processors"), this);
    m_pwMultithreading->setChecked(preferences.m_bMultithreading);
    m_pwMultisampling = new QCheckBox(tr("Smooth edges (for new windows)"), this);
    m_pwMultisampling->setChecked(preferences.m_bMultisampling);
    m_pwShadowQuality = new QComboBox(this);
    // The counts in the labels are plain text and repeat those behind GetShadowSampleCount; the
    // index of an entry is the stored quality.
    m_pwShadowQuality->addItems({tr("Hard (1 sample)"), tr("Low (5 samples)"),
                                 tr("Medium (9 samples)"), tr("High (17 samples)"),
                                 tr("Highest (25 samples)")});
    // Load does not limit this index. Without the clamp an unknown one would leave the box with no
    // selection, and GetPreferences would return -1. A stored 7 shows as the highest quality.
    m_pwShadowQuality->setCurrentIndex(std::clamp(preferences.m_iShadowQuality, 0, 4));
    m_pwSizeIndicator = new QDoubleSpinBox(this);
    // The range has to be set before the value, because a spin box limits its value to the range
    // of the moment, and the initial one ends at 99.99. The box also rounds to two decimals, its
    // default precision.
    m_pwSizeIndicator->setRange(0.01, 1000.0);
    m_pwSizeIndicator->setValue(preferences.m_fSizeIndicator);
    m_pwFanVisibility = new QComboBox(this);
    // These entries too must follow the order of their enumeration, which Load limits to three
    // values.
    m_pwFanVisibility->addItems({tr("Always"), tr("When the wind is on"), tr("Never")});
    m_pwFanVisibility->setCurrentIndex(static_cast<int>(preferences.m_eFanVisibility));

    m_pwWarnAboutNodeEditLosses = new QCheckBox(tr("Warn before node edits are lost"), this);
    m_pwWarnAboutNodeEditLosses->setChecked(preferences.m_bWarnAboutNodeEditLosses);
    m_pwHighlightSelectedGeneratorsNodes =
        new QCheckBox(tr("Highlight the nodes of selected generators"), this);
    m_pwHighlightSelectedGeneratorsNodes->setChecked(
        preferences.m_bHighlightSelectedGeneratorsNodes);
    m_pwAutosaveMinutes = new QSpinBox(this);
    m_pwAutosaveMinutes->setRange(0, 120);
    m_pwAutosaveMinutes->setSuffix(tr(" min"));
    // The special text replaces the number at the minimum of the range, so 0 minutes reads as
    // "Never".
    m_pwAutosaveMinutes->setSpecialValueText(tr("Never"));
    // Seconds are rounded up to whole minutes, so that a short interval does not show as 0 and
    // turn backups off: 30 gives 89 / 60 = 1, and 300 gives 359 / 60 = 5. A stored 90 shows as 2
    // and is returned as 120.
    m_pwAutosaveMinutes->setValue((preferences.m_iAutosaveSeconds + 59) / 60);

    // The placeholder appears only while the field is empty and tells what an empty address means.
    // It is not part of the text, so GetPreferences still returns an empty string.
    const auto addressField = [this](const std::string& address, const QString& placeholder)
    {
        auto* field = new QLineEdit(QString::fromStdString(address), this);
        field->setPlaceholderText(placeholder);
        field->setClearButtonEnabled(true);
        return field;
    };
    m_pwDocumentationAddress = addressField(preferences.m_strDocumentationAddress,
                                            tr("The guide that comes with the program"));
    m_pwStoreAddress = addressField(preferences.m_strStoreAddress, tr("None"));
    m_pwVideoAddress = addressField(preferences.m_strVideoAddress, tr("None"));

    m_pwGroupStacking = new QCheckBox(tr("Keep the titles of the groups above in sight"), this);
    m_pwGroupStacking->setChecked(preferences.m_bGroupStacking);
    m_pwSmoothScrolling = new QCheckBox(tr("Animate scrolling"), this);
    m_pwSmoothScrolling->setChecked(preferences.m_bSmoothScrolling);
    m_pwGroupClick = new QComboBox(this);
    m_pwGroupClick->addItems({tr("Reveals"), tr("Slams to top")});
    // Load has already limited this value to 0 or 1, the two entries of the box.
    m_pwGroupClick->setCurrentIndex(preferences.m_iGroupClick);
    m_pwColorTheme = new QComboBox(this);
    m_pwColorTheme->setObjectName("m_pwColorTheme");
    // The order must follow EColorTheme, whose value is used as the index.
    m_pwColorTheme->addItems({tr("Dark"), tr("Light")});
    m_pwColorTheme->setCurrentIndex(static_cast<int>(preferences.m_eColorTheme));
    m_pwDocumentAreaPicture =
        new QLineEdit(QString::fromStdString(preferences.m_strDocumentAreaPicture), this);
    m_pwDocumentAreaPicture->setPlaceholderText(tr("None"));
    m_pwDocumentAreaPicture->setClearButtonEnabled(true);
    auto* browse = new QToolButton(this);
    browse->setText(tr("..."));
    browse->setToolTip(tr("Choose a picture"));
    connect(browse, &QToolButton::clicked, this,
            [this]
            {
                // The current text is passed as the starting place, so the file dialog opens at
                // the picture already chosen.
                const QString path = QFileDialog::getOpenFileName(
                    this, tr("Picture behind the trees"), m_pwDocumentAreaPicture->text(),
                    tr("Pictures (*.png *.jpg *.jpeg *.bmp)"));
                // The path is empty when the user cancels, and the field then keeps its text.
                if (!path.isEmpty())
                {
                    m_pwDocumentAreaPicture->setText(path);
                }
            });
    // Made without a parent; the form takes ownership when the layout is added as a row below.
    auto* picture = new QHBoxLayout;
    picture->addWidget(m_pwDocumentAreaPicture);
    picture->addWidget(browse);

    auto* navigation = new QGroupBox(tr("Navigation"), this);
    // The form is installed on its group box, and adding a row makes the box the parent of the
    // row's widgets. They were created as children of the dialog, so Qt deletes them with it
    // either way. The other boxes work alike.
    auto* navigationForm = new QFormLayout(navigation);
    navigationForm->addRow(tr("Control scheme"), m_pwControlScheme);
    navigationForm->addRow(m_pwReversePanning);
    navigationForm->addRow(m_pwReverseRotating);
    navigationForm->addRow(m_pwReverseZooming);

    auto* drawing = new QGroupBox(tr("Computing and drawing"), this);
    auto* drawingForm = new QFormLayout(drawing);
    drawingForm->addRow(m_pwMultithreading);
    drawingForm->addRow(m_pwMultisampling);
    drawingForm->addRow(tr("Shadow quality"), m_pwShadowQuality);
    drawingForm->addRow(tr("Size of the scale figure"), m_pwSizeIndicator);
    drawingForm->addRow(tr("Show the wind source"), m_pwFanVisibility);

    auto* appearance = new QGroupBox(tr("Appearance"), this);
    auto* appearanceForm = new QFormLayout(appearance);
    appearanceForm->addRow(tr("Colour theme"), m_pwColorTheme);
    appearanceForm->addRow(tr("Picture behind the trees"), picture);

    auto* propertyBar = new QGroupBox(tr("Property bar"), this);
    auto* propertyBarForm = new QFormLayout(propertyBar);
    propertyBarForm->addRow(m_pwGroupStacking);
    propertyBarForm->addRow(m_pwSmoothScrolling);
    propertyBarForm->addRow(tr("Group click"), m_pwGroupClick);

    auto* editing = new QGroupBox(tr("Editing"), this);
    auto* editingForm = new QFormLayout(editing);
    editingForm->addRow(m_pwWarnAboutNodeEditLosses);
    editingForm->addRow(m_pwHighlightSelectedGeneratorsNodes);
    editingForm->addRow(tr("Save a backup every"), m_pwAutosaveMinutes);

    auto* pages = new QGroupBox(tr("Pages in the browser"), this);
    auto* pagesForm = new QFormLayout(pages);
    pagesForm->addRow(tr("Documentation"), m_pwDocumentationAddress);
    pagesForm->addRow(tr("Store"), m_pwStoreAddress);
    pagesForm->addRow(tr("Video tutorials"), m_pwVideoAddress);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Accepting only closes the dialog with the result Accepted; the caller must then fetch the
    // values through GetPreferences.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Two columns, so that the dialog fits the height of a small laptop screen.
    auto* viewing = new QVBoxLayout;
    viewing->addWidget(navigation);
    viewing->addWidget(appearance);
    viewing->addWidget(drawing);
    // The stretch takes the spare height, so the boxes of the shorter column stay together at the
    // top instead of spreading out.
    viewing->addStretch();
    auto* working = new QVBoxLayout;
    working->addWidget(editing);
    working->addWidget(propertyBar);
    working->addWidget(pages);
    working->addStretch();
    auto* columns = new QHBoxLayout;
    // addLayout hands the ownership of both columns to the outer layout, as neither was given a
    // parent.
    columns->addLayout(viewing);
    columns->addLayout(working);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);
}

// Reads the widgets as they stand and does not look at how the dialog was closed, so the caller
// has to check for acceptance first. After a cancel it would still return the edited values.
SPreferences CPreferencesDialog::GetPreferences() const
{
    // Starting from the stored copy preserves the fields without a widget, m_bUseSliders and
    // m_uiPicturePixelLimit. A default-constructed object would reset them on each OK.
    SPreferences preferences = m_sPreferences;
    preferences.m_eControlScheme = static_cast<KivControlScheme>(m_pwControlScheme->currentIndex());
    preferences.m_bReversePanning = m_pwReversePanning->isChecked();
    preferences.m_bReverseRotating = m_pwReverseRotating->isChecked();
    preferences.m_bReverseZooming = m_pwReverseZooming->isChecked();
    preferences.m_bMultithreading = m_pwMultithreading->isChecked();
    preferences.m_fSizeIndicator = static_cast<float>(m_pwSizeIndicator->value());
    preferences.m_iShadowQuality = m_pwShadowQuality->currentIndex();
    preferences.m_bWarnAboutNodeEditLosses = m_pwWarnAboutNodeEditLosses->isChecked();
    preferences.m_bHighlightSelectedGeneratorsNodes =
        m_pwHighlightSelectedGeneratorsNodes->isChecked();
    preferences.m_eFanVisibility = static_cast<KivFanVisibility>(m_pwFanVisibility->currentIndex());
    preferences.m_bMultisampling = m_pwMultisampling->isChecked();
    // Back to the seconds that are stored: 5 minutes give 300, and 0 stays 0, which means no
    // backups.
    preferences.m_iAutosaveSeconds = m_pwAutosaveMinutes->value() * 60;
    // Trimming turns a field of mere spaces into an empty address, which selects the guide that
    // comes with the program.
    preferences.m_strDocumentationAddress =
        m_pwDocumentationAddress->text().trimmed().toStdString();
    preferences.m_strStoreAddress = m_pwStoreAddress->text().trimmed().toStdString();
    preferences.m_strVideoAddress = m_pwVideoAddress->text().trimmed().toStdString();
    preferences.m_bGroupStacking = m_pwGroupStacking->isChecked();
    preferences.m_bSmoothScrolling = m_pwSmoothScrolling->isChecked();
    preferences.m_iGroupClick = m_pwGroupClick->currentIndex();
    preferences.m_eColorTheme = static_cast<EColorTheme>(m_pwColorTheme->currentIndex());
    preferences.m_strDocumentAreaPicture = m_pwDocumentAreaPicture->text().trimmed().toStdString();
    return preferences;
}
