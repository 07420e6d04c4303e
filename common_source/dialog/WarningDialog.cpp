#include "common_source/dialog/WarningDialog.h"

#include "widgets/OverrideCursor.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QSettings>

void ShowWarningDialog(QWidget* parent, const QString& key, const QString& title,
                       const QString& text)
{
    const QString silencedKey = "WarningDialog/" + key;
    QSettings settings;
    if (settings.value(silencedKey, false).toBool())
    {
        return;
    }

    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent,
                    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    auto* silence = new QCheckBox("Don't show this again", &box);
    silence->resize(200, 20);

    // In the lower left corner, which the box has laid out only once it is shown.
    box.show();
    silence->move(10, box.height() - silence->height() - 10);
    RunMessageBox(box);
    if (silence->isChecked())
    {
        settings.setValue(silencedKey, true);
    }
}

void RunMessageBox(QMessageBox& box)
{
    // It has inherited its parent's disabled state, and could not be dismissed like that.
    box.setEnabled(true);

    const COverrideCursor cursor(Qt::ArrowCursor);
    box.exec();
}
