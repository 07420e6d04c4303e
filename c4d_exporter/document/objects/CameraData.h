#pragma once

#include "c4d_exporter/document/nodes/NodeData.h"

namespace c4d
{
/// The data of cameras, whose settings are all parameters of the object.
class CameraObjectData : public NodeData
{
public:
    static constexpr int32_t c_iType = 5103;

    /// Fails without an owner.
    bool Init() override;

    /// Those that follow from others, such as the fields of view; the rest are the object's.
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;
};
} // namespace c4d
