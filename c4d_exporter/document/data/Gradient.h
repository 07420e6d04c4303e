#pragma once

#include "c4d_exporter/document/data/GeContainer.h"

namespace c4d
{
struct GradientKnot
{
    Vector m_cColor;
    double m_fBrightness = 0.0;
    double m_fPosition = 0.0;
    double m_fBias = 0.0;
};

/// A colour ramp, with an optional second ramp for its alpha. Settings and knots live in a
/// container.
class Gradient
{
public:
    static constexpr int32_t c_iType = 1000481;
    static constexpr int32_t c_iLevel = 1;

    /// The ID under which `SetData` takes a `Mode`. The mode itself is not written.
    static constexpr int32_t c_iModeId = 1002;

    enum Mode : int32_t
    {
        Color = 0,
        Alpha = 1, ///< Knots are grey.
        ColorWithAlpha = 2,
    };

    Gradient() { FlushKnots(); }

    const GeContainer& GetData() const { return m_cData; }
    void SetData(int32_t id, const GeVariant& value);

    /// Null unless there is a separate ramp for the alpha.
    Gradient* GetAlphaGradient() { return m_pAlpha.get(); }

    void FlushKnots();
    int GetKnotCount() const;

    /// Answers the knot's place, or -1 for a gradient that was stored without a knot list.
    int InsertKnot(const GradientKnot& knot);

    bool CopyTo(Gradient& destination, TransArray* translation) const;
    bool operator==(const Gradient& other) const;
    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file, int32_t level);

private:
    void SetMode(int32_t mode);

    GeContainer m_cData;
    std::unique_ptr<Gradient> m_pAlpha;
    bool m_bAlphaMode = false;
};
} // namespace c4d
