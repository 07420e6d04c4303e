#pragma once

#include "assets/CutoutGeometry.h"
#include "gl/KivImage.h"

#include <QDialog>

class CDoubleSpinBox;
class COpenGLPreview;
class COptimalMeshWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

/// "Generate Mesh": cuts a mesh of few triangles from the opaque part of a texture, to make a new
/// mesh asset or to replace a level of one. Every change of a setting or of the pivot cuts again.
///
/// OK and "Save mesh..." are enabled only while there is a result, so that a texture without
/// alpha can never empty a level.
class COptimalMeshDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COptimalMeshDialog(QWidget* parent = nullptr);

    void SetMeshName(const std::string& name);

    /// Loads the picture and cuts. One that cannot be read leaves no picture, and no result.
    void SetTexture(const std::string& fileName);

    /// Keeps the chosen entry while it is still in the list.
    void SetMeshNames(const std::vector<std::string>& names);

    /// -1 when a new mesh is wanted.
    int GetReplaceIndex() const;
    std::string GetMeshName() const;

    /// Writes the result into the level chosen in the dialog.
    void CopyToMesh(SMesh& mesh) const;

    bool HasResult() const { return !m_cCutout.GetMesh().Lods[0].Indices.empty(); }
    const CCutoutGeometry& GetCutout() const { return m_cCutout; }
    SCutoutSettings GetSettings() const;

    /// Cuts again with the settings of the controls.
    void Generate();
    void Save();

private:
    QWidget* BuildAlgorithmGroup();
    QWidget* Build3dGroup();
    QWidget* BuildCreationGroup();
    QWidget* BuildInformationGroup();
    void ReleaseButtons() const;

    KivImage m_cImage;
    CCutoutGeometry m_cCutout;

    COptimalMeshWidget* m_pwPreview;
    COpenGLPreview* m_pwMeshPreview;
    QComboBox* m_pwStyle;
    QStackedWidget* m_pwTypeStack;
    CDoubleSpinBox* m_pwAdaptivePoints;
    QComboBox* m_pwAdaptiveCenter;
    CDoubleSpinBox* m_pwGridWidthSteps;
    CDoubleSpinBox* m_pwGridHeightSteps;
    QComboBox* m_pwGridCenter;
    QComboBox* m_pwFalloffFrom;
    CDoubleSpinBox* m_pwFalloffAmount;
    QComboBox* m_pwOrientation;
    QComboBox* m_pwFlip;
    CDoubleSpinBox* m_pwMinArea;
    QCheckBox* m_pwDoubleSided;
    QRadioButton* m_pwNewMeshRadio;
    QLineEdit* m_pwName;
    QRadioButton* m_pwReplaceMeshRadio;
    QComboBox* m_pwReplace;
    QComboBox* m_pwLODChoice;
    QLabel* m_pwVertices;
    QLabel* m_pwTriangles;
    QLabel* m_pwCoverage;
    QPushButton* m_pwSave;
    QPushButton* m_pwOK;
    QPushButton* m_pwCancel;
};
