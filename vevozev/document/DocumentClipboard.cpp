// Copying and pasting objects, within a document or from one to another.

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/ObjectReader.h"
#include "document/ObjectWriter.h"
#include "document/Serialization.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

// CopyTo decides this anew for whatever it is asked to copy, and CanPasteInto only reports it.
bool g_bClipboardSingleGenerator = false;

KivXMLInterface& GetClipboard()
{
    // Built at the first call and kept until the program ends, so that what was copied from one
    // document can be pasted into another.
    static KivMasterXMLInterface clipboard;
    return clipboard;
}

/// A link goes by its ends, whether it is selected or not.
KivDisplayObject::Objects ListObjectsToCopy(const CTreeModel& model)
{
    const auto isSelected = [](const KivDisplayObject* object)
    { return object && object->IsSelected(); };

    KivDisplayObject::Objects objects;
    const auto append = std::back_inserter(objects);
    std::ranges::copy_if(model.GetGenerators(), append, isSelected);
    // With generators A and B selected and C not, the link from A to B goes along and the link
    // from B to C stays behind. A link without an end counts as not selected at that end.
    std::ranges::copy_if(model.GetLinks(), append,
                         [&](const CLink* link) {
                             return isSelected(link->GetSource()) && isSelected(link->GetTarget());
                         });
    std::ranges::copy_if(model.GetForces(), append, isSelected);
    std::ranges::copy_if(model.GetCollisionObjects(), append, isSelected);
    return objects;
}

// Passes over a root generator with a warning instead of ending the paste, so the other objects
// beside it are still read.
void ReadUnlessRoot(CObjectReader& reader, KivXMLInterface& xml)
{
    if (xml.ReadStringAttribute("Type") == c_szRootType)
    {
        KivPrintf(
            "<warning> The 'Tree' generator cannot be pasted or duplicated - use 'Paste into' "
            "instead.\n");
        return;
    }
    reader.Read(xml);
}

std::vector<KivPropertyContainer*> ReadCopies(CTreeModel& model, KivXMLInterface& xml)
{
    // In force until this function returns, so PasteFrom selects and records the new objects after
    // the reading is over.
    const CSerialization reading({.m_bReading = true});
    CObjectReader reader(model, EReadMode::Copy);
    // ForEachObject expects the cursor on the root and brings it back there, so one call serves
    // all four places.
    xml.GoToRoot();
    // Generators come before links, since a link joins two of them.
    for (const SObjectPlace& place :
         {c_sForcePlace, c_sGeneratorPlace, c_sLinkPlace, c_sCollisionPlace})
    {
        ForEachObject(xml, place, [&] { ReadUnlessRoot(reader, xml); });
    }
    model.RebuildForceGroups();
    return reader.GetCreated();
}

} // namespace

bool CTreeDocument::CanPaste()
{
    return GetClipboard().IsValid();
}

bool CTreeDocument::CanPasteInto()
{
    return g_bClipboardSingleGenerator;
}

/// With nothing to copy this answers false, and `xml` keeps what it held.
bool CTreeDocument::CopyTo(KivXMLInterface& xml)
{
    const KivDisplayObject::Objects objects = ListObjectsToCopy(m_cTreeModel);
    // Worked out before the test for nothing, so an empty selection gives false, as do a single
    // force and two generators.
    g_bClipboardSingleGenerator = objects.size() == 1 && dynamic_cast<CGenerator*>(objects.front());
    if (objects.empty())
    {
        return false;
    }

    // Pending changes take effect first, so that the XML holds the objects as they now are. From
    // the next line on AddToUndo records nothing, until this function ends.
    std::ranges::for_each(objects, &KivDisplayObject::UpdateIfPending);
    const CSerialization writing({.m_bWriting = true});
    WriteRootElement(m_cTreeModel, xml);
    for (KivDisplayObject* object : objects)
    {
        WriteObject(*object, xml);
    }
    return true;
}

void CTreeDocument::PasteFrom(KivXMLInterface& xml)
{
    // The old selection goes first, so that only the pasted objects are selected afterwards and a
    // following Cut or Copy takes just them.
    m_cTreeModel.SetAllSelected(false, true);
    for (KivPropertyContainer* object : ReadCopies(m_cTreeModel, xml))
    {
        object->SetSelected(true);
        AddToUndo(object, "paste", true);
    }

    KivSysApp& app = KivSysApp::Get();
    m_cTreeModel.OnAssetsChanged();
    app.SelectionChanged();
    app.RefreshPropertyBar(true, false);
    app.RequestRedraw();
}

void CTreeDocument::Copy()
{
    CopyTo(GetClipboard());
}

void CTreeDocument::Cut()
{
    // When nothing could be copied, as with a lone link whose ends are not selected, nothing is
    // deleted either.
    if (CopyTo(GetClipboard()))
    {
        DeleteSelection();
    }
}

void CTreeDocument::Paste()
{
    PasteFrom(GetClipboard());
}

void CTreeDocument::Duplicate()
{
    // With nothing to copy, the paste of nothing still leaves nothing selected.
    KivMasterXMLInterface copy;
    CopyTo(copy);
    PasteFrom(copy);
}

void CTreeDocument::PasteInto()
{
    KivXMLInterface& xml = GetClipboard();
    if (!xml.GoToRoot())
    {
        return;
    }

    KivSysApp& app = KivSysApp::Get();
    CTreeModel::Generators targets;
    m_cTreeModel.GetSelectedGenerators(targets);
    // Each successful FindChild moves the cursor down, so ReadInto starts on the first generator
    // of the section. Further generators are not looked at.
    if (xml.FindChild(c_sGeneratorPlace.m_szSection) &&
        xml.FindChild(c_sGeneratorPlace.m_szElement))
    {
        // Rows of lists may go.
        app.ClearPropertyBar();
        for (CGenerator* target : targets)
        {
            // The state is recorded before ReadInto overwrites it, and before reading is declared,
            // so each target can be brought back to what it was.
            app.AddUndoStep(target, "Paste into");
            const CSerialization reading({.m_bReading = true});
            CObjectReader(m_cTreeModel, EReadMode::Copy).ReadInto(*target, xml);
            target->MarkNodesDirty();
        }
    }

    std::ranges::for_each(targets, &CGenerator::Update);
    m_cTreeModel.RequestCompute();
    m_cTreeModel.RequestBatchRebuild();
    m_cTreeModel.OnMeshesChanged();
    m_cTreeModel.OnMaterialsChanged();
    app.RequestRefresh();
    app.RefreshPropertyBar(true, false);
}
