#pragma once

#include "c4d_exporter/document/base/Vector.h"
#include "c4d_exporter/document/base/WideString.h"
#include "c4d_exporter/document/data/LightEffectData.h"
#include "c4d_exporter/document/nodes/NodeData.h"

#include <array>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace c4d
{
/// A photometric description of a light: its intensity by direction, on a grid of vertical and
/// horizontal angles in degrees.
struct IESLight
{
    static constexpr int32_t c_iFormat = 4;

    int32_t m_iValueA = 0;
    int32_t m_iValueB = 0;
    std::array<WideString, 5> m_aTexts;
    int32_t m_iKind = 2;
    Vector m_cVector;
    std::vector<double> m_vVertical;
    std::vector<double> m_vHorizontal;
    std::vector<double> m_vCandela; ///< Row h holds the values of horizontal angle h.
    double m_fMaximum = 0.0;
    double m_fTotal;

    IESLight();

    /// Relative to the maximum; 0 outside the grid.
    double GetIntensity(const Vector& direction) const;

    /// Finds the maximum, and the total over the sphere by sampling.
    void Normalize();

    bool Write(HyperFile& file) const;
    bool Read(HyperFile& file);
};

/// A colour as its brightest component and the colour divided by it; black when nothing is
/// bright. Older files kept the brightness inside the colour.
std::pair<double, Vector> SplitBrightness(const Vector& colour);

/// One element of a light's lens effects.
struct LightElement
{
    double m_fA = 0.0;
    double m_fB = 0.2;
    Vector m_cColor{1.0, 1.0, 1.0};
    int32_t m_iKind = 0;

    bool operator==(const LightElement&) const = default;
};

/// The data of a light, which keeps all its parameters itself rather than in the object.
class LightObjectData : public NodeData
{
public:
    static constexpr int32_t c_iType = 5102;
    static constexpr int32_t c_iChunkLevel = 6;
    static constexpr size_t c_uMaxElements = 40;

    using Value = std::variant<int32_t, double, Vector>;

    LightObjectData();

    /// Preset 1 keeps the elements; others fill them, 2 with its table.
    void SetElementPreset(int32_t preset);

    int32_t GetChunkLevel() const override { return c_iChunkLevel; }
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    // The two switches that parameters reach only negated, kept beside the parameters
    static constexpr int32_t c_iFirstInverted = -1;
    static constexpr int32_t c_iSecondInverted = -2;

    /// A value of the light's sequence in its file: a parameter, or a constant.
    struct Field;

private:
    int32_t GetInt(int32_t id) const;
    double GetFloat(int32_t id) const;
    Vector GetVector(int32_t id) const;
    size_t GetElementCount() const;

    void WriteFields(HyperFile& file, std::span<const Field> fields) const;

    /// Constants are read into `literals`.
    void ReadFields(HyperFile& file, std::span<const Field> fields, std::vector<Value>& literals);

    void UpgradeBefore9420(const std::vector<Value>& literals);

    std::map<int32_t, Value> m_mValues;
    std::array<LightElement, c_uMaxElements> m_aElements;
    LightEffectData m_cEffects;
    std::unique_ptr<IESLight> m_pIes;
};
} // namespace c4d
