#pragma once

#include "assets/AssetName.h"
#include "model/MeshFromSelection.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

/// "Create Mesh Asset From Selection": a new mesh, or one level of detail of an existing mesh, made
/// of the selected geometry, with the axes it is to be turned to.
class CMeshAssetDialog : public QDialog
{
    Q_OBJECT

public:
    /// Stays open while a new mesh has no name.
    void accept() override;

    /// `meshes` are the model's mesh assets, which may be replaced, in the library's order.
    CMeshAssetDialog(QWidget* parent, const AssetNames& meshes);

    SMeshAssetRequest GetRequest() const;

    /// Whether a mesh force is to be made on the mesh afterwards.
    bool GetAddForce() const;

    QRadioButton* m_pwNewMesh;
    QLineEdit* m_pwName;
    QRadioButton* m_pwReplace;
    QComboBox* m_pwReplacedMesh;
    QComboBox* m_pwReplacedLod;
    QComboBox* m_pwOrientation;
    QComboBox* m_pwMirror;
    QCheckBox* m_pwAddForce;

private:
    void UpdateEnables();
};
