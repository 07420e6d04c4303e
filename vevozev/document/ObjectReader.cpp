/*
 * Turns stored elements back into objects of a model. Read finds or makes the object for the
 * element at the cursor, then fills in its name, own data, level and properties, and finally lets
 * the object update itself. The read mode decides whether an object with the stored id is reused
 * and whether a new one takes that id. Order matters between elements: generators must come before
 * the links and nodes that refer to them, and a parent node before its children, because what is
 * not found is passed over and not tried again.
 */
#include "document/ObjectReader.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "document/PropertyXml.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"
#include "xml/KivXMLInterface.h"

namespace
{

constexpr int c_iFacingOrientation = 2;

/// Far deeper than any graph, and far from overflowing when a template's levels are raised.
constexpr int c_iMaxLevel = 10000;

/// Far longer than any name that a list or a title can show. A longer one would only be copied
/// from one place to the next, each copy as large as the file.
constexpr size_t c_uiLongestName = 4096;

// Null when the model's host is not a tree document. A window element is then passed over, and
// AddToScene adds nothing.
CTreeDocument* GetDocument(const CTreeModel& model)
{
    return dynamic_cast<CTreeDocument*>(&model.GetHost());
}

// An element without a readable id leaves the object with the id that it was made with.
void TakeStoredId(KivSandboxIcon& object, const KivXMLInterface& xml)
{
    object.SetInstanceId(ReadGuid(xml).value_or(object.GetInstanceId()));
}

// Follows the links down from the target and looks for the source there. With links A to B and B
// to C, a new link from C to A is refused, since C is among the descendants of A. The list starts
// with the target itself, so a generator cannot be linked to itself either. The root is refused as
// a target whatever the source.
bool ClosesCycle(const CTreeModel& model, const CGenerator* source, CGenerator* target)
{
    CTreeModel::Generators below = {target};
    model.GetAllDescendants(target, below);
    return target->IsRoot() || std::ranges::find(below, source) != below.end();
}

void ReadIdentity(KivPropertyContainer& object, KivXMLInterface& xml)
{
    // A document takes its title from its file again once it is read, and a node shows the name
    // of its generator and its place; both keep the stored name as their own nonetheless.
    if (const std::string name = xml.ReadBoundedString("Name", c_uiLongestName); !name.empty())
    {
        object.SetName(name);
    }
    if (auto* const shown = dynamic_cast<KivDisplayObject*>(&object))
    {
        shown->SetHidden(xml.ReadBool("Hidden"));
        shown->SetIsolateHidden(xml.ReadBool("IsolateHidden"));
    }
}

// The counterpart of the subtree that the writer opens around an object's own data. The cursor
// must be where that data was written: in "Extra", or for the assets on their element itself.
void ReadOwnData(KivPropertyContainer& object, KivXMLInterface& xml)
{
    xml.BeginSubtree();
    object.ReadXml(xml);
    xml.EndSubtree();
}

// Generators differ in the properties that they have, so a name that this one lacks is skipped
// without a message.
void SetIfPresent(const CGenerator& generator, const char* name, const KivVariant& value)
{
    if (KivProperty* const property = generator.FindProperty(name))
    {
        property->SetValue(value);
    }
}

/// Settings that a file may hold, but that this program expresses otherwise or does not offer.
void ConvertSettings(const CGenerator& generator)
{
    if (generator.IsRoot())
    {
        // Whatever the file holds, the root ends with its level of detail switched off and a count
        // of 1.
        SetIfPresent(generator, "Level of Detail:Enabled", false);
        SetIfPresent(generator, "Level of Detail:Count", 1);
    }
    // A leaf generator with this switch on gets the facing orientation instead, which replaces the
    // orientation just read. Other generators keep theirs.
    const KivProperty* const facing = generator.FindProperty("Meshes:Face camera");
    if (generator.GetTemplate()->IsLeafNode() && facing && facing->GetBool())
    {
        SetIfPresent(generator, "Meshes:Orientation", c_iFacingOrientation);
    }
}

// Runs after the properties are set, because setting them does not by itself finish the object: a
// transform has its matrix marked for renewal, and a node has its generator applied to it. The
// update comes last so that it also takes in the settings that ConvertSettings has changed.
void FinishObject(KivPropertyContainer& object)
{
    if (auto* const transform = dynamic_cast<KivTransform*>(&object))
    {
        transform->MarkMatrixDirty();
    }
    if (auto* const node = dynamic_cast<CNode*>(&object))
    {
        node->GetGenerator()->ApplyToNode(node, false, true);
    }

    // Undo puts back exactly what there was.
    const auto* const generator = dynamic_cast<const CGenerator*>(&object);
    if (generator && !KivSysApp::Get().IsApplyingUndo())
    {
        ConvertSettings(*generator);
    }
    object.Update();
}

} // namespace

CObjectReader::CObjectReader(CTreeModel& model, EReadMode mode)
    : m_cModel(model), m_eMode(mode), m_cIndex(model)
{
}

void CObjectReader::ReadAll(KivXMLInterface& xml, const SObjectPlace& place)
{
    // Read leaves the cursor on the element where it found it, which lets the loop go on to the
    // next one.
    ForEachObject(xml, place, [&] { Read(xml); });
}

CObjectReader::SResult CObjectReader::Read(KivXMLInterface& xml)
{
    const SResult result = ResolveObject(xml);
    // Nothing more is read for an element without an object. That covers unknown elements, refused
    // links and nodes whose parent or generator was not found.
    if (!result.m_pObject)
    {
        return result;
    }

    KivPropertyContainer& object = *result.m_pObject;
    if (result.m_bCreated)
    {
        // Recorded before its contents are read, so the list follows the order of creation.
        // Objects that were found rather than made are not in it.
        m_vCreated.push_back(&object);
    }
    ReadIdentity(object, xml);
    if (&object == &m_cModel.GetAssets())
    {
        // The assets have their own data directly in their element, where other objects have it in
        // "Extra".
        ReadOwnData(object, xml);
    }
    else if (xml.FindChild("Extra"))
    {
        // FindChild has moved the cursor into "Extra", so it must go back to the element before
        // the level and the properties are read.
        ReadOwnData(object, xml);
        xml.Parent();
    }

    // This one holds, since it has a template's shift. Only the root stands at level 0; a second
    // generator there would give the tree a second start.
    if (auto* const generator = dynamic_cast<CGenerator*>(&object))
    {
        const int stored = xml.ReadInt("Level", 1);
        // A stored 0 becomes 1 for an ordinary generator but stays 0 for the root, and 20000
        // becomes 10000. Both changes are noted as damage, while a missing level counts as 1 and
        // is not.
        const int level = std::clamp(stored, generator->IsRoot() ? 0 : 1, c_iMaxLevel);
        if (level != stored)
        {
            xml.NoteDamagedNumber();
        }
        generator->SetLevel(level);
    }
    ReadProperties(object, xml, m_cModel.GetAssets());
    FinishObject(object);
    return result;
}

// Takes over settings only: the target keeps its name, id, level and links. The last argument of
// ReadProperties also leaves its random seeds and generation settings alone. A generator of
// another type is left untouched.
void CObjectReader::ReadInto(CGenerator& target, KivXMLInterface& xml)
{
    if (xml.ReadStringAttribute("Type") == target.GetTemplate()->GetTypeName())
    {
        ReadProperties(target, xml, m_cModel.GetAssets(), true);
        FinishObject(target);
    }
}

template <typename T, typename TCreate>
CObjectReader::SResult CObjectReader::FindOrCreate(const KivXMLInterface& xml,
                                                   const std::vector<T*>& list, TCreate create)
{
    // Reading in place looks for the stored id first; the other modes make a new object at once. A
    // new object takes the stored id in place, and on loading if it is a generator. A loaded link
    // or force therefore has a new id, and a copy always does. When the create function returns
    // null, the result is empty and the element is passed over.
    const bool inPlace = m_eMode == EReadMode::InPlace;
    if (T* const existing = inPlace ? FindByGuid(list, ReadGuid(xml)) : nullptr)
    {
        return {.m_pObject = existing};
    }

    T* const created = create(&m_cModel);
    if (created && (inPlace || (m_eMode == EReadMode::Load && std::is_same_v<T, CGenerator>)))
    {
        TakeStoredId(*created, xml);
    }
    return {.m_pObject = created, .m_bCreated = created != nullptr};
}

CObjectReader::SResult CObjectReader::ResolveObject(KivXMLInterface& xml)
{
    const std::string element = xml.GetNodeName();
    if (element == c_sNodePlace.m_szElement)
    {
        return ResolveNode(xml);
    }
    if (element == c_sGeneratorPlace.m_szElement)
    {
        return ResolveGenerator(xml);
    }
    if (element == c_sLinkPlace.m_szElement)
    {
        return ResolveLink(xml);
    }
    if (element == c_sForcePlace.m_szElement)
    {
        return AddToScene(FindOrCreate(xml, m_cModel.GetForces(), CreateForceObject));
    }
    if (element == c_sCollisionPlace.m_szElement)
    {
        return AddToScene(FindOrCreate(xml, m_cModel.GetCollisionObjects(), CreateCollisionObject));
    }

    // These exist at most once and are not made here. One that is absent gives a null object, so
    // its element is passed over without the message below.
    const std::pair<SObjectPlace, KivPropertyContainer*> singles[] = {
        {c_sWindowPlace, GetDocument(m_cModel)},
        {c_sLightPlace, m_cModel.GetLight()},
        {c_sFanPlace, m_cModel.GetFan()},
        {c_sAssetsPlace, &m_cModel.GetAssets()}};
    for (const auto& [place, object] : singles)
    {
        if (element == place.m_szElement)
        {
            return {.m_pObject = object};
        }
    }

    KivPrintf("<error>Unknown object [%s] found in XML file.\n", element.c_str());
    return {};
}

CObjectReader::SResult CObjectReader::AddToScene(const SResult& result) const
{
    CTreeDocument* const document = GetDocument(m_cModel);
    if (document && result.m_bCreated)
    {
        // Only a new object is added, as one found by its id is in the model's lists already. The
        // cast relies on the callers, which pass forces and collision objects.
        document->AddObject(static_cast<KivDisplayObject*>(result.m_pObject));
    }
    return result;
}

CObjectReader::SResult CObjectReader::ResolveGenerator(const KivXMLInterface& xml)
{
    const std::string type = xml.ReadStringAttribute("Type");
    CNode* const nodeTemplate = m_cModel.FindNodeTemplate(type);
    const auto create = [&](CTreeModel* model)
    {
        // A tree has one root generator, so another from the file is refused. In place, the
        // existing root is found by its id before this is asked.
        const bool isSecondRoot = type == c_szRootType && model->GetTreeGenerator();
        return nodeTemplate && !isSecondRoot ? CreateGenerator(model, nodeTemplate) : nullptr;
    };

    const SResult result = FindOrCreate(xml, m_cModel.GetGenerators(), create);
    if (const std::string id = xml.ReadString("GUID"); result.m_pObject && !id.empty())
    {
        // Keyed by the stored text rather than the object's id, because a copied generator has a
        // new id while the links beside it still name the old one. If two elements share an id,
        // links read afterwards go to the later one.
        m_mapReadGenerators[id] = static_cast<CGenerator*>(result.m_pObject);
    }
    return result;
}

CGenerator* CObjectReader::FindLinkEnd(const KivXMLInterface& xml, const char* name) const
{
    // Generators read by this reader come first, so that copied links join the copies and not the
    // originals. Only in place may an end be a generator that was in the model before. Otherwise a
    // link to a generator outside the file has no end and is left out.
    const auto found = m_mapReadGenerators.find(xml.ReadString(name));
    if (found != m_mapReadGenerators.end())
    {
        return found->second;
    }
    return m_eMode == EReadMode::InPlace ? FindByGuid(m_cModel.GetGenerators(), ReadGuid(xml, name))
                                         : nullptr;
}

CObjectReader::SResult CObjectReader::ResolveLink(const KivXMLInterface& xml)
{
    CGenerator* const source = FindLinkEnd(xml, "SourceGUID");
    CGenerator* const target = FindLinkEnd(xml, "TargetGUID");
    if (!source || !target)
    {
        // A link that no longer joins anything is gone from the state that is read back.
        CLink* const existing = m_eMode == EReadMode::InPlace
                                    ? FindByGuid(m_cModel.GetLinks(), ReadGuid(xml))
                                    : nullptr;
        if (existing)
        {
            m_cModel.DeleteObjects({existing}, true);
        }
        return {};
    }
    if (ClosesCycle(m_cModel, source, target))
    {
        KivPrintf("<warning>The link from [%s] to [%s] would make a loop and was left out.\n",
                  source->GetName().c_str(), target->GetName().c_str());
        return {};
    }

    // Made without its ends, since linking two generators would change their stored settings.
    const SResult result =
        FindOrCreate(xml, m_cModel.GetLinks(),
                     [](CTreeModel* model) { return CreateLink(model, nullptr, nullptr); });
    auto* const link = static_cast<CLink*>(result.m_pObject);
    // A link that was found goes through this too, so undo also puts back ends that have changed
    // since.
    link->SetSource(source);
    link->SetTarget(target);
    source->MarkNodesChildrenDirty();
    return result;
}

CObjectReader::SResult CObjectReader::ResolveRootNode(const KivXMLInterface& xml)
{
    // In place the root node is never made, and the result is null if there is none.
    if (m_eMode == EReadMode::InPlace)
    {
        return {.m_pObject = m_cModel.GetRootNode()};
    }

    CGenerator* const generator = m_cModel.GetTreeGenerator();
    // The root node is made once, and only for the tree generator that the file names. That
    // generator must have been read with its stored id, or the comparison fails and the node is
    // passed over.
    if (m_cModel.GetRootNode() || !generator ||
        generator->GetInstanceId() != ReadGuid(xml, "GeneratorGUID"))
    {
        return {};
    }
    CNode* const root = m_cModel.CreateRootNode(*generator);
    TakeStoredId(*root, xml);
    m_cIndex.AddNode(*root);
    return {.m_pObject = root, .m_bCreated = true};
}

CObjectReader::SResult CObjectReader::ResolveNode(const KivXMLInterface& xml)
{
    const std::string type = xml.ReadStringAttribute("Type");
    if (type == c_szRootType)
    {
        return ResolveRootNode(xml);
    }

    const bool inPlace = m_eMode == EReadMode::InPlace;
    if (CNode* const existing = inPlace ? m_cIndex.FindNode(ReadGuid(xml)) : nullptr)
    {
        return {.m_pObject = existing};
    }

    CGenerator* const generator =
        FindByGuid(m_cModel.GetGenerators(), ReadGuid(xml, "GeneratorGUID"));
    CNode* const parent = m_cIndex.FindNode(ReadGuid(xml, "ParentGUID"));
    // The generator must still make the type of node that was stored. In place, a missing node is
    // made again only for a hand-drawn generator.
    if (!generator || !parent || generator->GetTemplate()->GetTypeName() != type ||
        (inPlace && !generator->IsHandDrawn()))
    {
        return {};
    }

    CNode* const node =
        parent->AttachChild(generator->CreateNode(),
                            inPlace ? CNode::EChildPlace::Generated : CNode::EChildPlace::Last);
    // The id must be set before the node enters the index, which files it under the id it has at
    // that moment. Without the entry, its own children would not find their parent, as the index
    // lists the model just once.
    TakeStoredId(*node, xml);
    m_cIndex.AddNode(*node);
    return {.m_pObject = node, .m_bCreated = true};
}
