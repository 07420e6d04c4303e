#pragma once

#include "scene/ViewRecord.h"
#include "tests/gl_support/OffscreenGl.h"
#include "tests/vevozev/support/ModelFixture.h"

/// A model with the shipped shaders, and a camera that draws it as a viewport would.
class CDrawingTest : public testing::Test, public CModelFixture
{
protected:
    explicit CDrawingTest(int pixels = 128);
    ~CDrawingTest() override;

    /// Looks at `target` without perspective, and shows `reach` units to either side of it.
    void LookAt(const KivVec3& target, const KivVec3& direction, float reach);

    /// Draws a frame over the background, and expects no error.
    void DrawFrame();

    /// One upright trunk at the origin, 20 long.
    CGenerator& AddTrunk();

    /// Makes it the only one of the generator's list, such as "Materials:Branch".
    void SetMaterial(CGenerator& generator, const std::string& list, int material);

    SPixel PixelAt(const KivVec3& point) const;

    COffscreenGl m_cGl;
    SViewRecord m_sView;
    KivVec3 m_vecBackground;
};
