#pragma once

// Writing objects in the form that documents, templates, undo steps and the clipboard share.

class CTreeModel;
class KivPropertyContainer;
class KivXMLInterface;

struct SWriteOptions
{
    /// Only generators and links are written, and without what ties them to this model.
    bool m_bTemplate = false;
    int m_iLevelShift = 0;

    /// The assets' files are copied into the base folder.
    bool m_bWithAssets = false;
};

/// Starts a new document, with the cursor on its root.
void WriteRootElement(const CTreeModel& model, KivXMLInterface& xml);

/// Appends the object to the root, or to the section for its kind. An object of a kind that
/// documents do not hold is passed over. The cursor starts and ends on the root.
void WriteObject(KivPropertyContainer& object, KivXMLInterface& xml,
                 const SWriteOptions& options = {});
