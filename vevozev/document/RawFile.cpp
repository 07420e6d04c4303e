/*
 * Builds the raw export of a computed model as one XML document in memory and saves it in a single
 * step at the end. The root's attributes come first, then bounds, collision shapes, wind,
 * materials and geometry. The fan and the wind anchor are brought up to date before the wind state
 * is written. A failed bake returns before the save, so the target path is not touched.
 */
#include "document/RawFile.h"

#include "assets/Assets.h"
#include "core/KivPrint.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "model/TreeModel.h"
#include "model/UnwrapSettings.h"
#include "nodes/StartNode.h"
#include "wind/Fan.h"
#include "wind/WindState.h"
#include "xml/KivMasterXMLInterface.h"
#include "xml/KivXMLVector.h"

namespace
{

void WriteBounds(const CTreeModel& model, KivXMLInterface& xml)
{
    KivBox bounds = model.GetBoundingBox();
    for (const CForceObject* force : model.GetForces())
    {
        force->AccumulateExtents(bounds);
    }
    // A model without any extent leaves the box invalid, and then the element is missing
    // altogether instead of holding meaningless corners.
    if (bounds.IsValid())
    {
        xml.BeginChild("Bounds");
        WriteVectorElement(xml, "Min", bounds.m_vecMin);
        WriteVectorElement(xml, "Max", bounds.m_vecMax);
        xml.Parent();
    }
}

void WriteCollisionObjects(const CTreeModel& model, KivXMLInterface& xml)
{
    xml.BeginChild("CollisionObjects");
    // Stands even for a model without shapes, with a count of 0.
    xml.SetIntAttribute("Count", static_cast<int>(model.GetCollisionObjects().size()));
    for (const CCollisionObject* object : model.GetCollisionObjects())
    {
        object->WriteRawExport(xml);
    }
    xml.Parent();
}

/// The materials stand before the geometry, which alone knows which of them are needed.
bool WriteTree(CTreeModel& model, KivXMLInterface& xml, const SRawFileOptions& options)
{
    CAssets& assets = model.GetAssets();
    // The atlas must be set up before the tree is written. It is emptied afterwards even when the
    // bake fails, so that nothing is carried into the next export.
    assets.GetExportAtlas() = {.m_strBasePath = SUnwrapSettings::Get().AtlasBasePath,
                               .m_mapMaterials = {}};

    assets.WriteRawMaterials(xml, false);
    const bool written =
        model.GetRootNode()->WriteRawExportTree(xml, options.m_bSelectedOnly, options.m_bUnwrap);
    assets.WriteRawMaterials(xml, true);

    assets.GetExportAtlas() = {};
    if (!options.m_bKeepMaterialNumbers)
    {
        assets.ClearMaterialVariants();
    }
    return written;
}

} // namespace

bool WriteRawFile(CTreeModel& model, const std::string& path, const SRawFileOptions& options,
                  std::string* failure)
{
    // Returns false so that a caller can give the reason and leave in one statement. A null
    // `failure` just drops the reason.
    const auto fail = [failure](std::string reason)
    {
        if (failure != nullptr)
        {
            *failure = std::move(reason);
        }
        return false;
    };

    KivMasterXMLInterface xml;
    xml.New("ArbolixRaw");
    xml.SetFloatAttribute("Version", model.GetDocumentVersion());
    xml.SetStringAttribute("Exporter", "Vevozev");
    xml.SetBoolAttribute("UsedAsGrass", false);

    WriteBounds(model, xml);
    WriteCollisionObjects(model, xml);
    // A variation exported after its computation has had no frame to place the wind's anchor.
    model.GetFan()->UpdateIfPending();
    model.UpdateWindAnchor();
    model.GetWindState().WriteXml(xml);
    if (!WriteTree(model, xml, options))
    {
        KivPrintf("<error>The textures for [%s] could not be baked.\n", path.c_str());
        return fail("the textures could not be baked");
    }

    if (!xml.Save(path, false))
    {
        KivPrintf("<error>The file [%s] could not be written: %s\n", path.c_str(),
                  xml.GetError().c_str());
        return fail(xml.GetError());
    }
    return true;
}
