#pragma once

#include <QDialog>

class QRadioButton;

/// What a newly imported mesh is to become.
enum class EMeshRole : int
{
    JustAdd,    ///< A leaf or frond mesh, to be dropped where it is wanted.
    ClingForce, ///< A force that branches grow around and cling to.
    Zone,       ///< A surface that generators grow from.
    ModelMesh   ///< A force that is drawn and exported with the tree.
};

/// Asks what a newly imported mesh is for.
class CMeshWizardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMeshWizardDialog(QWidget* parent = nullptr);

    /// The choice, read after an accepted run; when none holds, the mesh is only added.
    bool IsAddAsForceMesh() const;
    bool IsAddAsModelMesh() const;
    bool IsAddAsZone() const;

private:
    QRadioButton* m_pwJustAddIt;
    QRadioButton* m_pwAddAsForceMesh;
    QRadioButton* m_pwAddAsZone;
    QRadioButton* m_pwAddAsModelMesh;
};
