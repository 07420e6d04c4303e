/*
 * Wraps a BaseSelect in a tag, with one class for all three kinds of element.
 */
#pragma once

#include "c4d_exporter/document/data/BaseSelect.h"
#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
/// A named set of points, polygons or edges of an object.
class SelectionTag : public BaseTag
{
public:
    static constexpr int32_t c_iPolygonType = 5673;
    static constexpr int32_t c_iPointType = 5674;
    static constexpr int32_t c_iEdgeType = 5701;

    // The type is what tells points, polygons and edges apart, and it is not checked here;
    // BaseTag::Alloc passes one of the three above.
    explicit SelectionTag(int32_t type) : BaseTag(type) {}

    BaseSelect& GetBaseSelect() { return m_cSelection; }
    const BaseSelect& GetBaseSelect() const { return m_cSelection; }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

private:
    BaseSelect m_cSelection;
};
} // namespace c4d
