/*
 * Fills and updates the container that holds a texture tag's settings, and converts aspect ratios
 * to and from preset indices through two fixed tables. The constructor puts in the defaults.
 * Setting a parameter first adjusts what depends on it, so a tile count becomes a length and a
 * preset index becomes an aspect ratio. The parameter itself then goes on to BaseTag.
 */
#include "c4d_exporter/document/tags/TextureTag.h"

#include "c4d_exporter/document/scene/Materials.h"

#include <array>
#include <cmath>

namespace c4d
{
namespace
{
constexpr double c_fAspectTolerance = 0.001;

/// The value of each preset, and the value that finds it, where that differs.
struct AspectPreset
{
    double m_fValue;
    double m_fLookup;
};

constexpr std::array<AspectPreset, 7> c_aPixelAspects = {{
    {1.0, 1.0},
    {0.9, 0.9},
    {1.066666666666, 1.0666666666666},
    {1.2, 1.2},
    {1.3333333333333, 1.3333333333333},
    {1.422222222222, 1.42222222222222},
    {2.0, 2.0},
}};

constexpr std::array<AspectPreset, 7> c_aFilmAspects = {{
    {1.0, 1.0},
    {1.3333333333333333, 1.3333333333333333},
    {1.7777777777777777, 1.7777777777777777},
    {1.5, 1.5},
    {1.5555555555555556, 1.5555555555555556},
    {1.85185, 1.85185},
    {2.38888888, 2.3888888},
}};

// The index counts from 1, so film index 2 reads element 1 and gives 1.333. SetParameter takes the
// 0.0 for an index out of range as "no preset".
double FromIndex(const std::array<AspectPreset, 7>& presets, int32_t index)
{
    return index >= 1 && index <= 7 ? presets[index - 1].m_fValue : 0.0;
}

int32_t ToIndex(const std::array<AspectPreset, 7>& presets, double aspect)
{
    for (size_t index = 0; index < presets.size(); ++index)
    {
        // The entries of a table lie further apart than twice the tolerance, so at most one can
        // match. A film aspect of 1.334 finds index 2, while 1.85 is 0.00185 away from 1.85185 and
        // gives 0.
        if (std::abs(aspect - presets[index].m_fLookup) < c_fAspectTolerance)
        {
            return static_cast<int32_t>(index + 1);
        }
    }
    return 0;
}
} // namespace

double FilmAspectFromIndex(int32_t index)
{
    return FromIndex(c_aFilmAspects, index);
}

double PixelAspectFromIndex(int32_t index)
{
    return FromIndex(c_aPixelAspects, index);
}

int32_t FilmAspectToIndex(double aspect)
{
    return ToIndex(c_aFilmAspects, aspect);
}

int32_t PixelAspectToIndex(double aspect)
{
    return ToIndex(c_aPixelAspects, aspect);
}

TextureTag::TextureTag() : BaseTag(c_iType)
{
    GetDataInstance() = {
        {c_iOffsetU, 0.0},
        {c_iOffsetV, 0.0},
        {c_iLengthU, 1.0},
        {c_iLengthV, 1.0},
        {1201, 0.0},
        {1202, 0.0},
        {1012, Vector{100.0, 100.0, 100.0}},
        {1008, int32_t{0}},
        {1009, int32_t{0}},
        {1007, int32_t{1}},
        {1200, int32_t{1}},
        {c_iProjection, int32_t{0}},
        {1005, int32_t{0}},
        {c_iFilmAspect, 1.3333333333},
        {c_iPixelAspect, 1.0},
        {c_iMaterial, GeAliasLink()},
        {1017, GeAliasLink()},
    };
}

void TextureTag::SetMaterial(BaseMaterial* material)
{
    GetDataInstance().SetLink(c_iMaterial, material);
}

BaseMaterial* TextureTag::GetMaterial() const
{
    // The cast gives null when the link leads to something other than a BaseMaterial.
    return dynamic_cast<BaseMaterial*>(GetDataInstance().GetLink(c_iMaterial));
}

bool TextureTag::SetParameter(const ParamPath& path, const GeVariant& value)
{
    GeContainer& parameters = GetDataInstance();
    switch (const int32_t id = path.GetLevel(0).m_iId)
    {
    case 1011:
    case 1012:
    case 1013:
        m_iProjectionState = 0;
        break;
    case c_iTilesU:
    case c_iTilesV:
        // A length is the reciprocal of its tile count: 4 tiles give 0.25. A count of 0 has no
        // reciprocal, so the length stays as it was.
        if (const double tiles = value.GetFloat(); tiles != 0.0)
        {
            parameters.SetFloat(id == c_iTilesU ? c_iLengthU : c_iLengthV, 1.0 / tiles);
        }
        break;
    case c_iFilmPreset:
    case c_iPixelPreset:
    {
        const bool film = id == c_iFilmPreset;
        const double preset =
            film ? FilmAspectFromIndex(value.GetInt32()) : PixelAspectFromIndex(value.GetInt32());
        const int32_t target = film ? c_iFilmAspect : c_iPixelAspect;
        // The comparison is exact, so film index 2 replaces the slightly shorter default
        // 1.3333333333 with the table's value.
        if (preset != 0.0 && preset != parameters.GetFloat(target))
        {
            parameters.SetFloat(target, preset);
        }
        break;
    }
    default:
        break;
    }
    // The cases above end here too, so the base class receives the path and value unchanged.
    return BaseTag::SetParameter(path, value);
}

} // namespace c4d
