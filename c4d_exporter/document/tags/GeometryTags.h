#pragma once

#include "c4d_exporter/document/base/Polygon.h"
#include "c4d_exporter/document/tags/BaseTag.h"

#include <array>
#include <vector>

namespace c4d
{
/// The corners of an object's polygons, as point indices; a triangle repeats its third corner.
class PolygonTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5604;

    PolygonTag() : BaseTag(c_iType) {}

    std::vector<PolygonCorners>& GetPolygons() { return m_vPolygons; }
    const std::vector<PolygonCorners>& GetPolygons() const { return m_vPolygons; }

    /// Keeps the polygons that stay and adds zero ones; a count of 0 or less changes nothing.
    bool Resize(int32_t count);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<PolygonCorners> m_vPolygons;
};

/// One corner's texture coordinates in two 32-bit words. Bit 0 of the second word tells the
/// forms apart: clear for a flat (u, v), set for (u, v, w) with shortened mantissas.
struct UVWCell
{
    uint32_t m_uFirst = 0;
    uint32_t m_uSecond = 0;

    bool operator==(const UVWCell&) const = default;
};

using UVWPolygon = std::array<UVWCell, 4>;

/// The texture coordinates at the corners of an object's polygons.
class UVWTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5671;
    static constexpr int32_t c_iChunkLevel = 3;
    static constexpr int32_t c_iFlagParameter = 1000;

    UVWTag() : BaseTag(c_iType) {}

    static UVWCell EncodeUV(const Vector& uvw);

    /// A component of the 16-bit form of old files.
    static double DecodeOldUV(int16_t component);

    std::vector<UVWPolygon>& GetData() { return m_vPolygons; }
    const std::vector<UVWPolygon>& GetData() const { return m_vPolygons; }

    bool Resize(int32_t count);

    /// Unchecked: the tag must be large enough.
    void SetPolygonUVs(int32_t polygon, const Vector& a, const Vector& b, const Vector& c,
                       const Vector& d);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    /// The forms of files before 11600.
    bool ReadOldUVs(HyperFile& file, int32_t level);

    std::vector<UVWPolygon> m_vPolygons;
    int32_t m_iFlag = 0;
};

/// The normals at the corners of an object's polygons, each component in 1/32000.
class NormalTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5711;
    static constexpr double c_fScale = 32000.0;

    using Components = std::array<int16_t, 12>;

    NormalTag() : BaseTag(c_iType) {}

    std::vector<Components>& GetData() { return m_vPolygons; }
    const std::vector<Components>& GetData() const { return m_vPolygons; }

    bool Resize(int32_t count);

    /// Normalises each normal before it is stored, so that any length fits. Unchecked: the tag
    /// must be large enough.
    void SetPolygonNormals(int32_t polygon, const PolygonNormals& normals);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<Components> m_vPolygons;
};

/// One value at each point of an object.
class VertexMapTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5682;

    VertexMapTag() : BaseTag(c_iType) {}

    std::vector<float>& GetData() { return m_vValues; }
    const std::vector<float>& GetData() const { return m_vValues; }

    bool Resize(int32_t count);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<float> m_vValues;
};

/// How the points of a spline fall into segments.
class SegmentTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5672;

    struct Segment
    {
        int32_t m_iCount = 0;
        bool m_bClosed = false;

        bool operator==(const Segment&) const = default;
    };

    SegmentTag() : BaseTag(c_iType) {}

    std::vector<Segment>& GetSegments() { return m_vSegments; }
    const std::vector<Segment>& GetSegments() const { return m_vSegments; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<Segment> m_vSegments;
};
} // namespace c4d
