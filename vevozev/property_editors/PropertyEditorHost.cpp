/*
 * Keeps one place where property rows find the application's services and the shared curve and
 * colour pop-ups. Get returns the registered host, or a lazily made neutral one while none is
 * registered. The pop-ups are made by their getters, reused for later openings and held in guarded
 * pointers, so a dialog that its parent window deletes is simply made anew.
 */
#include "property_editors/PropertyEditorHost.h"

#include "property_editors/MiniColorDialog.h"
#include "property_editors/SplineEditorDialog.h"

#include "model/ModelHost.h"
#include "model/TreeModel.h"

#include <QCoreApplication>

namespace
{
CPropertyEditorHost* g_pRegisteredHost = nullptr;
CPropertyEditorHost* g_pNeutralHost = nullptr;
} // namespace

// A host built while another is registered stays unregistered, also after the first one goes.
CPropertyEditorHost::CPropertyEditorHost()
{
    if (g_pRegisteredHost == nullptr)
    {
        g_pRegisteredHost = this;
    }
}

CPropertyEditorHost::~CPropertyEditorHost()
{
    DeletePopups();
    if (g_pRegisteredHost == this)
    {
        g_pRegisteredHost = nullptr;
    }
}

CPropertyEditorHost& CPropertyEditorHost::Get()
{
    if (g_pRegisteredHost != nullptr)
    {
        return *g_pRegisteredHost;
    }
    // The neutral host is never destroyed: at exit Qt's own statics may already be gone. Its
    // pop-ups go with the application instead, which deletes them while it still can.
    if (g_pNeutralHost == nullptr)
    {
        g_pNeutralHost = new CPropertyEditorHost{SUnregistered{}};
        qAddPostRoutine([] { g_pNeutralHost->DeletePopups(); });
    }
    return *g_pNeutralHost;
}

void CPropertyEditorHost::DeletePopups()
{
    // Deleting clears the guarded pointers, so a second call deletes null, which does nothing.
    delete m_pwCurveEditor;
    delete m_pwColorSelector;
}

void CPropertyEditorHost::SetPopupParent(QWidget* window)
{
    // Counts for pop-ups made from now on; one that exists keeps its parent.
    m_pwPopupParent = window;
}

CSplineEditorDialog& CPropertyEditorHost::GetCurveEditor()
{
    if (m_pwCurveEditor == nullptr)
    {
        m_pwCurveEditor = new CSplineEditorDialog(m_pwPopupParent);
    }
    return *m_pwCurveEditor;
}

CMiniColorDialog& CPropertyEditorHost::GetColorSelector()
{
    if (m_pwColorSelector == nullptr)
    {
        m_pwColorSelector = new CMiniColorDialog(m_pwPopupParent);
    }
    return *m_pwColorSelector;
}

void CPropertyEditorHost::ShowCurveEditor(const std::vector<CSplineProperty*>& properties,
                                          ECurveMode mode, QPoint position, float minimumX,
                                          float maximumX)
{
    // The enum's numbers 0 to 2 reach the dialog as a plain int, so renumbering ECurveMode changes
    // what it receives.
    GetCurveEditor().SetProperties(properties, static_cast<int>(mode), position, minimumX,
                                   maximumX);
}

void CPropertyEditorHost::ShowColorSelector(const std::string& title, const QColor& color,
                                            QObject* context,
                                            std::function<void(const QColor&)> receiver,
                                            QPoint position)
{
    GetColorSelector().Open(QString::fromStdString(title), color, context, std::move(receiver),
                            position);
}

void CPropertyEditorHost::ClosePopups()
{
    // Tests the pointers instead of calling the getters, which would make a dialog just to close
    // it.
    if (m_pwCurveEditor != nullptr)
    {
        m_pwCurveEditor->Dismiss();
    }
    if (m_pwColorSelector != nullptr)
    {
        m_pwColorSelector->Close();
    }
}

void CPropertyEditorHost::MarkEditedWithoutUndo()
{
    if (CTreeModel* model = GetActiveModel())
    {
        model->GetHost().OnEditedWithoutUndo();
    }
}
