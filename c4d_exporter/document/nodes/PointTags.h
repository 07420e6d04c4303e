#pragma once

#include "c4d_exporter/document/base/Vector.h"
#include "c4d_exporter/document/tags/BaseTag.h"

#include <vector>

namespace c4d
{
/// The points of an object, or of one key of its point animation.
class PointTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5600;

    PointTag() : BaseTag(c_iType) {}

    std::vector<Vector>& GetPoints() { return m_vPoints; }
    const std::vector<Vector>& GetPoints() const { return m_vPoints; }

    /// Keeps the points that stay and adds zero points.
    bool Resize(int32_t count);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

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
class TangentTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5617;

    TangentTag() : BaseTag(c_iType) {}

    std::vector<Tangent>& GetTangents() { return m_vTangents; }
    const std::vector<Tangent>& GetTangents() const { return m_vTangents; }

    /// Drops the old tangents for as many zero ones.
    bool Resize(int32_t count);

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    std::vector<Tangent> m_vTangents;
};
} // namespace c4d
