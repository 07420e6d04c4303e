/*
 * Keeps a number with its variance and two optional Bezier curves, and turns them into the values
 * that nodes use. Every setter of a plain field goes through `Change`, and the curve setters
 * assign directly; both end in `ClampAndNotify`, which brings the fields into range, marks the
 * property changed and tells its container. Reading from XML fills the fields directly and reports
 * once at the end. `Evaluate` multiplies curve, value and random offset for a place along the
 * parent, but returns the bare curve for a place along the node. The feature flags steer
 * evaluation and storage, so they have to be set before either.
 */
#include "nodes/SplineProperty.h"

#include "core/KivPropertyContainer.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "math/RandomStream.h"
#include "math/Scalar.h"
#include "xml/KivXMLInterface.h"

#include <cmath>
#include <type_traits>

namespace
{

// Leaves the writer at the element where it found it: each `BeginChild` is matched by a `Parent`,
// also for a curve without points.
void WriteCurve(KivXMLInterface& xml, const char* name, const KivBezierSpline& curve)
{
    xml.BeginChild(name);
    for (const KivBezierControlPoint& point : curve.GetControlPoints())
    {
        xml.BeginChild("ControlPoint");
        xml.WriteDouble("X", point.m_vecPosition.x);
        xml.WriteDouble("Y", point.m_vecPosition.y);
        xml.WriteDouble("TangentX", point.m_vecTangent.x);
        xml.WriteDouble("TangentY", point.m_vecTangent.y);
        xml.WriteDouble("Length", point.m_fTangentLength);
        xml.Parent();
    }
    xml.Parent();
}

/// Leaves the curve alone when there is no such element.
void ReadCurve(KivXMLInterface& xml, const char* name, std::optional<KivBezierSpline>& curve)
{
    // Only a successful `FindChild` is paired with the `Parent` below, so a missing element
    // returns without it.
    if (!xml.FindChild(name))
    {
        return;
    }

    KivBezierSpline stored;
    xml.ForEachChild("ControlPoint",
                     [&]
                     {
                         // Points are added in document order. One stored without a tangent gets
                         // an X of 1 and the tiny length 0.001.
                         stored.AddControlPoint(xml.ReadFloat("X"), xml.ReadFloat("Y"),
                                                xml.ReadFloat("TangentX", 1.0f),
                                                xml.ReadFloat("TangentY"),
                                                xml.ReadFloat("Length", 0.001f));
                     });
    xml.Parent();

    // Copying makes the constant 1 of a curve that has too few points.
    curve = stored;
}

} // namespace

CSplineProperty::CSplineProperty(const std::string& name, KivPropertyContainer* container)
    : KivProperty(name, container, KPT_REAL, KPF_SAVED)
{
}

// The comparison comes before the clamping. Level 12 on a property that holds 8 differs, so it is
// stored, clamped back to 8 and still reported as a change.
template <typename T>
void CSplineProperty::Change(T& field, T value)
{
    bool isNumber = true;
    if constexpr (std::is_floating_point_v<T>)
    {
        // A NaN differs from everything, itself included, so the comparison below would let it in
        // and report a change each time.
        isNumber = !std::isnan(value);
    }
    if (isNumber && value != field)
    {
        field = value;
        ClampAndNotify();
    }
}

void CSplineProperty::SetValue(float value)
{
    Change(m_fValue, value);
}

// Calls `UpdateContainer` before it reads, which `GetValue`, `GetLargestValue` and `Evaluate` do
// not.
float CSplineProperty::GetReal() const
{
    UpdateContainer();
    return m_fValue;
}

float CSplineProperty::GetLargestValue() const
{
    // Without a parent curve the top counts as 1. A value of 2, a curve that peaks at 0.5 and a
    // variance of -0.3 give 0.3 + 0.5 * 2 = 1.3.
    const float top = m_cParent ? m_cParent->GetSampleMax() : 1.0f;
    return std::abs(m_fVariance) + top * m_fValue;
}

void CSplineProperty::SetVariance(float variance)
{
    Change(m_fVariance, variance);
}

void CSplineProperty::SetParentLevel(int level)
{
    Change(m_iParentLevel, level);
}

void CSplineProperty::SetParentCascade(float cascade)
{
    Change(m_fParentCascade, cascade);
}

void CSplineProperty::SetSwitchedOn(bool on)
{
    Change(m_bSwitchedOn, on);
}

void CSplineProperty::SetEnabledCombo(EEnabledCombo choice)
{
    Change(m_eEnabledCombo, choice);
}

void CSplineProperty::ClampAndNotify()
{
    KivSysApp& app = KivSysApp::Get();
    // While a document is read the numbers stay as stored, but the change is reported all the
    // same.
    if (!app.IsReadingDocument())
    {
        m_fValue = m_sValueRange.Clamp(m_fValue);
        m_fVariance = m_sVarianceRange.Clamp(m_fVariance);
        // A count of levels: as such, one below 0 lies above the top.
        if (static_cast<unsigned>(m_iParentLevel) > static_cast<unsigned>(c_iMaxParentLevel))
        {
            // As unsigned, -1 is 4294967295 and so becomes 8, just as 9 does.
            m_iParentLevel = c_iMaxParentLevel;
        }
    }

    SetChanged(true);
    if (KivPropertyContainer* container = GetContainer())
    {
        container->NotifyPropertyChanged(KPC_VALUE, this);
    }
    app.RequestRedraw();
}

KivBezierSpline& CSplineProperty::EnsureParentSpline()
{
    return m_cParent ? *m_cParent : m_cParent.emplace(KivCurvePreset::LinearGrowth);
}

KivBezierSpline& CSplineProperty::EnsureProfileSpline()
{
    return m_cProfile ? *m_cProfile : m_cProfile.emplace(KivCurvePreset::Max);
}

KivBezierSpline& CSplineProperty::GetSpline(bool profile)
{
    return profile ? EnsureProfileSpline() : EnsureParentSpline();
}

bool CSplineProperty::IsClamped(bool profile) const
{
    return profile ? m_sFeatures.m_bClampProfileCurve : m_sFeatures.m_bClampParentCurve;
}

// Assigning to an optional that already holds a curve changes that curve in place, so pointers and
// references handed out earlier stay valid and see the new shape.
void CSplineProperty::SetParentSpline(const KivBezierSpline& curve)
{
    m_cParent = curve;
    ClampAndNotify();
}

void CSplineProperty::SetProfileSpline(const KivBezierSpline& curve)
{
    m_cProfile = curve;
    ClampAndNotify();
}

float CSplineProperty::Evaluate(float x, CRandomStream* stream, bool alongNode,
                                const KivBezierSpline* other) const
{
    // Both choices are members, so this binds a reference and copies no curve. With neither curve
    // the result starts at 0.
    const std::optional<KivBezierSpline>& curve = alongNode && m_cProfile ? m_cProfile : m_cParent;
    float result = curve ? curve->Evaluate(x, other) : 0.0f;
    // The flag follows `alongNode`, not the curve chosen: a parent curve that stands in for a
    // missing profile obeys the profile's flag.
    if (IsClamped(alongNode))
    {
        result = Clamp01(result);
    }
    if (alongNode)
    {
        return result;
    }

    result *= m_fValue;
    // The features and the stream alone decide whether a number is drawn; a variance of 0 still
    // makes the call. Changing this condition can shift what later draws from the same stream
    // yield.
    if (stream && m_sFeatures.m_bHasVariance && !m_sFeatures.m_bNoRandomOffset)
    {
        result += stream->Range(-m_fVariance, m_fVariance);
    }
    // With a value of 4, a curve at 0.5 and a draw of 0.7 this is 2.7 + 0.5 = 3.2, which truncates
    // to 3.
    return m_sFeatures.m_bInteger ? result + 0.5f : result;
}

// Without a profile the stream is left untouched.
std::optional<float> CSplineProperty::PickRandomOnProfile(CRandomStream& stream,
                                                          const KivBezierSpline* other) const
{
    return m_cProfile ? m_cProfile->PickRandom(stream, other) : std::nullopt;
}

// Without a profile `positions` keeps whatever the caller had in it; it is not cleared.
void CSplineProperty::GetProfileDistribution(unsigned count, std::vector<float>& positions,
                                             const KivBezierSpline* other, bool inverted) const
{
    if (m_cProfile)
    {
        m_cProfile->GetDistribution(count, positions, other, inverted);
    }
}

void CSplineProperty::WriteXml(KivXMLInterface& xml) const
{
    if (m_sFeatures.m_bHasValue)
    {
        xml.WriteDouble("Value", m_fValue);
    }
    if (m_sFeatures.m_bHasVariance)
    {
        xml.WriteDouble("Variance", m_fVariance);
    }
    if (m_sFeatures.m_bHasSwitch)
    {
        xml.WriteBool("Enabled", m_bSwitchedOn);
    }
    if (m_sFeatures.m_bHasParentLevel)
    {
        xml.WriteInt("ParentLevel", m_iParentLevel);
        xml.WriteFloat("ParentCascade", m_fParentCascade);
    }
    if (m_sFeatures.m_bHasEnabledCombo)
    {
        xml.WriteInt("EnabledCombo", static_cast<int>(m_eEnabledCombo));
    }
    // A curve that was never made is left out, and `ReadCurve` then keeps the one the property
    // has.
    if (m_sFeatures.m_bHasParentCurve && m_cParent)
    {
        WriteCurve(xml, "ParentSpline", *m_cParent);
    }
    if (m_sFeatures.m_bHasProfileCurve && m_cProfile)
    {
        WriteCurve(xml, "ProfileSpline", *m_cProfile);
    }
}

// The names and conditions mirror `WriteXml` and must change together with it. A part that is not
// in use is skipped even if the document has it.
void CSplineProperty::ReadXml(KivXMLInterface& xml)
{
    if (m_sFeatures.m_bHasValue)
    {
        m_fValue = xml.ReadFloat("Value", 1.0f);
    }
    if (m_sFeatures.m_bHasVariance)
    {
        m_fVariance = xml.ReadFloat("Variance");
    }
    if (m_sFeatures.m_bHasSwitch)
    {
        m_bSwitchedOn = xml.ReadBool("Enabled");
    }
    if (m_sFeatures.m_bHasParentLevel)
    {
        m_iParentLevel = xml.ReadInt("ParentLevel");
        m_fParentCascade = xml.ReadFloat("ParentCascade");
    }
    if (m_sFeatures.m_bHasEnabledCombo)
    {
        m_eEnabledCombo = static_cast<EEnabledCombo>(xml.ReadInt("EnabledCombo"));
    }
    if (m_sFeatures.m_bHasParentCurve)
    {
        ReadCurve(xml, "ParentSpline", m_cParent);
    }
    if (m_sFeatures.m_bHasProfileCurve)
    {
        ReadCurve(xml, "ProfileSpline", m_cProfile);
    }
    // One report for all the fields, rather than one from each setter.
    ClampAndNotify();
}

CSplineProperty* AddSplineProperty(KivPropertyContainer& owner, const std::string& name,
                                   const SSplineFeatures& features)
{
    auto property = std::make_unique<CSplineProperty>(name, &owner);
    // Set before the container receives the property, so that it never holds one with the default
    // features. The container takes ownership, and the returned pointer does not own.
    property->GetFeatures() = features;
    return owner.AddPropertyObject(std::move(property));
}

CSplineProperty* CreateGeneratorCurveProperty(KivPropertyContainer* container,
                                              const std::string& name, KivPropertyFlags flags)
{
    // The cast yields null for a null container too, so that case also ends here.
    if (!dynamic_cast<CGenerator*>(container))
    {
        return nullptr;
    }

    // The table that asks is in the middle of adding a row, which is no time for an update.
    CSplineProperty* property = AddSplineProperty(*container, name, {.m_bHasParentCurve = true});
    property->SetNotifying(false);
    property->SetType(KPT_CURVE);
    property->SetNotifying(true);

    // The constructor starts every property as saved, so the caller's flag has to be applied in
    // both directions.
    property->SetSaved((flags & KPF_SAVED) != 0);
    property->SetGeneratedChild(true);
    // This preset is the constant 1, and the value starts at 1 as well, so a new cell evaluates to
    // 1 everywhere.
    property->SetParentSpline(KivCurvePreset::Max);
    return property;
}
