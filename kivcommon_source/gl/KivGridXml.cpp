/*
 * Stores the grid's settings as values and child groups of an XML node and reads them back. The
 * two directions are tied together only by the literal names, some of which differ from the
 * members, such as `m_cZoom` for `m_cBand`, so a name must change on both sides or existing files
 * lose that value. The group helpers step into a child and back out again, so the calls around
 * them always work on the grid's own node.
 */
#include "gl/KivGrid.h"

#include "xml/KivXMLInterface.h"

#include <array>

namespace
{

/// A rectangle is stored with the names of a box, whose z values mean nothing.
constexpr std::array c_astrRectNames = {"min_x", "min_y", "min_z", "max_x", "max_y", "max_z"};
// Also used for the colour, whose red, green and blue are stored as x, y and z.
constexpr std::array c_astrVectorNames = {"x", "y", "z"};

// Values are paired with names by position. There may be fewer values than names, as for the mouse
// position, which leaves z unwritten, but never more, since the name iterator would run past its
// array.
template <size_t Count>
void WriteGroup(KivXMLInterface& xml, const char* name, const std::array<const char*, Count>& names,
                std::initializer_list<float> values)
{
    xml.BeginChild(name);
    auto valueName = names.begin();
    for (const float value : values)
    {
        xml.WriteFloat(*valueName++, value);
    }
    xml.Parent();
}

/// Whatever is missing reads as 0.
template <size_t Count>
std::array<float, Count> ReadGroup(KivXMLInterface& xml, const char* name,
                                   const std::array<const char*, Count>& names)
{
    std::array<float, Count> values{};
    // `Parent` belongs inside the branch: without a child to leave, it would climb above the
    // grid's node and misplace all later reads.
    if (xml.FindChild(name))
    {
        std::ranges::transform(names, values.begin(),
                               [&xml](const char* valueName) { return xml.ReadFloat(valueName); });
        xml.Parent();
    }
    return values;
}

void WriteRect(KivXMLInterface& xml, const char* name, const KivRect& rect)
{
    WriteGroup(xml, name, c_astrRectNames, {rect.x0, rect.y0, rect.x1, rect.x1, rect.y1, 0.0f});
}

KivRect ReadRect(KivXMLInterface& xml, const char* name)
{
    // The bindings follow the order of `c_astrRectNames`; both z values are dropped.
    const auto [minX, minY, minZ, maxX, maxY, maxZ] = ReadGroup(xml, name, c_astrRectNames);
    return {minX, minY, maxX, maxY};
}

KivVec3 ReadVector(KivXMLInterface& xml, const char* name)
{
    const auto [x, y, z] = ReadGroup(xml, name, c_astrVectorNames);
    return {x, y, z};
}

} // namespace

void KivGrid::WriteXML(KivXMLInterface& xml) const
{
    WriteRect(xml, "m_cView", m_cView);
    WriteRect(xml, "m_cTarget", m_cTarget);
    WriteRect(xml, "m_cOriginal", m_cOriginal);
    WriteRect(xml, "m_cZoom", m_cBand);
    xml.WriteFloat("m_fDensity", m_fDensity);
    xml.WriteFloat("m_fUnits", m_fUnits);
    xml.WriteFloat("m_fGridDensity", m_fGridDensity);
    WriteGroup(xml, "m_vecMouse", c_astrVectorNames, {m_vecMouse.x, m_vecMouse.y});
    WriteGroup(xml, "m_vecAnchor", c_astrVectorNames, {m_vecAnchor.x, m_vecAnchor.y});
    xml.WriteInt("m_nSpacing", m_iSpacing);
    xml.WriteInt("m_nMapWidth", m_iMapWidth);
    xml.WriteInt("m_nMapHeight", m_iMapHeight);
    // The enumerator's number is part of the file format, so reordering `EType` changes the
    // meaning of saved grids.
    xml.WriteInt("m_eGridType", static_cast<int>(m_eGridType));
    // Alpha is not stored; `ReadXML` keeps the one the grid has.
    WriteGroup(xml, "m_vecGridColor", c_astrVectorNames,
               {m_vecGridColor.x, m_vecGridColor.y, m_vecGridColor.z});
    xml.WriteBool("m_bTransSnap", m_bTranslationSnap);
    xml.WriteBool("m_bRotSnap", m_sRotationSnap.m_bEnabled);
    xml.WriteBool("m_bScaleSnap", m_sScaleSnap.m_bEnabled);
    xml.WriteFloat("m_fRotUnits", m_sRotationSnap.m_fStep);
    xml.WriteFloat("m_fScaleUnits", m_sScaleSnap.m_fStep);
    xml.WriteFloat("m_fNearClip", m_fNearClip);
    xml.WriteFloat("m_fFarClip", m_fFarClip);
    xml.WriteFloat("m_fUnitsScale", m_fUnitsScale);
    xml.WriteFloat("m_fZoomThreshhold", m_fZoomThreshold);
    xml.WriteBool("m_bEnableRendering", m_bEnableRendering);
}

void KivGrid::ReadXML(KivXMLInterface& xml)
{
    // Supplies the defaults for missing values, so a sparse file gives the same settings whatever
    // this grid held before. The rectangles and vectors do not use it: a missing group reads as
    // zeros.
    const KivGrid fresh;
    m_cView = ReadRect(xml, "m_cView");
    m_cTarget = ReadRect(xml, "m_cTarget");
    m_cOriginal = ReadRect(xml, "m_cOriginal");
    m_cBand = ReadRect(xml, "m_cZoom");
    m_fDensity = xml.ReadFloat("m_fDensity", fresh.m_fDensity);
    m_fUnits = xml.ReadFloat("m_fUnits", fresh.m_fUnits);
    m_fGridDensity = xml.ReadFloat("m_fGridDensity", fresh.m_fGridDensity);
    m_vecMouse = DropZ(ReadVector(xml, "m_vecMouse"));
    m_vecAnchor = DropZ(ReadVector(xml, "m_vecAnchor"));
    m_iSpacing = xml.ReadInt("m_nSpacing", fresh.m_iSpacing);
    m_iMapWidth = xml.ReadInt("m_nMapWidth");
    m_iMapHeight = xml.ReadInt("m_nMapHeight");
    m_eGridType = static_cast<EType>(xml.ReadInt("m_eGridType"));
    // A file without this group gives black with the present alpha.
    m_vecGridColor = {ReadVector(xml, "m_vecGridColor"), m_vecGridColor.w};
    m_bTranslationSnap = xml.ReadBool("m_bTransSnap");
    // The file keeps the switch and the step as two separate values; the braces join them in
    // member order.
    m_sRotationSnap = {xml.ReadBool("m_bRotSnap"),
                       xml.ReadFloat("m_fRotUnits", fresh.m_sRotationSnap.m_fStep)};
    m_sScaleSnap = {xml.ReadBool("m_bScaleSnap"),
                    xml.ReadFloat("m_fScaleUnits", fresh.m_sScaleSnap.m_fStep)};
    m_fNearClip = xml.ReadFloat("m_fNearClip", fresh.m_fNearClip);
    m_fFarClip = xml.ReadFloat("m_fFarClip", fresh.m_fFarClip);
    m_fUnitsScale = xml.ReadFloat("m_fUnitsScale", fresh.m_fUnitsScale);
    m_fZoomThreshold = xml.ReadFloat("m_fZoomThreshhold", fresh.m_fZoomThreshold);
    m_bEnableRendering = xml.ReadBool("m_bEnableRendering", fresh.m_bEnableRendering);
}
