// Templates: a few linked generators in a file, to be hung into any model.

#include "core/KivFiles.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/DocumentPaths.h"
#include "document/ObjectReader.h"
#include "document/ObjectWriter.h"
#include "document/Serialization.h"
#include "document/TreeDocument.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "xml/KivMasterXMLInterface.h"

#include <ranges>

namespace
{

using Generators = CTreeModel::Generators;
using Objects = std::vector<KivPropertyContainer*>;

constexpr const char* c_szUndoLabel = "load template";

bool WriteTemplate(CTreeModel& model, const std::string& path)
{
    if (path.empty() || !CSerialization::MayUseFile())
    {
        return false;
    }

    Generators generators;
    model.GetSelectedGenerators(generators);
    // The root is dropped here, and with it the links that start from it, because a link is
    // written only if both its ends are in this list.
    std::erase_if(generators, std::mem_fn(&CGenerator::IsRoot));
    std::ranges::for_each(generators, &CGenerator::UpdateIfPending);
    const int topLevel = generators.empty()
                             ? 1
                             : std::ranges::min(generators, {}, &CGenerator::GetLevel)->GetLevel();

    const CSerialization saving(
        {.m_bWriting = true, .m_bUsesFile = true, .m_strFolder = AbsoluteFolderOf(path)});
    KivMasterXMLInterface xml;
    WriteRootElement(model, xml);
    for (CGenerator* generator : generators)
    {
        // The shift brings the topmost generator to level 1. Levels 3, 4 and 5 have a top level of
        // 3, so the shift is 1 - 3 = -2. LoadTemplate relies on this when it adds the level of the
        // place where the template is hung.
        WriteObject(*generator, xml, {.m_bTemplate = true, .m_iLevelShift = 1 - topLevel});
    }
    for (CLink* link : model.GetLinks())
    {
        if (std::ranges::count(generators, link->GetSource()) > 0 &&
            std::ranges::count(generators, link->GetTarget()) > 0)
        {
            WriteObject(*link, xml, {.m_bTemplate = true});
        }
    }
    return xml.Save(path, model.GetUseCompression());
}

/// The user is alerted only about a file of the user's own choice.
void ReportBadFile(const std::string& path, const char* fault, bool internal)
{
    KivPrintf(internal ? "<error>File [%s] %s.\n" : "<alert>File [%s] %s.\n", path.c_str(), fault);
}

bool OpenTemplateFile(const std::string& path, KivXMLInterface& xml, bool internal)
{
    const bool mayRead = CSerialization::MayUseFile();
    // Existence is looked at only when files may be used at all; otherwise the second test refuses
    // the file.
    if (mayRead && !FileExists(path))
    {
        ReportBadFile(path, "cannot be found", internal);
        return false;
    }
    if (!mayRead || !xml.Load(path))
    {
        ReportBadFile(path, "is invalid or corrupt", internal);
        return false;
    }
    if (xml.GetRootName() != c_szDocumentRoot)
    {
        ReportBadFile(path, "is not a valid Arbolix template file", false);
        return false;
    }
    return true;
}

/// The new generators and links; nothing when the file is refused. Either way the selection goes
/// first, and the tree and the asset choices are brought up to date after.
std::optional<Objects> ReadTemplate(CTreeModel& model, const std::string& path, bool internal)
{
    // Callers that need the old selection have to fetch it before calling, as LoadTemplate does.
    model.SetAllSelected(false, true);
    std::optional<Objects> created;
    if (KivMasterXMLInterface xml; OpenTemplateFile(path, xml, internal))
    {
        // Ends with this block, before the function returns. LoadTemplate depends on that:
        // AddToUndo refuses to record while a file is in use.
        const CSerialization loading(
            {.m_bReading = true, .m_bUsesFile = true, .m_strFolder = AbsoluteFolderOf(path)});
        model.SetDocumentVersion(xml.ReadFloatAttribute("Version", c_fDefaultDocumentVersion));

        CObjectReader reader(model, EReadMode::Copy);
        // The generators have to be there before the links that join them.
        reader.ReadAll(xml, c_sGeneratorPlace);
        reader.ReadAll(xml, c_sLinkPlace);
        model.RebuildForceGroups();
        created = reader.GetCreated();
    }

    // A model may have no root node, in which case there is no tree to mark.
    if (CStartNode* const root = model.GetRootNode())
    {
        root->MarkDirty();
    }
    model.OnAssetsChanged();
    KivSysApp::Get().SelectionChanged();
    return created;
}

/// Of several, the deepest that shows no children; failing that, the last that can have any.
CGenerator* ChooseParent(Generators selected)
{
    CGenerator* deepestEnd = nullptr;
    for (CGenerator* generator : selected)
    {
        // Only a greater level replaces the choice, so of several equally deep ends the first one
        // selected wins.
        if (generator->HasNoVisibleChildren() &&
            (!deepestEnd || generator->GetLevel() > deepestEnd->GetLevel()))
        {
            deepestEnd = generator;
        }
    }
    // A single selected generator is kept even if it shows children.
    if (selected.size() > 1 && deepestEnd)
    {
        selected = {deepestEnd};
    }
    // This also applies to the end chosen above. If that one cannot be a parent, the answer is
    // null and the template stays without a link to the tree.
    std::erase_if(selected, [](const CGenerator* generator)
                  { return !generator->GetTemplate()->CanParentGenerators(); });
    return selected.empty() ? nullptr : selected.back();
}

int GetDeepestLevel(const Generators& generators)
{
    return generators.empty() ? 0
                              : std::ranges::max(generators, {}, &CGenerator::GetLevel)->GetLevel();
}

bool HasParent(const CTreeModel& model, const CGenerator* generator)
{
    // Links that came with the template count as well, so this tells its topmost generators from
    // those that already hang below another.
    return std::ranges::count(model.GetLinks(), generator, &CLink::GetTarget) > 0;
}

} // namespace

bool CTreeDocument::SaveAsTemplate(const std::string& path)
{
    const bool saved = WriteTemplate(m_cTreeModel, path);
    if (!saved)
    {
        KivPrintf("<alert>There was an error saving to the file [%s]\n", path.c_str());
    }
    return saved;
}

bool CTreeDocument::LoadInternalTemplate(const std::string& path)
{
    // Unlike LoadTemplate, this records no undo steps, keeps the levels as read, and neither
    // selects the new generators nor links them to the tree.
    return ReadTemplate(m_cTreeModel, path, true).has_value();
}

bool CTreeDocument::LoadTemplate(const std::string& path)
{
    Generators selected;
    // Fetched now because ReadTemplate clears the selection.
    m_cTreeModel.GetSelectedGenerators(selected);
    // The template is raised by the deepest level selected, whichever generator it hangs below.
    CGenerator* const parent = ChooseParent(selected);
    // Zero when nothing is selected, which leaves the levels of the template as they were read.
    const int parentLevel = GetDeepestLevel(selected);

    const std::optional<Objects> created = ReadTemplate(m_cTreeModel, path, false);
    if (!created)
    {
        return false;
    }

    for (KivPropertyContainer* object : *created)
    {
        // Every new object is recorded as created, links included, before the test that lets only
        // generators go on.
        AddToUndo(object, c_szUndoLabel, true);
        auto* const generator = dynamic_cast<CGenerator*>(object);
        if (!generator)
        {
            continue;
        }

        // With level 4 as the deepest selected, template levels 1 and 2 become 5 and 6.
        generator->SetLevel(generator->GetLevel() + parentLevel);
        generator->SetSelected(true);
        // The whole template has been read by now, so its own links are already in the model and
        // only generators without a parent get a new one.
        if (parent && !HasParent(m_cTreeModel, generator))
        {
            // The new link is recorded under the same label as the objects of the template, so
            // that undoing covers it too. The level is then set from the actual parent, replacing
            // the sum above.
            AddToUndo(CreateLink(&m_cTreeModel, parent, generator), c_szUndoLabel, true);
            generator->SetLevel(parent->GetLevel() + 1);
            generator->m_bEverBeenLinked = true;
        }
    }
    return true;
}
