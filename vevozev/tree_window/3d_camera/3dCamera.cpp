/*
 * Implements a camera that is steered with the mouse, can be aimed at a linked object, is drawn as
 * a wire icon and is kept in documents. Its settings are properties built from one table; an
 * update looks for changed ones and replaces the navigation object or hands it new scales. Wheel,
 * drag and box framing pass through that object, which gets the current scales first. A linked
 * target takes over from the user: steering and framing stop, and the rotation is worked out anew
 * at view setup, at drawing and at each change of transform.
 */
#include "tree_window/3d_camera/3dCamera.h"

#include "core/KivPrint.h"
#include "core/KivProperty.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "gl/GlGuards.h"
#include "math/PackedColor.h"
#include "scene/KivFocalPoint.h"
#include "scene/KivMouseState.h"
#include "scene/ViewRecord.h"
#include "tree_window/3d_camera/Navigation.h"
#include "xml/KivXMLInterface.h"

#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <span>

namespace
{

// One row describes one property. The start value is used for real and integer properties only; a
// colour, a boolean or an object link ignores it.
struct SCameraProperty
{
    const char* m_pName;
    KivPropertyType m_eType;
    float m_fValue = 0.0f;
    KivRange m_sRange{};
    std::vector<std::string> m_vOptions{};
    const char* m_pTooltip = "";
};

/// In the order of `C3dCamera::EProperty`.
const std::vector<SCameraProperty>& PropertyTable()
{
    // Built once, at the first call. The constructor and GetPropertyTooltip pair rows with
    // m_apProperties by position, so a row out of place would give a property another one's type,
    // range and tooltip.
    static const std::vector<SCameraProperty> table = {
        {.m_pName = "Projection type",
         .m_eType = KPT_INTEGER,
         .m_sRange = {0.0f, 1.0f},
         .m_vOptions = {"Perspective", "Orthographic"},
         .m_pTooltip =
             "Sets the type of projection used by the camera (perspective or orthographic)"},
        // Unclamped, so that a document's stray value is reported rather than hidden.
        {.m_pName = "Navigation type",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Standard", "Trackball", "Traveler"},
         .m_pTooltip = "Determines the type of mouse-based navigation"},
        {.m_pName = "Translation scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_pTooltip = "Scales movement of the camera (panning, zooming)"},
        {.m_pName = "Rotation scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_pTooltip = "Scales rotation of the camera"},
        {.m_pName = "Grid size",
         .m_eType = KPT_REAL,
         .m_fValue = 60.0f,
         .m_sRange = {0.0f, FLT_MAX},
         .m_pTooltip = "Sets the outer limit of the grid in 3D projections"},
        {.m_pName = "Frozen",
         .m_eType = KPT_INTEGER,
         .m_sRange = {0.0f, 2.0f},
         .m_vOptions = {"Normal", "Frozen", "Locked"},
         .m_pTooltip = "Controls when and how the camera can be moved"},
        {.m_pName = "Color", .m_eType = KPT_COLOR, .m_pTooltip = "The color of the 3D icon"},
        {.m_pName = "Field of view",
         .m_eType = KPT_REAL,
         .m_fValue = 45.0f,
         .m_sRange = {0.001f, FLT_MAX},
         .m_pTooltip = "Controls the projection's field of view"},
        {.m_pName = "Icon size scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.001f, FLT_MAX},
         .m_pTooltip = "Scales the icon"},
        {.m_pName = "Target",
         .m_eType = KPT_DISPLAY_OBJECT,
         .m_pTooltip = "When linked, the camera will 'look' at this object"},
        {.m_pName = "Handle zooming by",
         .m_eType = KPT_INTEGER,
         .m_sRange = {0.0f, 1.0f},
         .m_vOptions = {"Moving the camera", "Changing the field of view"}},
        {.m_pName = "Look at focal point", .m_eType = KPT_BOOLEAN},
    };
    return table;
}

KivProperty* AddFromTable(KivPropertyContainer& camera, const SCameraProperty& row)
{
    KivProperty* property = camera.AddProperty(row.m_pName, row.m_eType, KPF_SAVED);
    const auto [minimum, maximum] = row.m_sRange;
    if (row.m_eType == KPT_REAL)
    {
        // The limits go in before the value, so the start value is already subject to them.
        property->SetClampReal(minimum, maximum);
        property->SetReal(row.m_fValue);
    }
    else if (row.m_eType == KPT_INTEGER)
    {
        // A row that names no range is left open, and the integer gets no clamp.
        if (row.m_sRange.IsClosed())
        {
            property->SetClampInt(static_cast<int>(minimum), static_cast<int>(maximum));
        }
        property->SetEnumeration(row.m_vOptions);
        property->SetInt(static_cast<int>(row.m_fValue));
    }
    else if (row.m_eType == KPT_COLOR)
    {
        property->SetColor(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f);
    }
    else if (row.m_eType == KPT_BOOLEAN)
    {
        property->SetBool(false);
    }
    return property;
}

/// The wheel's field-of-view zoom, in degrees per unit of delta.
constexpr float c_fWheelFieldOfViewStep = 40.0f * 0.001f;

/// The centre of an object's own bounds, or its origin when it has none.
KivVec3 BoundsCentre(const KivDisplayObject& object)
{
    const KivBox& box = object.GetBoundingBox();
    return box.IsValid() ? box.GetCenter() : KivVec3();
}

/// Hands a new world matrix down the sub-tree below `object`.
void PushWorldMatrixDown(KivDisplayObject& object, const KivMatrix4& world)
{
    // The product is local times parent, so each child's own matrix acts first and its parent's
    // world matrix after it. The recursion then hands on the child's world matrix, not the one
    // passed in.
    for (KivDisplayObject* child : object.GetChildren())
    {
        const KivMatrix4 childWorld = child->GetMatrix() * world;
        child->SetWorldMatrix(childWorld);
        PushWorldMatrixDown(*child, childWorld);
    }
}

} // namespace

// The navigation object is made before the properties exist, so it must not read any camera
// setting while it is being created.
C3dCamera::C3dCamera() : m_pNavigation(CNavigation::Create(CNavigation::EType::Standard, this))
{
    KivBase::SetName("Camera");
    for (size_t row = 0; row < m_apProperties.size(); ++row)
    {
        m_apProperties[row] = AddFromTable(*this, PropertyTable()[row]);
    }
    // Added after the table's rows, so the transform properties follow the camera's own.
    AddTransformProperties(true, true, true);
    // The bounds are a single point at the origin, so the camera has a valid box without any
    // extent.
    SetBoundingBox({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});
    Update();
}

// Destroying the navigation object needs its full type, which Navigation.h supplies here.
C3dCamera::~C3dCamera() = default;

KivGuid C3dCamera::GetClassId() const
{
    return {{0x176F12DE, 0x407A9231, 0xA46BCDAE, 0x9C9BCA86}};
}

// DrawIcon does not use this colour; the wire icon takes the "Color" property, or yellow when
// selected.
std::array<float, 4> C3dCamera::GetIconColor() const
{
    return {153.0f / 255.0f, 174.0f / 255.0f, 229.0f / 255.0f, 1.0f};
}

// Settings

int C3dCamera::GetNavigationType() const
{
    return m_apProperties[NavigationType]->GetInt();
}

float C3dCamera::GetTranslationScale() const
{
    return m_apProperties[TranslationScale]->GetReal();
}

float C3dCamera::GetRotationScale() const
{
    return m_apProperties[RotationScale]->GetReal();
}

float C3dCamera::GetFieldOfView() const
{
    return m_apProperties[FieldOfView]->GetReal();
}

C3dCamera::EZoomHandling C3dCamera::GetZoomHandling() const
{
    // Any value but 1 means moving the camera.
    return m_apProperties[ZoomHandling]->GetInt() == 1 ? EZoomHandling::ChangeFieldOfView
                                                       : EZoomHandling::MoveCamera;
}

KivDisplayObject* C3dCamera::GetTarget() const
{
    return m_apProperties[Target]->GetValue().GetDisplayObject();
}

void C3dCamera::SetTarget(KivDisplayObject* target)
{
    m_apProperties[Target]->SetDisplayObject(target);
}

Kiv3dCamera::EFreezeMode C3dCamera::GetFreezeMode() const
{
    // The property's clamp to 0 through 2 keeps this cast within the three options.
    return static_cast<EFreezeMode>(m_apProperties[Frozen]->GetInt());
}

bool C3dCamera::HasTarget() const
{
    return GetTarget() != nullptr;
}

float C3dCamera::GetGridStep() const
{
    // With the default grid size of 60 the step is 30.
    return 0.5f * m_apProperties[GridSize]->GetReal();
}

KivProperty* C3dCamera::GetNavigationTypeProperty() const
{
    return m_apProperties[NavigationType];
}

// Appends to the list without clearing it, so a caller can gather from several sources.
void C3dCamera::GetNavigationProperties(std::vector<KivProperty*>& properties) const
{
    for (const EProperty property :
         {NavigationType, TranslationScale, RotationScale, GridSize, FieldOfView})
    {
        properties.push_back(m_apProperties[property]);
    }
}

// Updates

void C3dCamera::OnUpdate()
{
    Kiv3dCamera::OnUpdate();
    if (m_apProperties[ProjectionType]->IsChanged())
    {
        SetIndex(m_apProperties[ProjectionType]->GetInt() == 1 ? EProjectionMode::Orthographic
                                                               : EProjectionMode::Perspective);
    }
    // A change of scheme comes first. Scales changed in the same update still reach the new
    // scheme, since a wheel or drag step hands them over before it is passed on.
    if (m_apProperties[NavigationType]->IsChanged())
    {
        SwitchNavigation(m_apProperties[NavigationType]->GetInt());
    }
    else if (m_apProperties[TranslationScale]->IsChanged() ||
             m_apProperties[RotationScale]->IsChanged())
    {
        HandScalesToNavigation();
    }
}

void C3dCamera::SwitchNavigation(int type)
{
    // An unchanged type keeps the object, and with it the state of the current navigation.
    if (type == m_iNavigationType)
    {
        return;
    }
    // Recorded before the range test, so a stray value is reported once and not again at the next
    // update. The former navigation stays in use meanwhile.
    m_iNavigationType = type;
    if (type < 0 || type > static_cast<int>(CNavigation::EType::Traveler))
    {
        KivContainerError(this, "Default reached in C3dCamera::Calculate( )\n");
        return;
    }
    assert(m_pNavigation && "m_pNavigation");
    std::unique_ptr<CNavigation> navigation =
        CNavigation::Create(static_cast<CNavigation::EType>(type), this);
    // The state is copied while the old object still exists, and the new one realigns only once it
    // is in place, so the view carries over from one scheme to the next.
    navigation->Copy(*m_pNavigation);
    m_pNavigation = std::move(navigation);
    m_pNavigation->Realign();
}

void C3dCamera::HandScalesToNavigation() const
{
    m_pNavigation->SetScales(GetTranslationScale(), GetRotationScale());
}

void C3dCamera::OnAction(KivProperty* property)
{
    // This boolean works as a button: triggering it frames the parent, and the base class does not
    // see it. IsActionProperty must name the same property.
    if (property == m_apProperties[LookAtFocalPoint])
    {
        FrameParent();
        return;
    }
    Kiv3dCamera::OnAction(property);
}

bool C3dCamera::IsActionProperty(const KivProperty* property) const
{
    return property == m_apProperties[LookAtFocalPoint] || Kiv3dCamera::IsActionProperty(property);
}

std::string C3dCamera::GetPropertyTooltip(const KivProperty* property) const
{
    const auto found = std::ranges::find(m_apProperties, property);
    if (found != m_apProperties.end())
    {
        const char* tooltip = PropertyTable()[found - m_apProperties.begin()].m_pTooltip;
        // Rows without a text of their own, such as "Handle zooming by", fall through to the base
        // class.
        if (*tooltip != '\0')
        {
            return tooltip;
        }
    }
    return Kiv3dCamera::GetPropertyTooltip(property);
}

// The view

void C3dCamera::SetupView(SViewRecord& view)
{
    // Aims first, because the world matrix read next has to hold the new rotation.
    if (HasTarget())
    {
        LookAtTarget();
    }
    KivMatrix4 world = GetWorldMatrix();
    // Removes any scale inherited from parents, so that the view is a pure turn and shift.
    world.Orthonormalize();
    view.m_matViewToWorld = world;
    view.m_matModelview = world;
    view.m_matModelview.Invert();
    view.m_fFieldOfView = GetFieldOfView();
    view.m_bAutoClipPlanes = true;

    // A parent goes before the target as the frame for navigation; with neither, the identity is
    // used.
    const KivDisplayObject* frame = GetParent() != nullptr ? GetParent() : GetTarget();
    m_pNavigation->SetParentMatrix(frame != nullptr ? frame->GetWorldMatrix() : KivMatrix4());
}

void C3dCamera::LookAtTarget()
{
    const KivDisplayObject* target = GetTarget();
    // Setting the matrices below can report a transform change, and OnTransformChanged would come
    // back here. The flag breaks that circle.
    if (target == nullptr || m_bAimingAtTarget)
    {
        return;
    }
    m_bAimingAtTarget = true;

    const KivMatrix4 parentWorld =
        GetParent() != nullptr ? GetParent()->GetWorldMatrix() : KivMatrix4();
    const KivMatrix4 local = GetMatrix();
    // Worked out from the local matrix and the parent, not read from the camera's own world
    // matrix, which may not yet follow a move that is just being reported.
    const KivVec3 position = parentWorld.TransformPoint(local.GetTranslation());
    const KivMatrix3 rotation =
        CNavigation::LookRotation(position, target->GetWorldMatrix().GetTranslation());

    const KivMatrix4 world(rotation, position);
    SetWorldMatrix(world);
    // The world matrix was set directly, so the objects below the camera need theirs renewed as
    // well.
    PushWorldMatrixDown(*this, world);

    // The local rotation undoes the parents' turn; the local position stays.
    KivMatrix3 parentRotation = parentWorld.GetAxes();
    parentRotation.Orthonormalize();
    // World is local times parent, so local is world times the parent's inverse, and for an
    // orthonormal matrix the inverse is the transpose. If the parent and the wanted view have the
    // same turn, the local rotation comes out as the identity.
    KivMatrix4 newLocal(rotation * parentRotation.Transposed(), local.GetTranslation());
    newLocal.Orthonormalize();
    SetMatrix(newLocal);

    m_bAimingAtTarget = false;
}

void C3dCamera::Draw(int /*screenSize*/, bool /*culled*/, const SViewRecord& view)
{
    // Aiming does not depend on the icon being visible: a hidden camera, or one in a shadow pass,
    // still follows its target.
    if (HasTarget())
    {
        LookAtTarget();
    }
    if (!view.m_bShadowPass && !KivSysApp::Get().IsRenderingScreenshot() &&
        view.ShowsIcon(IsSelected()))
    {
        DrawIcon(view);
    }
}

void C3dCamera::DrawIcon(const SViewRecord& view) const
{
    // The pointer is null where the driver offers no shader programs. Where it exists, a bound
    // program would override the fixed-function colour set below.
    if (glUseProgram != nullptr)
    {
        glUseProgram(0);
    }
    // Saves the colour, the enables and the line width, which are all that this method changes,
    // and restores them on leaving.
    const KivGlAttribGuard state(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    if (IsSelected())
    {
        glColor3f(1.0f, 1.0f, 0.0f);
    }
    else
    {
        GlColor(UnpackColorRGBA(m_apProperties[Color]->GetColor()));
    }

    // The camera looks down its -Z axis through a picture of aspect 4:3.
    const float depth = view.m_fIconSize * m_apProperties[IconSizeScale]->GetReal();
    // A depth of 2 gives a picture 2 wide and 1.5 high, which is 4:3. The opening of the icon is
    // fixed and does not follow the field of view.
    const float halfWidth = 0.5f * depth;
    const float halfHeight = 0.375f * depth;
    const std::array<KivVec3, 4> corners = {
        KivVec3(-halfWidth, -halfHeight, -depth), KivVec3(halfWidth, -halfHeight, -depth),
        KivVec3(halfWidth, halfHeight, -depth), KivVec3(-halfWidth, halfHeight, -depth)};
    // Declared after the attribute guard and so destroyed before it: the line list is ended first,
    // as OpenGL does not allow attributes to be restored inside one.
    const KivGlPrimitiveGuard lines(GL_LINES);
    // Each corner gives two lines, one from the eye and one to the next corner; the remainder
    // leads the last corner back to the first.
    for (size_t corner = 0; corner < corners.size(); ++corner)
    {
        GlVertex(KivVec3());
        GlVertex(corners[corner]);
        GlVertex(corners[corner]);
        GlVertex(corners[(corner + 1) % corners.size()]);
    }
}

void C3dCamera::OnTransformChanged(bool fromParent)
{
    // Either the camera or something above it has moved, so the aim is renewed before the base
    // class handles the change.
    if (HasTarget() && !m_bAimingAtTarget)
    {
        LookAtTarget();
    }
    Kiv3dCamera::OnTransformChanged(fromParent);
}

// Navigation

float C3dCamera::FieldOfViewStep() const
{
    const KivSysApp& app = KivSysApp::Get();
    const float sign = Kiv3dCamera::GetReverseNavigation().m_bZooming ? -1.0f : 1.0f;
    float factor = 1.0f;
    // Alt alone makes the step four times as large and Control alone a quarter; with both or
    // neither it stays at 1.
    if (app.IsAltDown() && !app.IsControlDown())
    {
        factor = 4.0f;
    }
    else if (app.IsControlDown() && !app.IsAltDown())
    {
        factor = 0.25f;
    }
    return sign * factor;
}

void C3dCamera::AddToFieldOfView(float degrees)
{
    // The property's clamp stops the angle at 0.001, so zooming in cannot reach zero or turn
    // negative.
    m_apProperties[FieldOfView]->SetReal(GetFieldOfView() + degrees);
}

void C3dCamera::Wheel(const KivMouseState& mouse, int delta)
{
    if (HasTarget())
    {
        return;
    }
    if (GetZoomHandling() == EZoomHandling::ChangeFieldOfView)
    {
        // At a translation scale of 1 and with no key held, a delta of 120 changes the angle by
        // 120 * 0.04 = 4.8 degrees.
        AddToFieldOfView(GetTranslationScale() * c_fWheelFieldOfViewStep * FieldOfViewStep() *
                         static_cast<float>(delta));
        return;
    }
    HandScalesToNavigation();
    m_pNavigation->OnWheel(mouse, delta);
}

void C3dCamera::MouseMove(const KivMouseState& mouse, float dx, float dy, bool& reseat)
{
    if (HasTarget())
    {
        return;
    }
    // Only a drag with left and middle held together changes the field of view; other drags go to
    // the navigation even in this mode. One unit of dy is one degree at a scale of 1, and `reseat`
    // is left as it was.
    if (GetZoomHandling() == EZoomHandling::ChangeFieldOfView &&
        mouse.IsButtonDown(KivMouseButton::Left) && mouse.IsButtonDown(KivMouseButton::Middle))
    {
        AddToFieldOfView(GetTranslationScale() * FieldOfViewStep() * dy);
        return;
    }
    HandScalesToNavigation();
    m_pNavigation->OnDrag(mouse, dx, dy, reseat);
}

KivVec3 C3dCamera::ParentBoundsCentre() const
{
    return GetParent() != nullptr ? BoundsCentre(*GetParent()) : KivVec3();
}

void C3dCamera::FrameBox(const KivBox& box, const KivVec3& right, const KivVec3& up, float factor)
{
    if (!box.IsValid())
    {
        return;
    }
    const KivVec3 centre = box.GetCenter();
    // The factor widens the box about its centre: a size of 10 with a factor of 1.2 gives a half
    // size of 6.
    const KivVec3 half = box.GetSize() * (0.5f * factor);
    KivBox framed{centre - half, centre + half};

    if (KivDisplayObject* parent = GetParent())
    {
        auto* focalPoint = dynamic_cast<KivFocalPoint*>(parent);
        // Only a focal point without a parent is moved, as its translation is then a world
        // position like the centre. This happens even when a target keeps the camera itself from
        // being framed.
        if (focalPoint != nullptr && focalPoint->GetParent() == nullptr)
        {
            focalPoint->SetTranslation(centre);
        }
        else if (const KivVec3 origin = parent->GetWorldMatrix().GetTranslation();
                 !(origin == centre))
        {
            // A camera that turns about its parent sees the box from around the parent.
            float reach = 0.0f;
            for (int corner = 0; corner < KivBox::c_iCornerCount; ++corner)
            {
                reach = std::max(reach, (framed.GetCorner(corner) - origin).Length());
            }
            const KivVec3 cube(0.5f * reach, 0.5f * reach, 0.5f * reach);
            framed = {origin - cube, origin + cube};
        }
    }
    if (HasTarget())
    {
        return;
    }
    HandScalesToNavigation();
    // Scales and pivot are in place before the framing starts. With a parent the pivot is the
    // centre of the parent's bounds, otherwise that of the framed box.
    m_pNavigation->SetPivot(GetParent() != nullptr ? ParentBoundsCentre() : framed.GetCenter());
    m_pNavigation->FrameBox(framed, right, up);
}

void C3dCamera::FrameParent()
{
    if (HasTarget() || GetParent() == nullptr)
    {
        return;
    }
    m_pNavigation->SetPivotAndRealign(ParentBoundsCentre());
}

void C3dCamera::SelectFocalPoint()
{
    // The cast gives null both for no parent and for a parent of another kind, and then the
    // selection stays as it is.
    if (auto* focalPoint = dynamic_cast<KivFocalPoint*>(GetParent()))
    {
        focalPoint->SetSelected(true);
        KivSysApp::Get().SelectionChanged();
    }
}

void C3dCamera::CopyNavigationFrom(const Kiv3dCamera& other)
{
    const auto* camera = dynamic_cast<const C3dCamera*>(&other);
    if (camera == nullptr)
    {
        return;
    }
    // The clone is bound to this camera, so it steers this one and not the camera it came from.
    m_pNavigation = camera->m_pNavigation->Clone(this);
    // Set along with the property below, so that the next update finds the type unchanged and does
    // not replace the clone with a newly created object.
    m_iNavigationType = static_cast<int>(m_pNavigation->GetType());
    float translation = 1.0f;
    float rotation = 1.0f;
    // The scales come from the navigation object, which may hold older numbers than the other
    // camera's properties.
    m_pNavigation->GetScales(translation, rotation);
    m_apProperties[NavigationType]->SetInt(m_iNavigationType);
    m_apProperties[TranslationScale]->SetReal(translation);
    m_apProperties[RotationScale]->SetReal(rotation);
    // A freeze is not carried over; the receiving camera is released even if it was frozen before.
    m_apProperties[Frozen]->SetInt(static_cast<int>(EFreezeMode::Normal));
}

void C3dCamera::ScaleScene(float factor)
{
    m_pNavigation->ScaleScene(factor);
}

// Documents

void C3dCamera::WriteXml(KivXMLInterface& xml)
{
    assert(m_pNavigation && "m_pNavigation");
    m_pNavigation->WriteXml(xml);
}

void C3dCamera::ReadXml(KivXMLInterface& xml)
{
    assert(m_pNavigation && "m_pNavigation");
    m_pNavigation->ReadXml(xml);
}

namespace
{

std::string MatrixKey(int row, int column)
{
    // Row 2, column 3 gives "transform_2_3". Writing and reading both build their keys here, so
    // they cannot drift apart.
    char key[32];
    std::snprintf(key, sizeof key, "transform_%d_%d", row, column);
    return key;
}

} // namespace

void C3dCamera::WriteSpecialAttributes(KivXMLInterface& xml) const
{
    xml.BeginChild("Special_Camera_Attributes");
    xml.WriteInt("Navigation_type", GetNavigationType());
    xml.WriteFloat("Translation_scale", GetTranslationScale());
    xml.WriteFloat("Rotation_scale", GetRotationScale());
    const KivMatrix4 matrix = GetMatrix();
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            xml.WriteFloat(MatrixKey(row, column), matrix(row, column));
        }
    }
    xml.Parent();
}

void C3dCamera::ReadSpecialAttributes(KivXMLInterface& xml)
{
    // Without the element the camera keeps its present settings and placement.
    if (!xml.FindChild("Special_Camera_Attributes"))
    {
        KivContainerError(this, "Failed to find child node 'Special_Camera_Attributes'\n");
        return;
    }
    // The scheme switches before the rest is read, so that its realigning moves nothing read.
    m_apProperties[NavigationType]->SetInt(xml.ReadInt("Navigation_type", 0));
    // Applies the switch at once rather than at some later update, when realigning would disturb
    // the matrix read below.
    Update();
    m_apProperties[TranslationScale]->SetReal(xml.ReadFloat("Translation_scale", 1.0f));
    m_apProperties[RotationScale]->SetReal(xml.ReadFloat("Rotation_scale", 1.0f));

    const KivMatrix4 identity;
    KivMatrix4 matrix;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // A missing entry takes its value from the identity, so a document with no entries at
            // all puts the camera at its parent's origin without a turn.
            matrix(row, column) = xml.ReadFloat(MatrixKey(row, column), identity(row, column));
        }
    }

    // A camera without axes could never be steered again, so such a placement is not taken.
    KivMatrix4 inverse = matrix;
    // Infinities and NaN are ruled out before the inversion, whose outcome they would make
    // meaningless. The inverse itself is not used; only whether it exists matters.
    const bool finite =
        std::ranges::all_of(matrix.m_afValues, [](float value) { return std::isfinite(value); });
    if (finite && inverse.Invert())
    {
        SetMatrix(matrix);
    }
    // Reached whether or not the placement was taken. The navigation type and scales read above
    // stay in force even when the matrix is refused.
    xml.Parent();
}
