// Saving and loading a whole model.

#include "assets/Assets.h"
#include "core/KivFiles.h"
#include "core/KivPaths.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/DocumentPaths.h"
#include "document/ObjectReader.h"
#include "document/ObjectWriter.h"
#include "document/Serialization.h"
#include "document/SettingsXml.h"
#include "document/TreeDocument.h"
#include "generation/Generator.h"
#include "model/Visibility.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"

namespace
{

void WarnCompiledModel()
{
    KivPrintf("<alert> %s",
              "WARNING:  You have attempted to open a compiled Arbolix Model ('.qrt' file).\n"
              "'.qrt' files are tree models that have been optimized for use in real-time\n"
              "applications by the Arbolix Compiler and can not be edited.\n\n"
              "In order to edit this model you must locate the '.qpm' (Arbolix Procedural\n"
              "Model) that was used to generate this file, edit that file in the Arbolix\n"
              "Vevozev, and recompile it.\n\n"
              "Please see the help page entitled 'The Arbolix Pipeline' for more information.");
}

/// Breadth first, so that a reader meets each parent before its children.
void WriteNodes(CTreeModel& model, KivXMLInterface& xml)
{
    // Which leaves were culled is more than their generators know.
    const bool omitsGenerated = xml.m_bSmartSave && !model.GetLeafCollision().IsEnabled();

    // The queue grows while it is walked, which is why it is indexed: appending may move its
    // storage and would invalidate iterators. A root with children A and B, where A has a child C,
    // is written as root, A, B, C.
    std::vector<CNode*> queue = {model.GetRootNode()};
    for (size_t next = 0; next < queue.size(); ++next)
    {
        CNode& node = *queue[next];
        WriteObject(node, xml);
        // A node marked as omitted is still written itself; what is left out is everything below
        // it.
        if (!omitsGenerated || !node.IsOmittedFromSave())
        {
            std::ranges::transform(node.GetChildNodes(), std::back_inserter(queue),
                                   &std::unique_ptr<CNode>::get);
        }
    }
}

/// Whether the document has a root generator, and a root node of that generator.
bool HoldsRoot(KivXMLInterface& xml)
{
    std::vector<std::optional<KivGuid>> generators;
    std::vector<std::optional<KivGuid>> generatorsOfNodes;
    const auto collect = [&xml](const SObjectPlace& place, const char* name, auto& ids)
    {
        ForEachObject(xml, place,
                      [&]
                      {
                          if (xml.ReadStringAttribute("Type") == c_szRootType)
                          {
                              ids.push_back(ReadGuid(xml, name));
                          }
                      });
    };

    collect(c_sGeneratorPlace, "GUID", generators);
    collect(c_sNodePlace, "GeneratorGUID", generatorsOfNodes);
    // Only the first root generator counts, and its GUID must be readable. Without that test, a
    // generator and a node whose GUIDs are both damaged would compare equal as two empty optionals
    // and pass for a match.
    return !generators.empty() && generators.front() &&
           std::ranges::count(generatorsOfNodes, generators.front()) > 0;
}

// The result is false in every case, so that callers can report and refuse in a single return.
bool RefuseAsCorrupt(const std::string& path)
{
    KivPrintf("<alert>File [%s] is invalid or corrupt.\n", path.c_str());
    return false;
}

/// False, with a message, unless the file holds all that a model needs.
bool OpenModelFile(const std::string& path, KivXMLInterface& xml)
{
    // Tested before the file is touched, so that a compiled model gets its explanation and not the
    // message about a corrupt file.
    if (SuffixAfterLast(path, '.') == "qrt")
    {
        WarnCompiledModel();
        return false;
    }
    if (!CSerialization::MayUseFile())
    {
        return RefuseAsCorrupt(path);
    }
    if (!FileExists(path))
    {
        KivPrintf("<alert>File [%s] cannot be found.\n", path.c_str());
        return false;
    }
    if (!xml.Load(path))
    {
        return RefuseAsCorrupt(path);
    }
    if (xml.GetRootName() != c_szDocumentRoot || !xml.FindChild(c_sWindowPlace.m_szElement))
    {
        KivPrintf("<alert>File [%s] is not a valid Arbolix file.\n", path.c_str());
        return false;
    }
    // The search for the window element has moved the cursor, while HoldsRoot needs it on the
    // root. The message of RefuseAsCorrupt appears only if HoldsRoot answers false.
    xml.GoToRoot();
    return HoldsRoot(xml) || RefuseAsCorrupt(path);
}

/// The document keeps the version it was read with; only a number that is none reads as ours.
float ReadVersion(const KivXMLInterface& xml)
{
    return xml.ReadFloatAttribute("Version", c_fDefaultDocumentVersion);
}

/// One message for all the numbers of a file that were out of range.
void WarnOfDamagedNumbers(const KivXMLInterface& xml, const std::string& path)
{
    if (const size_t count = xml.CountDamagedNumbers(); count > 0)
    {
        KivPrintf("<warning>File [%s] holds %zu values out of range, such as reals that are "
                  "infinite or not a number, or a level beyond its limits. "
                  "They were clamped or left at their defaults.\n",
                  path.c_str(), count);
    }
}
} // namespace

void CTreeDocument::WriteModel(KivXMLInterface& xml, bool withAssets)
{
    CTreeModel& model = m_cTreeModel;
    WriteRootElement(model, xml);
    // WriteNodes reads this flag later to decide whether generated nodes may be left out, so it
    // has to be set before the nodes are written.
    xml.m_bSmartSave = model.IsSmartSave();
    if (xml.m_bSmartSave)
    {
        xml.WriteBool("SmartSave", true);
        // Refreshes the marks that WriteNodes asks for through IsOmittedFromSave. Run later, it
        // would leave the nodes to be chosen by the marks of an earlier state.
        model.GetRootNode()->UpdateOmitFromSave();
    }
    WriteSummary(model, xml);
    WriteSettings(model, xml);
    // A save straight after a load or an undo, before any frame, would otherwise write the wind of
    // the model as it was before.
    model.GetFan()->UpdateIfPending();
    model.UpdateWindAnchor();
    model.GetWindState().WriteXml(xml);

    WriteObject(*this, xml);
    WriteObject(*model.GetLight(), xml);
    WriteObject(*model.GetFan(), xml);
    WriteObject(model.GetAssets(), xml, {.m_bWithAssets = withAssets});
    for (KivDisplayObject* object : ListObjects(model))
    {
        WriteObject(*object, xml);
    }
    WriteNodes(model, xml);
}

// Writes the model and notes the outcome in m_strSaveError, but leaves the path, the title and the
// undo steps of the document alone. Save builds on that for autosaves.
bool CTreeDocument::WriteFile(const std::string& path, bool withAssets)
{
    // The reason is set before the attempt, so that both early refusals leave one behind. An empty
    // path takes precedence over a ban on writing, and the result of the save replaces either.
    m_strSaveError = path.empty() ? "the model has no file yet" : "no file may be written now";
    if (path.empty() || !CSerialization::MayUseFile())
    {
        return false;
    }

    // What the user has just changed takes effect as an edit does, before any writing.
    std::ranges::for_each(m_cTreeModel.GetGenerators(), &CGenerator::FlushUpdates);

    // The folder is that of the file being written, which differs from that of m_strFilePath when
    // saving under another name or autosaving. Stored paths are relative to it.
    const CSerialization saving(
        {.m_bWriting = true, .m_bUsesFile = true, .m_strFolder = AbsoluteFolderOf(path)});
    KivMasterXMLInterface xml;
    WriteModel(xml, withAssets);
    const bool saved = xml.Save(path, m_cTreeModel.GetUseCompression());
    m_strSaveError = saved ? "" : xml.GetError();
    return saved;
}

bool CTreeDocument::Save(const std::string& path, bool withAssets)
{
    KivSysApp& app = KivSysApp::Get();
    // An autosave returns before the steps below, so the document keeps its own path and is not
    // marked as saved. An empty path does not fall back on the document's own file here; WriteFile
    // refuses it.
    if (app.IsAutosaving())
    {
        return WriteFile(path, withAssets);
    }

    for (const std::string& mesh : m_cTreeModel.GetAssets().GetMissingMeshFiles())
    {
        KivPrintf("<warning>Unembedded mesh data detected: %s\n", mesh.c_str());
    }

    // An empty path means the file the document already has. For a model that was never saved both
    // are empty, and WriteFile then fails with its reason.
    const std::string target = path.empty() ? m_strFilePath : path;
    const bool saved = WriteFile(target, withAssets);
    if (saved)
    {
        // The next edit must not join a step that the file already holds.
        m_cUndo.CloseStep();
        m_cUndo.MarkSaved();
        // The document takes over the new path only after a successful write, so a failed save
        // under another name leaves it tied to its former file.
        m_strFilePath = target;
        UpdateTitle();
    }
    else
    {
        KivPrintf("<alert>There was an error saving to the file [%s]\n", target.c_str());
    }

    if (withAssets)
    {
        app.SelectionChanged();
    }
    return saved;
}

bool CTreeDocument::SaveIncremental()
{
    if (m_strFilePath.empty())
    {
        KivPrintf("<alert>Cannot save incremental version with no current save file.\n");
        return false;
    }

    const std::string path = MakeIncrementedPath(m_strFilePath);
    // Tries just the next number: from "oak_001.qpm", an existing "oak_002.qpm" stops the save,
    // even if "oak_003.qpm" is free. No file is overwritten.
    if (FileExists(path))
    {
        KivPrintf("<alert>Incremented file already exists. File not saved.\n");
        return false;
    }
    // Save adopts this path, so the next incremental save counts on from it.
    return Save(path);
}

void CTreeDocument::ReadModel(KivXMLInterface& xml)
{
    CTreeModel& model = m_cTreeModel;
    model.ClearObjects();
    // The version is set before the first object is read, so that it is already known while the
    // objects are being built.
    model.SetDocumentVersion(ReadVersion(xml));

    CObjectReader reader(model, EReadMode::Load);
    reader.ReadAll(xml, c_sWindowPlace);
    ReadSettings(model, xml);
    // Generators come before the links and nodes that refer to them, whatever order the file has.
    // The window and the settings have been read above.
    for (const SObjectPlace& place :
         {c_sLightPlace, c_sFanPlace, c_sAssetsPlace, c_sForcePlace, c_sGeneratorPlace,
          c_sLinkPlace, c_sNodePlace, c_sCollisionPlace})
    {
        reader.ReadAll(xml, place);
    }

    // From here on work needs the complete set of objects: groups are built from the forces, and
    // visible nodes are updated once the nodes are there.
    model.RebuildForceGroups();
    std::ranges::for_each(model.GetGenerators(), &CGenerator::UpdateVisibleNodes);
    model.OnAssetsChanged();
    RestoreIsolationState(model);
}

void CTreeDocument::OnTreeCutBack()
{
    // The exchange sets the flag and yields its former value, so the first call prints and later
    // ones return, until Load clears the flag.
    if (std::exchange(m_bCutBackReported, true))
    {
        return;
    }
    // A model that was never saved is known by its title.
    const std::string& name = m_strFilePath.empty() ? GetName() : m_strFilePath;
    KivPrintf("<warning>File [%s] asks for more nodes than memory allows for a tree. The "
              "generators that went past it were left without new children.\n",
              name.c_str());
}

bool CTreeDocument::Load(const std::string& path)
{
    KivMasterXMLInterface xml;
    // The file is opened and checked before anything in the document changes. If it is refused,
    // the present model, its undo steps and its path are all still there.
    if (!OpenModelFile(path, xml))
    {
        return false;
    }

    // The steps so far are about objects that are about to go.
    ClearUndo(true, true);
    ClearSelectionHistory();
    m_cTreeModel.SetRevertibleStep(false);

    // The folder comes from the new path because m_strFilePath still names the former document at
    // this point. While this is in force, AddToUndo reports an error instead of recording.
    const CSerialization loading({.m_bReading = true,
                                  .m_bLoadingFile = true,
                                  .m_bUsesFile = true,
                                  .m_strFolder = AbsoluteFolderOf(path)});
    ReadModel(xml);
    WarnOfDamagedNumbers(xml, path);
    m_bCutBackReported = false;

    // What was just read equals the file, so the document starts out unmodified.
    m_cUndo.MarkSaved();
    m_strFilePath = path;
    UpdateTitle();
    KivSysApp::Get().SelectionChanged();
    return true;
}
