#pragma once

#include "widgets/MyLineEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QMdiArea>

#include <functional>

class QLabel;
class QProgressBar;

/// A small dialog with a bar, a text and, when asked for, a Cancel button that the owner polls.
class CProgressDialog : public QDialog
{
    Q_OBJECT

public:
    /// A `maximum` below 1 shows a busy bar that never gets a value.
    CProgressDialog(QWidget* parent, int maximum, bool cancellable);

    void SetProgress(int value, const QString& text);
    bool IsCancelled() const { return m_bCancelled; }

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void Cancel() { m_bCancelled = true; }

private:
    QProgressBar* m_pwBar;
    QLabel* m_pwLabel;
    bool m_bCancelled = false;
    bool m_bNoBar;
};

/// The document area, which shows the texture of its background brush once, in the middle, and
/// opens models on a double click.
class CMdiAreaWithImage : public QMdiArea
{
    Q_OBJECT

public:
    explicit CMdiAreaWithImage(QWidget* parent = nullptr) : QMdiArea(parent) {}

    /// Called on a double click with the left button.
    void SetOpenAction(std::function<void()> open) { m_fnOpen = std::move(open); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_fnOpen;
};
