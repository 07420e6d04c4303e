#pragma once

#include "property_editors/ScrollableToolboxItem.h"

class CColorButton;

/// The row of a Color property: a swatch that opens the colour selector and takes pasted and
/// dropped colours.
class CStiColor : public CStiProperty
{
    Q_OBJECT

public:
    CStiColor() = default;

    void Reset() override;
    void UpdateWidgets(int depth, bool refresh) override;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void ButtonPressed();
    /// From the selector: undo steps only for the first change of one opening.
    void ColorChanged(const QColor& color);
    /// A pasted or dropped colour: always its own undo step.
    void ColorReplaced(const QColor& color);

private:
    void Store(const QColor& color, bool addUndoSteps);

    CColorButton* m_pwButton = nullptr;
    bool m_bSelectorOpen = false;
};
