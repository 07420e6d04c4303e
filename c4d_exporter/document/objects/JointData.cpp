/*
 * Derives a joint's bone from its neighbours in the hierarchy, and keeps the rest points of
 * objects under a skin. For joints the length mode decides whether the length is a stored number
 * or the distance to the parent or child joint; reading it measures that distance, and setting it
 * moves one of the two ends. Changes that shape the bone are stored before the display geometry is
 * rebuilt from them. The skin saves the points of weighted objects as bindings and puts them back
 * when its switch or strength is about to change. Both classes write their private state in a
 * fixed order that Read follows.
 */
#include "c4d_exporter/document/objects/JointData.h"

#include "c4d_exporter/document/data/LinkListData.h"
#include "c4d_exporter/document/data/OpaqueRecords.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/nodes/PointTags.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/transform/GlobalMatrices.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace c4d
{
namespace
{
// Share of the bone's length in width mode 1: a bone of 100 gets a radius of 8.
constexpr double c_fRelativeWidth = 0.08;

/// Shorter bones point along the bone axis of their start.
constexpr double c_fShortBone = 0.005;

// Length modes
constexpr int32_t c_iLengthStored = 0;
constexpr int32_t c_iLengthToParent = 1;
constexpr int32_t c_iLengthToChild = 2;
// Reads as length 0 and ignores attempts to set one.
constexpr int32_t c_iLengthNone = 3;

/// The parameters besides the length that change the bone, and so the joint's geometry in polygon
/// mode.
constexpr std::array c_aBoneShaping = {
    JointObjectData::c_iAxis, JointObjectData::c_iCustomWidth, JointObjectData::c_iParam2006,
    JointObjectData::c_iLengthMode, JointObjectData::c_iWidthMode};

/// Closer ends than this give the bone no direction of its own.
constexpr double c_fMeetingEnds = 0.0003;

// Levels of the joint's data chunk, and what each adds
constexpr int32_t c_iLevelIdentity = 1;
constexpr int32_t c_iLevelSavedMesh = 2;
constexpr int32_t c_iLevelBind = 3;
// Levels build on each other: Read tests them with >=, in file order, so a level 3 record has the
// identity, saved mesh and bind blocks but no link.
constexpr int32_t c_iLevelLink = 4;

/// Files before this stored three more vectors with the identity.
constexpr int32_t c_iLevelWithoutOldVectors = 5;

// Flattened to four integers a polygon, in the order a, b, c, d that ReadPolygons expects.
bool WritePolygons(HyperFile& file, const std::vector<PolygonCorners>& polygons)
{
    std::vector<int32_t> values;
    values.reserve(polygons.size() * 4);
    for (const PolygonCorners& polygon : polygons)
    {
        values.insert(values.end(), {polygon.a, polygon.b, polygon.c, polygon.d});
    }
    return file.WriteInt32Array(values);
}

bool ReadPolygons(HyperFile& file, std::vector<PolygonCorners>& polygons)
{
    std::vector<int32_t> values;
    if (!file.ReadInt32Array(values))
    {
        return false;
    }
    // Whole groups of four are used: 10 values give 2 polygons, and the last 2 values are ignored.
    polygons.resize(values.size() / 4);
    for (size_t index = 0; index < polygons.size(); ++index)
    {
        polygons[index] = {values[4 * index], values[4 * index + 1], values[4 * index + 2],
                           values[4 * index + 3]};
    }
    return true;
}

/// Files before 11600: a count and, unless it is 0, the records as they lay in memory.
bool ReadOldPolygons(HyperFile& file, std::vector<PolygonCorners>& polygons)
{
    int32_t count = 0;
    polygons.clear();
    // Count 0 ends the record successfully, while a failed read also lands here; the state of the
    // file tells them apart.
    if (!file.ReadInt32(count) || count == 0)
    {
        return file.IsGood();
    }
    MemoryBlock bytes;
    // The number of polygons comes from the block's size, not from the count. The remainder check
    // makes the copy below fill the vector exactly: with 16-byte records, 48 bytes give 3
    // polygons.
    if (!file.ReadMemory(bytes) || !file.Require(bytes.size() % sizeof(PolygonCorners) == 0))
    {
        return false;
    }
    polygons.resize(bytes.size() / sizeof(PolygonCorners));
    std::memcpy(polygons.data(), bytes.data(), bytes.size());
    return true;
}

/// Files before 11600: a count and, unless it is 0, a block of singles.
bool ReadOldVectors(HyperFile& file, std::vector<Vector>& vectors)
{
    int32_t count = 0;
    vectors.clear();
    if (!file.ReadInt32(count) || count == 0)
    {
        return file.IsGood();
    }
    return file.ReadVectorArrayLegacy(vectors);
}
} // namespace

// The caller passes the length it has just worked out, so the radius doesn't depend on the stored
// one. Width modes other than 0 and 1 give 0.
double JointObjectData::GetRadius(double length) const
{
    const GeContainer& parameters = GetOwner()->GetDataInstance();
    switch (parameters.GetInt32(c_iWidthMode))
    {
    case 0:
        return parameters.GetFloat(c_iCustomWidth);
    case 1:
        return length * c_fRelativeWidth;
    default:
        return 0.0;
    }
}

// Gives the bone's matrix and length for the mode and axis passed in, which need not be the stored
// ones. Without a suitable parent or child joint, the result is the joint's own global matrix and
// length 0.
void JointObjectData::ComputeBone(int32_t lengthMode, int32_t axis, Matrix& bone, double& length,
                                  GlobalMatrices* globals) const
{
    const auto* const joint = static_cast<const BaseObject*>(GetOwner());
    // With `globals`, matrices come from that shared object; without it, the object is asked
    // directly.
    const auto globalOf = [globals](const BaseObject& object)
    { return globals ? globals->Get(object) : object.GetGlobalMatrix(); };
    const Matrix global = globalOf(*joint);
    bone = global;
    length = 0.0;

    // The bone runs from `from` to `to`, aligned on the matrix of its start.
    const auto alongBone = [&](const Matrix& start, const Vector& from, const Vector& to)
    {
        // The length is kept as measured even when the direction is replaced: ends 0.003 apart
        // give length 0.003 and the start's axis vector. An axis outside 0 to 2 leaves the short
        // vector as it is.
        Vector direction = to - from;
        length = Length(direction);
        if (length > c_fShortBone)
        {
            direction = direction * (1.0 / length);
        }
        else if (axis >= 0 && axis <= 2)
        {
            direction = std::array{start.m_cX, start.m_cY, start.m_cZ}[axis];
        }
        bone = start;
        AlignZ(bone, axis, direction);
    };

    switch (lengthMode)
    {
    case c_iLengthToParent:
        // The parent counts as the start, so the bone takes the parent's matrix and ends at this
        // joint.
        if (const BaseObject* const parent = joint->GetUp();
            parent && parent->GetType() == c_iType && parent->GetNodeData())
        {
            const Matrix parentGlobal = globalOf(*parent);
            alongBone(parentGlobal, parentGlobal.m_cOffset, global.m_cOffset);
        }
        break;
    case c_iLengthToChild:
        // Here this joint is the start, so the bone keeps its matrix and ends at the child.
        if (const BaseObject* const child = joint->FindChildJoint())
        {
            alongBone(global, global.m_cOffset, globalOf(*child).m_cOffset);
        }
        break;
    default:
        // Also reached in the mode without a length. That works because SetParameter stores 0 when
        // the mode is chosen, so this reads 0.
        length = joint->GetDataInstance().GetFloat(c_iLength);
        if (axis == 0)
        {
            // A quarter turn that puts the bone axis on Z. Negating the other vector keeps the
            // handedness: -Z, Y, X is still a right- or left-handed set like X, Y, Z. Axis 2 needs
            // no turn.
            bone.m_cX = -global.m_cZ;
            bone.m_cZ = global.m_cX;
        }
        else if (axis == 1)
        {
            bone.m_cY = -global.m_cZ;
            bone.m_cZ = global.m_cY;
        }
        break;
    }
}

// Looks one level up and no further: a parent of another type between two joints breaks the chain,
// and the result is null.
BaseObject* JointObjectData::GetParentJoint() const
{
    BaseObject* const parent = static_cast<const BaseObject*>(GetOwner())->GetUp();
    return parent && parent->GetType() == c_iType && parent->GetNodeData() ? parent : nullptr;
}

// Answers for the length alone, and just when the mode isn't the stored one; false leaves the
// value to the object. In child mode, a joint at the origin with its child at (0, 3, 4) reads 5.
bool JointObjectData::GetParameter(const ParamPath& path, GeVariant& value) const
{
    if (path.GetLevel(0).m_iId != c_iLength)
    {
        return false;
    }
    auto* const joint = static_cast<BaseObject*>(GetOwner());
    GeContainer& parameters = joint->GetDataInstance();
    const int32_t mode = parameters.GetInt32(c_iLengthMode);
    if (mode == c_iLengthStored)
    {
        return false;
    }
    double length = 0.0;
    const Vector position = joint->GetGlobalMatrix().m_cOffset;
    if (mode == c_iLengthToParent)
    {
        const BaseObject* const parent = GetParentJoint();
        // Without a parent joint there is nothing to measure, and the length is 0.
        length = parent ? Length(position - parent->GetGlobalMatrix().m_cOffset) : 0.0;
    }
    else if (mode == c_iLengthToChild)
    {
        const BaseObject* const child = joint->FindChildJoint();
        length = child ? Length(child->GetGlobalMatrix().m_cOffset - position) : 0.0;
    }
    else if (mode != c_iLengthNone)
    {
        // An unknown mode falls back on the stored number.
        length = parameters.GetFloat(c_iLength);
    }
    if (mode != c_iLengthNone)
    {
        // Reading has a side effect despite the const: the measured length replaces the stored
        // one, so code that reads the container directly, as the default case of ComputeBone does,
        // finds the latest measurement. The mode without a length leaves the container alone.
        parameters.SetFloat(c_iLength, length);
    }
    value = length;
    return true;
}

// True means the value has been dealt with here; false lets the object store it. The modes are
// read from the container, so they are those from before this change.
bool JointObjectData::SetParameter(const ParamPath& path, const GeVariant& value)
{
    auto* const joint = static_cast<BaseObject*>(GetOwner());
    GeContainer& parameters = joint->GetDataInstance();
    const int32_t id = path.GetLevel(0).m_iId;
    const int32_t mode = parameters.GetInt32(c_iLengthMode);
    // The display is switched while the container still holds the old mode, which is why the new
    // one is passed along.
    if (id == c_iDisplayMode)
    {
        SetJointDisplay(*joint, m_sPolygonMode, value.GetInt32());
        return false;
    }
    // The moved joint's shape follows at the next update of the display.
    if (id == c_iLength && mode != c_iLengthStored)
    {
        // The length is a distance between two objects here, so one of them has to move. In the
        // mode without a length nothing moves, but the true below still keeps the value from being
        // stored.
        SetLength(value.GetFloat());
        return true;
    }

    // These change the bone: they are stored here first, so that the geometry follows them, and
    // then by the object as usual.
    if (std::ranges::find(c_aBoneShaping, id) != c_aBoneShaping.end() || id == c_iLength)
    {
        // Clears a length left from another mode; ComputeBone reads it from the container in this
        // mode too.
        if (id == c_iLengthMode && value.GetInt32() == c_iLengthNone)
        {
            parameters.SetFloat(c_iLength, 0.0);
        }
        // The order matters: the geometry update has to find the new value in the container.
        parameters.SetParameter(path, value);
        UpdateJointDisplayGeometry(*joint, m_sPolygonMode);
    }
    return false;
}

// Moves the far end of the bone until it lies `length` from the start. With the start at the
// origin and the child at (0, 0, 10), a length of 25 puts the child at (0, 0, 25). In parent mode
// this joint is the end that moves, in child mode its child is.
void JointObjectData::SetLength(double length)
{
    auto* const joint = static_cast<BaseObject*>(GetOwner());
    GeContainer& parameters = joint->GetDataInstance();
    const int32_t mode = parameters.GetInt32(c_iLengthMode);
    if (mode == c_iLengthNone)
    {
        return;
    }

    // The moved end goes along the bone from the other, or along the bone axis of the start's
    // matrix when the two ends meet.
    const int32_t axis = parameters.GetInt32(c_iAxis);
    const auto move = [&](BaseObject& moved, const Matrix& start)
    {
        // Starting from the end's current matrix keeps its rotation and scale; just the offset is
        // replaced.
        Matrix placed = moved.GetGlobalMatrix();
        Vector direction = placed.m_cOffset - start.m_cOffset;
        // The threshold keeps the division away from 0. Ends closer than 0.0003 would give a
        // direction made mostly of rounding error.
        if (const double distance = Length(direction); distance >= c_fMeetingEnds)
        {
            direction = direction * (1.0 / distance);
        }
        else if (axis >= 0 && axis <= 2)
        {
            direction = std::array{start.m_cX, start.m_cY, start.m_cZ}[axis];
        }
        placed.m_cOffset = start.m_cOffset + direction * length;
        SetGlobalMatrix(moved, placed);
    };
    if (mode == c_iLengthToParent)
    {
        if (BaseObject* const parent = GetParentJoint())
        {
            move(*joint, parent->GetGlobalMatrix());
        }
    }
    else if (mode == c_iLengthToChild)
    {
        if (BaseObject* const child = joint->FindChildJoint())
        {
            move(*child, joint->GetGlobalMatrix());
        }
    }
    // Stored even when there was no neighbour to move; the next GetParameter then measures again
    // and overwrites it with 0.
    parameters.SetFloat(c_iLength, length);
}

// Fails without an owner, as the defaults live in the owner's container.
bool JointObjectData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return false;
    }
    // CopyTo copies the link only if both sides have one, so a new joint gets an empty link right
    // away.
    m_pFirstLink = std::make_unique<GeAliasLink>();
    m_pLink = std::make_unique<GeAliasLink>();

    CustomData1009369 display;
    display.m_iFirst = 2;
    display.m_iSecond = 0;
    // A new joint thus has its bone along Z, takes its length from the child and its radius as 8%
    // of that length. The custom width of 5 has no effect until the width mode is 0.
    owner->GetDataInstance().MergeFrom({
        {c_iDisplay, GeVariant::FromCustomData(display)},
        {c_iAxis, int32_t{2}},
        {c_iDisplayMode, int32_t{1}},
        {c_iCustomWidth, 5.0},
        {2005, int32_t{1}},
        {2006, 5.0},
        {c_iLengthMode, int32_t{2}},
        {c_iWidthMode, int32_t{1}},
        {2010, int32_t{1}},
        {2019, int32_t{0}},
        {2024, Vector{1.0, 0.0, 0.0}},
        {2025, 0.25},
        {3000, int32_t{1}},
        {3001, 1.0},
        {3009, 1.0},
        {3017, 1.0},
        {3019, 1.0},
        {3022, 1.0},
        {3018, Vector{}},
        {3020, int32_t{1}},
    });
    owner->SetParameterById(BaseObject::c_iParam909, int32_t{1});
    owner->SetParameterById(BaseObject::c_iParam907, int32_t{2});
    // The components are 204, 214 and 224 divided by 255.
    owner->SetParameterById(BaseObject::c_iColor,
                            Vector{0.8, 0.8392156862745098, 0.8784313725490196});
    return true;
}

// Writes the blocks of all levels in the order Read takes them. The first failure stops the chain
// and marks the file with a write error, since there is no return value to report it.
void JointObjectData::Write(HyperFile& file)
{
    const SJointPolygonMode& state = m_sPolygonMode;
    // Stand in for a mesh or bind copy that isn't there. The record keeps its layout that way,
    // with empty arrays that Read turns back into nothing.
    static const SMeshGeometry c_sNothing;
    static const std::vector<Vector> c_vNoPoints;
    const SMeshGeometry& putAside = state.m_oPutAside ? *state.m_oPutAside : c_sNothing;
    const bool written =
        file.WriteValues(state.m_uShapeChecksum, state.m_iSavedDisplay) &&
        WritePolygons(file, putAside.m_vPolygons) && file.WriteVectorArray(putAside.m_vPoints) &&
        file.WriteValues(state.m_cBindRelation, state.m_fBindLength, state.m_uBindChecksum) &&
        file.WriteVectorArray(state.m_oBindCopy ? *state.m_oBindCopy : c_vNoPoints) &&
        (m_pLink ? *m_pLink : GeAliasLink()).Write(file);
    if (!written)
    {
        file.SetError(FileError::Write);
    }
}

bool JointObjectData::Read(HyperFile& file, int32_t, int32_t level)
{
    SJointPolygonMode& state = m_sPolygonMode;
    m_iDataLevel = level;
    if (level >= c_iLevelIdentity)
    {
        if (!file.ReadValues(state.m_uShapeChecksum, state.m_iSavedDisplay))
        {
            return false;
        }
        // The three old vectors are read into the same variable and dropped. Skipping the read
        // would leave the file position in front of them, and the next block would be read from
        // the wrong place.
        if (Vector dropped;
            level < c_iLevelWithoutOldVectors && !file.ReadValues(dropped, dropped, dropped))
        {
            return false;
        }
    }
    if (level >= c_iLevelSavedMesh)
    {
        // Read into a local first, so that a failure halfway leaves the mesh already held
        // untouched.
        SMeshGeometry putAside;
        const bool read = file.IsOlderThan11600() ? ReadOldPolygons(file, putAside.m_vPolygons) &&
                                                        ReadOldVectors(file, putAside.m_vPoints)
                                                  : ReadPolygons(file, putAside.m_vPolygons) &&
                                                        file.ReadVectorArray(putAside.m_vPoints);
        if (!read)
        {
            return false;
        }
        state.m_oPutAside.reset();
        // Empty arrays are how Write stores a missing mesh, so they leave it unset.
        if (!putAside.m_vPoints.empty() || !putAside.m_vPolygons.empty())
        {
            state.m_oPutAside = std::move(putAside);
        }
    }
    if (level >= c_iLevelBind)
    {
        if (!file.ReadValues(state.m_cBindRelation, state.m_fBindLength, state.m_uBindChecksum))
        {
            return false;
        }
        // Handled like the mesh above: replaced after a complete read, and left unset if empty.
        std::vector<Vector> bindCopy;
        const bool read = file.IsOlderThan11600() ? ReadOldVectors(file, bindCopy)
                                                  : file.ReadVectorArray(bindCopy);
        if (!read)
        {
            return false;
        }
        state.m_oBindCopy.reset();
        if (!bindCopy.empty())
        {
            state.m_oBindCopy = std::move(bindCopy);
        }
    }
    if (level >= c_iLevelLink)
    {
        // A joint that hasn't been through Init has no link to read into yet.
        if (!m_pLink)
        {
            m_pLink = std::make_unique<GeAliasLink>();
        }
        return m_pLink->Read(file);
    }
    return true;
}

bool JointObjectData::CopyTo(PrivateChunk& destination, uint32_t, TransArray* translation) const
{
    if (&destination == this)
    {
        return true;
    }
    auto* const copy = dynamic_cast<JointObjectData*>(&destination);
    // The destination must be joint data that already belongs to a joint; data without an owner is
    // refused.
    if (!copy || !copy->GetOwner() || copy->GetOwner()->GetType() != c_iType)
    {
        return false;
    }
    copy->m_sPolygonMode.m_uShapeChecksum = m_sPolygonMode.m_uShapeChecksum;
    copy->m_sPolygonMode.m_iSavedDisplay = m_sPolygonMode.m_iSavedDisplay;
    copy->m_sPolygonMode.m_oPutAside = m_sPolygonMode.m_oPutAside;
    if (m_pLink && copy->m_pLink)
    {
        // The translation is handed on so that the link can be redirected along with the other
        // copied objects.
        m_pLink->CopyTo(*copy->m_pLink, translation);
    }
    return true;
}

bool SkinObjectData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return false;
    }
    CustomData1009369 mode;
    mode.m_iFirst = 4;
    mode.m_iSecond = -1;
    owner->GetDataInstance().MergeFrom({
        {2009, GeVariant::FromCustomData(mode)},
        {2000, int32_t{0}},
        {2001, int32_t{1}},
        {2002, 0.5},
        {2005, int32_t{1}},
        {2007, int32_t{1}},
        {2008, int32_t{0}},
    });
    // The list of links is created from its type, and the skin fails to initialise if that doesn't
    // work.
    return owner->SetParameterById(2004, GeVariant::FromType(LinkListData::c_iType));
}

// A count, then the stamp, link and points of one binding after another. The first failure marks
// the file and ends the writing.
void SkinObjectData::Write(HyperFile& file)
{
    if (!file.WriteCount(m_vBindings.size()))
    {
        file.SetError(FileError::Write);
        return;
    }
    for (const SkinBinding& binding : m_vBindings)
    {
        // A link whose object has gone is written as it stands: it reads back reaching nothing.
        if (!file.WriteValues(binding.m_uStamp, binding.m_cObject) ||
            !file.WriteVectorArray(binding.m_vPoints))
        {
            file.SetError(FileError::Write);
            return;
        }
    }
}

bool SkinObjectData::Read(HyperFile& file, int32_t, int32_t level)
{
    m_vBindings.clear();
    // Records of level 0 hold no bindings, which is a valid, empty skin.
    if (level <= 0)
    {
        return true;
    }
    size_t count = 0;
    file.ReadCount(count, 3);
    // Checking the file in each round stops at the first broken binding instead of running on to
    // the stored count. That binding stays in the list half read, and the result is then false.
    for (size_t index = 0; index < count && file.IsGood(); ++index)
    {
        SkinBinding& binding = m_vBindings.emplace_back();
        file.ReadValues(binding.m_uStamp, binding.m_cObject);
        file.ReadVectorArrayLegacy(binding.m_vPoints);
    }
    return file.IsGood();
}

// The objects that carry the weight tags in the skin's list, in the order of their first tag. Two
// tags on one object give one entry, and links that lead to no weight tag are passed over. Without
// a list the result is empty.
std::vector<BaseObject*> SkinObjectData::CollectWeightedObjects() const
{
    std::vector<BaseObject*> objects;
    const auto* const list =
        GetOwner()->GetDataInstance().Find(c_iWeightTags).GetCustomData<LinkListData>();
    if (!list)
    {
        return objects;
    }
    for (int index = 0; index < list->GetCount(); ++index)
    {
        const auto* const tag = dynamic_cast<const BaseTag*>(list->GetLinked(index));
        BaseObject* const object =
            tag && tag->GetType() == BaseTag::c_iWeightType ? tag->GetObject() : nullptr;
        if (object && std::ranges::find(objects, object) == objects.end())
        {
            objects.push_back(object);
        }
    }
    return objects;
}

// Acts when the switch or the strength is about to change while the stored values still say the
// skin is active; the new value itself plays no part. It drops outdated bindings, binds weighted
// objects that have none and then puts the saved points back. An object bound with 8 points and
// deformed since gets those 8 points again, whereas one bound just now gets its current ones.
bool SkinObjectData::SetParameter(const ParamPath& path, const GeVariant&)
{
    const int32_t id = path.GetLevel(0).m_iId;
    const GeContainer& parameters = GetOwner()->GetDataInstance();
    if ((id != c_iOff && id != c_iStrength) || parameters.GetInt32(c_iOff) != 0 ||
        parameters.GetFloat(c_iStrength) == 0.0)
    {
        return false;
    }

    // Only objects made of points take a pose; one without a point tag has no points.
    const auto isPointObject = [](const GeListNode* node)
    {
        // The cast of a null link gives null, so a link whose object has gone counts as no point
        // object.
        const auto* const object = dynamic_cast<const BaseObject*>(node);
        return object && (object->GetType() == PointObject::c_iDiskType ||
                          object->GetType() == SplineObject::c_iType ||
                          object->GetType() == PolygonObject::c_iType);
    };
    const auto pointsOf = [](const GeListNode* node) -> std::vector<Vector>*
    {
        // The unchecked cast relies on the caller having a node that passed isPointObject.
        const auto* const object = static_cast<const BaseObject*>(node);
        auto* const tag = static_cast<PointTag*>(object->GetTag(PointTag::c_iType));
        return tag ? &tag->GetPoints() : nullptr;
    };
    const auto hasPointsOf = [&](const SkinBinding& binding)
    {
        const GeListNode* const object = binding.m_cObject.GetLink();
        if (!isPointObject(object))
        {
            return false;
        }
        const std::vector<Vector>* const points = pointsOf(object);
        // No point tag counts as 0 points, so an object bound without points still matches while
        // it has none.
        return (points ? points->size() : 0) == binding.m_vPoints.size();
    };

    const std::vector<BaseObject*> objects = CollectWeightedObjects();
    // Bindings stay while their object is still weighted and has as many points as then.
    std::erase_if(m_vBindings,
                  [&](const SkinBinding& binding)
                  {
                      // The list of weighted objects holds no null, so a binding with a dead link
                      // isn't found in it and is dropped too.
                      return std::ranges::find(objects, binding.m_cObject.GetLink()) ==
                                 objects.end() ||
                             !hasPointsOf(binding);
                  });
    for (BaseObject* const object : objects)
    {
        const bool bound = std::ranges::any_of(m_vBindings, [&](const SkinBinding& binding)
                                               { return binding.m_cObject.GetLink() == object; });
        // An object that is still bound keeps its older points; binding it anew would save the
        // deformed ones as its rest pose.
        if (!isPointObject(object) || bound)
        {
            continue;
        }
        const auto bind = [&]
        {
            SkinBinding binding;
            binding.m_cObject.SetLink(object);
            if (const std::vector<Vector>* const points = pointsOf(object))
            {
                // A copy, so later changes to the object's points don't reach the binding.
                binding.m_vPoints = *points;
            }
            m_vBindings.push_back(std::move(binding));
            return true;
        };
        // Without memory for a binding, the value is taken and not stored.
        if (!AnswerWithoutMemory(false, bind))
        {
            // Leaves before the points are put back, so the objects stay as they are; bindings
            // added in earlier rounds remain.
            return true;
        }
    }
    for (const SkinBinding& binding : m_vBindings)
    {
        // The link can be cast unchecked here: the bindings left are those that passed hasPointsOf
        // above and those just made for point objects.
        if (std::vector<Vector>* const points = pointsOf(binding.m_cObject.GetLink());
            points && hasPointsOf(binding))
        {
            *points = binding.m_vPoints;
        }
    }
    // The object still has to store the new switch or strength itself.
    return false;
}

bool SkinObjectData::CopyTo(PrivateChunk& destination, uint32_t, TransArray* translation) const
{
    auto* const copy = dynamic_cast<SkinObjectData*>(&destination);
    if (!copy)
    {
        return false;
    }
    // The destination's own bindings are replaced, not added to.
    copy->m_vBindings.clear();
    for (const SkinBinding& binding : m_vBindings)
    {
        SkinBinding& duplicate = copy->m_vBindings.emplace_back();
        // Links are copied with the translation, so that a skin copied together with its objects
        // can refer to the copies.
        binding.m_cObject.CopyTo(duplicate.m_cObject, translation);
        duplicate.m_vPoints = binding.m_vPoints;
    }
    return true;
}
} // namespace c4d
