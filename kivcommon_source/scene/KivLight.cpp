/*
 * Builds a light's properties from one table, answers questions about them from the same table,
 * and moves light settings between lights through a shared clipboard. The constructor stores the
 * created properties by row number, and the accessors, the enabling rules and the action handling
 * all reach them through that array. Copying fills the clipboard and enables the paste buttons of
 * all living lights; pasting writes the values into another light. The clipboard and the set of
 * buttons are unlocked globals.
 */
#include "scene/KivLight.h"

#include "core/KivSysApp.h"
#include "math/PackedColor.h"

#include <set>

namespace
{

constexpr KivVec4 c_vecHomeRotation = {c_vecUnitX, 45.0f};

struct SLightProperty
{
    const char* m_pName;
    KivPropertyType m_eType;
    float m_fValue = 0.0f; ///< Of a number; colours start white and buttons false.
    KivRange m_sRange{};
    std::vector<std::string> m_vOptions{};
    bool m_bVisible = false;
    const char* m_pTooltip = "";
};

const std::vector<SLightProperty>& PropertyTable()
{
    // The position of a row is its `EProperty` value. A row added, removed or moved here without
    // the same change in the enum would make later indices reach the wrong property, and a table
    // shorter than the enum would be read past its end.
    static const std::vector<SLightProperty> table = {
        {.m_pName = "Light Commands:Copy", .m_eType = KPT_BOOLEAN, .m_bVisible = true},
        {.m_pName = "Light Commands:Paste", .m_eType = KPT_BOOLEAN, .m_bVisible = true},
        {.m_pName = "Light:Type",
         .m_eType = KPT_INTEGER,
         .m_fValue = 1.0f,
         .m_vOptions = {"Point light", "Directional light", "Spot light"},
         .m_pTooltip = "Type of light: point, directional, or spot"},
        {.m_pName = "Icon:Scale", .m_eType = KPT_REAL, .m_fValue = 1.0f, .m_sRange = {0.0f}},
        {.m_pName = "Icon:Show influence",
         .m_eType = KPT_INTEGER,
         .m_fValue = 1.0f,
         .m_vOptions = {"Never", "When selected", "Always"},
         .m_pTooltip = "Show the extents of the influence of this light when attenuated"},
        {.m_pName = "Icon:Attenuation segments",
         .m_eType = KPT_INTEGER,
         .m_fValue = 5.0f,
         .m_sRange = {3.0f, 1073741823.0f}},
        {.m_pName = "Color:Diffuse",
         .m_eType = KPT_COLOR,
         .m_bVisible = true,
         .m_pTooltip = "Diffuse color of the light; affected by light direction"},
        {.m_pName = "Color:Ambient",
         .m_eType = KPT_COLOR,
         .m_bVisible = true,
         .m_pTooltip = "Ambient color of the light; unaffected by light direction"},
        {.m_pName = "Color:Specular",
         .m_eType = KPT_COLOR,
         .m_bVisible = true,
         .m_pTooltip = "Specular color of the light; shiny component"},
        {.m_pName = "Color:Scalar",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0f},
         .m_bVisible = true},
        {.m_pName = "Attenuation:Constant",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {1.0f},
         .m_pTooltip =
             "Overall dimming effect; to higher the number, the dimmer the light becomes"},
        {.m_pName = "Attenuation:Linear",
         .m_eType = KPT_REAL,
         .m_sRange = {0.0f},
         .m_pTooltip = "Attenuation (dimming) due to distance; dims linearly"},
        {.m_pName = "Attenuation:Quadratic",
         .m_eType = KPT_REAL,
         .m_sRange = {0.0f},
         .m_pTooltip = "Attenuation (dimming) due to distance squared; dims exponentially"},
        {.m_pName = "Spotlight:Angle",
         .m_eType = KPT_REAL,
         .m_fValue = 45.0f,
         .m_sRange = {0.0f, 90.0f},
         .m_pTooltip = "Angle of the spot light, higher yields wider lighting"},
        {.m_pName = "Spotlight:Focus",
         .m_eType = KPT_REAL,
         .m_fValue = 0.25f,
         .m_sRange = {0.0f, 1.0f},
         .m_pTooltip = "Softens the edges of the spotlight; higher is softer"},
    };
    return table;
}

KivProperty* AddFromTable(KivPropertyContainer& light, const SLightProperty& row)
{
    KivProperty* property = light.AddProperty(row.m_pName, row.m_eType, KPF_SAVED);
    const auto [minimum, maximum] = row.m_sRange;
    if (row.m_eType == KPT_REAL)
    {
        // The limits are set before the value, so a row's starting value should lie within them,
        // as the constant attenuation's 1 does at its minimum of 1.
        property->SetClampReal(minimum, maximum);
        property->SetReal(row.m_fValue);
    }
    else if (row.m_eType == KPT_INTEGER)
    {
        // An integer gets limits just when its range is closed at both ends, as that of the
        // attenuation segments is; reals get theirs in either case.
        if (row.m_sRange.IsClosed())
        {
            property->SetClampInt(SaturateToInt(minimum), SaturateToInt(maximum));
        }
        property->SetEnumeration(row.m_vOptions);
        property->SetInt(SaturateToInt(row.m_fValue));
    }
    return property;
}

/// Null for a property of the transform.
const SLightProperty* FindRow(std::span<KivProperty* const> properties, const KivProperty* property)
{
    const auto found = std::ranges::find(properties, property);
    // The offset in the light's array is also the row number, because the constructor filled the
    // array row by row: a property found at offset 6 has the row of the diffuse colour.
    return found != properties.end() ? &PropertyTable()[found - properties.begin()] : nullptr;
}

/// Colours as RGBA components from 0 to 1.
struct SLightClipboard
{
    KivVec4 m_vDiffuse;
    KivVec4 m_vAmbient;
    KivVec4 m_vSpecular;
    KivMatrix4 m_matLocal;
    float m_fScalar;
};

// Empty until the first copy. It holds values and no pointer to the light they came from, so that
// light may be destroyed before the paste.
std::optional<SLightClipboard> g_sClipboard;

/// Those of all lights, since a copy in one model enables pasting in every other.
std::set<KivProperty*> g_setPasteButtons;

} // namespace

KivLight::KivLight()
{
    KivBase::SetName("Light");
    for (size_t row = 0; row < m_apProperties.size(); ++row)
    {
        m_apProperties[row] = AddFromTable(*this, PropertyTable()[row]);
    }
    // The set does not own the button. The destructor must take it out again, or the next copy
    // would call into a destroyed property.
    g_setPasteButtons.insert(m_apProperties[Paste]);

    // These properties are not put in `m_apProperties`, which is how `FindRow` tells them from the
    // table's.
    AddTransformProperties(false, true, false);
    SetRotation(c_vecHomeRotation);
    Update();
}

KivLight::~KivLight()
{
    g_setPasteButtons.erase(m_apProperties[Paste]);
}

KivGuid KivLight::GetClassId() const
{
    return {{0xb8c41d0a, 0x43974921, 0x46199dbf, 0xb024e22e}};
}

KivVec4 KivLight::GetDiffuse() const
{
    return UnpackColorRGBA(m_apProperties[Diffuse]->GetColor());
}

KivVec4 KivLight::GetAmbient() const
{
    return UnpackColorRGBA(m_apProperties[Ambient]->GetColor());
}

KivVec4 KivLight::GetSpecular() const
{
    return UnpackColorRGBA(m_apProperties[Specular]->GetColor());
}

float KivLight::GetScalar() const
{
    return m_apProperties[Scalar]->GetReal();
}

KivLight::EType KivLight::GetLightType() const
{
    // The options of the type row stand in the order of `EType`, so the stored index converts
    // directly; the starting value of 1 makes a new light directional.
    return static_cast<EType>(m_apProperties[Type]->GetInt());
}

void KivLight::CopyLight() const
{
    g_sClipboard = {.m_vDiffuse = UnpackColorRGBA(m_apProperties[Diffuse]->GetColor()),
                    .m_vAmbient = UnpackColorRGBA(m_apProperties[Ambient]->GetColor()),
                    .m_vSpecular = UnpackColorRGBA(m_apProperties[Specular]->GetColor()),
                    .m_matLocal = GetMatrix(),
                    .m_fScalar = GetScalar()};
    // `OnUpdate` sets the same state, but just for its own light, so the others are enabled here
    // without waiting for an update of theirs.
    for (KivProperty* button : g_setPasteButtons)
    {
        button->SetEnabled(true);
    }
    KivSysApp::Get().RefreshPropertyBar(true, false);
}

// Type, attenuation and spotlight settings are not part of the record, so the receiving light
// keeps its own.
void KivLight::PasteLight()
{
    if (!g_sClipboard)
    {
        return;
    }
    // Stands after the check, so that a paste with nothing copied adds no undo step, and before
    // the first change to the light.
    KivSysApp::Get().AddUndoStep(this, "paste light");
    for (const auto& [index, color] : {std::pair{Diffuse, g_sClipboard->m_vDiffuse},
                                       {Ambient, g_sClipboard->m_vAmbient},
                                       {Specular, g_sClipboard->m_vSpecular}})
    {
        m_apProperties[index]->SetColor(color.x, color.y, color.z, color.w);
    }
    m_apProperties[Scalar]->SetReal(g_sClipboard->m_fScalar);
    SetMatrix(g_sClipboard->m_matLocal);
}

bool KivLight::CanPasteLight()
{
    return g_sClipboard.has_value();
}

// Enables the properties that matter for the current type: none of the five attenuation and
// spotlight values for a directional light, the three attenuations for a point light, all five for
// a spotlight. It reads the property array, which must be filled by then.
void KivLight::OnUpdate()
{
    KivDisplayObject::OnUpdate();

    const EType type = GetLightType();
    for (const EProperty property : {ConstantAttenuation, LinearAttenuation, QuadraticAttenuation})
    {
        m_apProperties[property]->SetEnabled(type != EType::Directional);
    }
    m_apProperties[SpotAngle]->SetEnabled(type == EType::Spot);
    m_apProperties[SpotFocus]->SetEnabled(type == EType::Spot);
    // Covers a light created after a copy, whose button was not yet in the set when `CopyLight`
    // went through it.
    m_apProperties[Paste]->SetEnabled(CanPasteLight());

    KivSysApp::Get().RequestRedraw();
}

void KivLight::OnAction(KivProperty* property)
{
    if (property == m_apProperties[Copy])
    {
        CopyLight();
    }
    else if (property == m_apProperties[Paste])
    {
        PasteLight();
    }
    else
    {
        // Whatever is neither copy nor paste ends here and turns the light back to its starting
        // rotation. A further action property in `IsActionProperty` therefore needs a branch of
        // its own above.
        SetRotation(c_vecHomeRotation);
        KivSysApp::Get().RequestRefresh();
    }
}

bool KivLight::IsActionProperty(const KivProperty* property) const
{
    return property == m_apProperties[Copy] || property == m_apProperties[Paste] ||
           KivDisplayObject::IsActionProperty(property);
}

bool KivLight::IsPropertyVisible(const KivProperty* property) const
{
    const SLightProperty* row = FindRow(m_apProperties, property);
    // Hidden rows, such as the type and the attenuation, still exist as saved properties and keep
    // their effect on `OnUpdate`. Properties without a row are shown.
    return row == nullptr || row->m_bVisible;
}

std::string KivLight::GetPropertyTooltip(const KivProperty* property) const
{
    const SLightProperty* row = FindRow(m_apProperties, property);
    // A row without a tooltip, such as the copy button's, answers an empty text; the base class is
    // asked just for properties outside the table.
    return row != nullptr ? row->m_pTooltip : KivDisplayObject::GetPropertyTooltip(property);
}
