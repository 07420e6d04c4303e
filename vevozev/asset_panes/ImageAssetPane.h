/*
 * Gives a pane its file name, channel and preview controls and keeps each record's image in step
 * with the file and channel it names. A change records an undo step, writes the record, loads the
 * image, then refreshes the pane and notifies the model. Dialogs and drops both end in AddFiles(),
 * which makes one record for each valid file. A derived pane supplies LoadImage() and places the
 * widgets made here in its own layout.
 */
#pragma once

#include "asset_panes/AssetPane.h"
#include "asset_panes/AssetPaneHost.h"
#include "asset_panes/AssetWidgets.h"
#include "asset_panes/OpenGLPreview.h"
#include "assets/Assets.h"
#include "core/KivPaths.h"
#include "core/KivSysApp.h"
#include "gl/KivImage.h"
#include "property_editors/NoWheelComboBox.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

/// The words of an asset pane whose records are read from one channel of an image file.
struct SImageAssetTexts
{
    // Both are kept as pointers, so the texts must outlive the pane, as string literals do. They
    // are translated only where they are shown.
    const char* m_szOpenTitle; ///< Of the file dialogs.
    const char* m_szLoadUndo;  ///< When the file changes.
};

/// A pane of assets that are read from a channel of an image file: the displacement maps and the
/// masks. It adds them from files, chosen or dropped, and reloads a record whenever its file or
/// channel changes.
template <typename TRecord>
class TImageAssetPane : public TAssetPane<TRecord>
{
public:
    TImageAssetPane(EAssetKind kind, const SImageAssetTexts& texts, QWidget* parent)
        : TAssetPane<TRecord>(kind, parent), m_sTexts(texts)
    {
        m_pwFilename = new QLineEdit;
        m_pwFilename->setObjectName("m_pwFilename");
        m_pwFilename->setToolTip(QObject::tr("Select the filename for the image."));
        m_pwBrowse = new QPushButton("...");
        m_pwBrowse->setObjectName("m_pwBrowse");
        m_pwBrowse->setStyleSheet("min-width:19px;");
        m_pwBrowse->setMaximumWidth(25);
        m_pwBrowse->setToolTip(QObject::tr("Browse to a file."));
        auto* reload = new QPushButton;
        reload->setObjectName("m_pwReload");
        reload->setIcon(QIcon(":/ASSET_RELOAD"));
        m_pwChannel = new CNoWheelComboBox;
        m_pwChannel->setObjectName("m_pwChannel");
        m_pwChannel->setMinimumWidth(75);
        // The index is stored as the record's Channel: Greyscale is 0, Red 1, Green 2, Blue 3 and
        // Alpha 4. The order must not change, and the items are added before the signal is
        // connected so that filling the box edits nothing.
        m_pwChannel->addItems({QObject::tr("Greyscale"), QObject::tr("Red"), QObject::tr("Green"),
                               QObject::tr("Blue"), QObject::tr("Alpha")});
        m_pwChannel->setToolTip(QObject::tr("Select which channel of the image to use."));
        m_pwPreview = new COpenGLPreview;
        m_pwPreview->setObjectName("m_pwPreview");
        m_pwPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

        m_pFileRow = new QHBoxLayout;
        m_pFileRow->addWidget(m_pwFilename, 1);
        m_pFileRow->addWidget(m_pwBrowse);
        m_pFileRow->addWidget(reload);

        // Fires on Enter and also when the box loses focus, so ApplyFilename() has to cope with a
        // text that has not changed.
        QObject::connect(m_pwFilename, &QLineEdit::editingFinished, this,
                         [this] { ApplyFilename(); });
        QObject::connect(m_pwBrowse, &QPushButton::clicked, this, [this] { Browse(); });
        QObject::connect(reload, &QPushButton::clicked, this,
                         [this]
                         {
                             if (!this->IsRefreshing() && this->GetCurrent() != nullptr)
                             {
                                 ReloadCurrent();
                             }
                         });
        QObject::connect(m_pwChannel, &QComboBox::currentIndexChanged, this,
                         [this](int channel) {
                             EditAndReload("channel change", [channel](TRecord& record)
                                           { record.Channel = channel; });
                         });
    }

    void AddSpecial() override
    {
        this->GetAddSpecialButton().setDown(false);
        if (this->GetAssets() != nullptr)
        {
            // Files chosen in the dialog get an undo step each, unlike dropped ones. A cancel
            // returns an empty list, which adds nothing.
            AddFiles(CAssetPaneHost::Get().AskOpenFileNames(
                         this, QObject::tr(m_sTexts.m_szOpenTitle),
                         QString::fromStdString(KivImage::GetFileFilter())),
                     false);
        }
    }

    void Browse()
    {
        const TRecord* record = this->GetCurrent();
        if (this->IsRefreshing() || record == nullptr)
        {
            return;
        }
        const QString path = CAssetPaneHost::Get().AskOpenFileName(
            this, QObject::tr(m_sTexts.m_szOpenTitle),
            QString::fromStdString(KivImage::GetFileFilter()),
            QString::fromStdString(FolderOfPath(record->Filename)));
        if (!path.isEmpty())
        {
            m_pwFilename->setText(path);
            // Called by hand because setText() does not emit editingFinished.
            ApplyFilename();
        }
    }

protected:
    /// Reads the record's image again from its file and channel.
    virtual void LoadImage(TRecord& record) const = 0;

    /// What an added record is, beyond its file.
    virtual void PrepareAdded(TRecord& /*record*/) const {}

    void LoadFileControls(const TRecord& record)
    {
        m_pwFilename->setText(QString::fromStdString(record.Filename));
        m_pwChannel->setCurrentIndex(record.Channel);
    }

    // The image is left out of the clipboard and emptied in the target before a paste, as it can
    // be made again from the file name and channel. AfterPaste() does that once the other fields
    // have arrived.
    void AfterCopy(TRecord& clipboard) override { clipboard.Image = {}; }
    void BeforePaste(TRecord& target) override { target.Image = {}; }
    void AfterPaste(TRecord& target) override { LoadImage(target); }

    /// Records the undo step, changes the current record, reloads it and notifies.
    void EditAndReload(const char* undo, const std::function<void(TRecord&)>& change)
    {
        TRecord* record = this->GetCurrent();
        if (this->IsRefreshing() || record == nullptr)
        {
            return;
        }
        // The step comes before the change to hold the old values, and the image is loaded after
        // it to match the new ones.
        this->RecordUndo(undo);
        change(*record);
        LoadImage(*record);
        this->Refresh();
        this->NotifyModel();
    }

    // Callers must make sure that there is a current record. No undo step is recorded, since only
    // the file's content is read again and no setting changes.
    void ReloadCurrent()
    {
        LoadImage(*this->GetCurrent());
        this->Refresh();
        this->NotifyModel();
    }

    void ApplyFilename()
    {
        TRecord* record = this->GetCurrent();
        if (this->IsRefreshing() || record == nullptr)
        {
            return;
        }
        const std::string text = m_pwFilename->text().toStdString();
        // Confirming the same name serves as a reload, which picks up a file that was changed on
        // disk.
        if (text == record->Filename)
        {
            ReloadCurrent();
            return;
        }
        if (IsValidAssetFilename(text))
        {
            this->RecordUndo(m_sTexts.m_szLoadUndo);
            record->Filename = text;
            LoadImage(*record);
            this->NotifyModel();
        }
        // Also reached when the name is not valid: the record is then untouched, and the refresh
        // puts its stored name back into the box.
        this->Refresh();
    }

    // Adds a record for each usable file and skips the others. The index last is -1 until one is
    // added, so a list with no usable file leaves no undo step and no change. Three good files
    // give one step when oneUndoStep is set and three when it is not.
    void AddFiles(const QStringList& files, bool oneUndoStep)
    {
        int last = -1;
        for (const QString& file : files)
        {
            const std::string path = file.toStdString();
            if (path.empty() || !IsValidAssetFilename(path))
            {
                continue;
            }
            if (last < 0 || !oneUndoStep)
            {
                this->RecordUndo(GetAssetKindTexts(this->GetKind()).m_szAddUndo);
            }
            last = this->AddRecord(AssetNameOfPath(path));
            // Taken anew for each file, because adding to the vector can move its elements and
            // would leave an older reference dangling.
            TRecord& record = this->GetRecords()[last];
            record.Filename = path;
            PrepareAdded(record);
            LoadImage(record);
        }
        if (last >= 0)
        {
            // Called once after the loop, with the last record added.
            this->FinishAdding(last);
        }
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Accepts the drag only if every file fits the filter; one file of another type turns the
        // whole drag down.
        if (this->GetAssets() != nullptr &&
            AreFilesOfFilter(event->mimeData()->urls(), KivImage::GetFileFilter()))
        {
            event->acceptProposedAction();
        }
    }

    void dropEvent(QDropEvent* event) override
    {
        if (this->GetAssets() != nullptr)
        {
            QStringList files;
            for (const QUrl& url : event->mimeData()->urls())
            {
                // A URL that is not a local file gives an empty string here, which AddFiles()
                // skips.
                files.push_back(url.toLocalFile());
            }
            AddFiles(files, true);
        }
        event->acceptProposedAction();
        KivSysApp::Get().RequestRedraw();
    }

    QHBoxLayout* m_pFileRow;
    QLineEdit* m_pwFilename;
    QPushButton* m_pwBrowse;
    QComboBox* m_pwChannel;
    COpenGLPreview* m_pwPreview;

private:
    SImageAssetTexts m_sTexts;
};
