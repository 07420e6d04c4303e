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

    /// Makes the set with that id current; with none, the current set stays.
    void SelectColorSet(int id);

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

    // The slots of the form.
    void AmbientLockChanged(bool locked);
    void CullFacesChange(int index);
    void DiffusePressed() { PressColor(m_aColors[c_iDiffuse]); }
    void AmbientPressed() { PressColor(m_aColors[c_iAmbient]); }
    void SpecularPressed() { PressColor(m_aColors[c_iSpecular]); }
    void TransmissionPressed() { PressColor(m_aColors[c_iTransmission]); }
    void DiffuseChanged(const QColor& color) { ApplyColor(m_aColors[c_iDiffuse], color); }
    void AmbientChanged(const QColor& color) { ApplyColor(m_aColors[c_iAmbient], color); }
    void SpecularChanged(const QColor& color) { ApplyColor(m_aColors[c_iSpecular], color); }
    void TransmissionChanged(const QColor& color) { ApplyColor(m_aColors[c_iTransmission], color); }
    void DiffusePasted(const QColor& color) { PasteColor(m_aColors[c_iDiffuse], color); }
    void AmbientPasted(const QColor& color) { PasteColor(m_aColors[c_iAmbient], color); }
    void SpecularPasted(const QColor& color) { PasteColor(m_aColors[c_iSpecular], color); }
    void TransmissionPasted(const QColor& color) { PasteColor(m_aColors[c_iTransmission], color); }
    /// Of both checkable groups.
    void slotGroupBoxToggled(bool on);

    static constexpr int c_iDiffuse = 0;
    static constexpr int c_iAmbient = 1;
    static constexpr int c_iSpecular = 2;
    static constexpr int c_iTransmission = 3;

    void PressColor(SColorField& field);
    void ApplyColor(SColorField& field, const QColor& color);
    /// A pasted colour is an edit of its own; a dropped one joins the step that a press left
    /// pending, if any.
    void PasteColor(SColorField& field, const QColor& color);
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
