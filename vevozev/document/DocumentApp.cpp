/*
 * Passes application-wide requests on to the active document and answers questions about the
 * current serialization. Undo steps, reverting and selecting do nothing to a document when none is
 * active. The loading, reading, writing and undo queries read flags of the current CSerialization,
 * whose folder also anchors the path conversions, so the same path can convert differently from
 * one serialization to another.
 */
#include "document/DocumentApp.h"

#include "document/DocumentPaths.h"
#include "document/Serialization.h"
#include "document/TreeDocument.h"
#include "nodes/SplineProperty.h"

#include <filesystem>

KivDisplaySystem* CDocumentApp::GetActiveDisplaySystem()
{
    return GetActiveDocument();
}

void CDocumentApp::AddUndoStep(KivBase* object, const std::string& label, bool created)
{
    if (CTreeDocument* const document = GetActiveDocument())
    {
        document->AddToUndo(object, label, created);
    }
}

void CDocumentApp::RevertCurrentAction()
{
    if (CTreeDocument* const document = GetActiveDocument())
    {
        // Deselects while the objects from before the revert are still in place.
        ClearSelection();
        document->Revert();
    }
}

void CDocumentApp::SelectAll(bool select)
{
    if (CTreeDocument* const document = GetActiveDocument())
    {
        document->GetModel().SetAllSelected(select, true);
        RequestRedrawAll(true);
        SelectionChanged();
    }
}

void CDocumentApp::ClearSelection()
{
    SelectAll(false);
    // Runs even without an active document, unlike the redraw and notification in SelectAll.
    RefreshPropertyBar(true, false);
}

bool CDocumentApp::IsLoadingFile() const
{
    return CSerialization::GetCurrent().m_bLoadingFile;
}

bool CDocumentApp::IsReadingDocument() const
{
    return CSerialization::GetCurrent().m_bReading;
}

bool CDocumentApp::IsWritingDocument() const
{
    return CSerialization::GetCurrent().m_bWriting;
}

bool CDocumentApp::IsApplyingUndo() const
{
    return CSerialization::GetCurrent().m_bApplyingUndo;
}

std::string CDocumentApp::GetBaseFolder() const
{
    const std::string& folder = CSerialization::GetCurrent().m_strFolder;
    return folder.empty() ? GetApplicationFolder() : folder;
}

std::string CDocumentApp::MakeRelativePath(const std::string& path) const
{
    return MakePathRelative(path, GetBaseFolder());
}

std::string CDocumentApp::MakeAbsolutePath(const std::string& path) const
{
    return MakePathAbsolute(path, GetBaseFolder());
}

bool CDocumentApp::CopyFile(const std::string& source, const std::string& destination)
{
    std::error_code ignored;
    // Without copy options an existing destination counts as an error. Passing the error code
    // makes file system failures return false instead of throwing.
    return std::filesystem::copy_file(source, destination, ignored);
}

KivProperty* CDocumentApp::CreateCurveProperty(KivPropertyContainer* container,
                                               const std::string& name, KivPropertyFlags flags)
{
    return CreateGeneratorCurveProperty(container, name, flags);
}
