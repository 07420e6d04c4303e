#pragma once

#include "c4d_exporter/document/base/Vector.h"
#include "c4d_exporter/document/nodes/GeListNode.h"

#include <vector>

namespace c4d
{
/// The points of an object, or of one key of its point animation.
class PointTag : public GeListNode
{
public:
    static constexpr int32_t c_iType = 5600;

    int32_t GetType() const override { return c_iType; }

    std::vector<Vector>& GetPoints() { return m_vPoints; }
    const std::vector<Vector>& GetPoints() const { return m_vPoints; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<Vector> m_vPoints;
};

struct Tangent
{
    Vector m_cLeft;
    Vector m_cRight;

    bool operator==(const Tangent&) const = default;
};

/// The tangents at the points of a spline.
class TangentTag : public GeListNode
{
public:
    static constexpr int32_t c_iType = 5617;

    int32_t GetType() const override { return c_iType; }

    std::vector<Tangent>& GetTangents() { return m_vTangents; }
    const std::vector<Tangent>& GetTangents() const { return m_vTangents; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<Tangent> m_vTangents;
};
} // namespace c4d
