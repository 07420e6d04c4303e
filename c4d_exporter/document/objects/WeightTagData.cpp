/*
 * Holds the joints of a weight tag, each with a link, its matrices at bind time and a weight map,
 * beside the bind matrix of the tag's object. AddJoint looks a joint up first and binds it only if
 * it is new; the index it answers is the one that SetWeight expects. FindJoint uses a map of node
 * addresses and, where that map may have gaps, a scan of the list. Write puts out the joint
 * records and then their extra chunks, and Read follows that order, with the level deciding which
 * parts it expects.
 */
#include "c4d_exporter/document/objects/WeightTagData.h"

#include "c4d_exporter/document/data/ItemTreeData.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "c4d_exporter/document/transform/GlobalMatrices.h"

namespace c4d
{
namespace
{
// What a file holds depends on its level: from 1 the object's bind matrix and a leading number in
// each joint record, at exactly 4 the joint bind matrix inside the record, from 5 that matrix in
// an extra chunk, and from 6 a second link after it.
constexpr int32_t c_iFirstJointsLevel = 1;
constexpr int32_t c_iLevelWithJointBind = 4;
constexpr int32_t c_iLevelWithExtraChunk = 5;
constexpr int32_t c_iLevelWithSecondLink = 6;
constexpr int32_t c_iExtraChunkLevel = 1;

constexpr int32_t c_iStrength = 2007;
} // namespace

bool LinkEntry::Write(HyperFile& file) const
{
    return file.WriteValues(m_uStamp, m_cLink, m_iValue);
}

bool LinkEntry::Read(HyperFile& file)
{
    return file.ReadValues(m_uStamp, m_cLink, m_iValue);
}

// Records the joint's global matrix as it is now, then its bone frame and length. If globals is
// given, the matrices come from there and not from the objects. An object of the joint type gets
// its bone from ComputeBone; any other object serves as its own bone.
void WeightJoint::BindTo(BaseObject& joint, GlobalMatrices* globals)
{
    m_cJoint.SetLink(&joint);
    m_cJointBind = globals ? globals->Get(joint) : joint.GetGlobalMatrix();
    if (auto* const data = dynamic_cast<JointObjectData*>(joint.GetNodeData());
        data && joint.GetType() == BaseObject::c_iJointType)
    {
        const GeContainer& parameters = joint.GetDataInstance();
        data->ComputeBone(parameters.GetInt32(JointObjectData::c_iLengthMode),
                          parameters.GetInt32(JointObjectData::c_iAxis), m_cBoneBind, m_fBindLength,
                          globals);
    }
    else
    {
        m_cBoneBind = m_cJointBind;
        m_fBindLength = 0.0;
        for (const BaseObject& child : joint.GetChildren())
        {
            // The first child of the same type sets the length: if it is 10 units away, the length
            // is 10. Without such a child it stays 0.
            if (child.GetType() == joint.GetType())
            {
                const Matrix childGlobal = globals ? globals->Get(child) : child.GetGlobalMatrix();
                m_fBindLength = Length(childGlobal.m_cOffset - m_cJointBind.m_cOffset);
                break;
            }
        }
    }
    // The inverses are not written to files, so code that sets a bind matrix has to set its
    // inverse as well.
    m_cInverseBoneBind = MatrixInverse(m_cBoneBind);
    m_cInverseJointBind = MatrixInverse(m_cJointBind);
}

// The joint bind matrix and the second link are not part of this record; WriteExtraChunk stores
// them.
bool WeightJoint::Write(HyperFile& file) const
{
    if (!file.WriteValues(int32_t{0}, m_cJoint, m_cBoneBind, m_fBindLength) ||
        !m_cWeights.Write(file) || !file.WriteInt32(m_iFlags) || !m_cPointSet.Write(file) ||
        !file.WriteCount(m_vEntries.size()))
    {
        return false;
    }
    return std::ranges::all_of(m_vEntries,
                               [&file](const LinkEntry& entry) { return entry.Write(file); });
}

bool WeightJoint::WriteExtraChunk(HyperFile& file) const
{
    return file.WriteChunkStart(c_iExtraChunk, c_iExtraChunkLevel) &&
           file.WriteValues(m_cJointBind, m_cSecondLink) && file.WriteChunkEnd();
}

bool WeightJoint::Read(HyperFile& file, int32_t level)
{
    if (int32_t ignored = 0; level >= c_iFirstJointsLevel && !file.ReadInt32(ignored))
    {
        return false;
    }
    size_t entryCount = 0;
    if (!file.ReadValues(m_cJoint, m_cBoneBind, m_fBindLength) || !m_cWeights.Read(file) ||
        !file.ReadInt32(m_iFlags) || !m_cPointSet.Read(file) || !file.ReadCount(entryCount, 3))
    {
        return false;
    }
    m_vEntries.assign(entryCount, {});
    if (!std::ranges::all_of(m_vEntries, [&file](LinkEntry& entry) { return entry.Read(file); }))
    {
        return false;
    }
    if (level == c_iLevelWithJointBind && !file.ReadMatrix(m_cJointBind))
    {
        return false;
    }
    // Older records know only the bone's matrix, so it stands in for the joint's. From level 5 on,
    // ReadJointBindChunk sets the joint's matrix and inverse later, if the chunk is there.
    if (level < c_iLevelWithJointBind)
    {
        m_cJointBind = m_cBoneBind;
    }
    m_cInverseBoneBind = MatrixInverse(m_cBoneBind);
    m_cInverseJointBind = MatrixInverse(m_cJointBind);
    return true;
}

bool WeightJoint::CopyTo(WeightJoint& destination, TransArray* translation) const
{
    // A joint whose link leads nowhere becomes an empty record, and the copy still succeeds. The
    // tag's list thus keeps its length, and the other joints keep their indices.
    if (!m_cJoint.GetLink())
    {
        destination = {};
        return true;
    }
    m_cJoint.CopyTo(destination.m_cJoint, translation);
    m_cSecondLink.CopyTo(destination.m_cSecondLink, translation);
    destination.m_cWeights = m_cWeights;
    destination.m_cBoneBind = m_cBoneBind;
    destination.m_cInverseBoneBind = m_cInverseBoneBind;
    destination.m_cJointBind = m_cJointBind;
    destination.m_cInverseJointBind = m_cInverseJointBind;
    destination.m_iFlags = m_iFlags;
    destination.m_fBindLength = m_fBindLength;
    destination.m_cPointSet = m_cPointSet;
    destination.m_vEntries.clear();
    for (const LinkEntry& entry : m_vEntries)
    {
        LinkEntry& copy = destination.m_vEntries.emplace_back();
        entry.m_cLink.CopyTo(copy.m_cLink, translation);
        // The last value belongs to the file the entry came from; a copy starts without it.
        copy.m_uStamp = entry.m_uStamp;
    }
    return true;
}

// Without an owner there is no container to fill, and that counts as success.
bool WeightTagData::Init()
{
    BaseList2D* const owner = GetOwner();
    if (!owner)
    {
        return true;
    }
    GeContainer& parameters = owner->GetDataInstance();
    return parameters.SetFloat(c_iStrength, 1.0) &&
           parameters.SetData(c_iJointTree, GeVariant::FromType(ItemTreeData::c_iType)) != nullptr;
}

// Answers the joint's place in the list, or -1. A hit in the map counts only if the record still
// links to this joint, because the key is a bare address that another object may have taken over.
int32_t WeightTagData::FindJoint(const BaseObject& joint) const
{
    if (const auto known = m_mJointIndices.find(&joint);
        known != m_mJointIndices.end() && m_vJoints[known->second]->m_cJoint.GetLink() == &joint)
    {
        return known->second;
    }
    if (m_bIndexComplete)
    {
        return -1;
    }

    // Links of copied joints reach their goals only once the copy is done, after the index.
    for (size_t index = 0; index < m_vJoints.size(); ++index)
    {
        if (m_vJoints[index]->m_cJoint.GetLink() == &joint)
        {
            return static_cast<int32_t>(index);
        }
    }
    return -1;
}

// A joint that is already listed keeps its bind data and its index. The answer is -1 if the owner
// is not a tag, if the tag has no object when the first joint is added, or if memory runs out.
int32_t WeightTagData::AddJoint(BaseObject& joint, GlobalMatrices* globals)
{
    auto* const tag = dynamic_cast<BaseTag*>(GetOwner());
    if (!tag)
    {
        return -1;
    }
    if (const int32_t present = FindJoint(joint); present >= 0)
    {
        return present;
    }
    // The object's bind matrix is taken only while the list is empty, so joints added later share
    // the one taken with the first.
    if (m_vJoints.empty())
    {
        const BaseObject* const object = tag->GetObject();
        if (!object)
        {
            return -1;
        }
        m_cBind = object->GetGlobalMatrix();
        m_cInverseBind = MatrixInverse(m_cBind);
    }

    // The list grows before the index, so that a tag without memory for either is as it was.
    const auto add = [&]
    {
        MakeRoomForOne(m_vJoints);
        auto record = std::make_unique<WeightJoint>();
        record->BindTo(joint, globals);
        const auto index = static_cast<int32_t>(m_vJoints.size());
        // An entry for this address may be left over from a joint that is gone, so it has to be
        // overwritten and not kept.
        m_mJointIndices.insert_or_assign(&joint, index);
        m_vJoints.push_back(std::move(record));
        return index;
    };
    return AnswerWithoutMemory(-1, add);
}

// The joint is an index as AddJoint answers it. A weight that rounds to 0 also gives true, though
// it removes the point.
bool WeightTagData::SetWeight(int32_t joint, int32_t point, double weight)
{
    // A joint the tag does not list, or a point before the first, is the caller's mistake.
    if (joint < 0 || static_cast<size_t>(joint) >= m_vJoints.size() || point < 0)
    {
        return false;
    }
    return AnswerWithoutMemory(false,
                               [&]
                               {
                                   m_vJoints[joint]->m_cWeights.SetWeight(point, weight);
                                   return true;
                               });
}

// Answers null when no joint is selected and also when several are, so callers act only on a
// single selection.
WeightJoint* WeightTagData::GetSelectedJoint() const
{
    WeightJoint* selected = nullptr;
    for (const auto& joint : m_vJoints)
    {
        if ((joint->m_iFlags & WeightJoint::c_iFlagSelected) != 0)
        {
            if (selected)
            {
                return nullptr;
            }
            selected = joint.get();
        }
    }
    return selected;
}

bool WeightTagData::GetParameter(const ParamPath& path, GeVariant& value) const
{
    if (path.GetLevel(0).m_iId != c_iSelectedJointLink)
    {
        return false;
    }
    // The empty link is set first, so that a caller gets one even if there is no single selected
    // joint.
    value = GeAliasLink();
    if (const WeightJoint* const selected = GetSelectedJoint())
    {
        value = selected->m_cSecondLink;
    }
    return true;
}

// For this id the answer is true even when nothing changes, which happens if the value holds no
// link or if not exactly one joint is selected.
bool WeightTagData::SetParameter(const ParamPath& path, const GeVariant& value)
{
    if (path.GetLevel(0).m_iId != c_iSelectedJointLink)
    {
        return false;
    }
    const GeAliasLink* const link = value.GetAliasLink();
    if (WeightJoint* const selected = GetSelectedJoint(); selected && link)
    {
        link->CopyTo(selected->m_cSecondLink, nullptr);
    }
    return true;
}

void WeightTagData::Write(HyperFile& file)
{
    // After the first failure the remaining writes are skipped, and the file gets its error once
    // at the end.
    bool written = file.WriteCount(m_vJoints.size()) && file.WriteMatrix(m_cBind);
    for (const auto& joint : m_vJoints)
    {
        written = written && joint->Write(file);
    }
    for (const auto& joint : m_vJoints)
    {
        written = written && joint->WriteExtraChunk(file);
    }
    if (!written)
    {
        file.SetError(FileError::Write);
    }
}

bool WeightTagData::Read(HyperFile& file, int32_t, int32_t level)
{
    m_iReadLevel = level;
    m_vJoints.clear();
    m_mJointIndices.clear();
    m_bIndexComplete = true;
    size_t count = 0;
    if (!file.ReadCount(count, 8))
    {
        return false;
    }
    if (level >= c_iFirstJointsLevel)
    {
        if (!file.ReadMatrix(m_cBind))
        {
            return false;
        }
        m_cInverseBind = MatrixInverse(m_cBind);
    }
    for (size_t index = 0; index < count; ++index)
    {
        auto joint = std::make_unique<WeightJoint>();
        if (!joint->Read(file, level))
        {
            return false;
        }
        m_vJoints.push_back(std::move(joint));
    }
    // The chunks come after the last record, not after the record they belong to, so they need a
    // second pass in list order.
    if (level >= c_iLevelWithExtraChunk)
    {
        for (const auto& joint : m_vJoints)
        {
            if (!ReadJointBindChunk(file, *joint, level))
            {
                return false;
            }
        }
    }
    for (size_t index = 0; index < m_vJoints.size(); ++index)
    {
        if (const GeListNode* const node = m_vJoints[index]->m_cJoint.GetLink())
        {
            // If two records link to the same joint, the first keeps the entry, which is also what
            // the scan in FindJoint would answer.
            m_mJointIndices.try_emplace(node, static_cast<int32_t>(index));
        }
    }
    return true;
}

bool WeightTagData::ReadJointBindChunk(HyperFile& file, WeightJoint& joint, int32_t level)
{
    // A record without an extra chunk is read on without one; the value there belongs to what
    // follows (mostly the end of the tag's data), so it stays in the file.
    ValueCode code = {};
    if (!file.PeekValueHeader(code) || code != ValueCode::ChunkStart)
    {
        return true;
    }
    file.ReadValueHeader(code);
    int32_t id = 0;
    int32_t chunkLevel = 0;
    if (!file.ReadChunkHeader(id, chunkLevel) || !file.Require(id == WeightJoint::c_iExtraChunk) ||
        !file.ReadMatrix(joint.m_cJointBind))
    {
        return false;
    }
    if (level >= c_iLevelWithSecondLink && !joint.m_cSecondLink.Read(file))
    {
        return false;
    }
    joint.m_cInverseJointBind = MatrixInverse(joint.m_cJointBind);
    // Whatever else the chunk holds is passed over, so that reading goes on behind it.
    return file.SkipToChunkEnd();
}

// The address map is not copied, since its keys are the joints of the source. The copy starts with
// an empty map marked as incomplete, which makes FindJoint scan the links instead.
bool WeightTagData::CopyTo(PrivateChunk& destination, uint32_t, TransArray* translation) const
{
    auto* const copy = dynamic_cast<WeightTagData*>(&destination);
    if (!copy)
    {
        return false;
    }
    copy->m_cBind = m_cBind;
    copy->m_cInverseBind = m_cInverseBind;
    copy->m_vJoints.clear();
    copy->m_mJointIndices.clear();
    copy->m_bIndexComplete = false;
    for (const auto& joint : m_vJoints)
    {
        auto duplicate = std::make_unique<WeightJoint>();
        joint->CopyTo(*duplicate, translation);
        copy->m_vJoints.push_back(std::move(duplicate));
    }
    return true;
}
} // namespace c4d
