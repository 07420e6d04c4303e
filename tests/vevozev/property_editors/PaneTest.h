#pragma once

#include "property_editors/PropertyEditorHost.h"

#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"
#include "tests/support/WidgetTest.h"
#include "tests/vevozev/document/DocumentTest.h"

#include <QMouseEvent>

#include <functional>
#include <memory>

class CScrollableToolbox;
class CSplineProperty;

/// Where widgets are made: an application without a display, and a host with no document.
class CPaneTest : public CWidgetTest
{
protected:
    /// A container of the test kind that the test owns.
    CTestContainer& MakeContainer();

    /// A curve property with both curves, a value and a variance.
    static CSplineProperty& AddCurve(KivPropertyContainer& owner, const std::string& name);

    /// Shows the toolbox at that size and lays it out as the event loop would.
    static void ShowToolbox(CScrollableToolbox& toolbox, int width, int height);

    CTestApp m_cApp;
    CPropertyEditorHost m_cHost;
    std::vector<std::unique_ptr<CTestContainer>> m_vContainers;
};

/// A whole document, edited through the property editors.
class CPaneDocumentTest : public CDocumentTest
{
protected:
    CPaneDocumentTest();

    class CHost : public CPropertyEditorHost
    {
    public:
        explicit CHost(CTreeModel& model) : m_cModel(model) {}
        CTreeModel* GetActiveModel() override { return &m_cModel; }
        void ShowAssetInPane(int kind, int id) override { m_vShownAssets.emplace_back(kind, id); }
        bool ImportMaterialAsset() override { return m_fnImport(); }

        std::vector<std::pair<int, int>> m_vShownAssets;
        std::function<bool()> m_fnImport = [] { return false; };

    private:
        CTreeModel& m_cModel;
    };

    struct SWidgets : CWidgetTest
    {
        void TestBody() override {}
    };

    SWidgets m_cWidgets;
    CHost m_cHost{Model()};
};

/// Sends a mouse event with these buttons held, as a user's hand would.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// Writes the widget's picture where a person can look at it.
void SaveScreenshot(QWidget& widget, const std::string& name);
