#pragma once

#include "nodes/PropertySnapshot.h"

class CTreeModel;

/// The properties that were copied last, in whichever model.
struct SPropertyClipboard
{
    static SPropertyClipboard& Get();

    std::string m_strTitle;
    std::vector<SPropertySnapshot> m_vSnapshots;
};

/// Writes the clipboard into the selected objects' properties of the same name, apart from
/// `filter`, or into those named as `single`. Returns whether any property matches.
bool PasteProperties(CTreeModel& model, const std::string& filter, const KivProperty* single,
                     bool testOnly);
