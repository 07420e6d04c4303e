/*
 * Holds a sphere or capsule as a type, a radius, a height and a transform, and turns these into
 * end points, a bounding box, an XML element and a translucent preview. SetShape folds two end
 * points into a height and a rotation, and GetShape unfolds them again by sending a point on local
 * Z through the transform. OnUpdate renews the box when one of the size properties changes, while
 * drawing and export read the properties afresh at each call.
 */
#include "generation/CollisionObject.h"

#include "core/KivSysApp.h"
#include "generation/ObjectDrawing.h"
#include "generation/PropertyChanges.h"
#include "gl/GlGuards.h"
#include "math/Scalar.h"
#include "model/TreeModel.h"
#include "scene/ViewRecord.h"
#include "xml/KivXMLVector.h"

namespace
{

// These are positions in the list that the constructor gives the Type property, so the two orders
// must stay the same.
constexpr int c_iSphere = 0;
constexpr int c_iCapsule = 1;
constexpr float c_fMinHeight = 0.1f;

/// Axes whose third is the direction, and whose first is square to it and to X.
KivMatrix3 MakeAxesAlong(const KivVec3& direction)
{
    // SetShape hands over a zero direction for a sphere, and no axes can be built from that, so
    // the default matrix stands in.
    if (direction.IsZero())
    {
        return {};
    }

    // Along X itself there is nothing to square with, and Y serves instead.
    KivVec3 side = Cross(direction, c_vecUnitX);
    if (side.IsZero())
    {
        side = Cross(direction, c_vecUnitY);
    }
    // The cross product is shorter the closer the direction lies to X, so it needs normalizing.
    // The second axis does not, being the product of two unit vectors at right angles.
    side = side.Normalized();
    // For direction (0, 0, 1) the side is (0, 1, 0) and the second axis (-1, 0, 0), which keeps
    // the three right-handed.
    return {side, Cross(direction, side), direction};
}

/// Two half spheres with the wall between them, which a sphere lacks.
void DrawCapsule(float radius, float height)
{
    constexpr int slices = 16;
    constexpr int stacksPerHalf = 4;

    // The equator is two rings, one at either end.
    const auto addVertex = [&](int ring, int slice)
    {
        const bool upper = ring > stacksPerHalf;
        // With four stacks per half, rings 0 to 4 climb from -90 to 0 degrees and rings 5 to 9
        // from 0 to 90. The 1 taken off the upper rings puts both 4 and 5 on the equator, where
        // only their height differs.
        const float latitude = c_fHalfPi * (ring - stacksPerHalf - (upper ? 1 : 0)) / stacksPerHalf;
        const float longitude = c_fTwoPi * slice / slices;
        const KivVec3 normal = {std::cos(latitude) * std::cos(longitude),
                                std::cos(latitude) * std::sin(longitude), std::sin(latitude)};
        GlNormal(normal);
        GlVertex(normal * radius + c_vecUnitZ * (upper ? height : 0.0f));
    };

    // Nine bands join the ten rings. The one from ring 4 to ring 5 is the wall, which collapses to
    // nothing at height 0.
    for (int ring = 0; ring <= 2 * stacksPerHalf; ++ring)
    {
        const KivGlPrimitiveGuard band(GL_QUAD_STRIP);
        // The last slice repeats the first, which closes the band.
        for (int slice = 0; slice <= slices; ++slice)
        {
            // The upper vertex goes first, so that the faces run counter-clockwise seen from
            // outside. Draw culls back faces and would show the inside if this were swapped.
            addVertex(ring + 1, slice);
            addVertex(ring, slice);
        }
    }
}

} // namespace

CCollisionObject::CCollisionObject(CTreeModel* model)
    : m_pTreeModel(model), m_pType(AddProperty("Collision object:Type", KPT_INTEGER, KPF_SAVED)),
      m_pRadius(AddProperty("Collision object:Radius", KPT_REAL, KPF_SAVED)),
      m_pHeight(AddProperty("Collision object:Height", KPT_REAL, KPF_SAVED)),
      m_pUserData(AddProperty("Collision object:User data", KPT_STRING, KPF_SAVED))
{
    m_pType->SetEnumeration({"Sphere", "Capsule"});
    m_pRadius->SetReal(5.0f);
    m_pHeight->SetReal(10.0f);
    m_pHeight->SetClampReal(c_fMinHeight, FLT_MAX);
    m_pUserData->SetBasic(false);
    AddTransformProperties(true, true, false);
    MakeTransformAdvanced();
    Update();
}

KivGuid CCollisionObject::GetClassId() const
{
    return KivGuid{{0x46FD4ED5, 0x4FB3642F, 0x0F394484, 0x66D4BE96}};
}

bool CCollisionObject::SetSelected(bool selected)
{
    if (selected)
    {
        // Draw skips hidden objects, so a selected one has to be shown to be seen. Deselecting
        // does not hide it again.
        SetHidden(false);
    }
    return KivDisplayObject::SetSelected(selected);
}

bool CCollisionObject::IsCapsule() const
{
    return m_pType->GetInt() == c_iCapsule;
}

// The end points are the centers of the two half spheres, so a capsule is longer than its height
// by twice the radius. Unrotated at (1, 2, 3) with height 10, it ends at (1, 2, 13). For a sphere
// the end stays zero.
SCollisionShape CCollisionObject::GetShape() const
{
    const KivMatrix4 placement = GetMatrix();
    SCollisionShape shape{.m_vecStart = placement.GetTranslation(),
                          .m_fRadius = m_pRadius->GetReal(),
                          .m_bCapsule = IsCapsule()};
    if (shape.m_bCapsule)
    {
        shape.m_vecEnd = placement.TransformPoint(c_vecUnitZ * m_pHeight->GetReal());
    }
    return shape;
}

void CCollisionObject::SetShape(const SCollisionShape& shape)
{
    // The end point means nothing for a sphere, so it is left out of the span, and the stored
    // height stays as it was.
    const KivVec3 span = shape.m_bCapsule ? shape.m_vecEnd - shape.m_vecStart : KivVec3();
    m_pRadius->SetReal(shape.m_fRadius);
    m_pType->SetInt(shape.m_bCapsule ? c_iCapsule : c_iSphere);
    if (shape.m_bCapsule)
    {
        m_pHeight->SetReal(span.Length());
    }
    SetMatrix(KivMatrix4(MakeAxesAlong(span.Normalized()), shape.m_vecStart));
    UpdateIfPending();
}

// Size and position grow together, which keeps the volume at the same place on the tree. At factor
// 2, radius 5 at (1, 0, 0) becomes radius 10 at (2, 0, 0).
void CCollisionObject::ScaleProperties(float factor)
{
    m_pRadius->SetReal(m_pRadius->GetReal() * factor);
    m_pHeight->SetReal(m_pHeight->GetReal() * factor);
    SetTranslation(GetTranslation() * factor);
}

void CCollisionObject::OnUpdate()
{
    KivDisplayObject::OnUpdate();
    if (AnyChanged({m_pType, m_pRadius, m_pHeight}))
    {
        UpdateBounds();
    }
    m_pHeight->SetEnabled(IsCapsule());
}

void CCollisionObject::UpdateBounds()
{
    // Only the height is given a limit here, so the radius may be negative, and its size alone
    // counts.
    const float radius = std::abs(m_pRadius->GetReal());
    const float top = radius + (IsCapsule() ? m_pHeight->GetReal() : 0.0f);
    // The box is in local space, where the capsule grows upwards only: radius 5 and height 10 span
    // -5 to 15 along Z.
    SetBoundingBox({{-radius, -radius, -radius}, {radius, radius, top}});
}

void CCollisionObject::WriteRawExport(KivXMLInterface& xml) const
{
    const SCollisionShape shape = GetShape();
    xml.BeginChild("CollisionObject");
    xml.SetStringAttribute("Type", shape.m_bCapsule ? "Capsule" : "Sphere");
    xml.SetFloatAttribute("Radius", shape.m_fRadius);
    xml.SetStringAttribute("UserData", GetUserData());
    WriteVectorElement(xml, "Position", shape.m_vecStart);
    if (shape.m_bCapsule)
    {
        WriteVectorElement(xml, "Position2", shape.m_vecEnd);
    }
    xml.Parent();
}

void CCollisionObject::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    const ERenderMode mode = m_pTreeModel->GetRenderMode();
    // The volume is an editing aid and no part of the rendered tree, so it casts no shadow and
    // stays out of screenshots and overdraw counts.
    if (IsHidden() || view.m_bShadowPass || KivSysApp::Get().IsRenderingScreenshot() ||
        mode == ERenderMode::Overdraw)
    {
        return;
    }

    const float radius = std::abs(m_pRadius->GetReal());
    const float height = IsCapsule() ? m_pHeight->GetReal() : 0.0f;
    const KivVec3 color = (IsSelected() ? c_vecSelectedColor : c_vecObjectColor).Xyz();

    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
                                 GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    BeginPlainDrawing();
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // The branches that it encloses stay in view, whichever is drawn first.
    glDepthMask(view.m_bPicking ? GL_TRUE : GL_FALSE);
    UseObjectMaterial({color, 0.35f});
    DrawCapsule(radius, height);

    glDisable(GL_LIGHTING);
    // The same faces once more as lines. Culling applies to them too, so only the edges on the
    // near side appear.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glLineWidth(1.0f);
    GlColor(KivVec4(color * 1.25f, 0.6f));
    DrawCapsule(radius, height);
}
