#pragma once

#include "c4d_exporter/document/animation/CCurve.h"
#include "c4d_exporter/document/data/ParamPath.h"

#include <array>

namespace c4d
{
/// The animation of one parameter of a node, which the path names: a main curve and up to nine
/// further curves, made when asked for. Point-level tracks animate the points of an object and
/// carry the type of their key data.
class CTrack : public BaseList2D
{
public:
    static constexpr int32_t c_iType = 5350;
    static constexpr int32_t c_iPointLevelType = 5353;

    static constexpr int32_t c_iCurvesChunk = 110418;
    static constexpr int32_t c_iCurveChunk = 110415;
    static constexpr int32_t c_iSettingsChunk = 110414;
    static constexpr int32_t c_iTypeChunk = 110064;

    // The kinds of data of point-level tracks
    static constexpr int32_t c_iPointAnimation = 100004812;
    static constexpr int32_t c_iPointAnimationB = 100004822;

    // The kinds of curves
    static constexpr int32_t c_iMainCurve = 1;
    static constexpr int32_t c_iFirstExtraCurve = 2;
    static constexpr int32_t c_iLastExtraCurve = 10;

    // Flags of the node
    static constexpr int32_t c_iFlagOff = 0x20000;
    static constexpr int32_t c_iFlag905 = 0x40000;

    // Parameters
    static constexpr int32_t c_iEnabled = 904;
    static constexpr int32_t c_iParam905 = 905;
    static constexpr int32_t c_iLink = 909;
    static constexpr int32_t c_iValue910 = 910;
    static constexpr int32_t c_iValue911 = 911;

    /// The one-level path of a time track.
    static constexpr int32_t c_iTimeTrackId = -1;

    /// `type` is that of a track as a node: `c_iType` or `c_iPointLevelType`.
    explicit CTrack(int32_t type = c_iType) : BaseList2D(type) {}

    /// A track for the parameter of `node`, named `name`; null without a node. The caller puts it
    /// into the node's tracks.
    static std::unique_ptr<CTrack> Alloc(const BaseList2D* node, const ParamPath& path,
                                         WideString name);

    /// Takes the path, and decides the category by it.
    bool Init(const ParamPath& path);

    const ParamPath& GetPath() const { return m_cPath; }
    int32_t GetCategory() const { return m_iCategory; }
    int32_t GetCustomType() const { return m_iCustomType; }

    /// The extra curve of kinds 2 to 10, made when missing and `create` is set; the main curve
    /// for any other kind.
    CCurve* GetCurve(int32_t kind, bool create);

    /// Also true for the kind of data of a point-level track.
    bool IsInstanceOf(int32_t type) const override;

    std::unique_ptr<BaseList2D> GetClone(uint32_t flags, TransArray* translation) const override;
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
    void Write(HyperFile& file) override;
    bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const override;
    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

private:
    using ExtraCurves = std::array<std::unique_ptr<CCurve>, c_iLastExtraCurve - 1>;

    bool ReadCurves(HyperFile& file, int32_t level);
    bool ReadSettings(HyperFile& file, int32_t level);
    void WriteCurves(HyperFile& file);

    /// Reads a curve chunk into the curve of the kind; an extra curve without keys is dropped.
    bool ReadCurve(HyperFile& file, int32_t kind);

    int32_t m_iCustomType = 0;
    CCurve m_cMainCurve;
    ExtraCurves m_aExtraCurves;
    ParamPath m_cPath;
    int32_t m_iCategory = 0;
    int32_t m_iValue910 = 1;
    int32_t m_iValue911 = 1;
    GeAliasLink m_cLink;
    std::array<int32_t, 4> m_aWords = {-1, -1, -1, -1};
};
} // namespace c4d
