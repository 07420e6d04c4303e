#pragma once

#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/base/Polygon.h"
#include "c4d_exporter/document/joints/JointPolygonMode.h"
#include "c4d_exporter/document/nodes/GeAliasLink.h"
#include "c4d_exporter/document/nodes/NodeData.h"

#include <memory>
#include <vector>

namespace c4d
{
class BaseObject;
class GlobalMatrices;

/// The data of a joint: the bone it draws and what it keeps of the mesh it was bound to.
class JointObjectData : public NodeData
{
public:
    static constexpr int32_t c_iType = 1019362;
    static constexpr int32_t c_iDiskType = 1001091;
    static constexpr int32_t c_iChunkLevel = 5;
    static constexpr uint32_t c_uNoChecksum = 0xFFFFFFFF;

    // Parameters
    static constexpr int32_t c_iDisplay = 2001;
    static constexpr int32_t c_iAxis = 2002;
    static constexpr int32_t c_iDisplayMode = 2003;
    static constexpr int32_t c_iCustomWidth = 2004;
    static constexpr int32_t c_iParam2006 = 2006;
    static constexpr int32_t c_iLength = 2007;
    static constexpr int32_t c_iLengthMode = 2008;
    static constexpr int32_t c_iWidthMode = 2009;

    /// The width of a bone of `length`.
    double GetRadius(double length) const;

    /// The matrix of the joint's bone, whose Z axis runs along it, and its length, as the
    /// length mode and bone axis ask. Global matrices come from `globals` when it is given.
    void ComputeBone(int32_t lengthMode, int32_t axis, Matrix& bone, double& length,
                     GlobalMatrices* globals = nullptr) const;

    int32_t GetDiskType() const override { return c_iDiskType; }
    int32_t GetChunkLevel() const override { return c_iChunkLevel; }
    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

    /// The bone's length, as its length mode has it; other parameters are the object's.
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;

    /// Setting the length moves the joint, or its first child joint, along the bone, unless the
    /// length is stored as it is. The display mode enters or leaves polygon mode, and whatever
    /// shapes the bone brings the joint's own geometry up to date; the object stores those.
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    /// What the joint keeps for its polygon display mode.
    SJointPolygonMode& GetPolygonMode() { return m_sPolygonMode; }
    const SJointPolygonMode& GetPolygonMode() const { return m_sPolygonMode; }

private:
    /// Moves the joint, or its first child joint, so that the bone has the length, and stores it;
    /// nothing for a joint without length.
    void SetLength(double length);

    /// The parent joint, when it has joint data; null otherwise.
    BaseObject* GetParentJoint() const;

    int32_t m_iDataLevel = c_iChunkLevel;
    SJointPolygonMode m_sPolygonMode;
    std::unique_ptr<GeAliasLink> m_pFirstLink;
    std::unique_ptr<GeAliasLink> m_pLink; ///< The one that is written.
};

/// The points of one deformed object as they were when it was bound.
struct SkinBinding
{
    static constexpr uint32_t c_uNoStamp = 0xFFFFFFFF;

    GeAliasLink m_cObject;
    uint32_t m_uStamp = c_uNoStamp;
    std::vector<Vector> m_vPoints;
};

/// The data of a skin, which deforms the object it lies under by the joints of its weight tags.
class SkinObjectData : public NodeData
{
public:
    static constexpr int32_t c_iType = 1019363;
    static constexpr int32_t c_iChunkLevel = 1;

    std::vector<SkinBinding>& GetBindings() { return m_vBindings; }

    int32_t GetChunkLevel() const override { return c_iChunkLevel; }
    bool Init() override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

    /// A failed write of the count or of an entry stops and fails the file.
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

    /// Switching the skin on binds the objects of its weight tags anew, and puts every bound
    /// object back into the pose it was bound in. The parameter itself is the object's.
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    // Parameters
    static constexpr int32_t c_iOff = 2005;
    static constexpr int32_t c_iStrength = 2006;
    static constexpr int32_t c_iWeightTags = 2004;

private:
    /// The objects of the weight tags that the skin lists, each once.
    std::vector<BaseObject*> CollectWeightedObjects() const;

    std::vector<SkinBinding> m_vBindings;
};
} // namespace c4d
