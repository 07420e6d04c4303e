#pragma once

#include "asset_panes/AssetPane.h"
#include "assets/ColorSet.h"

class CColorButton;
class COpenGLPreview;
class QCheckBox;
class QGroupBox;
class QToolButton;

/// The "Color Sets" pane: the lighting colours and scalars that materials share.
class CAssetColorSetPane : public TAssetPane<SColorSet>
{
    Q_OBJECT

public:
    explicit CAssetColorSetPane(QWidget* parent = nullptr);

    void AddSpecial() override;

    /// Closes the shared colour selector when one of this pane's buttons opened it.
    void CloseColorSelectors();

    /// Shininess is shown from 0 to 1 and stored from 1 to 127.
    static float ShininessFromShown(double shown);
    static double ShownShininess(float shininess);

protected:
    std::vector<SColorSet>& GetRecords() const override;
    int AddRecord(const std::string& name) override;
    void RemoveRecord(int index) override;
    void FillRemovableFlags(std::vector<SAssetListEntry>& entries) const override;
    bool ShowsInUseMarks() const override { return true; }
    void LoadControls() override;
    void ClearControls() override;
    void NotifyModel() override;
    void CloseOwnColorSelector() override { CloseColorSelectors(); }

private:
    /// A colour of the set that a button edits.
    struct SColorField
    {
        const char* m_szName;
        const char* m_szUndo;
        uint32_t SColorSet::*m_pField;
        CColorButton* m_pwButton = nullptr;
    };

    void PressColor(SColorField& field);
    void ApplyColor(SColorField& field, const QColor& color);
    void AmbientLockChanged(bool locked);
    void GroupBoxToggled(QGroupBox* sender);
    void CullFacesChange(int index);
    void NotifyEdit();

    /// Records the undo step, changes the current set, and notifies.
    void Edit(const char* undo, const std::function<void(SColorSet&)>& change);

    SColorField m_aColors[4];
    bool m_bColorUndoPending = false;
    SColorField* m_pSelectorField = nullptr; ///< Whose colour the shared selector edits.

    QToolButton* m_pwAmbientLock;
    class CDoubleSpinBox* m_pwLightScalar;
    CDoubleSpinBox* m_pwContrast;
    CDoubleSpinBox* m_pwShininess;
    CDoubleSpinBox* m_pwViewInfluence;
    CDoubleSpinBox* m_pwShadowOffset;
    CDoubleSpinBox* m_pwAlphaScalar;
    QGroupBox* m_pwUseSpecular;
    QGroupBox* m_pwUseTransmission;
    class QComboBox* m_pwCullingCombo;
    COpenGLPreview* m_pwPreview;
};
