#pragma once

#include "asset_panes/AssetPane.h"
#include "assets/MeshAsset.h"
#include "widgets/MyLineEdit.h"

#include <array>

class CDoubleSpinBox;
class COpenGLPreview;
class QCheckBox;
class QGroupBox;
class QLabel;

/// The mesh files that can be imported, for file dialogs and drops.
extern const char* const c_szMeshFileFilter;

/// The "Meshes" pane: mesh assets with their three levels of detail, their orientation, wind
/// axes, collection and proxy settings, and the import of mesh files with the mesh wizard.
class CAssetMeshPane : public TAssetPane<SMeshAsset>, public CCMyLineEditBuddy
{
    Q_OBJECT

public:
    explicit CAssetMeshPane(QWidget* parent = nullptr);

    /// Asks for mesh files; a single one may go on to the wizard.
    void AddSpecial() override;

    /// Whether importing a single file asks what the mesh is for.
    void SetOfferWizard(bool offer) { m_bOfferWizard = offer; }

    /// The level that the preview and the counts show.
    int GetShownLod() const;
    void ShowLod(int lod);

    /// Its object name says whether its file is missing, for the style sheet.
    QLineEdit& GetFileField(int lod) const { return *m_apwFilenames[lod]; }

    /// Settings key of the alignment figure.
    static constexpr const char* c_szAlignmentHelpKey = "preferences/meshpane/showalignmenthelp";

protected:
    std::vector<SMeshAsset>& GetRecords() const override;
    int AddRecord(const std::string& name) override;
    void RemoveRecord(int index) override;
    void LoadControls() override;
    void ClearControls() override;
    void NotifyModel() override;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void OnLineEditFocus(CMyLineEdit* edit) override;

private:
    QWidget* BuildGeometryGroup();
    QWidget* BuildSideGroups();
    QWidget* BuildPreviewColumn();
    QWidget* BuildLodGroup();
    void PlaceFloatingBoxes();

    /// Records the undo step, changes the current mesh, reads its files again, and notifies.
    void EditAndReload(const char* undo, const std::function<void(SMeshAsset&)>& change);

    /// Records the undo step, changes the current mesh and notifies; no reload, no refresh.
    void Edit(const char* undo, const std::function<void(SMeshAsset&)>& change);

    void Browse(int lod);
    void ApplyFilename(int lod);
    void Reload(int lod);
    void Embed(bool embed);
    void Unitize(bool unitize);
    void SetCollection(bool collection);
    void MarkFileField(int lod, const SMeshAsset* mesh);

    /// Adds one mesh per usable path; answers the index of the last, or -1.
    int AddMeshFiles(const QStringList& files, bool undoPerFile);
    void RunWizard(int meshIndex);

    bool m_bOfferWizard = true;

    QCheckBox* m_pwEmbed;
    QCheckBox* m_pwUnitize;
    QGroupBox* m_pwGeometryGroupBox;
    QGroupBox* m_pwLodGeometry;
    std::array<CMyLineEdit*, SMesh::c_iLodCount> m_apwFilenames{};
    std::array<QWidget*, SMesh::c_iLodCount> m_apwBrowse{};
    std::array<QWidget*, SMesh::c_iLodCount> m_apwReload{};
    std::array<QWidget*, SMesh::c_iLodCount> m_apwExport{};
    std::array<QWidget*, SMesh::c_iLodCount> m_apwLodLabels{};
    QCheckBox* m_pwFlipNormals;
    QCheckBox* m_pwFixWinding;
    class QComboBox* m_pwOrient;
    QComboBox* m_pwFlip;
    std::vector<QWidget*> m_vGeometryLabels;
    QGroupBox* m_pwCollectionGroupBox;
    QComboBox* m_pwSpineCollectionStyle;
    QComboBox* m_pwPivotStyle;
    QComboBox* m_pwWind;
    QComboBox* m_pwRipple;
    CDoubleSpinBox* m_pwCollisionScale;
    CDoubleSpinBox* m_pwWeight;
    COpenGLPreview* m_pwPreview;
    QComboBox* m_pwLodCombo;
    QCheckBox* m_pwShowAlignmentHelp;
    QLabel* m_pwVertices;
    QLabel* m_pwTriangles;
};
