/*
 * Gives the focal point its transform properties and draws it as three crossing lines, coloured by
 * whether it is selected and sized by the view's icon settings.
 */
#include "scene/KivFocalPoint.h"

#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "scene/ViewRecord.h"

namespace
{

/// Half the cross's arms, in icon sizes.
constexpr float c_fCrossSize = 0.5f;

} // namespace

KivFocalPoint::KivFocalPoint()
{
    KivBase::SetName("Focal point");
    AddTransformProperties(true, true, false);
    // Minimum and maximum coincide, so the bounds are the origin alone and do not follow the size
    // of the cross.
    SetBoundingBox({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
}

KivGuid KivFocalPoint::GetClassId() const
{
    return {{0x5e0c93a1, 0x4b7f2d08, 0x9a31c6e4, 0x27d8b15f}};
}

void KivFocalPoint::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    if (!view.ShowsOverlays() || !view.ShowsIcon(IsSelected()))
    {
        return;
    }
    // An icon size of 20 at scale 1 gives 10, so each line runs from -10 to 10.
    const float size = c_fCrossSize * view.m_fIconSize * view.m_fIconScale;
    const KivGlAttribGuard state(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    GlColor(IsSelected() ? KivVec3(1.0f, 1.0f, 0.0f) : KivVec3(0.6f, 0.68f, 0.9f));
    const KivGlPrimitiveGuard lines(GL_LINES);
    for (const KivVec3& axis : {c_vecUnitX, c_vecUnitY, c_vecUnitZ})
    {
        GlVertex(axis * -size);
        GlVertex(axis * size);
    }
}
