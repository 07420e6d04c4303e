#pragma once

#include "c4d_exporter/document/transform/GlobalMatrices.h"

#include <map>
#include <memory>
#include <vector>

struct SBone;
struct SGroupedMesh;

namespace c4d
{
class BaseDocument;
class BaseObject;
class PolygonObject;
class WeightTagData;
} // namespace c4d

/// The joints of one level's bones, and the binding of its objects to them.
///
/// Every bone gets a start joint and an end joint below it; a bone that starts where its parent
/// ends takes the parent's end joint as its start. Parents are found by ID, so a level that holds
/// only some of the bones still links them rightly; a bone whose parent is missing hangs under
/// the "Skeleton" joint, as roots do.
class CC4DSkeleton
{
public:
    /// Appends the "Skeleton" joint with all joints below it to `parent`.
    CC4DSkeleton(c4d::BaseDocument& document, c4d::BaseObject& parent,
                 const std::vector<SBone>& bones);

    /// Puts a skin below the object and a weight tag on it that lists every joint, and answers
    /// the tag's data; null when that cannot be made.
    c4d::WeightTagData* Bind(c4d::PolygonObject& object) const;

    /// The index in `weights` of the joint that moves the points of a bone; 0, the "Skeleton"
    /// joint, for -1 and for an ID that names no bone of the level.
    int32_t GetJointIndex(int boneId) const;

private:
    struct SBoneJoints
    {
        c4d::BaseObject* start = nullptr;
        c4d::BaseObject* end = nullptr;
    };

    c4d::BaseDocument& m_cDocument;
    mutable c4d::GlobalMatrices m_cGlobals;   ///< Of the joints, which stay put once placed.
    std::map<int, SBoneJoints> m_mapJoints;   ///< By bone ID; -1 holds the "Skeleton" joint.
    std::map<int, int32_t> m_mapStartIndices; ///< By bone ID, into each weight tag's joints.
};
