#pragma once

#include "tree_window/DisplaySystemWidget.h"

#include <QWidget>

class QToolBar;

/// An OpenGL view with a tool bar and a wrapping row of ribbon buttons above it, as every view of
/// the program is shown. Its owner fills the bars and removes it; closing it is refused.
class CDisplaySystemGroupWidget final : public QWidget
{
public:
    CDisplaySystemGroupWidget(std::unique_ptr<KivDisplaySystem> displaySystem,
                              CDisplaySystemWidget::EViewKind kind, QWidget* parent = nullptr);

    QToolBar* GetToolBar() const { return m_pToolBar; }
    QWidget* GetRibbon() const { return m_pRibbon; }
    CDisplaySystemWidget* GetDisplayWidget() const { return m_pDisplayWidget; }

    QSize sizeHint() const override { return {300, 400}; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QToolBar* m_pToolBar;
    QWidget* m_pRibbon;
    CDisplaySystemWidget* m_pDisplayWidget;
};
