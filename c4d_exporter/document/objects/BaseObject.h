#pragma once

#include "c4d_exporter/document/base/Matrix.h"
#include "c4d_exporter/document/base/Polygon.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"
#include "c4d_exporter/document/nodes/NodeData.h"

namespace c4d
{
class BaseTag;

/// The placement of an object in its parent's space: the relative transform that is edited, the
/// base transform that it applies on, and the local transform that combines them, as values and
/// as the local matrix. Rotations are Euler angles in radians, in the rotation order.
struct ObjectTransform
{
    // Bits of the flags: which part of the base transform is not neutral
    static constexpr uint32_t c_uBasePosition = 0x2;
    static constexpr uint32_t c_uBaseRotation = 0x4;
    static constexpr uint32_t c_uBaseScale = 0x8;

    static constexpr int32_t c_iDefaultRotationOrder = 6;

    Matrix m_cLocalMatrix; ///< Valid unless dirty.
    bool m_bLocalDirty = true;
    Vector m_cRelativePosition;             ///< Parameter 903
    Vector m_cRelativeRotation;             ///< 904
    Vector m_cRelativeScale{1.0, 1.0, 1.0}; ///< 905
    Vector m_cBasePosition;                 ///< 917
    Vector m_cBaseScale{1.0, 1.0, 1.0};     ///< 919
    Vector m_cBaseRotation;                 ///< 918
    Vector m_cLocalRotation;                ///< 926
    Vector m_cLocalPosition;                ///< 925
    Vector m_cLocalScale{1.0, 1.0, 1.0};    ///< 927
    Matrix m_cBaseRotationMatrix;
    Matrix m_cInverseBaseRotationMatrix;
    uint32_t m_uFlags = 0;
    int32_t m_iRotationOrder = c_iDefaultRotationOrder; ///< 928
    Matrix m_cRelativeRotationMatrix;

    bool operator==(const ObjectTransform&) const = default;
};

/// A scene object: a node of the object tree, with its tags, its transform and the data of its
/// type. Objects are made by type through `Alloc`, which attaches that data.
class BaseObject : public BaseList4D
{
public:
    static constexpr int32_t c_iPlainType = 5154;
    static constexpr int32_t c_iJointType = 1019362;

    static constexpr int32_t c_iDataChunk = 110064;
    static constexpr int32_t c_iTagsChunk = 110108;
    static constexpr int32_t c_iTransformChunk = 110052;
    static constexpr int32_t c_iTransformLevel = 9;

    // Parameters that the object keeps in members
    static constexpr int32_t c_iParam901 = 901;
    static constexpr int32_t c_iParam902 = 902;
    static constexpr int32_t c_iRelativePosition = 903;
    static constexpr int32_t c_iRelativeRotation = 904;
    static constexpr int32_t c_iRelativeScale = 905;
    static constexpr int32_t c_iParam906 = 906;
    static constexpr int32_t c_iParam907 = 907;
    static constexpr int32_t c_iColor = 908;
    static constexpr int32_t c_iParam909 = 909;
    static constexpr int32_t c_iGlobalPosition = 910;
    static constexpr int32_t c_iGlobalRotation = 911;
    static constexpr int32_t c_iParam912 = 912;
    static constexpr int32_t c_iParam913 = 913;
    static constexpr int32_t c_iBasePosition = 917;
    static constexpr int32_t c_iBaseRotation = 918;
    static constexpr int32_t c_iBaseScale = 919;
    static constexpr int32_t c_iLocalPosition = 925;
    static constexpr int32_t c_iLocalRotation = 926;
    static constexpr int32_t c_iLocalScale = 927;
    static constexpr int32_t c_iRotationOrder = 928;

    explicit BaseObject(int32_t type = c_iPlainType);
    ~BaseObject() override;

    /// An object of the type with the data of its type, initialised; null when the data refuses.
    static std::unique_ptr<BaseObject> Alloc(int32_t type);

    /// The data that objects of the type have, the library's own even for meshes; null for types
    /// without. `known` tells which.
    static std::unique_ptr<NodeData> AllocObjectData(int32_t type, bool& known);

    /// The data that `Alloc` and reading give an object of the type, not initialised.
    static std::unique_ptr<NodeData> MakeDataOfType(int32_t type, bool& known);

    /// That of the node data, or of a plain object without.
    int32_t GetDiskType() const override;

    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;

    /// The data chunk replaces the node data by new data of the stored type, whose defaults the
    /// parameters read before override. Unknown types keep the chunk's bytes.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

    /// With the objects below, whose chunks nest in this one's. A deep hierarchy is walked by a
    /// list of its own, so that it takes no deeper a stack than a flat one.
    void Write(HyperFile& file) final;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    // Tree

    RootObject& GetChildren() const { return static_cast<RootObject&>(*GetChildList()); }
    BaseObject* GetUp() const;
    BaseObject* GetNext() const { return static_cast<BaseObject*>(BaseList2D::GetNext()); }
    BaseObject* GetDown() const { return GetChildren().GetFirst(); }

    // Tags

    RootTag& GetTags() { return m_cTags; }
    const RootTag& GetTags() const { return m_cTags; }

    /// Behind `previous`, or at the front without one. The tag's document is left as it is.
    BaseTag& InsertTag(std::unique_ptr<BaseTag> tag, BaseTag* previous);

    /// A new tag of the type at the end, in the object's document; null when none can be made.
    BaseTag* MakeTag(int32_t type);

    /// The first tag of the type; null without.
    BaseTag* GetTag(int32_t type) const;

    // Data

    NodeData* GetNodeData() const { return m_pData.get(); }

    /// Becomes owned, with the object as its owner. It is not initialised here.
    void SetNodeData(std::unique_ptr<NodeData> data);

    /// The data chunk of an object without node data, kept as read.
    struct RawData
    {
        int32_t m_iLevel = 0;
        MemoryBlock m_vBytes;
    };
    RawData& GetRawData() { return m_sRawData; }

    // Transform

    ObjectTransform& GetTransform() { return m_sTransform; }
    const ObjectTransform& GetTransform() const { return m_sTransform; }

    /// In the parent's space, rebuilt when the transform changed.
    const Matrix& GetLocalMatrix() const;

    /// In the document's space.
    Matrix GetGlobalMatrix() const;

    /// The transform, without the cache, and marks the destination's matrix dirty.
    void CopyTransformTo(BaseObject& destination) const;

    /// Joints among the objects behind this one, or among its children; null when there is none.
    BaseObject* FindNextJoint() const;
    BaseObject* FindChildJoint() const;

protected:
    /// What follows the children: the tags, the transform and the data that comes last.
    virtual void WriteAfterChildren(HyperFile& file);

private:
    /// What precedes the children: the common part and the data chunk.
    void WriteBeforeChildren(HyperFile& file);

    /// Whether the node data follows the transform rather than filling the data chunk.
    bool WritesDataLast() const;
    void WriteTransform(HyperFile& file) const;
    bool ReadDataChunk(HyperFile& file, int32_t level);
    bool ReadTransform(HyperFile& file, int32_t level);
    bool ReadOldTransform(HyperFile& file, int32_t level);

    /// Whether chunks beside the data chunk belong to the node data.
    bool HasDataBesideChunk() const;

    /// The angles of the global matrix nearest to the relative rotation.
    Vector GetGlobalRotation() const;

    /// Parameters that the transform operations take; false for others.
    bool SetTransformParameter(const ParamPath& path, const GeVariant& value);

    mutable ObjectTransform m_sTransform;
    RootTag m_cTags{this};
    int32_t m_iParam901 = 2;
    int32_t m_iParam902 = 2;
    int32_t m_iParam906 = 0; ///< Answered negated.
    int32_t m_iParam909 = 0;
    mutable Vector m_cColor{1.0, 1.0, 1.0}; ///< Clamped by reading.
    int32_t m_iParam907 = 0;
    int32_t m_iParam913 = 0;
    Vector m_cParam912;
    Matrix m_cStoredMatrix; ///< Written with the transform; nothing changes it.
    std::unique_ptr<NodeData> m_pData;
    RawData m_sRawData;
};

/// An object with points, which its point tag holds.
class PointObject : public BaseObject
{
public:
    static constexpr int32_t c_iDiskType = 5156;

    using BaseObject::BaseObject;

    int32_t GetDiskType() const override { return c_iDiskType; }

    /// Null without a point tag.
    Vector* GetPointW() const;
    int32_t GetPointCount() const;
};

/// A polygon mesh: points, and polygons in its polygon tag.
class PolygonObject : public PointObject
{
public:
    static constexpr int32_t c_iType = 5100;
    static constexpr int32_t c_iDiskType = 1001091;

    explicit PolygonObject(int32_t type = c_iType) : PointObject(type) {}

    /// Sized, with zero points and polygons; null when that fails.
    static std::unique_ptr<PolygonObject> Alloc(int32_t pointCount, int32_t polygonCount);

    int32_t GetDiskType() const override { return c_iDiskType; }

    /// Null without a polygon tag.
    PolygonCorners* GetPolygonW() const;
    int32_t GetPolygonCount() const;

    /// A negative count leaves that part. Tags of per-point and per-polygon values follow.
    bool ResizeObject(int32_t pointCount, int32_t polygonCount);
};

/// A spline, whose points are kept as for point objects.
class SplineObject : public PointObject
{
public:
    static constexpr int32_t c_iType = 5101;

    SplineObject();

    int32_t GetDiskType() const override { return c_iType; }

protected:
    /// Its data follows all the rest, since it has no data chunk.
    void WriteAfterChildren(HyperFile& file) override;

public:
    /// Names the spline when the file does not.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
};
} // namespace c4d
