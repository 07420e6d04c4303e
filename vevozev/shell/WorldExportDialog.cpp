/*
 * Holds the choices for a world-building export, moves them to and from QSettings, and shows them
 * in a modal dialog. SWorldExportChoice carries the values between the settings, the dialog and
 * the caller. Enums are kept as numbers in the settings and as indexes in the boxes, so the entry
 * order, the enum values and the two counts have to change together.
 */
#include "shell/WorldExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>

namespace
{

constexpr const char* c_szTilesKey = "WorldExport_Tile";
constexpr const char* c_szNameSourceKey = "WorldExport_NameSource";
constexpr const char* c_szFormatKey = "WorldExport_Format";

// Number of values accepted for each enum, both when reading the settings and when reading the
// boxes. A new value needs a higher count here, or it is rejected on loading and clamped on
// reading.
constexpr int c_iNameSourceCount = 4;
constexpr int c_iFormatCount = 2;

/// The value of `key` when it is a whole number in [low, high], else `fallback`.
int ReadSetting(const QSettings& settings, const char* key, int low, int high, int fallback)
{
    // A missing key or a text that is no number leaves this false. For tiles, 100000 is accepted,
    // while 0 and 100001 give the fallback of 1.
    bool number = false;
    const int value = settings.value(key).toInt(&number);
    return number && value >= low && value <= high ? value : fallback;
}

} // namespace

// Each value is checked by itself, so one bad entry does not discard the other two.
SWorldExportChoice SWorldExportChoice::Load()
{
    const QSettings settings;
    const SWorldExportChoice defaults;
    return {
        .m_iTiles = ReadSetting(settings, c_szTilesKey, 1, c_iMaxTiles, defaults.m_iTiles),
        .m_eNameSource = static_cast<EInstanceNameSource>(
            ReadSetting(settings, c_szNameSourceKey, 0, c_iNameSourceCount - 1,
                        static_cast<int>(defaults.m_eNameSource))),
        .m_eFormat = static_cast<EWorldFormat>(ReadSetting(
            settings, c_szFormatKey, 0, c_iFormatCount - 1, static_cast<int>(defaults.m_eFormat))),
    };
}

void SWorldExportChoice::Store() const
{
    QSettings settings;
    settings.setValue(c_szTilesKey, m_iTiles);
    settings.setValue(c_szNameSourceKey, static_cast<int>(m_eNameSource));
    settings.setValue(c_szFormatKey, static_cast<int>(m_eFormat));
}

// Any format other than Qtf is treated as QWA, here and in WorldExportExtension.
QString WorldExportFilter(EWorldFormat format)
{
    return format == EWorldFormat::Qtf ? QObject::tr("QTF (ascii v5.2) (*.qtf)")
                                       : QObject::tr("QWA (ascii v6.0) (*.qwa)");
}

QString WorldExportExtension(EWorldFormat format)
{
    return format == EWorldFormat::Qtf ? "qtf" : "qwa";
}

CWorldExportDialog::CWorldExportDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Export World Building"));
    setModal(true);

    m_pwTiles = new QSpinBox(this);
    // The same limits as in SWorldExportChoice::Load, so a loaded count fits the box unchanged. By
    // the formula in the tooltip, 3 tiles make 5 copies a side, 25 in total.
    m_pwTiles->setRange(1, SWorldExportChoice::c_iMaxTiles);
    m_pwTiles->setToolTip(tr("The proxies are repeated on a square of 2 × tiles - 1 copies a "
                             "side, each copy as large as the zones"));
    m_pwNameSource = new QComboBox(this);
    m_pwNameSource->addItems({tr("Mesh asset filename"), tr("Mesh asset name"), tr("Material name"),
                              tr("Generator name")});
    m_pwNameSource->setToolTip(tr("What the placed objects are listed under"));
    m_pwFormat = new QComboBox(this);
    // QWA comes first because the index is cast straight to EWorldFormat.
    m_pwFormat->addItems({tr("QWA (ascii v6.0)"), tr("QTF (ascii v5.2)")});

    auto* form = new QFormLayout;
    form->addRow(tr("Tiles"), m_pwTiles);
    form->addRow(tr("Object name source"), m_pwNameSource);
    form->addRow(tr("Format"), m_pwFormat);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CWorldExportDialog::Load(const SWorldExportChoice& choice)
{
    m_pwTiles->setValue(choice.m_iTiles);
    m_pwNameSource->setCurrentIndex(static_cast<int>(choice.m_eNameSource));
    m_pwFormat->setCurrentIndex(static_cast<int>(choice.m_eFormat));
}

// The clamps turn the index -1 of a box without a selection into 0, so the casts stay within the
// counted values.
SWorldExportChoice CWorldExportDialog::GetChoice() const
{
    return {
        .m_iTiles = m_pwTiles->value(),
        .m_eNameSource = static_cast<EInstanceNameSource>(
            std::clamp(m_pwNameSource->currentIndex(), 0, c_iNameSourceCount - 1)),
        .m_eFormat = static_cast<EWorldFormat>(
            std::clamp(m_pwFormat->currentIndex(), 0, c_iFormatCount - 1)),
    };
}
