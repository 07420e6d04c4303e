#pragma once

#include "asset_panes/ImageAssetPane.h"

class CDoubleSpinBox;

/// The "Displacements" pane: maps that displace branch geometry by a smoothed channel of an image.
class CAssetDisplacementPane : public TImageAssetPane<SRoughnessMap>
{
    Q_OBJECT

public:
    explicit CAssetDisplacementPane(QWidget* parent = nullptr);

protected:
    std::vector<SRoughnessMap>& GetRecords() const override;
    int AddRecord(const std::string& name) override;
    void RemoveRecord(int index) override;
    void LoadImage(SRoughnessMap& map) const override { CAssets::LoadRoughnessImage(map); }
    void LoadControls() override;
    void ClearControls() override;
    void NotifyModel() override;

private:
    CDoubleSpinBox* m_pwSmoothing;
};
