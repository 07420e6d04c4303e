#pragma once

#include "asset_panes/ImageAssetPane.h"

class CDoubleSpinBox;
class QRadioButton;
class QStackedWidget;

/// The "Masks" pane: where children may grow, by terrain, by texture coordinates or by an image.
class CAssetMaskPane : public TImageAssetPane<SMask>
{
    Q_OBJECT

public:
    explicit CAssetMaskPane(QWidget* parent = nullptr);

    /// The page of controls that shows: 0 image, 1 terrain, 2 texture coordinates.
    int GetShownPage() const;

protected:
    std::vector<SMask>& GetRecords() const override;
    int AddRecord(const std::string& name) override;
    void RemoveRecord(int index) override;
    void LoadImage(SMask& mask) const override { CAssets::LoadMaskImage(mask); }
    void PrepareAdded(SMask& mask) const override { mask.Type = MASK_IMAGE; }
    void LoadControls() override;
    void ClearControls() override;
    void NotifyModel() override;

private:
    QWidget* BuildImagePage();
    QWidget* BuildTerrainPage();
    QWidget* BuildTexcoordPage();

    /// Records the undo step `undo` (none when it is null), changes the current mask, refreshes
    /// and, with `notify`, tells the model.
    void Edit(const char* undo, const std::function<void(SMask&)>& change, bool notify = true);

    /// A number field of the mask, with its undo text.
    CDoubleSpinBox* MakeNumber(const char* name, float SMask::*field, const char* undo);

    class QComboBox* m_pwBehavior;
    QComboBox* m_pwType;
    CDoubleSpinBox* m_pwFuzziness;
    QStackedWidget* m_pwStack;
    QComboBox* m_pwImageLayerCombo;
    QComboBox* m_pwUVLayerCombo;
    CDoubleSpinBox* m_pwMin1;
    CDoubleSpinBox* m_pwMax1;
    CDoubleSpinBox* m_pwMin2;
    CDoubleSpinBox* m_pwMax2;
    CDoubleSpinBox* m_pwAbsMin;
    CDoubleSpinBox* m_pwAbsMax;
    CDoubleSpinBox* m_pwMinU;
    CDoubleSpinBox* m_pwMaxU;
    CDoubleSpinBox* m_pwMinV;
    CDoubleSpinBox* m_pwMaxV;
    QRadioButton* m_pwRelative;
    QRadioButton* m_pwAbsolute;
};
