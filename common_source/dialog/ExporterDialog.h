#pragma once

#include "common_source/ExportHost.h"
#include "common_source/ExportPreparation.h"
#include "common_source/dialog/SettingRows.h"

#include <QDialog>

#include <map>
#include <span>
#include <string>
#include <vector>

class QLabel;

/// An entry of the "Group by" list.
struct SGroupingChoice
{
    const char* text;
    EGrouping mode;
};

/// The object name of a form's control, and of the label that names it where it has one, by the
/// settings key of the control's row.
struct SFormName
{
    const char* key;
    const char* name;
    const char* labelName = nullptr;
};

/// The base of every exporter's dialog: it keeps the settings, offers the controls that choose
/// the geometry, and tells the user what went wrong.
///
/// One dialog serves one raw file. Only the first of a batch is shown; the others take up what
/// it stored. A subclass lays out its rows in its constructor, where it must add the level,
/// grouping and type rows, and writes the file in `ExportFile`.
class CExporterDialog : public QDialog, public CExportHost
{
    Q_OBJECT

public:
    /// Takes a file in hand and fills the controls. `rawData` must outlive the dialog's use.
    virtual void LoadSettings(SRawData* rawData, const std::string& rawPath);

    /// Stores the settings, writes the file and closes the dialog with the result `Accepted`. An
    /// export that fails removes the files that it made beside the output.
    void Export();

    /// Whether `Export` has run and all output was written.
    bool WasExported() const { return m_bExported; }

    /// Whether the rest of a batch is left alone when the export started from this dialog fails:
    /// the user has seen the failure, and the settings may be what made it.
    virtual bool FailureInDialogEndsBatch() const { return false; }

    /// Writes to standard error, and shows a box as well while the dialog is up.
    void ReportError(const QString& text);

    std::string GetConverterPath() const override;
    void ReportWriteFailure(const std::string& path, const std::string& reason) override;
    void ReportWarning(const std::string& text) override;
    void WarnOfFacingLeaves() override;
    std::unique_ptr<CExportProgress> ShowProgress(const std::string& label,
                                                  int64_t maximum) override;

protected:
    /// The settings are kept under `applicationName`.
    CExporterDialog(const QString& applicationName, const QString& title, QWidget* parent);

    /// Writes the file in hand, with this dialog as the host; answers whether that worked.
    virtual bool ExportFile() = 0;

    /// The objects that a level adds besides its meshes, such as joints.
    virtual int CountExtraObjects(const SLod& lod) const;

    /// Shows the box for an output that could not be written; `detail` names it and the reason.
    virtual void ShowWriteFailure(const std::string& path, const QString& detail);
    /// The title of that box; the window's own by default.
    virtual QString WriteFailureTitle() const;

    /// With `dimLabel`, the label is disabled along with the list when there is nothing to choose.
    void AddLodRow(QFormLayout* form, bool dimLabel);
    void AddGroupRow(QFormLayout* form);
    void AddGroupRow(QFormLayout* form, std::span<const SGroupingChoice> choices);
    void AddTypeRows(QFormLayout* form, const char* meshesLabel);

    /// "OK" and "Cancel". Given the name of a file format, the object count stands beside them.
    QLayout* MakeButtonRow(const QString& countedFormat = {});

    /// Gives the controls and their labels the names of the dialog's form, once all rows are
    /// added. The settings keys stay as they were.
    void NameControls(std::span<const SFormName> names);

    /// Lays the dialog out as two forms side by side above the buttons.
    void SetTwoFormLayout(QFormLayout* left, QFormLayout* right);

    /// Follows the level, grouping and type rows by itself; call it when other counts change.
    void RecomputeObjectCount();

    /// The chosen level, types and grouping; the other fields have their defaults.
    SGeometryOptions GetGeometryOptions() const;

    SRawData* m_pRawData = nullptr;
    std::string m_strRawPath;
    CSettingRows m_cRows;
    QComboBox* m_pwGroup = nullptr;

private:
    void StoreSettings() const;
    void FillLodList(int storedLod);
    void RemoveModelerGroupings();
    /// An empty title takes the window's.
    void ShowMessage(const QString& text, const QString& title = {});

    QString m_strApplicationName;
    QString m_strCountedFormat;
    QStringList m_vWarnings; ///< Shown together when the export ends.
    bool m_bDimLodLabel = false;
    bool m_bWriteFailed = false;
    bool m_bExported = false;

    QComboBox* m_pwLod = nullptr;
    QLabel* m_pwObjectCount = nullptr;
    std::map<EGeometryType, QCheckBox*> m_mTypeBoxes;
};
