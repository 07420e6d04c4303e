#pragma once

#include "asset_panes/AssetPane.h"
#include "asset_panes/PreviewDrawing.h"
#include "assets/Material.h"

#include <array>

class CColorButton;
class COpenGLPreview;
class COpenGLPushButton;
class COptimalMeshDialog;
class CPropertyContainerWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

/// The "Materials" pane: materials made from textures and the companion maps beside them, their
/// five texture layers, colour set and other settings.
class CAssetMaterialPane : public TAssetPane<SMaterial>
{
    Q_OBJECT

public:
    explicit CAssetMaterialPane(QWidget* parent = nullptr);

    /// Asks for textures and makes a material of each, with the companion maps that lie beside it.
    void AddSpecial() override;

    /// The material that the main window captured becomes the clipboard.
    void SetClipboard(const SMaterial& material);

    COpenGLPushButton& GetLayerButton(int layer) const { return *m_apwLayerButtons[layer]; }

    // ---- Asked for by the main window

    /// Repaints the layer preview, then refreshes.
    void UpdatePreview();
    /// Follows the property bar: rebuilds the pane's property container or lays it out again.
    void UpdateProperties(bool rebuild);
    /// Empties the property container, before the objects that it might show go away.
    void ClearProperties();
    CPropertyContainerWidget& GetPropertyContainer() const { return *m_pwProperties; }

    // ---- The layers

    void Browse();
    void ApplyFilename();
    void Reload();
    void GenerateMesh();

    /// The first file of a drop on a layer. False when the file cannot be used.
    bool DropOnLayer(int layer, const std::string& fileName);

    /// Takes a dropped colour set.
    void DropColorSet(int colorSetId);

protected:
    std::vector<SMaterial>& GetRecords() const override;
    int AddRecord(const std::string& name) override;
    void RemoveRecord(int index) override;
    void AfterPaste(SMaterial& target) override;
    void LoadControls() override;
    void ClearControls() override;
    void NotifyModel() override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* BuildColorSetRow();
    QWidget* BuildLayerButtons();
    QWidget* BuildLayerGroup();
    QWidget* BuildSettings();
    QWidget* BuildNormalGroup();
    QWidget* BuildBlendingGroup();
    QWidget* BuildUnwrapGroup();
    QWidget* BuildAdjustmentGroup();
    QWidget* BuildCompilerGroup();

    void LoadLayerControls(const SMaterial& material);
    void LoadSettings(const SMaterial& material);

    /// Records the undo step `undo`, changes the current material, then refreshes and redraws.
    void Edit(const char* undo, const std::function<void(SMaterial&)>& change);
    /// Changes a switch of the current material that the drawing reads as it draws, so a redraw
    /// shows it; the document is modified, but no undo step is recorded.
    void Switch(const std::function<void(SMaterial&)>& change);

    void LayerButtonToggled(int layer, bool on);
    void EnableLayer(bool enabled);
    void ShowChannelMenu();
    void ChooseColorSet(int index);
    void PressAdjustment(bool detail);
    void ApplyAdjustment(bool detail, const QColor& color);

    /// The texture layers are to be read again, and the model to hear of it.
    void LayerFileChanged(SMaterial& material, int layer);

    /// Files that a drop or the file dialog brought; `withCompanions` looks for the maps beside.
    /// Whether a material was added.
    bool AddFromFiles(const QStringList& files, bool withCompanions, bool oneUndoStep);

    int m_iCurrentLayer = LAYER_DIFFUSE;
    bool m_bColorUndoPending = false;
    COptimalMeshDialog* m_pMeshDialog;

    std::array<COpenGLPushButton*, NUM_TEXTURE_LAYERS> m_apwLayerButtons{};
    class QComboBox* m_pwColorSet;
    QGroupBox* m_pwPreviewGroupBox;
    QLineEdit* m_pwFilename;
    class QPushButton* m_pwBrowse;
    QPushButton* m_pwReload;
    COpenGLPreview* m_pwPreview;
    /// Below the layers. No material has properties of its own to show yet, so it stays hidden and
    /// empty; it still follows the property bar.
    CPropertyContainerWidget* m_pwProperties;
    QCheckBox* m_pwEnabled;
    QPushButton* m_pwDimensions;
    QPushButton* m_pwGenerateMesh;
    class CDoubleSpinBox* m_pwSmoothing;
    QCheckBox* m_pwInvertGreenChannel;
    QGroupBox* m_pwBranchIntersectionBlending;
    CDoubleSpinBox* m_pwBranchIntersectionWeight;
    CDoubleSpinBox* m_pwUnwrapScale;
    QGroupBox* m_pwColorAdjustment;
    CColorButton* m_pwColorAdjustmentDiffuse;
    CColorButton* m_pwColorAdjustmentDetail;
    CDoubleSpinBox* m_pwColorAdjustmentAmountDiffuse;
    CDoubleSpinBox* m_pwColorAdjustmentAmountDetail;
    QGroupBox* m_pwCompilerGroupBox;
    QComboBox* m_pwUsage;
    QLineEdit* m_pwUserData;
};
