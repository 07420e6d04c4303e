/*
 * Keeps an object's placement as editable properties and as a matrix built from them when asked.
 * Setters and reset buttons write the properties and mark the matrix dirty; GetMatrix lets
 * RefreshMatrix run a pending update and rebuild what is stale. SetMatrix works the other way,
 * splitting a matrix into whichever property groups exist. From then on those properties decide
 * the result, while an object without any keeps the matrix it was given.
 */
#include "scene/KivTransform.h"

#include "core/KivSysApp.h"

namespace
{

// Indexed by ETransformProperty in AddGroup, so the order must match the enum.
constexpr std::array<const char*, KivTransform::TRANSFORM_PROPERTY_COUNT> c_astrPropertyNames = {
    "Transform:Translation:X",
    "Transform:Translation:Y",
    "Transform:Translation:Z",
    "Transform:Translation:Reset translation",
    "Transform:Rotation:Axis X",
    "Transform:Rotation:Axis Y",
    "Transform:Rotation:Axis Z",
    "Transform:Rotation:Angle",
    "Transform:Rotation:Reset rotation",
    "Transform:Scale:X",
    "Transform:Scale:Y",
    "Transform:Scale:Z",
    "Transform:Scale:Uniform",
    "Transform:Scale:Reset scaling",
};

struct SResetAction
{
    // The button that triggers the reset; the values are written from m_eFirstValue onwards.
    KivTransform::ETransformProperty m_eButton;
    KivTransform::ETransformProperty m_eFirstValue;
    const char* m_pUndoLabel;
    KivVec4 m_vecValues;
};

// The fourth number is the angle or the uniform scale. Translation has no such value, and
// WriteVector drops it.
constexpr std::array<SResetAction, 3> c_asResetActions = {{
    {KivTransform::TRANS_RESET, KivTransform::TRANS_X, "reset translation", {0, 0, 0, 0}},
    {KivTransform::ROTATE_RESET, KivTransform::ROTATE_X, "reset rotation", {0, 0, 1, 0}},
    {KivTransform::SCALE_RESET, KivTransform::SCALE_X, "reset scaling", {1, 1, 1, 1}},
}};

const SResetAction* FindResetAction(const KivTransform& transform, const KivProperty* property)
{
    for (const SResetAction& action : c_asResetActions)
    {
        // A group that was not added has a null button, which a null property would otherwise
        // match.
        if (property != nullptr && property == transform.GetTransformProperty(action.m_eButton))
        {
            return &action;
        }
    }
    return nullptr;
}

/// The rotation in a matrix that may also scale, flatten or mirror.
KivVec4 ExtractRotation(const KivMatrix4& matrix)
{
    const KivMatrix3 axes = matrix.GetAxes();
    // The triple product of the rows is the determinant: negative if the matrix mirrors, zero if
    // it flattens.
    const float determinant = Dot(Cross(axes[0], axes[1]), axes[2]);

    KivMatrix3 rotation = axes;
    rotation.Orthonormalize();
    for (int row = 0; row < 3; ++row)
    {
        if (axes[row].IsZero())
        {
            // A zero row has no direction, so its own coordinate axis stands in for it.
            rotation[row][row] = 1.0f;
        }
        else if (determinant < 0.0f)
        {
            // Negating all three rows turns a mirroring into a proper rotation. A scale of -1, 1,
            // 1 leaves the rows 1, 0, 0 and 0, -1, 0 and 0, 0, -1, which is a half turn about X.
            rotation[row] = -rotation[row];
        }
    }
    if (determinant == 0.0f)
    {
        // An axis filled in above need not be perpendicular to the others yet.
        rotation.Orthonormalize();
    }
    return KivMatrix4(rotation).ToAxisAngle();
}

} // namespace

struct KivTransform::SPlacement
{
    KivMatrix4 m_matLocal;
    // Entries stay null for groups that were not added, which is what HasGroup tests.
    std::array<KivProperty*, TRANSFORM_PROPERTY_COUNT> m_apTransformProps{};
    bool m_bHasProperties = false;
    bool m_bMatrixDirty = false; ///< Only ever set when there are properties to rebuild it from.
};

// Defined here, where SPlacement is complete, because the unique_ptr member needs the full type to
// delete it.
KivTransform::KivTransform() = default;
KivTransform::~KivTransform() = default;

void KivTransform::AddTransformProperties(bool translation, bool rotation, bool scale)
{
    if (translation)
    {
        AddGroup(TRANS_X, TRANS_RESET);
    }
    if (rotation)
    {
        AddGroup(ROTATE_X, ROTATE_RESET);
        // Starts neutral, with angle 0 about an axis that is not zero.
        WriteRotation({c_vecUnitZ, 0.0f});
    }
    if (scale)
    {
        AddGroup(SCALE_X, SCALE_RESET);
        WriteVector(SCALE_X, {1.0f, 1.0f, 1.0f}, 1.0f);
    }
    // Only marks the matrix: a call to OnTransformChanged from a constructor would not reach the
    // override of a class derived from the one being built.
    MarkMatrixDirty();
}

void KivTransform::MakeTransformAdvanced()
{
    for (int index = 0; index < TRANSFORM_PROPERTY_COUNT; ++index)
    {
        KivProperty* const property = GetTransformProperty(static_cast<ETransformProperty>(index));
        // The reset buttons are booleans and so are passed over.
        if (property != nullptr && property->GetType() == KPT_REAL)
        {
            property->SetBasic(false);
        }
    }
}

void KivTransform::AddGroup(ETransformProperty first, ETransformProperty reset)
{
    if (!m_pPlacement)
    {
        m_pPlacement = std::make_unique<SPlacement>();
    }
    m_pPlacement->m_bHasProperties = true;
    // Relies on each group being consecutive in the enum with its reset button last.
    for (int index = first; index <= reset; ++index)
    {
        m_pPlacement->m_apTransformProps[index] = AddProperty(
            c_astrPropertyNames[index], index == reset ? KPT_BOOLEAN : KPT_REAL, KPF_SAVED);
    }
}

KivProperty* KivTransform::GetTransformProperty(ETransformProperty which) const
{
    return m_pPlacement ? m_pPlacement->m_apTransformProps[which] : nullptr;
}

KivVec3 KivTransform::ReadVector(ETransformProperty first) const
{
    // Nothing is checked here, so callers test HasGroup first.
    const auto& properties = m_pPlacement->m_apTransformProps;
    return {properties[first]->GetReal(), properties[first + 1]->GetReal(),
            properties[first + 2]->GetReal()};
}

/// `fourth` is the angle of a rotation or the uniform part of a scale.
void KivTransform::WriteVector(ETransformProperty first, const KivVec3& values, float fourth)
{
    // Lets SetMatrix write all three groups without asking which exist.
    if (!HasGroup(first))
    {
        return;
    }
    const KivVec4 all(values, fourth);
    // Translation stops at three, since TRANS_X + 3 is TRANS_RESET, a button rather than a number.
    for (int value = 0; value < (first == TRANS_X ? 3 : 4); ++value)
    {
        m_pPlacement->m_apTransformProps[first + value]->SetReal(all[value]);
    }
}

void KivTransform::WriteRotation(const KivVec4& rotation)
{
    const KivVec3 axis = rotation.Xyz();
    // A zero axis cannot be normalized, so X replaces it and the angle is kept.
    WriteVector(ROTATE_X, axis.IsZero() ? c_vecUnitX : axis.Normalized(), rotation.w);
}

KivVec3 KivTransform::GetTranslation() const
{
    return HasGroup(TRANS_X) ? ReadVector(TRANS_X) : KivVec3();
}

void KivTransform::SetTranslation(const KivVec3& translation)
{
    if (HasGroup(TRANS_X))
    {
        WriteVector(TRANS_X, translation);
        AnnounceChange();
    }
}

KivVec4 KivTransform::GetRotation() const
{
    if (!HasGroup(ROTATE_X))
    {
        return {c_vecUnitX, 0.0f};
    }
    // The user may type an axis of any length, so it is normalized on reading.
    return {ReadVector(ROTATE_X).Normalized(), GetTransformProperty(ROTATE_ANGLE)->GetReal()};
}

void KivTransform::SetRotation(const KivVec4& rotation)
{
    if (HasGroup(ROTATE_X))
    {
        WriteRotation(rotation);
        AnnounceChange();
    }
}

KivVec3 KivTransform::GetScale() const
{
    if (!HasGroup(SCALE_X))
    {
        return {1.0f, 1.0f, 1.0f};
    }
    return ReadVector(SCALE_X) * GetTransformProperty(SCALE_UNIFORM)->GetReal();
}

void KivTransform::SetScale(const KivVec3& scale)
{
    if (HasGroup(SCALE_X))
    {
        WriteVector(SCALE_X, scale, 1.0f);
        AnnounceChange();
    }
}

float KivTransform::GetMaxScale() const
{
    const KivVec3 scale = GetScale();
    // Mirrored axes count by size: -3, 1, 2 gives 3.
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

KivMatrix4 KivTransform::GetMatrix() const
{
    if (!m_pPlacement || !IsTransformable())
    {
        return {};
    }

    // The matrix is only a cache of the properties, whose getters update lazily in the same way.
    const_cast<KivTransform*>(this)->RefreshMatrix();
    return m_pPlacement->m_matLocal;
}

void KivTransform::RefreshMatrix()
{
    // During an update `OnUpdate` has seen to this, and the hook below may well ask for the matrix.
    if (IsUpdatePending() && !IsUpdating())
    {
        UpdateIfPending();
        // Marks the matrix whatever OnUpdate found, so it is rebuilt after each update run from
        // here.
        MarkMatrixDirty();
    }
    if (!m_pPlacement->m_bMatrixDirty)
    {
        return;
    }

    // Built from the outside in: the scale, multiplied in last, is the first to act on a point.
    KivMatrix4 matrix = KivMatrix4::Translation(GetTranslation());

    // An axis that the user has zeroed would turn the angle into a scale.
    if (const KivVec4 rotation = GetRotation(); !rotation.Xyz().IsZero())
    {
        matrix.RotateAxisAngle(rotation);
    }
    matrix.Scale(GetScale());

    m_pPlacement->m_matLocal = matrix;
    // Cleared before the hook runs. Otherwise a hook that calls GetMatrix would start another
    // rebuild, which would call the hook again without end.
    m_pPlacement->m_bMatrixDirty = false;
    OnTransformChanged(false);
}

void KivTransform::SetMatrix(const KivMatrix4& matrix)
{
    if (!IsTransformable())
    {
        return;
    }
    if (!m_pPlacement)
    {
        m_pPlacement = std::make_unique<SPlacement>();
    }
    // Without properties this is the lasting result. With them, AnnounceChange marks it dirty and
    // the next GetMatrix replaces it.
    m_pPlacement->m_matLocal = matrix;

    const KivVec3 scale(matrix.GetRow(0).Length(), matrix.GetRow(1).Length(),
                        matrix.GetRow(2).Length());
    // The smallest row length becomes the uniform scale. Lengths 2, 4 and 6 are stored as 1, 2 and
    // 3 with a uniform 2, and GetScale multiplies them back.
    const float uniform = std::min({scale.x, scale.y, scale.z});
    WriteVector(SCALE_X, uniform != 0.0f ? scale / uniform : scale, uniform);
    WriteVector(TRANS_X, matrix.GetTranslation());
    WriteRotation(ExtractRotation(matrix));
    AnnounceChange();
}

void KivTransform::MarkMatrixDirty()
{
    if (m_pPlacement && m_pPlacement->m_bHasProperties)
    {
        m_pPlacement->m_bMatrixDirty = true;
    }
}

void KivTransform::AnnounceChange()
{
    // Comes before the hook, so that a matrix requested there is already the new one.
    MarkMatrixDirty();
    OnTransformChanged(false);
}

void KivTransform::OnUpdate()
{
    // Buttons are left out, because OnAction marks the matrix itself after a reset.
    const auto movesObject = [](const KivProperty* property)
    { return property != nullptr && property->GetType() == KPT_REAL && property->IsChanged(); };
    if (m_pPlacement && std::ranges::any_of(m_pPlacement->m_apTransformProps, movesObject))
    {
        MarkMatrixDirty();
    }
}

bool KivTransform::IsActionProperty(const KivProperty* property) const
{
    return FindResetAction(*this, property) != nullptr;
}

void KivTransform::OnAction(KivProperty* property)
{
    if (const SResetAction* action = FindResetAction(*this, property))
    {
        // Recorded before the values below are overwritten.
        KivSysApp::Get().AddUndoStep(this, action->m_pUndoLabel);
        WriteVector(action->m_eFirstValue, action->m_vecValues.Xyz(), action->m_vecValues.w);
        // OnTransformChanged is not called here but follows when RefreshMatrix next rebuilds the
        // matrix.
        MarkMatrixDirty();
    }
}

std::string KivTransform::GetPropertyTooltip(const KivProperty*) const
{
    return {};
}
