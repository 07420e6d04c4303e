#pragma once

// The elements of a raw tree file that carry a node's centre lines and bones. Every kind of branch
// writes them in this one form, which the exporters read back.

#include "nodes/SpinePoint.h"

#include <span>
#include <string>
#include <string_view>

class KivXMLInterface;
struct SBoneRecord;

/// Who an element belongs to, in the names that the raw file gives a node.
struct SRawOwner
{
    /// The generator's name with each blank as "_", and the node's name made of it and `number`.
    static SRawOwner Of(std::string_view generatorName, int number);

    std::string m_strGenerator;
    std::string m_strNode;
};

/// Sets the owner's "Generator" and "Node" attributes on the current element.
void WriteRawOwner(KivXMLInterface& xml, const SRawOwner& owner);

/// A centre line as the file lists it: ids in the file's own numbering, -1 for no parent.
struct SRawSpine
{
    int m_iId = 0;
    int m_iParentId = -1;
    int m_iMaterialId = 0;
    std::span<const SSpinePoint> m_vPoints; ///< Its "Radius" column holds the radius scales.

    /// Subdivision branches write plain "%g" numbers ("1", "-0.03125"); ordinary ones keep the
    /// point and the three-digit exponent of the older form ("1.", "-3.125e-002").
    bool m_bPlainNumbers = false;
};

/// Appends a "Spine" element with one column of numbers for each quantity of its points.
void WriteRawSpine(KivXMLInterface& xml, const SRawOwner& owner, const SRawSpine& spine);

/// Appends a "Bone" element. The file leaves out the model's bone 0, the ground, so its ids are
/// one less than the model's.
void WriteRawBone(KivXMLInterface& xml, const SRawOwner& owner, const SBoneRecord& bone);
