#pragma once

#include "core/KivProperty.h"
#include "math/KivBezierSpline.h"

#include <optional>

class KivXMLInterface;

/// Which parts of a curve property are in use. They decide what is evaluated, shown and stored.
struct SSplineFeatures
{
    bool m_bHasValue = true;
    bool m_bHasVariance = false;
    bool m_bHasParentCurve = false;
    bool m_bHasProfileCurve = false;
    bool m_bHasParentLevel = true; ///< With the cascade.
    bool m_bHasSwitch = false;
    bool m_bHasEnabledCombo = false;

    bool m_bInteger = false;           ///< Adds 0.5, so that truncating a result rounds it.
    bool m_bNoRandomOffset = false;    ///< The variance is shown and stored, but never drawn.
    bool m_bClampParentCurve = false;  ///< To [0, 1].
    bool m_bClampProfileCurve = false; ///< To [0, 1].

    // For the editors only
    bool m_bDistribution = false; ///< The profile is a density along the parent.
    bool m_bLodCurve = false;     ///< The profile runs over the levels of detail.
    bool m_bParentColorHint = false;
    bool m_bNameButton = false; ///< The label selects the force that it names.
};

/// How one node overrides whether a force acts on it. Documents store the numbers.
enum class EEnabledCombo : int
{
    Unset = -1,
    Generated = 0,
    On = 1,
    Off = 2
};

/// A number that varies along the parent by one curve, along the node by another (the profile),
/// and from node to node by a seeded offset.
///
/// The value is its own, apart from the base class's variant. Reading takes no lock and writes
/// nothing, so any number of threads may evaluate; all changes belong to the GUI thread.
class CSplineProperty : public KivProperty
{
public:
    static constexpr int c_iMaxParentLevel = 8;

    /// Does not add the property to `container`; `AddSplineProperty` does.
    CSplineProperty(const std::string& name, KivPropertyContainer* container);

    // Set up by the property's creator

    const SSplineFeatures& GetFeatures() const { return m_sFeatures; }
    SSplineFeatures& GetFeatures() { return m_sFeatures; }

    const KivRange& GetValueRange() const { return m_sValueRange; }
    void SetValueRange(const KivRange& range) { m_sValueRange = range; }

    // A setter that changes something ends with `ClampAndNotify`. A NaN is ignored.

    float GetValue() const { return m_fValue; }
    void SetValue(float value);

    /// The value, for code that takes plain and curve properties alike.
    float GetReal() const override;

    float GetVariance() const { return m_fVariance; }

    /// The most that a node is handed along the parent: the value at the top of the parent curve,
    /// with all of the variance. Reads only, as a compute's workers may.
    float GetLargestValue() const;
    void SetVariance(float variance);

    /// Over how many ancestors the parent curve applies, and how strongly on the nearer ones.
    int GetParentLevel() const { return m_iParentLevel; }
    void SetParentLevel(int level);
    float GetParentCascade() const { return m_fParentCascade; }
    void SetParentCascade(float cascade);

    /// The switch beside the property, stored as "Enabled". `IsEnabled` is about editing.
    bool IsSwitchedOn() const { return m_bSwitchedOn; }
    void SetSwitchedOn(bool on);

    EEnabledCombo GetEnabledCombo() const { return m_eEnabledCombo; }
    void SetEnabledCombo(EEnabledCombo choice);

    /// Clamps to the ranges, unless a document is being read, and reports a change.
    void ClampAndNotify();

    // The curves. Each is null until first needed, and then keeps its address.

    const KivBezierSpline* GetParentSpline() const { return m_cParent ? &*m_cParent : nullptr; }
    const KivBezierSpline* GetProfileSpline() const { return m_cProfile ? &*m_cProfile : nullptr; }

    /// A missing parent curve becomes linear growth, a missing profile the constant 1. Whoever
    /// edits the result calls `ClampAndNotify`.
    KivBezierSpline& EnsureParentSpline();
    KivBezierSpline& EnsureProfileSpline();
    KivBezierSpline& GetSpline(bool profile);
    bool IsClamped(bool profile) const;

    void SetParentSpline(const KivBezierSpline& curve);
    void SetProfileSpline(const KivBezierSpline& curve);
    void SetParentSpline(KivCurvePreset preset) { SetParentSpline(KivBezierSpline(preset)); }
    void SetProfileSpline(KivCurvePreset preset) { SetProfileSpline(KivBezierSpline(preset)); }

    // Evaluating. An `other` curve is added to the property's own.

    /// Along the parent: the value times the parent curve, plus one draw within the variance if
    /// there is a stream. Along the node: the profile alone, or the parent curve in its place.
    float Evaluate(float x, CRandomStream* stream, bool alongNode,
                   const KivBezierSpline* other = nullptr) const;

    /// The profile as a density. Without a profile these give nothing.
    std::optional<float> PickRandomOnProfile(CRandomStream& stream,
                                             const KivBezierSpline* other = nullptr) const;
    void GetProfileDistribution(unsigned count, std::vector<float>& positions,
                                const KivBezierSpline* other = nullptr,
                                bool inverted = false) const;

    /// Only the parts in use are written and read, as children of the current element.
    void WriteXml(KivXMLInterface& xml) const;
    void ReadXml(KivXMLInterface& xml);

private:
    template <typename T>
    void Change(T& field, T value);

    SSplineFeatures m_sFeatures;
    bool m_bSwitchedOn = false;
    float m_fValue = 1.0f;
    float m_fVariance = 0.0f;
    int m_iParentLevel = 0;
    float m_fParentCascade = 0.0f;
    EEnabledCombo m_eEnabledCombo = EEnabledCombo::Generated;
    std::optional<KivBezierSpline> m_cParent;
    std::optional<KivBezierSpline> m_cProfile;
    KivRange m_sValueRange;
    KivRange m_sVarianceRange;
};

CSplineProperty* AddSplineProperty(KivPropertyContainer& owner, const std::string& name,
                                   const SSplineFeatures& features = {});

/// The curve cell of a table's row, such as a material's weight: the body of the application's
/// `KivSysApp::CreateCurveProperty`. Null unless the container is a generator.
CSplineProperty* CreateGeneratorCurveProperty(KivPropertyContainer* container,
                                              const std::string& name, KivPropertyFlags flags);
