#pragma once

#ifndef Q_MOC_RUN
#include "tree_window/ScreenshotOptions.h"
#endif

#include <QDialog>
#include <QPointer>

class CColorButton;
class CDoubleSpinBox;
class CMiniColorDialog;
class QCheckBox;
class QColor;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QPushButton;

/// The options of a tree window's pictures: a tree image, a material captured from the view, or
/// an image sequence. It keeps width and height in the proportion they had when it was shown,
/// offers the ground only for opaque pictures, and ties a sequence's length to its frame rate.
/// The window sets it up before each run and reads it afterwards.
class CScreenshotDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CScreenshotDialog(QWidget* parent);
    ~CScreenshotDialog() override;

    /// Fixes the number of frames, and with it the length that the frame rate gives.
    void SetFrameCount(int frames);
    /// Length = frames / frame rate, or 0 without a rate.
    void UpdateLength();

    bool IsToClipboard() const { return m_bToClipboard; }
    void SetMaterialMode(bool material) { m_bMaterialMode = material; }

    QCheckBox* m_pwAspect = nullptr;
    CDoubleSpinBox* m_pwWidth = nullptr;
    CDoubleSpinBox* m_pwHeight = nullptr;
    QCheckBox* m_pwAntialiasing = nullptr;
    QCheckBox* m_pwAlpha = nullptr;
    QLabel* m_pwAlphaLabel = nullptr;
    QCheckBox* m_pwStreak = nullptr;
    QLabel* m_pwStreakLabel = nullptr;
    QCheckBox* m_pwShadow = nullptr;
    QLabel* m_pwGroundShadowLabel = nullptr;
    CColorButton* m_pwBackground = nullptr;
    CDoubleSpinBox* m_pwTransmissionMaskScalar = nullptr;
    QLabel* m_pwTransmissionMaskScalarLabel = nullptr;
    QLabel* m_pwClipboardNote2 = nullptr;
    QGroupBox* m_pwSequenceBox = nullptr;
    QCheckBox* m_pwWind = nullptr;
    CDoubleSpinBox* m_pwFrameRate = nullptr;
    QLabel* m_pwFrameRateLabel = nullptr;
    CDoubleSpinBox* m_pwLength = nullptr;
    QLabel* m_pwLengthLabel = nullptr;
    CDoubleSpinBox* m_pwFrames = nullptr;
    QLabel* m_pwFramesLabel = nullptr;
    QPushButton* m_pwClipboard = nullptr;
    QDialogButtonBox* m_pwButtonBox = nullptr;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void BackgroundPressed();
    void ColorChanged(const QColor& color);
    void WidthChanged(double width);
    void HeightChanged(double height);
    void AspectChanged(int state);
    void Clipboard();
    void UpdateShadow(bool);
    void SlotFrameRateChanged(double);
    void SlotLengthChanged(double);
    void SlotWind(bool wind);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void LoadSettings();

    bool m_bGuard = true; ///< Keeps the coupled boxes from answering their own updates.
    CMiniColorDialog* m_pwColorPicker = nullptr;
    QFormLayout* m_pImageForm = nullptr; ///< Owned by its group box.
    int m_iReferenceWidth = -1;
    int m_iReferenceHeight = -1;
    bool m_bToClipboard = false;
    bool m_bMaterialMode = false;
};

/// The tree windows' view of the one dialog: it sets the dialog up from the options, runs it, and
/// reads it back.
class CScreenshotDialogHost : public IScreenshotDialog
{
public:
    explicit CScreenshotDialogHost(QWidget* parent);
    ~CScreenshotDialogHost() override;

    bool Run(EScreenshotKind kind, int frameCount, SScreenshotOptions& options) override;
    QString AskSavePath(const QString& defaultPath) override;

private:
    QPointer<QWidget> m_pwParent;
    QPointer<CScreenshotDialog> m_pwDialog;
    bool m_bPrepared = false;
};
