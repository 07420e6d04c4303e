/*
 * Writes objects as elements below a common root, in the form that CObjectReader takes back.
 * WriteRootElement must come first; after that, each call of WriteObject looks up the object's
 * kind in a table, opens its element and writes what is needed to make the object, then its name
 * and id, its own data and its properties. Every call ends on the root, so objects can follow one
 * another in any order the caller chooses. That order is kept in the file and matters to the
 * reader.
 */
#include "document/ObjectWriter.h"

#include "assets/Assets.h"
#include "document/DocumentFormat.h"
#include "document/PropertyXml.h"
#include "document/TreeDocument.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "scene/KivLight.h"
#include "wind/Fan.h"
#include "xml/KivXMLInterface.h"

namespace
{

template <typename T>
bool Is(const KivPropertyContainer& object)
{
    return dynamic_cast<const T*>(&object) != nullptr;
}

struct SKind
{
    bool (*m_pfnMatches)(const KivPropertyContainer&);
    SObjectPlace m_sPlace;
    bool m_bInTemplates = false;
};

// The first matching row wins, so a class derived from another in the table would have to stand
// above it. A kind without a row is skipped silently, and one without the last flag stays out of
// templates.
constexpr SKind c_aKinds[] = {
    {.m_pfnMatches = Is<CNode>, .m_sPlace = c_sNodePlace},
    {.m_pfnMatches = Is<CGenerator>, .m_sPlace = c_sGeneratorPlace, .m_bInTemplates = true},
    {.m_pfnMatches = Is<CLink>, .m_sPlace = c_sLinkPlace, .m_bInTemplates = true},
    {.m_pfnMatches = Is<CForceObject>, .m_sPlace = c_sForcePlace},
    {.m_pfnMatches = Is<CCollisionObject>, .m_sPlace = c_sCollisionPlace},
    {.m_pfnMatches = Is<CTreeDocument>, .m_sPlace = c_sWindowPlace},
    {.m_pfnMatches = Is<KivLight>, .m_sPlace = c_sLightPlace},
    {.m_pfnMatches = Is<CFan>, .m_sPlace = c_sFanPlace},
    {.m_pfnMatches = Is<CAssets>, .m_sPlace = c_sAssetsPlace},
};

void BeginElement(KivXMLInterface& xml, const SObjectPlace& place)
{
    // The first object of a section creates it, and later ones find it and are added to it. A
    // place without a section puts its element straight below the root.
    if (place.m_szSection && !xml.FindChild(place.m_szSection))
    {
        xml.BeginChild(place.m_szSection);
    }
    xml.BeginChild(place.m_szElement);
}

void WriteReference(KivXMLInterface& xml, const char* name, const KivSandboxIcon* object)
{
    // A missing end or parent leaves no element at all, so the reader finds nothing to look up.
    // The root node, for instance, is stored without a parent.
    if (object)
    {
        WriteGuid(xml, name, object->GetInstanceId());
    }
}

/// What a reader needs to make the object and to put it in its place.
void WriteHead(KivPropertyContainer& object, KivXMLInterface& xml, const SWriteOptions& options)
{
    if (const auto* node = dynamic_cast<const CNode*>(&object))
    {
        xml.SetStringAttribute("Type", node->GetTypeName());
        WriteReference(xml, "GeneratorGUID", node->GetGenerator());
        WriteReference(xml, "ParentGUID", node->GetParentNode());
    }
    else if (const auto* generator = dynamic_cast<const CGenerator*>(&object))
    {
        xml.SetStringAttribute("Type", generator->GetTemplate()->GetTypeName());
        // The shift changes the stored number and not the generator: level 3 with a shift of -2 is
        // written as 1.
        xml.WriteInt("Level", generator->GetLevel() + options.m_iLevelShift);
    }
    else if (const auto* link = dynamic_cast<const CLink*>(&object))
    {
        WriteReference(xml, "SourceGUID", link->GetSource());
        WriteReference(xml, "TargetGUID", link->GetTarget());
    }
    else if (auto* const assets = dynamic_cast<CAssets*>(&object))
    {
        // Written straight into the element, which is why WriteObject gives the assets no "Extra".
        xml.BeginSubtree();
        assets->WriteXml(xml, options.m_bWithAssets);
        xml.EndSubtree();
    }
}

void WriteIdentity(const KivPropertyContainer& object, KivXMLInterface& xml)
{
    const auto* const node = dynamic_cast<const CNode*>(&object);
    // A smart save leaves out the names of nodes; the reader then keeps the name that the new node
    // has.
    if (!node || !xml.m_bSmartSave)
    {
        xml.WriteString("Name", node ? node->GetName() : object.GetName());
    }
    WriteGuid(xml, "GUID", object.GetInstanceId());
    if (const auto* shown = dynamic_cast<const KivDisplayObject*>(&object))
    {
        xml.WriteBool("Hidden", shown->IsHiddenSelf());
    }
}

void WriteExtra(KivPropertyContainer& object, KivXMLInterface& xml)
{
    xml.BeginChild("Extra");
    xml.BeginSubtree();
    object.WriteXml(xml);
    xml.EndSubtree();
    xml.Parent();
}

} // namespace

void WriteRootElement(const CTreeModel& model, KivXMLInterface& xml)
{
    xml.New(c_szDocumentRoot);
    xml.SetFloatAttribute("Version", model.GetDocumentVersion());
}

void WriteObject(KivPropertyContainer& object, KivXMLInterface& xml, const SWriteOptions& options)
{
    const auto* const kind = std::ranges::find_if(c_aKinds, [&object](const SKind& candidate)
                                                  { return candidate.m_pfnMatches(object); });
    if (kind == std::end(c_aKinds) || (options.m_bTemplate && !kind->m_bInTemplates))
    {
        return;
    }

    // Comes before the first write, so that all parts of the element describe the same state of
    // the object.
    object.UpdateIfPending();
    BeginElement(xml, kind->m_sPlace);
    WriteHead(object, xml, options);
    WriteIdentity(object, xml);
    if (!Is<CAssets>(object))
    {
        WriteExtra(object, xml);
    }
    WriteProperties(object, xml, options.m_bTemplate);
    // The cursor is one or two levels down, depending on whether the kind has a section; this
    // undoes either.
    xml.GoToRoot();
}
