#pragma once

#include "asset_panes/AssetPaneHost.h"
#include "assets/Assets.h"
#include "generation/ForceObject.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

/// Puts the mouse cursor over the middle of `widget`, raising its window until nothing covers it
/// there: tests beside this one share the display. False if it stays covered.
inline bool PutCursorOver(QWidget& widget)
{
    return QTest::qWaitFor(
        [&]
        {
            widget.window()->raise();
            QCursor::setPos(widget.mapToGlobal(widget.rect().center()));
            return QApplication::widgetAt(QCursor::pos()) == &widget;
        });
}

/// Answers the panes' questions from queues, and records what they ask of the main window.
class CScriptedHost : public CAssetPaneHost
{
public:
    CScriptedHost() { Install(this); }
    ~CScriptedHost() override { Install(nullptr); }

    QStringList AskOpenFileNames(QWidget*, const QString& title, const QString&) override
    {
        m_vTitles.push_back(title);
        return Take(m_qFileLists);
    }
    QString AskOpenFileName(QWidget*, const QString& title, const QString&,
                            const QString& start) override
    {
        m_vTitles.push_back(title);
        m_strLastStart = start;
        const QStringList answer = Take(m_qFileLists);
        return answer.isEmpty() ? QString() : answer.front();
    }
    QString AskSaveFileName(QWidget*, const QString& title, const QString&) override
    {
        m_vTitles.push_back(title);
        return m_strSavePath;
    }
    QString AskText(QWidget*, const QString& title, const QString&) override
    {
        m_vTitles.push_back(title);
        return m_strText;
    }
    std::optional<EMeshRole> AskMeshRole(QWidget*) override
    {
        ++m_iWizardRuns;
        return m_oMeshRole;
    }
    /// As the generation editor of `m_pEditorModel` links: one undo step for the link.
    bool LinkInGenerationEditor(CGenerator& parent, CGenerator& child) override
    {
        CLink* link =
            m_pEditorModel != nullptr ? CreateLink(m_pEditorModel, &parent, &child) : nullptr;
        if (link != nullptr)
        {
            KivSysApp::Get().AddUndoStep(link, "link creation", true);
        }
        return link != nullptr;
    }
    CForceObject* AddMeshForce(int meshIndex) override
    {
        m_vForceMeshes.push_back(meshIndex);
        return m_pForceModel != nullptr
                   ? m_pForceModel->AddForce(std::make_unique<CForceObject>(m_pForceModel), "Mesh")
                   : nullptr;
    }
    void RefreshAssetPanes() override { ++m_iPaneRefreshes; }
    void ShowAssetInPane(int kind, int id) override { m_vShown.emplace_back(kind, id); }

    std::deque<QStringList> m_qFileLists;
    QString m_strSavePath;
    QString m_strText;
    std::optional<EMeshRole> m_oMeshRole;
    /// The model that mesh forces go to, as the active tree window's; none without one.
    CTreeModel* m_pForceModel = nullptr;
    CTreeModel* m_pEditorModel = nullptr; ///< Without it there is no generation editor.

    std::vector<QString> m_vTitles;
    QString m_strLastStart;
    int m_iPaneRefreshes = 0;
    int m_iWizardRuns = 0;
    std::vector<std::pair<int, int>> m_vShown;
    std::vector<int> m_vForceMeshes;

private:
    static QStringList Take(std::deque<QStringList>& queue)
    {
        if (queue.empty())
        {
            return {};
        }
        QStringList answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

/// An application on the display, whose widgets can draw with OpenGL, and empty settings.
class CGlWidgetTest : public testing::Test
{
protected:
    CGlWidgetTest();

    /// Saves a picture of the widget under $ARBOLIX_SCREENSHOTS, when that is set, to be looked at.
    static std::string Screenshot(QWidget& widget, const std::string& name);

private:
    CTempFolder m_cSettingsFolder;
};

/// Counts the edits that mark the document modified without an undo step.
class CEditCounter : public CModelHost
{
public:
    void MarkModified() override { ++m_iEdits; }
    /// How many there were, and forgets them.
    int Take() { return std::exchange(m_iEdits, 0); }

private:
    int m_iEdits = 0;
};

/// A real model and a pane on it, in a window of its own.
class CPaneTest : public CGlWidgetTest
{
protected:
    CPaneTest()
    {
        m_cApp.m_strModelFolder = m_cFolder.Path();
        m_cModel.SetHost(&m_cEdits);
    }

    /// The labels of the undo steps so far, and forgets them.
    std::vector<std::string> TakeUndoLabels();

    /// Runs `action` and, while it waits in a modal dialog, lets `inDialog` act on the dialog.
    static void WithModal(const std::function<void()>& action,
                          const std::function<void(QWidget&)>& inDialog);

    /// A Targa picture in the folder; pixels 0xAARRGGBB from the lower left.
    std::string WritePicture(const std::string& name, int width, int height,
                             const std::function<uint32_t(int, int)>& pixel) const;

    /// Builds a table's curve cells as the main window does, so new rows are whole.
    CModelApp m_cApp;
    CTempFolder m_cFolder;
    CScriptedHost m_cHost;
    CEditCounter m_cEdits;
    CTreeModel m_cModel;
    CAssets& m_cAssets = m_cModel.GetAssets();
};
