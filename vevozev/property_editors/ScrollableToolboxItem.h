#pragma once

#include "property_editors/ToolboxRect.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

class CScrollableToolbox;
class KivProperty;
class QFontMetrics;
class QPainter;
class QPushButton;
class QWidget;
struct SPropertySnapshot;

/// One node of a toolbox's tree: a top-level group, a nested group or a row. It measures, lays
/// out and paints itself, and a top-level group shows its header as a button.
///
/// Items are made only by the toolbox's pools and are reset, not deleted, between pages.
class CScrollableToolboxItem : public QObject
{
    Q_OBJECT

public:
    CScrollableToolboxItem() = default;

    // The tree

    void SetToolbox(CScrollableToolbox* toolbox);
    CScrollableToolbox* GetToolbox() const { return m_pToolbox; }
    CScrollableToolboxItem* GetParentItem() const { return m_pParentItem; }
    void AddChild(CScrollableToolboxItem* child);
    const std::vector<CScrollableToolboxItem*>& GetChildren() const { return m_vChildren; }

    QString GetTitle() const { return m_strTitle; }
    void SetTitle(const QString& title) { m_strTitle = title; }

    // Layout, as of the last pass

    const SToolboxRect& GetRow() const { return m_sRow; }
    SToolboxRect& GetRow() { return m_sRow; }
    const SToolboxRect& GetExtent() const { return m_sExtent; }
    SToolboxRect& GetExtent() { return m_sExtent; }

    /// Caches the label's width and widens the shared label column and indent to fit.
    void Measure(const QFontMetrics& metrics, int depth);
    void Layout(int depth, SToolboxRect& cursor);

    /// The deepest item whose extent holds the point, or null.
    CScrollableToolboxItem* HitTest(QPoint point);

    /// Whether the row lies outside the band between the stuck headers.
    bool IsOutsideVisibleBand() const;

    /// `text` shortened with "..." to fit the width of `rect`.
    static QString ElideTitle(const QString& text, const QFontMetrics& metrics, const QRect& rect);

    QWidget* GetFirstWidget() const { return m_pwFirst; }

    // What each kind of item does

    virtual KivProperty* GetProperty() const { return nullptr; }
    virtual void Reset();
    virtual void Paint(QPainter& painter, int depth);
    virtual void PaintLabel(QPainter& painter);
    virtual void UpdateWidgets(int depth, bool refresh);
    virtual void DoubleClicked() {}
    virtual void CollectSnapshots(std::vector<SPropertySnapshot>& snapshots) const;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void ScrollPress();
    void ContextMenu();
    void ShowHelp();

protected:
    /// Connects a widget's signal to this item until the next reset, which drops only these.
    template <typename Sender, typename Signal, typename Receiver, typename Slot>
    void Connect(Sender* sender, Signal signal, Receiver* receiver, Slot slot)
    {
        m_vConnections.push_back(QObject::connect(sender, signal, receiver, slot));
    }

    /// The row's value column: from the label to the right margin.
    int ValueLeft() const;
    int ValueRight() const;
    /// Raises the widgets of a top-level header over the rows.
    void PlaceGroupButtons();

    QPointer<QWidget> m_pwFirst;
    QPushButton* m_pwHelp = nullptr;
    bool m_bRefreshPending = false;
    int m_iLabelWidth = 0;

private:
    CScrollableToolbox* m_pToolbox = nullptr;
    CScrollableToolboxItem* m_pParentItem = nullptr;
    QString m_strTitle;
    SToolboxRect m_sRow;
    SToolboxRect m_sExtent;
    std::vector<CScrollableToolboxItem*> m_vChildren;
    std::vector<QMetaObject::Connection> m_vConnections;
};

/// An item that shows and edits one property of every selected object: all of the same name, the
/// first one shown. Plain ones are groups; the row kinds derive from it.
///
/// While busy (from its reset until its widgets are filled) no widget signal reaches a property.
class CStiProperty : public CScrollableToolboxItem
{
    Q_OBJECT

public:
    CStiProperty() = default;

    void SetProperties(std::vector<KivProperty*> properties);
    const std::vector<KivProperty*>& GetProperties() const { return m_vProperties; }
    KivProperty* GetProperty() const override;

    void SetMultiPropertyElement(bool element) { m_bMultiPropertyElement = element; }
    bool IsMultiPropertyElement() const { return m_bMultiPropertyElement; }

    void Reset() override;
    void Paint(QPainter& painter, int depth) override;
    void PaintLabel(QPainter& painter) override;
    void UpdateWidgets(int depth, bool refresh) override;
    void CollectSnapshots(std::vector<SPropertySnapshot>& snapshots) const override;

    /// Whether the property, or with `recursive` any row below, may be edited.
    virtual bool IsEnabled(bool recursive) const;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void PressedMultipropDelete();

protected:
    /// The row's widgets are hidden: true, after remembering a refresh for later.
    bool HideOutsideBand(std::initializer_list<QWidget*> widgets, bool refresh);

    /// Whether the widgets may edit now: the property is enabled, and not in variance mode.
    bool IsEditable() const;

    /// Records one undo step for each property's object.
    void AddUndoSteps(const char* label) const;

    /// The tint of a field whose objects disagree.
    QColor MixedColor() const;

    enum class ESign
    {
        Add,
        Remove,
        Delete,
    };
    /// Gives a glyph-less button of a table its sign, drawn in the button's text colour, unless
    /// the application's style sheet already gives it a picture.
    static void ShowSign(QPushButton& button, ESign sign);

    std::vector<KivProperty*> m_vProperties;
    bool m_bBusy = true;

private:
    bool m_bMultiPropertyElement = false;
    QPushButton* m_pwDelete = nullptr;
};

/// A style sheet that fills a field with `color`.
QString BackgroundStyle(const QColor& color);
