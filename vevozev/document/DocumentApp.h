#pragma once

#include "core/KivSysApp.h"

class CTreeDocument;

/// The part of an application that documents need, with or without a user interface.
///
/// What it says about reading and writing, and the folder that paths are relative to, is true of
/// whichever document is being read or written, be that the active one or not.
class CDocumentApp : public KivSysApp
{
public:
    /// Null when there is none. Undo steps go to this one.
    virtual CTreeDocument* GetActiveDocument() const = 0;

    KivDisplaySystem* GetActiveDisplaySystem() override;
    void AddUndoStep(KivBase* object, const std::string& label, bool created = false) override;
    void RevertCurrentAction() override;
    void SelectAll(bool select) override;
    void ClearSelection() override;

    bool IsLoadingFile() const final;
    bool IsReadingDocument() const final;
    bool IsWritingDocument() const final;
    bool IsApplyingUndo() const final;

    std::string MakeRelativePath(const std::string& path) const final;
    std::string MakeAbsolutePath(const std::string& path) const final;
    bool CopyFile(const std::string& source, const std::string& destination) override;

    KivProperty* CreateCurveProperty(KivPropertyContainer* container, const std::string& name,
                                     KivPropertyFlags flags) override;

private:
    std::string GetBaseFolder() const;
};
