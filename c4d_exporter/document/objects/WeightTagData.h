#pragma once

#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/nodes/GeAliasLink.h"
#include "c4d_exporter/document/nodes/NodeData.h"
#include "c4d_exporter/document/objects/WeightMaps.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace c4d
{
class BaseObject;
class BaseTag;
class GlobalMatrices;

/// A link with a stamp and a value, as joints keep them.
struct LinkEntry
{
    static constexpr uint32_t c_uNoStamp = 0xFFFFFFFF;

    GeAliasLink m_cLink;
    uint32_t m_uStamp = c_uNoStamp;
    int32_t m_iValue = 0; ///< Carried by writing and reading only; copies leave it out.

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);
};

/// One joint of a weight tag: the joint, its state when it was bound, and its weights.
struct WeightJoint
{
    static constexpr int32_t c_iExtraChunk = 1021281;
    static constexpr int32_t c_iFlagSelected = 0x1;

    GeAliasLink m_cJoint;
    GeAliasLink m_cSecondLink;
    Matrix m_cBoneBind;
    Matrix m_cInverseBoneBind;
    Matrix m_cJointBind;
    Matrix m_cInverseJointBind;
    double m_fBindLength = 0.0;
    JointWeightMap m_cWeights;
    int32_t m_iFlags = 0;
    PointIndexSet m_cPointSet;
    std::vector<LinkEntry> m_vEntries;

    /// Joins the joint and takes its bind state, with global matrices from `globals` if given.
    void BindTo(BaseObject& joint, GlobalMatrices* globals = nullptr);

    bool Write(HyperFile& file) const;
    bool WriteExtraChunk(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);

    /// Without a table, the links reach the same nodes.
    bool CopyTo(WeightJoint& destination, TransArray* translation) const;
};

/// The data of a weight tag: the joints that deform the tag's object, with a weight each on its
/// points. A joint's index is its place in the order of adding.
class WeightTagData : public NodeData
{
public:
    static constexpr int32_t c_iChunkLevel = 6;
    static constexpr int32_t c_iNotRead = -1;

    // Parameters of the tag
    static constexpr int32_t c_iSelectedJointLink = 2008;
    static constexpr int32_t c_iJointTree = 2009;

    /// The joint's index; the existing one for a joint that is there, -1 on failure. For many
    /// joints of a tree that stays put, `globals` saves walking up to the root for each.
    int32_t AddJoint(BaseObject& joint, GlobalMatrices* globals = nullptr);

    /// -1 when the node is none of the joints.
    int32_t FindJoint(const BaseObject& joint) const;

    size_t GetJointCount() const { return m_vJoints.size(); }
    WeightJoint& GetJoint(size_t index) { return *m_vJoints.at(index); }
    const WeightJoint& GetJoint(size_t index) const { return *m_vJoints.at(index); }

    /// False, and nothing changed, for a joint index the tag does not have or a negative point.
    bool SetWeight(int32_t joint, int32_t point, double weight);

    const Matrix& GetBindMatrix() const { return m_cBind; }

    int32_t GetChunkLevel() const override { return c_iChunkLevel; }
    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

private:
    /// The one joint marked selected; null for none or several.
    WeightJoint* GetSelectedJoint() const;

    /// The joint's bind matrix and second link, which follow all joints.
    static bool ReadJointBindChunk(HyperFile& file, WeightJoint& joint, int32_t level);

    Matrix m_cBind;
    Matrix m_cInverseBind;
    int32_t m_iReadLevel = c_iNotRead;
    std::vector<std::unique_ptr<WeightJoint>> m_vJoints;
    std::unordered_map<const GeListNode*, int32_t> m_mJointIndices;
    /// False on a copy, whose links reach their joints only after the index was made.
    bool m_bIndexComplete = true;
};
} // namespace c4d
