#pragma once

#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
class BaseMaterial;

/// The presets of the two aspect ratios of a texture projection, by index 1 to 7; 0.0 for others.
double FilmAspectFromIndex(int32_t index);
double PixelAspectFromIndex(int32_t index);

/// The first preset within 0.001 of the value; 0 when none is.
int32_t FilmAspectToIndex(double aspect);
int32_t PixelAspectToIndex(double aspect);

/// Puts a material onto an object, or onto the polygons of a selection tag that it names.
/// Its parameters live in the container; setting one keeps the values derived from it in step.
class TextureTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5616;

    static constexpr int32_t c_iOffsetU = 1000;
    static constexpr int32_t c_iOffsetV = 1001;
    static constexpr int32_t c_iLengthU = 1002;
    static constexpr int32_t c_iLengthV = 1003;
    static constexpr int32_t c_iProjection = 1004;
    static constexpr int32_t c_iRestriction = 1006;
    static constexpr int32_t c_iMaterial = 1010;
    static constexpr int32_t c_iTilesU = 1014;
    static constexpr int32_t c_iTilesV = 1015;
    static constexpr int32_t c_iFilmAspect = 1018;
    static constexpr int32_t c_iPixelAspect = 1020;
    static constexpr int32_t c_iFilmPreset = 10000;
    static constexpr int32_t c_iPixelPreset = 10001;

    TextureTag();

    /// Null unlinks.
    void SetMaterial(BaseMaterial* material);
    BaseMaterial* GetMaterial() const;

    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    /// The settings chunk of older files, and a default name.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

private:
    int32_t m_iProjectionState = 0; ///< Cleared when the projection's placement changes.
    Matrix m_cProjection;
};
} // namespace c4d
