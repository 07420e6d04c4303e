// C3dDisplaySystem: the views that a model document keeps, so that it opens as it was saved.

#include "tree_window/3d_display_system/3dDisplaySystem.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "scene/QtGuiLayer.h"
#include "tree_window/3d_camera/Projection.h"
#include "xml/KivXMLInterface.h"

namespace
{

// The names under which one viewport is stored. The type is a value inside the Projection_Types
// node, while the grid and the projection name nodes of their own. Reader and writer share the
// table, so a changed name makes documents saved earlier lose that entry.
struct SViewportKeys
{
    const char* m_pType;
    const char* m_pGrid;
    const char* m_pProjection;
    // Stands in both for a type that is not stored and for a number that is no projection type.
    EProjectionType m_eDefaultType;
};

/// In the order of the viewports.
constexpr std::array<SViewportKeys, c_iViewportCount> c_aViewportKeys = {{
    {.m_pType = "PT_UPPER_LEFT",
     .m_pGrid = "Grid_Upper_Left",
     .m_pProjection = "Projection_Upper_Left",
     .m_eDefaultType = EProjectionType::XYPlane},
    {.m_pType = "PT_LOWER_LEFT",
     .m_pGrid = "Grid_Lower_Left",
     .m_pProjection = "Projection_Lower_Left",
     .m_eDefaultType = EProjectionType::XZPlane},
    {.m_pType = "PT_UPPER_RIGHT",
     .m_pGrid = "Grid_Upper_Right",
     .m_pProjection = "Projection_Upper_Right",
     .m_eDefaultType = EProjectionType::Perspective},
    {.m_pType = "PT_LOWER_RIGHT",
     .m_pGrid = "Grid_Lower_Right",
     .m_pProjection = "Projection_Lower_Right",
     .m_eDefaultType = EProjectionType::YZPlane},
}};

constexpr float c_fDefaultNearClip = 0.1f;
constexpr float c_fDefaultFarClip = 100.0f;

/// A stored type that is no projection gives the viewport's own default.
EProjectionType ReadProjectionType(const KivXMLInterface& xml, const SViewportKeys& keys)
{
    const int type = xml.ReadInt(keys.m_pType, static_cast<int>(keys.m_eDefaultType));
    return ProjectionTypeFromInt(type).value_or(keys.m_eDefaultType);
}

} // namespace

// Writes the layout that ReadXml expects. Each BeginChild is matched by a Parent, which brings the
// writer back up so that the next node becomes a sibling and Current_Projection lands beside the
// clip distances.
void C3dDisplaySystem::WriteXml(KivXMLInterface& xml) const
{
    xml.WriteFloat("Near_Clip", m_fAutoNearClip);
    xml.WriteFloat("Far_Clip", m_fAutoFarClip);

    xml.BeginChild("Projection_Types");
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        // The enumerator's number goes into the document, so renumbering EProjectionType would
        // change what saved documents mean.
        xml.WriteInt(c_aViewportKeys[viewport].m_pType,
                     static_cast<int>(m_apProjections[viewport]->GetProjectionType()));
    }
    xml.Parent();

    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        xml.BeginChild(c_aViewportKeys[viewport].m_pGrid);
        m_aGrids[viewport].WriteXML(xml);
        xml.Parent();
    }
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        xml.BeginChild(c_aViewportKeys[viewport].m_pProjection);
        m_apProjections[viewport]->WriteXml(xml);
        xml.Parent();
    }
    xml.WriteInt("Current_Projection", m_iCurrentViewport);
}

// The order matters: the projection types are set first, so that the later loop reads each stored
// projection into an object of the right type. A missing node is reported and skipped, and the
// rest is still read.
void C3dDisplaySystem::ReadXml(KivXMLInterface& xml)
{
    m_fAutoNearClip = xml.ReadFloat("Near_Clip", c_fDefaultNearClip);
    m_fAutoFarClip = xml.ReadFloat("Far_Clip", c_fDefaultFarClip);

    const auto reportMissing = [this](const char* name)
    { ReportError("Failed to locate node '%s'\n", name); };

    // Undo keeps the projection objects and changes only their contents.
    if (!KivSysApp::Get().IsApplyingUndo())
    {
        if (xml.FindChild("Projection_Types"))
        {
            // The four types are collected before the first is applied, so the reader has left the
            // node again by the time SetViewportProjection runs.
            std::array<EProjectionType, c_iViewportCount> types{};
            for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
            {
                types[viewport] = ReadProjectionType(xml, c_aViewportKeys[viewport]);
            }
            xml.Parent();
            for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
            {
                SetViewportProjection(viewport, types[viewport]);
            }
        }
        else
        {
            reportMissing("Projection_Types");
        }
    }

    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        const char* name = c_aViewportKeys[viewport].m_pGrid;
        if (!xml.FindChild(name))
        {
            reportMissing(name);
            // Skips Parent as well, which belongs to a FindChild that succeeded; calling it here
            // would leave the reader one level too high.
            continue;
        }
        m_aGrids[viewport].ReadXML(xml);
        xml.Parent();
    }
    for (int viewport = 0; viewport < c_iViewportCount; ++viewport)
    {
        const char* name = c_aViewportKeys[viewport].m_pProjection;
        if (!xml.FindChild(name))
        {
            reportMissing(name);
            continue;
        }
        const bool isRead = m_apProjections[viewport]->ReadXml(xml);
        // Goes back up before the result is looked at, so that a failed read leaves the reader in
        // the same place as a good one.
        xml.Parent();
        if (!isRead)
        {
            // A projection whose contents cannot be read becomes a perspective one in whichever
            // viewport it is; the default type from the table plays no part here.
            SetViewportProjection(viewport, EProjectionType::Perspective);
        }
    }

    // A viewport that does not exist is none that a layout could show.
    int current = xml.ReadInt("Current_Projection", VIEWPORT_UPPER_RIGHT);
    // Valid numbers are 0 to 3. A stored 4 or -1 becomes the upper right viewport, which keeps the
    // number usable as an index into the per-viewport arrays.
    if (current < 0 || current >= c_iViewportCount)
    {
        current = VIEWPORT_UPPER_RIGHT;
    }
    m_iCurrentViewport = current;
    // The single viewport has no entry of its own in the document, so it follows the current one
    // on loading.
    m_iSingleViewport = current;
}
