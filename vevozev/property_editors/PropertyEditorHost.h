#pragma once

#include <QPoint>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class CMiniColorDialog;
class CSplineEditorDialog;
class CSplineProperty;
class CTreeModel;
class KivPropertyContainer;
class QColor;
class QObject;
class QWidget;

/// Which curve of a curve property the curve editor shows.
enum class ECurveMode
{
    Keep = 0,
    Parent = 1,
    Profile = 2,
};

/// What the property editors ask of the application beyond `KivSysApp`: the active model, help,
/// asset imports and preferences, and the two pop-ups that every row shares.
///
/// The first one constructed is the host until it is destroyed; while there is none, one with the
/// neutral answers serves. The pop-ups are made at first use, as children of `SetPopupParent`'s
/// window, and live as long as the host.
class CPropertyEditorHost
{
public:
    CPropertyEditorHost();
    virtual ~CPropertyEditorHost();

    CPropertyEditorHost(const CPropertyEditorHost&) = delete;
    CPropertyEditorHost& operator=(const CPropertyEditorHost&) = delete;

    static CPropertyEditorHost& Get();

    // The document

    /// The model of the active tree window; null without one.
    virtual CTreeModel* GetActiveModel() { return nullptr; }

    /// An edit that records no undo step changed what the active model saves: closing it must
    /// ask first.
    void MarkEditedWithoutUndo();

    /// Adds at most one asset to the active model; false when the user cancelled.
    virtual bool ImportMaterialAsset() { return false; }
    virtual bool ImportMeshAsset() { return false; }

    /// Shows the asset of a kind (1 colour set to 5 mask) in its pane.
    virtual void ShowAssetInPane(int /*kind*/, int /*id*/) {}

    // Help and pages elsewhere

    virtual void ShowPropertyGroupHelp(const KivPropertyContainer* /*container*/,
                                       const std::string& /*title*/)
    {
    }
    virtual void ShowHelpTopic(const std::string& /*topic*/) {}
    virtual void OpenSampleTree() {}
    virtual void OpenStorePage() {}
    virtual void OpenVideoTutorials() {}
    virtual void ShowPreferences(int /*page*/) {}

    // Preferences

    /// Whether a group click scrolls with animation.
    virtual bool IsSmoothScrolling() const { return true; }

    // The pop-ups

    void SetPopupParent(QWidget* window);

    /// Opens the curve editor on the curves of `properties`, at `position` on the screen, with an
    /// X field that spans `minimumX` to `maximumX`.
    void ShowCurveEditor(const std::vector<CSplineProperty*>& properties, ECurveMode mode,
                         QPoint position, float minimumX, float maximumX);

    /// Opens the colour selector; every change of the colour reaches `receiver` until it closes.
    void ShowColorSelector(const std::string& title, const QColor& color, QObject* context,
                           std::function<void(const QColor&)> receiver, QPoint position);

    /// Hides both, so that neither holds on to properties that a new selection, an undo or a
    /// closed window may delete.
    void ClosePopups();

    CSplineEditorDialog& GetCurveEditor();
    CMiniColorDialog& GetColorSelector();

private:
    struct SUnregistered
    {
    };
    explicit CPropertyEditorHost(SUnregistered) {}

    /// Deletes both pop-ups; widgets must go while the application still exists.
    void DeletePopups();

    QPointer<QWidget> m_pwPopupParent;
    QPointer<CSplineEditorDialog> m_pwCurveEditor;
    QPointer<CMiniColorDialog> m_pwColorSelector;
};
