#pragma once

#ifndef Q_MOC_RUN
#include "assets/CutoutSettings.h"
#include "assets/MeshAsset.h"
#include "math/RandomStream.h"
#include "model/RenderStatistics.h"
#include "tree_window/OpenGLShotMaker.h"
#endif

#include <QDialog>

#include <array>
#include <string>
#include <utility>
#include <vector>

class CDoubleSpinBox;
class CGenerator;
class CTreeModel;
class CTreeWindow;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

/// One view of a node of the simplified generator and what hangs below it, lined up to become a
/// picture, with the settings of the mesh that will be cut out of it.
struct SShot
{
    float m_fZoom = 1.0f;
    KivMatrix4 m_mOrientation;
    int m_iSourceNode = -1;
    bool m_bGenerateMeshes = false;
    SCutoutSettings m_sCutoutSettings;
    SMeshAsset m_sCutoutMesh;

    SShotCamera GetCamera() const { return {m_fZoom, m_mOrientation}; }
};

/// The simplification tool: it replaces one generator, and everything that grows below it, by
/// fronds that carry pictures of it. The artist lines up shots of its nodes in the shot maker; OK
/// renders each into a colour, a normal and a specular picture, makes a material (and where asked
/// a cutout mesh) of them, and puts a frond generator from a template in the old one's place.
///
/// While it is open, the generators above the simplified one are hidden, the model shows only the
/// current node and what hangs below it, and the Include boxes write the model's draw flags. The
/// caller restores the hidden states when the dialog ends. The run's changes are recorded for undo
/// under "Simplify".
class CSimplifyDialog final : public QDialog, public IShotMakerListener
{
    Q_OBJECT

public:
    CSimplifyDialog(CGenerator* generator, QWidget* parent = nullptr);
    ~CSimplifyDialog() override;

    /// False when no output folder could be settled; the dialog is then discarded unshown.
    bool IsOutputFolderChosen() const { return m_bOutputFolderChosen; }
    const std::string& GetOutputFolder() const { return m_strOutputFolder; }

    /// Every generator takes back the hidden state it had when the dialog was made.
    void RestoreGeneratorVisibility();

    /// The results, as HTML, and shown in a message box.
    QString BuildReport() const;
    void WriteReport();
    void SaveSettings();

    /// The folder for a shot: `path`, or the first free of path_01 to path_99, made with its
    /// parents. Empty when none is free or it cannot be made.
    static std::string MakeUniqueFolder(const std::string& path);

    /// Whether files can be made in the folder, tried with a file of a name of its own that is
    /// removed again; no file of the user's is touched.
    static bool IsFolderWritable(const std::string& folder);

    /// A copy of the shot's cutout, scaled into a unit box, with its bounds.
    static void FillMeshFromShot(SMeshAsset& mesh, const SShot& shot);

    // ---- IShotMakerListener
    void StoreCurrentShot() override;

    /// For tests and the run: the shots in list order, and the controls.
    const std::vector<SShot>& GetShots() const { return m_vShots; }
    COpenGLShotMaker& GetShotMaker() const { return *m_pwShotMaker; }
    QListWidget* m_pwList = nullptr;
    QPushButton* m_pwAdd = nullptr;
    QPushButton* m_pwRemove = nullptr;
    QComboBox* m_pwResolution = nullptr;
    CDoubleSpinBox* m_pwNormalIntensity = nullptr;
    QCheckBox* m_pwBranches = nullptr;
    QCheckBox* m_pwFronds = nullptr;
    QCheckBox* m_pwLeaves = nullptr;
    QCheckBox* m_pwExtraMaps = nullptr;
    QCheckBox* m_pwCrossPieces = nullptr;
    QCheckBox* m_pwFoldMeshes = nullptr;
    QPushButton* m_pwRandomize = nullptr;
    QPushButton* m_pwPrevious = nullptr;
    QPushButton* m_pwNext = nullptr;
    QGroupBox* m_pwGenerateMeshes = nullptr;
    QComboBox* m_pwType = nullptr;
    QComboBox* m_pwAddCenter = nullptr;
    CDoubleSpinBox* m_pwCorners = nullptr;
    CDoubleSpinBox* m_pwWidthSteps = nullptr;
    CDoubleSpinBox* m_pwHeightSteps = nullptr;
    QDialogButtonBox* m_pwButtonBox = nullptr;

public slots: // NOLINT(readability-redundant-access-specifiers): slots mark it for moc
    void SlotOK();
    void SlotCancel();
    void SlotRandomize();
    void SlotNext();
    void SlotPrevious();
    void SlotSelectionChanged();
    void SlotGenerateMeshes(bool);
    void SlotStartScroll();
    void SlotEndScroll();
    void SlotMeshValueChanged(double);
    void SlotMeshValueDone();
    void SlotMeshTypeChanged(int);
    void SlotMeshCenterChanged(int);
    void SlotBranches(bool);
    void SlotFronds(bool);
    void SlotLeaves(bool);
    void SlotAdd();
    void SlotRemove();

protected:
    /// Neither Enter nor Escape ends the dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    void ChooseOutputFolder();
    void CaptureStartState();
    void LoadSettings();
    /// The boxes whose choice lasts from one run to the next, with their keys.
    std::array<std::pair<const char*, QCheckBox*>, 3> RememberedBoxes() const;
    void SelectSourceNode(int index, bool noRepaint);
    void SelectByCounter();
    void GetCutoutSettings(SCutoutSettings& settings) const;
    void SetCutoutControls(const SCutoutSettings& settings);
    void UpdateMeshControls();
    void OnCutoutChanged();
    void UpdateDrawFlags();
    uint32_t DrawFlagsFromBoxes(uint32_t flags) const;

    // The run
    bool RenderShots(std::vector<int>& materials, std::vector<int>& meshes, bool& anyMesh);
    void ReplaceGenerator(const std::vector<int>& materials, const std::vector<int>& meshes,
                          bool anyMesh);
    void ConfigureSimplifiedGenerator(CGenerator* oldGenerator, CGenerator* newGenerator,
                                      const std::vector<int>& materials,
                                      const std::vector<int>& meshes);
    void AddCrossGenerator(CGenerator* parent, CGenerator* newGenerator,
                           const std::string& oldName);
    void FinishRun();

    CTreeWindow* m_pTreeWindow = nullptr;
    CTreeModel* m_pTreeModel = nullptr;
    CGenerator* m_pGenerator = nullptr;
    CRandomStream m_cRandom;
    bool m_bUpdatingControls = false;
    bool m_bSpinning = false;
    bool m_bUpdatingDrawFlags = false;
    int m_iSourceCounter = 0;
    int m_iSourceNode = 0;
    int m_iShotCounter = 0;
    bool m_bAddingShot = false;
    bool m_bSelectingShot = false;
    std::vector<SShot> m_vShots;
    std::vector<CGenerator*> m_vGeneratorsBefore;
    SRenderStatistics m_sStatisticsBefore;
    int m_iCurrentShot = -1;
    std::string m_strOutputFolder;
    bool m_bOutputFolderChosen = false;

    COpenGLShotMaker* m_pwShotMaker = nullptr;
};
