#pragma once

#include "document/DocumentApp.h"
#include "document/TreeDocument.h"

#include <mutex>

/// A whole application around one document, for programs without a user interface:
///
///     CHeadlessApp app(programFolder);
///     app.GetDocument().Load("oak.qpm");
///     app.GetModel().Randomize(false);
///     app.Settle();
///     app.GetDocument().Save("another oak.qpm");
///     WriteRawFile(app.GetModel(), "another oak.xml");
///
/// It keeps its messages until they are taken, and never minds losing node edits.
class CHeadlessApp : public CDocumentApp
{
public:
    /// Templates and other data lie beside `applicationFolder`, as they do beside "bin".
    explicit CHeadlessApp(std::string applicationFolder);
    ~CHeadlessApp() override;

    CTreeDocument& GetDocument() { return *m_pDocument; }
    CTreeModel& GetModel() { return m_pDocument->GetModel(); }

    /// Puts an empty document in the place of the present one. A tool that stores views makes
    /// the document a window.
    template <typename TDocument = CTreeDocument>
    void NewDocument()
    {
        // The old one goes first, or it would be told about the objects of the new one.
        m_pDocument.reset();
        m_pDocument = std::make_unique<TDocument>();
    }

    /// What a window does after an edit: closes the undo step and brings the tree up to date.
    void Settle();

    /// The messages since the last call, each with its markup.
    std::vector<std::string> TakeMessages();

    CTreeDocument* GetActiveDocument() const override { return m_pDocument.get(); }
    std::string GetApplicationFolder() const override { return m_strApplicationFolder; }
    void WriteMessage(const std::string& text) override;
    std::optional<KivPixels> LoadImage(const std::string& path, bool widen) override;
    std::optional<KivPixels> ResizeImage(const KivPixels& pixels, int width, int height) override;

private:
    std::string m_strApplicationFolder;
    std::mutex m_cMessageLock;
    std::vector<std::string> m_vMessages;
    std::unique_ptr<CTreeDocument> m_pDocument;
};
