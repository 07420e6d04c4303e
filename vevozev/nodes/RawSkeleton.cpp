/*
 * Writes a node's centre lines and bones as elements of a raw tree file. A spine is turned from a
 * list of points into columns, one text of numbers for each quantity, so that the values at the
 * same position in all columns describe one point. Both element kinds carry the same owner
 * attributes, and each writer returns to the element it was called on.
 */
#include "nodes/RawSkeleton.h"

#include "core/KivNumberText.h"
#include "nodes/BoneRecord.h"
#include "xml/KivXMLVector.h"

#include <algorithm>
#include <functional>

namespace
{

/// Readers of the file expect the centre lines in this precision.
constexpr int c_iSpineDigits = 6;

void WriteSpineColumns(KivXMLInterface& xml, std::span<const SSpinePoint> points, bool plainNumbers)
{
    // `getValue` may be a lambda or a pointer to a member, which `std::invoke` treats alike. Every
    // number is followed by a blank, the last one included, and a spine without points gives empty
    // texts.
    const auto writeColumn = [&](const std::string& name, const auto& getValue)
    {
        std::string text;
        for (const SSpinePoint& point : points)
        {
            const double value = std::invoke(getValue, point);
            if (plainNumbers)
            {
                AppendGeneral(text, value, c_iSpineDigits);
            }
            else
            {
                AppendGcvt(text, value, c_iSpineDigits);
            }
            text += ' ';
        }
        xml.WriteString(name, text);
    };
    const auto writeVectors = [&](const std::string& name, const auto& getVector)
    {
        writeColumn(name + "X", [&](const SSpinePoint& point) { return getVector(point).x; });
        writeColumn(name + "Y", [&](const SSpinePoint& point) { return getVector(point).y; });
        writeColumn(name + "Z", [&](const SSpinePoint& point) { return getVector(point).z; });
    };

    writeVectors("Position", [](const SSpinePoint& point) { return point.m_vPosition; });
    writeVectors("Up", [](const SSpinePoint& point) { return point.m_mFrame[AXIS_UP]; });
    writeVectors("Right", [](const SSpinePoint& point) { return point.m_mFrame[AXIS_RIGHT]; });
    writeVectors("Out", [](const SSpinePoint& point) { return point.m_mFrame[AXIS_OUT]; });
    writeColumn("CumulativeLength", &SSpinePoint::m_fCumulativeLength);
    writeColumn("CumulativePercent", &SSpinePoint::m_fCumulativePercent);
    writeColumn("Radius", &SSpinePoint::m_fRadius);
}

} // namespace

SRawOwner SRawOwner::Of(std::string_view generatorName, int number)
{
    SRawOwner owner{.m_strGenerator = std::string(generatorName)};
    // Blanks are replaced before the node's name is built, so both names get the underscores: "Big
    // Branch" and 3 give "Big_Branch" and "Big_Branch_Node3".
    std::ranges::replace(owner.m_strGenerator, ' ', '_');
    owner.m_strNode = owner.m_strGenerator + "_Node" + std::to_string(number);
    return owner;
}

void WriteRawOwner(KivXMLInterface& xml, const SRawOwner& owner)
{
    xml.SetStringAttribute("Generator", owner.m_strGenerator);
    xml.SetStringAttribute("Node", owner.m_strNode);
}

void WriteRawSpine(KivXMLInterface& xml, const SRawOwner& owner, const SRawSpine& spine)
{
    xml.BeginChild("Spine");
    xml.SetIntAttribute("ID", spine.m_iId);
    xml.SetIntAttribute("ParentID", spine.m_iParentId);
    xml.SetIntAttribute("MaterialID", spine.m_iMaterialId);
    WriteRawOwner(xml, owner);

    // The spine's own attributes have to be set before this child begins, since attributes go to
    // the current element. The count equals the number of values in each column below.
    xml.BeginChild("Vertices");
    xml.SetIntAttribute("Count", static_cast<int>(spine.m_vPoints.size()));
    WriteSpineColumns(xml, spine.m_vPoints, spine.m_bPlainNumbers);
    // One step up leaves "Vertices" and the other leaves "Spine", so the caller can append a
    // sibling next.
    xml.Parent();
    xml.Parent();
}

void WriteRawBone(KivXMLInterface& xml, const SRawOwner& owner, const SBoneRecord& bone)
{
    xml.BeginChild("Bone");
    // Bone 1 standing on the ground, bone 0, becomes ID 0 with ParentID -1. Both ids must shift
    // together to keep children linked to their parents.
    xml.SetIntAttribute("ID", bone.m_iId - 1);
    xml.SetIntAttribute("ParentID", bone.m_iParentId - 1);
    WriteRawOwner(xml, owner);
    xml.SetFloatAttribute("Radius", bone.m_fRadius);
    xml.SetFloatAttribute("Mass", bone.m_fMass);
    xml.SetFloatAttribute("MassWithChildren", bone.m_fMassWithChildren);
    xml.SetBoolAttribute("Breakable", bone.m_bBreakable);
    WriteVectorElement(xml, "Start", bone.m_vecStart);
    WriteVectorElement(xml, "End", bone.m_vecEnd);
    xml.Parent();
}
