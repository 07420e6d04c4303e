/*
 * Turns a flat list of bones into a tree of joints in the document, then ties polygon objects to
 * those joints. The constructor does all the placing and numbers the joints by walking
 * `m_mapJoints`. `Bind` later walks the same map in the same order for each weight tag, and
 * `GetJointIndex` answers from the numbers stored at the start. The map must therefore stay as the
 * constructor left it, and the document must outlive the skeleton.
 */
#include "c4d_exporter/exporter/C4DSkeleton.h"

#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/objects/JointData.h"
#include "c4d_exporter/document/objects/WeightTagData.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/tags/BaseTag.h"
#include "c4d_exporter/document/transform/ObjectPlacement.h"
#include "common_source/Lod.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
using c4d::BaseObject;

// Sorts ahead of bone IDs from 0 up in `m_mapJoints`, which is what gives the "Skeleton" joint
// index 0.
constexpr int c_iSkeletonId = -1;
constexpr int32_t c_iSkinType = 1019363;

/// Closer than this (squared), a bone starts at its parent's end.
constexpr float c_fJoinDistanceSquared = 0.001f;

c4d::Vector ToVector(const KivVec3& vector)
{
    return {vector.x, vector.y, vector.z};
}

// The document takes the joint over, so the pointer answered is only borrowed; null when the joint
// could not be allocated.
BaseObject* AppendJoint(c4d::BaseDocument& document, BaseObject& parent, const std::string& name)
{
    std::unique_ptr<BaseObject> joint = BaseObject::Alloc(BaseObject::c_iJointType);
    if (joint == nullptr)
    {
        return nullptr;
    }
    joint->SetName(c4d::WideString::FromText(name));
    return &document.InsertObject(std::move(joint), &parent, nullptr);
}

} // namespace

CC4DSkeleton::CC4DSkeleton(c4d::BaseDocument& document, BaseObject& parent,
                           const std::vector<SBone>& bones)
    : m_cDocument(document)
{
    BaseObject* skeleton = AppendJoint(document, parent, "Skeleton");
    m_mapJoints[c_iSkeletonId] = {nullptr, skeleton};
    if (skeleton == nullptr)
    {
        return;
    }

    std::unordered_map<int, const SBone*> bonesById;
    for (const SBone& bone : bones)
    {
        // Of bones that share an ID the first one wins, here and in `taken` below, so the later
        // ones get no joints.
        bonesById.emplace(bone.id, &bone);
    }

    const auto place = [&](const SBone& bone)
    {
        const auto parentBone = bonesById.find(bone.parentId);
        // A bone that names itself as its parent counts as a root.
        const bool hasParent = parentBone != bonesById.end() && parentBone->second != &bone;
        BaseObject* start = nullptr;
        KivVec3 origin;
        BaseObject* startParent = skeleton;
        // A parent that got no joints, as in a loop of parents, leaves the bone an orphan.
        const auto parentJoints =
            hasParent ? m_mapJoints.find(parentBone->second->id) : m_mapJoints.end();
        if (parentJoints != m_mapJoints.end() && parentJoints->second.start != nullptr)
        {
            const SBone& parentRecord = *parentBone->second;
            // The limit is a squared distance: a gap of 0.03 gives 0.0009 and joins, a gap of 0.04
            // gives 0.0016 and gets a start joint of its own.
            if (DistanceSquared(bone.start, parentRecord.end) <= c_fJoinDistanceSquared)
            {
                start = parentJoints->second.end;
            }
            else
            {
                startParent = parentJoints->second.start;
                origin = parentRecord.start;
            }
        }
        if (start == nullptr && startParent != nullptr)
        {
            start = AppendJoint(document, *startParent, "");
            if (start != nullptr)
            {
                // Positions are relative to the joint above: with the parent's start at (0, 0, 2),
                // a bone that starts at (0, 1, 5) is put at (0, 1, 3).
                c4d::SetRelPos(*start, ToVector(bone.start - origin));
            }
        }
        if (start == nullptr)
        {
            return;
        }

        const std::string name = "Bone_" + std::to_string(bone.id);
        // A start taken over from the parent was called "Bone_1_End" until now and had width mode
        // 0; here it gets the child's name and mode. Of several children that share it, the last
        // one placed names it.
        start->SetName(c4d::WideString::FromText(name));
        start->SetParameterById(c4d::JointObjectData::c_iWidthMode, c4d::GeVariant(int32_t{1}));
        BaseObject* end = AppendJoint(document, *start, name + "_End");
        if (end != nullptr)
        {
            end->SetParameterById(c4d::JointObjectData::c_iWidthMode, c4d::GeVariant(int32_t{0}));
            end->SetParameterById(c4d::JointObjectData::c_iCustomWidth,
                                  c4d::GeVariant(double{bone.radius}));
            c4d::SetRelPos(*end, ToVector(bone.end - bone.start));
        }
        m_mapJoints[bone.id] = {start, end};
    };

    // A parent must have its joints before its children, whatever the order of the list: climb
    // from each bone through the parents not yet taken, then place them from the top down. A chain
    // may be as long as the bones, so the climb keeps its own list rather than nesting calls.
    std::unordered_set<int> taken;
    std::vector<const SBone*> climb;
    for (const SBone& bone : bones)
    {
        // With bone 3 below 2 below 1, listed in that order, the first climb collects 3, 2, 1 and
        // places 1, 2, 3; the later turns of 2 and 1 find them taken. Marking on the way up also
        // ends a loop of parents.
        for (const SBone* up = &bone; up != nullptr && taken.insert(up->id).second;)
        {
            climb.push_back(up);
            const auto parentBone = bonesById.find(up->parentId);
            up = parentBone == bonesById.end() || parentBone->second == up ? nullptr
                                                                           : parentBone->second;
        }
        for (; !climb.empty(); climb.pop_back())
        {
            place(*climb.back());
        }
    }

    // Every weight tag lists the joints in this order, so the indices are the same on all.
    int32_t index = 0;
    std::unordered_map<const BaseObject*, int32_t> indices;
    for (const auto& [id, joints] : m_mapJoints)
    {
        for (const BaseObject* joint : {joints.start, joints.end})
        {
            // A shared joint is numbered once, at its first appearance. If bone 2 starts at the
            // end of bone 1, "Skeleton" is 0, the joints of bone 1 are 1 and 2, and those of bone
            // 2 are 2 and 3, so bone 2 maps to 2.
            if (joint != nullptr && indices.emplace(joint, index).second)
            {
                ++index;
            }
        }
        if (id != c_iSkeletonId && joints.start != nullptr)
        {
            m_mapStartIndices[id] = indices.at(joints.start);
        }
    }
}

// A skin that cannot be allocated is passed over and the tag is still made; only a missing tag or
// tag data answers null. `m_cGlobals` is shared by all calls, so the joints must not move between
// them.
c4d::WeightTagData* CC4DSkeleton::Bind(c4d::PolygonObject& object) const
{
    if (std::unique_ptr<BaseObject> skin = BaseObject::Alloc(c_iSkinType))
    {
        m_cDocument.InsertObject(std::move(skin), &object, nullptr);
    }

    c4d::BaseTag* tag = object.MakeTag(c4d::BaseTag::c_iWeightType);
    auto* weights =
        tag == nullptr ? nullptr : dynamic_cast<c4d::WeightTagData*>(tag->GetNodeData());
    if (weights == nullptr)
    {
        return nullptr;
    }
    for (const auto& [id, joints] : m_mapJoints)
    {
        for (BaseObject* joint : {joints.start, joints.end})
        {
            if (joint != nullptr)
            {
                weights->AddJoint(*joint, &m_cGlobals);
            }
        }
    }
    return weights;
}

int32_t CC4DSkeleton::GetJointIndex(int boneId) const
{
    // A bone whose start joint could not be made has no entry either, so its points also go to
    // index 0.
    const auto found = m_mapStartIndices.find(boneId);
    return found == m_mapStartIndices.end() ? 0 : found->second;
}
