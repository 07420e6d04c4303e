#pragma once

#include "c4d_exporter/document/nodes/BaseList2D.h"

#include <array>

namespace c4d
{
/// A display layer that objects, tags and materials link to; its children are layers.
class LayerObject : public BaseList4D
{
public:
    static constexpr int32_t c_iType = 100004801;
    static constexpr int32_t c_iSettingsChunk = 110313;
    static constexpr int32_t c_iSettingsLevel = 1;

    // Parameters: the switches from 1000 on, then the colour
    static constexpr int32_t c_iFirstSwitch = 1000;
    static constexpr int32_t c_iColor = 1009;

    /// Setting switch 1000 mirrors it into this bit of the document.
    static constexpr unsigned c_uDocumentBit = 32;

    LayerObject();

    RootLayer& GetChildren() const { return static_cast<RootLayer&>(*GetChildList()); }

    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

private:
    /// Parameters 1000 to 1008.
    std::array<int32_t, 9> m_aSwitches = {0, 1, 1, 1, 0, 1, 1, 1, 1};
    Vector m_cColor{1.0, 1.0, 1.0};
};
} // namespace c4d
