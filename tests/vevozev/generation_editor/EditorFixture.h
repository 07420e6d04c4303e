#pragma once

#include "document/HeadlessApp.h"
#include "generation_editor/GenerationEditor.h"
#include "tree_window/DisplaySystemWidget.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <optional>

class CGenerator;

/// The application of the editor's tests: one document, and modifier keys that a test may hold.
class CEditorApp : public CHeadlessApp
{
public:
    CEditorApp();

    KivDisplaySystem* GetActiveDisplaySystem() override { return &GetDocument(); }
    bool IsShiftDown() const override { return m_bShift; }
    bool IsControlDown() const override { return m_bControl; }
    bool IsAltDown() const override { return m_bAlt; }
    double GetTime() const override { return m_dTime; }
    bool ConfirmNodeEditLoss(int /*count*/) override { return !m_bKeepNodeEdits; }
    std::optional<size_t> ChooseFromMenu(const std::vector<std::string>& entries) override
    {
        m_vMenuEntries = entries;
        return m_oMenuChoice;
    }
    std::string GetApplicationFolder() const override
    {
        return m_strFolder.empty() ? CHeadlessApp::GetApplicationFolder() : m_strFolder;
    }
    std::string AskSaveFileName(const std::string& /*title*/, const std::string& /*filter*/,
                                const std::string& defaultName) override
    {
        m_strSaveDefault = defaultName;
        return m_strSaveAnswer;
    }

    bool m_bShift = false;
    bool m_bControl = false;
    bool m_bAlt = false;
    double m_dTime = 0.0;
    bool m_bKeepNodeEdits = false;           ///< The answer when node edits would be lost.
    std::optional<size_t> m_oMenuChoice;     ///< The answer of every popup menu.
    std::vector<std::string> m_vMenuEntries; ///< What the last one offered.
    std::string m_strFolder;                 ///< In the place of the program's folder.
    std::string m_strSaveAnswer;             ///< The path every save dialog answers.
    std::string m_strSaveDefault;            ///< The name the last one was given.
};

/// A generation editor in its view widget, over a document, with functions that send the view real
/// mouse events at layout points.
class CEditorFixture
{
public:
    static constexpr int c_iWidth = 400;
    static constexpr int c_iHeight = 300;

    explicit CEditorFixture(bool landscape);

    CTreeModel& Model() { return m_cApp.GetModel(); }
    CGenerator& Root();

    /// A generator of a node class (1 spine, 2 leaf, 3 zone, 4 proxy) linked below `parent`.
    CGenerator& Add(const std::string& name, int nodeClass, CGenerator& parent);

    /// Lays the graph out as the main window would after a change, and settles the animation.
    void Show();

    /// Where the widget shows a layout point, in Qt's widget pixels.
    QPointF WidgetPoint(const KivVector2& layout) const;

    void Press(const KivVector2& layout, Qt::MouseButton button = Qt::LeftButton);
    /// Moves in small steps with the button held, as a hand would.
    void DragTo(const KivVector2& from, const KivVector2& to,
                Qt::MouseButton button = Qt::LeftButton);
    void Release(const KivVector2& layout, Qt::MouseButton button = Qt::LeftButton);
    void Drag(const KivVector2& from, const KivVector2& to);

    /// The parents of a generator, by name.
    std::vector<std::string> ParentsOf(const CGenerator& generator);
    CGenerator* Find(const std::string& name);

    CEditorApp m_cApp;
    std::unique_ptr<CDisplaySystemWidget> m_pView;
    CGenerationEditor* m_pEditor = nullptr;

private:
    void Send(QEvent::Type type, const QPointF& point, Qt::MouseButton button,
              Qt::MouseButtons buttons);
};
