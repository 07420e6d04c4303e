/*
 * Shows and edits the displacement maps of the model, adding a smoothing value to the file and
 * channel handling of the image pane base. The base constructor makes the file row, channel box
 * and preview, and this constructor places them in a form. A change of smoothing reads the image
 * again, because the stored image depends on it, then updates the preview and tells the model.
 */
#include "asset_panes/DisplacementPane.h"

#include "model/TreeModel.h"
#include "widgets/DoubleSpinBox.h"

#include <QFormLayout>

CAssetDisplacementPane::CAssetDisplacementPane(QWidget* parent)
    : TImageAssetPane(EAssetKind::Displacement,
                      {.m_szOpenTitle = "Open Displacement", .m_szLoadUndo = "load displacement"},
                      parent)
{
    setObjectName("AssetDisplacementPane");
    GetDragButton().setToolTip(
        tr("Drag this displacement and drop it on the model or a generator to use it."));
    GetNameCombo().setToolTip(tr("Select a displacement map to edit.\nDisplacement maps can be "
                                 "applied to branch geometry."));
    GetAddSpecialButton().setToolTip(tr("Browse to image and add it as a displacement map."));
    findChild<QPushButton*>("m_pwAddRemove")->setToolTip(tr("Manage the displacement maps."));

    m_pwSmoothing = new CDoubleSpinBox;
    m_pwSmoothing->setObjectName("m_pwSmoothing");
    m_pwSmoothing->setDecimals(3);
    m_pwSmoothing->setSingleStep(0.001);
    m_pwSmoothing->setRange(0.0, c_fMaxMapSmoothing);
    const QString smoothingTip = tr("Amount of smoothing applied to the displacement map before "
                                    "it is applied to the geometry.");
    m_pwSmoothing->setToolTip(smoothingTip);

    // The base makes its widgets without placing them, so they get their parent, and with it their
    // owner, from these layouts.
    auto* form = new QFormLayout;
    auto* fileLabel = new QLabel(tr("Filename"));
    fileLabel->setObjectName("label");
    fileLabel->setToolTip(m_pwFilename->toolTip());
    form->addRow(fileLabel, m_pFileRow);
    auto* channelLabel = new QLabel(tr("Channel"));
    channelLabel->setObjectName("label_7");
    channelLabel->setToolTip(m_pwChannel->toolTip());
    form->addRow(channelLabel, m_pwChannel);
    auto* smoothingLabel = new QLabel(tr("Smoothing"));
    smoothingLabel->setObjectName("label_8");
    smoothingLabel->setToolTip(smoothingTip);
    form->addRow(smoothingLabel, m_pwSmoothing);
    GetContentLayout().addLayout(form);
    GetContentLayout().addWidget(m_pwPreview, 1);

    BindSpinBox(*m_pwSmoothing, "smoothing change",
                [this](double value)
                {
                    // The order matters: the value is stored first because LoadImage() works from
                    // the record, and the preview and the model follow once the new image is
                    // there. No undo step is recorded here, as its text is handed to
                    // BindSpinBox().
                    SRoughnessMap& map = *GetCurrent();
                    map.Smooth = static_cast<float>(value);
                    LoadImage(map);
                    m_pwPreview->ShowRoughnessMap(GetAssets(), map.ID);
                    NotifyModel();
                });
    // Comes after m_pwSmoothing exists, since LoadControls() writes to it.
    Refresh();
}

std::vector<SRoughnessMap>& CAssetDisplacementPane::GetRecords() const
{
    return GetAssets()->GetRoughnessMaps();
}

int CAssetDisplacementPane::AddRecord(const std::string& name)
{
    return GetAssets()->AddRoughnessMap(name);
}

void CAssetDisplacementPane::RemoveRecord(int index)
{
    GetAssets()->RemoveRoughnessMap(index);
}

// Needs a current map. The preview is given the map's id and not its position in the list.
void CAssetDisplacementPane::LoadControls()
{
    const SRoughnessMap& map = *GetCurrent();
    LoadFileControls(map);
    m_pwSmoothing->setValue(map.Smooth);
    m_pwPreview->ShowRoughnessMap(GetAssets(), map.ID);
}

void CAssetDisplacementPane::ClearControls()
{
    m_pwPreview->ShowRoughnessMap(nullptr, -1);
}

// Tells the model about displacements only, so materials are not announced as changed.
void CAssetDisplacementPane::NotifyModel()
{
    GetTreeModel()->OnDisplacementsChanged();
}
