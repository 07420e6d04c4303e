/*
 * Describes each kind of blend layer by tables and adds the behaviour that tables cannot express.
 * A kind names its own parameters, which fix the defaults and the file layout, and its indexed
 * parameters, which fix the ranges kept when a value is set by index. Each constructor hands its
 * kind to BlendLayer, whose generic code then does the reading, writing, copying and comparing.
 * Folders and shader layers extend those steps with a child list and a link, each stored after the
 * common values. AllocLayer turns a kind number from a caller or a file into the matching class.
 */
#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/BlendLayers.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"

namespace c4d
{
namespace
{
using enum BlendForm;

constexpr int32_t c_iShaderType = 5707;
constexpr int32_t c_iFirstChildId = 2003;
// Ids repeat between kinds: 2002 is the link of a shader layer, but a flag in folders and colorize
// layers. An id has a meaning only together with the kind.
constexpr int32_t c_iLinkId = 2002;
constexpr int32_t c_iColorizeSameFlag = 2002;

/// From this level on, colorize layers hold flag 2003, and transforms their two vectors.
constexpr int32_t c_iLevelWithColorizeFlag = 1;
constexpr int32_t c_iLevelWithTransformVectors = 3;

// Own parameters, in the order of the file

constexpr SBlendParameter c_aFolderParameters[] = {
    {.m_iId = 2000, .m_eForm = Int32, .m_fDefault = 1},
    {.m_iId = 2001, .m_eForm = Float, .m_fDefault = 1.0},
    {.m_iId = 2002, .m_eForm = Flag, .m_fDefault = 1},
};
constexpr SBlendParameter c_aShaderParameters[] = {
    {.m_iId = 2000, .m_eForm = Int32, .m_fDefault = 1},
    {.m_iId = 2001, .m_eForm = Float, .m_fDefault = 1.0},
};
constexpr SBlendParameter c_aBrightnessParameters[] = {
    {.m_iId = 2000, .m_eForm = Float},
    {.m_iId = 2001, .m_eForm = Float},
    {.m_iId = 2002, .m_eForm = Float, .m_fDefault = 1.0},
};
constexpr SBlendParameter c_aHslParameters[] = {
    {.m_iId = 2000, .m_eForm = Float},
    {.m_iId = 2001, .m_eForm = Float},
    {.m_iId = 2002, .m_eForm = Float},
    {.m_iId = 2003, .m_eForm = Flag},
};
// Values are read and written in table order, so 2001 comes before 2000 in the file. Sorting a
// table like this one by id would misread stored layers.
constexpr SBlendParameter c_aPosterizeParameters[] = {
    {.m_iId = 2001, .m_eForm = Float, .m_fDefault = 0.1},
    {.m_iId = 2000, .m_eForm = Int32, .m_fDefault = 5},
};
// Flag 2003 is read only from lists of level 1 or higher; in a list of level 0 it keeps its
// default of 0, and the next value is not taken for it.
constexpr SBlendParameter c_aColorizeParameters[] = {
    {.m_iId = 2000, .m_eForm = Int32},
    {.m_iId = 2001, .m_eForm = Gradient},
    {.m_iId = 2002, .m_eForm = Flag},
    {.m_iId = 2003, .m_eForm = Flag, .m_iSinceLevel = c_iLevelWithColorizeFlag},
};
// Used by both the clamp and the clip kind, so a change here alters the file layout of both.
constexpr SBlendParameter c_aClampParameters[] = {
    {.m_iId = 2000, .m_eForm = Float},
    {.m_iId = 2001, .m_eForm = Float, .m_fDefault = 1.0},
};
constexpr SBlendParameter c_aDistorterParameters[] = {
    {.m_iId = 2000, .m_eForm = Int32, .m_fDefault = 13},
    {.m_iId = 2001, .m_eForm = Float, .m_fDefault = 0.1},
    {.m_iId = 2006, .m_eForm = Int32, .m_fDefault = 3},
    {.m_iId = 2005, .m_eForm = Flag},
    {.m_iId = 2002, .m_eForm = Float, .m_fDefault = 5.0},
    {.m_iId = 2003, .m_eForm = Float, .m_fDefault = 1.0},
    {.m_iId = 2004, .m_eForm = Float, .m_fDefault = 1.0},
};
// A list of level 2 holds only the first three values. The vectors then stay at their defaults,
// (1, 1, 1) for 2003 and zero for 2004.
constexpr SBlendParameter c_aTransformParameters[] = {
    {.m_iId = 2000, .m_eForm = Float},
    {.m_iId = 2001, .m_eForm = Flag},
    {.m_iId = 2002, .m_eForm = Flag},
    {.m_iId = 2003,
     .m_eForm = BlendForm::Vector,
     .m_cDefaultVector = {1.0, 1.0, 1.0},
     .m_iSinceLevel = c_iLevelWithTransformVectors},
    {.m_iId = 2004, .m_eForm = BlendForm::Vector, .m_iSinceLevel = c_iLevelWithTransformVectors},
};

// Parameters by index, with the ranges that the setter keeps

constexpr SIndexedParameter c_aOpacityIndexed[] = {
    {.m_iId = 2001, .m_eRule = IndexRule::Clamp, .m_fMin = 0.0, .m_fMax = 1.0},
};
// The place in such a table is the index that callers pass. Each id listed must also stand in the
// kind's own parameters, because the indexed getter and setter use the looked-up value without a
// null check. The ranges hold for setting by index; SetParameter, which goes by id, converts the
// value but does not clamp it.
constexpr SIndexedParameter c_aBrightnessIndexed[] = {
    {.m_iId = 2000, .m_eRule = IndexRule::Clamp, .m_fMin = -1.0, .m_fMax = 1.0},
    {.m_iId = 2001, .m_eRule = IndexRule::Clamp, .m_fMin = -1.0, .m_fMax = 1.0},
    {.m_iId = 2002, .m_eRule = IndexRule::Clamp, .m_fMin = 0.1, .m_fMax = 10.0},
};
// The ranges of hue and saturation depend on flag 2003, so set the flag before them: a hue of -90
// is kept while the flag is off and becomes 0 while it is on.
constexpr SIndexedParameter c_aHslIndexed[] = {
    {.m_iId = 2000, .m_eRule = IndexRule::Hue},
    {.m_iId = 2001, .m_eRule = IndexRule::Saturation},
    {.m_iId = 2002, .m_eRule = IndexRule::Clamp, .m_fMin = -1.0, .m_fMax = 1.0},
    {.m_iId = 2003, .m_eRule = IndexRule::Unchanged},
};
constexpr SIndexedParameter c_aPosterizeIndexed[] = {
    {.m_iId = 2001, .m_eRule = IndexRule::Clamp, .m_fMin = 0.0, .m_fMax = 1.0},
    {.m_iId = 2000, .m_eRule = IndexRule::Levels},
};
// Index 2 is parameter 2003, since 2002 has no index and is reached by id alone. The bounds 0 and
// 6 apply as integers, as 2000 is an Int32.
constexpr SIndexedParameter c_aColorizeIndexed[] = {
    {.m_iId = 2000, .m_eRule = IndexRule::Clamp, .m_fMin = 0, .m_fMax = 6},
    {.m_iId = 2001, .m_eRule = IndexRule::Gradient},
    {.m_iId = 2003, .m_eRule = IndexRule::Unchanged},
};
constexpr SIndexedParameter c_aClampIndexed[] = {
    {.m_iId = 2000, .m_eRule = IndexRule::Clamp, .m_fMin = 0.0, .m_fMax = 1000.0},
    {.m_iId = 2001, .m_eRule = IndexRule::Clamp, .m_fMin = 0.0, .m_fMax = 1000.0},
};
// Parameters 2000, 2005 and 2006 have no index; they can be set by id only.
constexpr SIndexedParameter c_aDistorterIndexed[] = {
    {.m_iId = 2001, .m_eRule = IndexRule::Clamp, .m_fMin = -1.0, .m_fMax = 1.0},
    {.m_iId = 2002, .m_eRule = IndexRule::Clamp, .m_fMin = 0.0, .m_fMax = 20.0},
    {.m_iId = 2003, .m_eRule = IndexRule::Unchanged},
    {.m_iId = 2004, .m_eRule = IndexRule::Unchanged},
};
constexpr SIndexedParameter c_aTransformIndexed[] = {
    {.m_iId = 2000, .m_eRule = IndexRule::Unchanged},
    {.m_iId = 2001, .m_eRule = IndexRule::Unchanged},
    {.m_iId = 2002, .m_eRule = IndexRule::Unchanged},
    {.m_iId = 2003, .m_eRule = IndexRule::Vector},
    {.m_iId = 2004, .m_eRule = IndexRule::Vector},
};

constexpr SBlendKind c_sFolder = {BlendFolder::c_iKind, u"Folder", c_aFolderParameters,
                                  c_aOpacityIndexed};
// The name is empty because BlendShader::GetName works it out from the link.
constexpr SBlendKind c_sShader = {BlendShader::c_iKind, u"", c_aShaderParameters,
                                  c_aOpacityIndexed};
constexpr SBlendKind c_sBrightness = {BlendEffectBC::c_iKind, u"B/C/G", c_aBrightnessParameters,
                                      c_aBrightnessIndexed};
constexpr SBlendKind c_sHsl = {BlendEffectHSL::c_iKind, u"HLS", c_aHslParameters, c_aHslIndexed};
constexpr SBlendKind c_sPosterize = {BlendEffectPosterize::c_iKind, u"Posterize",
                                     c_aPosterizeParameters, c_aPosterizeIndexed};
constexpr SBlendKind c_sColorize = {BlendEffectColorize::c_iKind, u"Colorize",
                                    c_aColorizeParameters, c_aColorizeIndexed};
constexpr SBlendKind c_sClamp = {BlendEffectClamp::c_iKind, u"Clamp", c_aClampParameters,
                                 c_aClampIndexed};
constexpr SBlendKind c_sClip = {BlendEffectClip::c_iKind, u"Clip", c_aClampParameters,
                                c_aClampIndexed};
constexpr SBlendKind c_sDistorter = {BlendEffectDistorter::c_iKind, u"Distort",
                                     c_aDistorterParameters, c_aDistorterIndexed};
constexpr SBlendKind c_sTransform = {BlendEffectTransform::c_iKind, u"Transform",
                                     c_aTransformParameters, c_aTransformIndexed};
} // namespace

// Both AddLayer and ReadLayer create layers here, with the defaults of their kind already filled
// in. A new kind needs a case here besides its tables and constructor; without one, adding it
// gives null and a list that contains it cannot be read.
std::unique_ptr<BlendLayer> CBlendLayers::AllocLayer(int32_t kind)
{
    switch (kind)
    {
    case BlendFolder::c_iKind:
        return std::make_unique<BlendFolder>();
    case BlendShader::c_iKind:
        return std::make_unique<BlendShader>();
    case BlendEffectBC::c_iKind:
        return std::make_unique<BlendEffectBC>();
    case BlendEffectHSL::c_iKind:
        return std::make_unique<BlendEffectHSL>();
    case BlendEffectPosterize::c_iKind:
        return std::make_unique<BlendEffectPosterize>();
    case BlendEffectColorize::c_iKind:
        return std::make_unique<BlendEffectColorize>();
    case BlendEffectClamp::c_iKind:
        return std::make_unique<BlendEffectClamp>();
    case BlendEffectClip::c_iKind:
        return std::make_unique<BlendEffectClip>();
    case BlendEffectDistorter::c_iKind:
        return std::make_unique<BlendEffectDistorter>();
    case BlendEffectTransform::c_iKind:
        return std::make_unique<BlendEffectTransform>();
    default:
        ReportLibraryError();
        return nullptr;
    }
}

BlendEffectBC::BlendEffectBC() : BlendLayer(c_sBrightness) {}
BlendEffectHSL::BlendEffectHSL() : BlendLayer(c_sHsl) {}
BlendEffectPosterize::BlendEffectPosterize() : BlendLayer(c_sPosterize) {}
BlendEffectColorize::BlendEffectColorize() : BlendLayer(c_sColorize) {}
BlendEffectClamp::BlendEffectClamp() : BlendLayer(c_sClamp) {}
BlendEffectClip::BlendEffectClip() : BlendLayer(c_sClip) {}
BlendEffectDistorter::BlendEffectDistorter() : BlendLayer(c_sDistorter) {}
BlendEffectTransform::BlendEffectTransform() : BlendLayer(c_sTransform) {}

// Colorize layers must also agree on flag 2002. The base check has to come first: it refuses a
// null `other` and one of another kind, so the parameter can then be read from it.
bool BlendEffectColorize::IsSameLayer(const BlendLayer* other, bool passOn) const
{
    GeVariant mine;
    GeVariant theirs;
    return BlendLayer::IsSameLayer(other, passOn) && GetParameter(c_iColorizeSameFlag, mine) &&
           other->GetParameter(c_iColorizeSameFlag, theirs) && mine == theirs;
}

// Folders

BlendFolder::BlendFolder() : BlendLayer(c_sFolder) {}

// The children are copied before the common part. CopyLayersTo clears the destination's children
// first, so a failure can leave the destination with only some of them.
bool BlendFolder::CopyTo(BlendLayer& destination, TransArray* translation) const
{
    auto* const folder = dynamic_cast<BlendFolder*>(&destination);
    if (!folder)
    {
        ReportLibraryError();
        return false;
    }
    return m_cChildren.CopyLayersTo(folder->m_cChildren, translation) &&
           BlendLayer::CopyTo(destination, translation);
}

// The level given applies to the folder's own values. The child list that follows carries its own
// count and level, and may hold further folders, which read themselves in the same way.
bool BlendFolder::Read(HyperFile& file, int32_t listLevel)
{
    return BlendLayer::Read(file, listLevel) && m_cChildren.Read(file);
}

bool BlendFolder::Write(HyperFile& file) const
{
    return BlendLayer::Write(file) && m_cChildren.Write(file);
}

// The cast gives null for a layer of another class, which counts as a difference. The children are
// compared last, as that walks the whole tree below the folder.
bool BlendFolder::Differs(const BlendLayer& other) const
{
    const auto* const folder = dynamic_cast<const BlendFolder*>(&other);
    return !folder || BlendLayer::Differs(other) || m_cChildren.Differs(folder->m_cChildren);
}

bool BlendFolder::IsSameLayer(const BlendLayer* other, bool passOn) const
{
    const auto* const folder = dynamic_cast<const BlendFolder*>(other);
    if (!folder || !BlendLayer::IsSameLayer(other, passOn) ||
        folder->m_cChildren.GetCount() != m_cChildren.GetCount())
    {
        return false;
    }
    // Children are compared pairwise by position, so the same layers in another order do not
    // match. The counts are equal by now, so neither lookup runs past its end.
    for (size_t index = 0; index < m_cChildren.GetCount(); ++index)
    {
        if (!m_cChildren.GetLayer(index)->IsSameLayer(folder->m_cChildren.GetLayer(index), passOn))
        {
            return false;
        }
    }
    return true;
}

bool BlendFolder::GetParameter(int32_t id, GeVariant& value) const
{
    // Gives a pointer to the first child, or a null pointer for an empty folder. The folder still
    // owns the layer, so the pointer must not outlive it.
    if (id == c_iFirstChildId)
    {
        value = GeVariant::FromPointer(m_cChildren.GetLayer(0));
        return true;
    }
    return BlendLayer::GetParameter(id, value);
}

// Shader layers

BlendShader::BlendShader() : BlendLayer(c_sShader) {}

const WideString& BlendShader::GetName()
{
    // The name is worked out anew on each call and kept in the layer, so the reference returned
    // shows a later change once GetName runs again. A missing link, or a linked node that is no
    // base list, gives the fixed name.
    const GeListNode* const linked = m_cLink.GetLink();
    m_strName = linked && linked->IsBaseList() ? static_cast<const BaseList2D*>(linked)->GetName()
                                               : WideString(u"BlendShader");
    return m_strName;
}

bool BlendShader::CopyTo(BlendLayer& destination, TransArray* translation) const
{
    auto* const shader = dynamic_cast<BlendShader*>(&destination);
    if (!shader)
    {
        ReportLibraryError();
        return false;
    }
    // The link is no entry of the parameter table, so the base copy would miss it; Read and Write
    // add it after the base values for the same reason.
    m_cLink.CopyTo(shader->m_cLink, translation);
    return BlendLayer::CopyTo(destination, translation);
}

bool BlendShader::Read(HyperFile& file, int32_t listLevel)
{
    return BlendLayer::Read(file, listLevel) && m_cLink.Read(file);
}

bool BlendShader::Write(HyperFile& file) const
{
    return BlendLayer::Write(file) && m_cLink.Write(file);
}

bool BlendShader::Differs(const BlendLayer& other) const
{
    const auto* const shader = dynamic_cast<const BlendShader*>(&other);
    if (!shader || BlendLayer::Differs(other))
    {
        return true;
    }

    // Two shaders count as the same whatever they are; anything else linked does not.
    const GeListNode* const mine = m_cLink.GetLink();
    const GeListNode* const theirs = shader->m_cLink.GetLink();
    if (!mine || !theirs)
    {
        // At least one link is empty here: two empty links are equal, and one empty link is a
        // difference.
        return mine != theirs;
    }
    return !mine->IsInstanceOf(c_iShaderType) || !theirs->IsInstanceOf(c_iShaderType);
}

bool BlendShader::GetParameter(int32_t id, GeVariant& value) const
{
    if (id == c_iLinkId)
    {
        // Hands out the link itself, not the node it points to. The variant takes a pointer that
        // is not const, so whoever receives it can change this layer's link.
        value = GeVariant::FromPointer(const_cast<GeAliasLink*>(&m_cLink));
        return true;
    }
    return BlendLayer::GetParameter(id, value);
}
} // namespace c4d
