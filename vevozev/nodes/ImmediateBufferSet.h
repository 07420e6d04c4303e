#pragma once

#include "gl/KivImmediateModeBuffer.h"

/// The faces, lines and points of one render pass.
struct SImmediateBufferSet
{
    bool IsEmpty() const
    {
        return m_cSurfaces.IsEmpty() && m_cLines.IsEmpty() && m_cPoints.IsEmpty();
    }

    /// Makes the three buffers ready to draw. Needs a context.
    void Finish();
    void Reset();

    /// The faces are triangles or quads.
    void Draw(bool quads);

    /// Markers are white, with the attributes that the hint shader expects. `wind` moves them.
    void AddMarkerLine(const KivVec3& start, const KivVec3& end, float alpha,
                       const KivVec4& startWind = {}, const KivVec4& endWind = {});
    void AddMarkerPoint(const KivVec3& position, float alpha, const KivVec4& wind = {});

    KivImmediateModeBuffer m_cSurfaces;
    KivImmediateModeBuffer m_cLines;
    KivImmediateModeBuffer m_cPoints;
};
