#pragma once

#include "math/RandomStream.h"
#include "tools/tree_texture_maker/Maps.h"

#include <QLineF>
#include <QPainter>

/// A kind of leaf, needle or leaflet.
struct SBladeStyle
{
    /// Half the width as a share of the length, from the foot (0) to the tip (1).
    float (*m_pfnOutline)(float along);

    KivVec3 m_vecDark; ///< Each blade takes a colour between these two.
    KivVec3 m_vecLight;
    int m_iVeinPairs = 0;
};

/// Paints stems and blades into a colour map and a normal map at once. Positions are pixels from
/// the top left; later strokes cover earlier ones.
class CFoliageCanvas
{
public:
    CFoliageCanvas(int width, int height);

    void PaintStem(const QLineF& line, float width, const KivVec3& color);

    /// A blade folded along its midrib, which runs from the line's start to its end.
    void PaintBlade(const QLineF& midrib, const SBladeStyle& style);

    float Random(float min, float max) { return m_cRandom.Range(min, max); }

    SMaps Finish();

private:
    void PaintVeins(const QLineF& midrib, const SBladeStyle& style, const KivVec3& color);

    SMaps m_sMaps;
    QPainter m_cColorPainter;
    QPainter m_cNormalPainter;
    CRandomStream m_cRandom;
};
