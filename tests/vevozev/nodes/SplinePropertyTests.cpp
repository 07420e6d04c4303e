/*
 * Covers a property made of a value, a variance and two curves: how it is evaluated, changed,
 * stored and copied. Evaluate works in two ways, chosen by its third argument: along the parent
 * the curve is scaled by the value and varied at random, along the node the curves count alone.
 * Edits are clamped and reported to the owning container, while values read from a document are
 * taken as stored. A snapshot carries a property over to one of the same name in another
 * container.
 */
#include "math/RandomStream.h"
#include "nodes/PropertySnapshot.h"
#include "nodes/SplineProperty.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"
#include "xml/KivMasterXMLInterface.h"

#include <gtest/gtest.h>

namespace
{

constexpr SSplineFeatures c_sEverything = {.m_bHasVariance = true,
                                           .m_bHasParentCurve = true,
                                           .m_bHasProfileCurve = true,
                                           .m_bHasSwitch = true,
                                           .m_bHasEnabledCombo = true};

class SplineProperty : public testing::Test
{
protected:
    SplineProperty() { m_cXml.New("SplineProperty"); }

    /// Leaves nothing at its default.
    static void Fill(CSplineProperty& property)
    {
        property.SetValue(5.0f);
        property.SetVariance(0.25f);
        property.SetParentLevel(2);
        property.SetParentCascade(-0.5f);
        property.SetSwitchedOn(true);
        property.SetParentSpline(KivCurvePreset::Bell);
        property.SetProfileSpline(KivCurvePreset::SCurve);
    }

    static void ExpectFilled(const CSplineProperty& property)
    {
        EXPECT_EQ(property.GetValue(), 5.0f);
        EXPECT_EQ(property.GetVariance(), 0.25f);
        EXPECT_EQ(property.GetParentLevel(), 2);
        EXPECT_EQ(property.GetParentCascade(), -0.5f);
        EXPECT_TRUE(property.IsSwitchedOn());
        EXPECT_EQ(*property.GetParentSpline(), KivBezierSpline(KivCurvePreset::Bell));
        EXPECT_EQ(*property.GetProfileSpline(), KivBezierSpline(KivCurvePreset::SCurve));
    }

    CTestApp m_cApp;
    CTestContainer m_cOwner;
    CTestContainer m_cOther;
    // Members are set up in the order they are declared, so m_cOwner has to stand above the
    // property that is added to it.
    CSplineProperty& m_cProperty = *AddSplineProperty(m_cOwner, "Length", c_sEverything);
    KivMasterXMLInterface m_cXml;
};

TEST_F(SplineProperty, AlongTheParentScalesTheCurveAndDrawsTheVariance)
{
    m_cProperty.SetValue(2.0f);
    m_cProperty.SetVariance(0.5f);
    // No parent curve has been made yet, so the result is 0 whatever the value.
    EXPECT_EQ(m_cProperty.Evaluate(0.25f, nullptr, false), 0.0f);

    m_cProperty.EnsureParentSpline();
    CRandomStream stream;
    // The new curve gives 0.25 at 0.25, and 2 * 0.25 = 0.5. To that comes one draw from the range
    // of the variance, repeated here with a second stream that starts out the same.
    EXPECT_FLOAT_EQ(m_cProperty.Evaluate(0.25f, &stream, false),
                    0.5f + CRandomStream().Range(-0.5f, 0.5f));
    EXPECT_EQ(stream.GetIndex(), 1u);

    m_cProperty.GetFeatures().m_bNoRandomOffset = true;
    m_cProperty.GetFeatures().m_bInteger = true;
    // With the random offset off, 0.5 remains, which the integer feature turns into 1. The stream
    // must not advance, or later draws from it would shift.
    EXPECT_EQ(m_cProperty.Evaluate(0.25f, &stream, false), 1.0f);
    EXPECT_EQ(stream.GetIndex(), 1u);
}

TEST_F(SplineProperty, AlongTheNodeIsACurveAlone)
{
    const KivBezierSpline one(KivCurvePreset::Max);
    m_cProperty.SetValue(2.0f);
    m_cProperty.GetFeatures().m_bInteger = true;
    m_cProperty.GetFeatures().m_bClampParentCurve = true;

    m_cProperty.EnsureParentSpline();
    // The curve's 0.25 and the constant 1 of the curve passed in add up. The value of 2, the
    // rounding to integers and the clamp of the parent curve all stay out of it.
    EXPECT_EQ(m_cProperty.Evaluate(0.25f, nullptr, true, &one), 1.25f);

    m_cProperty.SetProfileSpline(KivCurvePreset::LinearDecay);
    // The profile curve now takes over: a decay from 1 gives 1 - 0.25 = 0.75.
    EXPECT_EQ(m_cProperty.Evaluate(0.25f, nullptr, true), 0.75f);

    m_cProperty.GetFeatures().m_bClampProfileCurve = true;
    // The sum would be 0.75 + 1 = 1.75, and the profile's own clamp holds it at 1.
    EXPECT_EQ(m_cProperty.Evaluate(0.25f, nullptr, true, &one), 1.0f);
}

TEST_F(SplineProperty, OnlyARealChangeReachesTheOwner)
{
    m_cProperty.SetValueRange({0.0f, 3.0f});
    // The value is 1 from the start, so this is no change, and NAN is refused. Neither may ask the
    // owner for an update.
    m_cProperty.SetValue(1.0f);
    m_cProperty.SetValue(NAN);
    EXPECT_FALSE(m_cOwner.IsUpdatePending());

    m_cProperty.SetValue(7.0f);
    EXPECT_TRUE(m_cOwner.IsUpdatePending());
    // 7 is past the range, so the top of the range is what gets stored.
    EXPECT_EQ(m_cProperty.GetValue(), 3.0f);

    // The level is a count: one below 0 is taken as past the top.
    for (const int level : {12, -1})
    {
        m_cProperty.SetParentLevel(level);
        EXPECT_EQ(m_cProperty.GetParentLevel(), CSplineProperty::c_iMaxParentLevel) << level;
    }
}

TEST_F(SplineProperty, ADocumentRestoresItUnclamped)
{
    Fill(m_cProperty);
    m_cProperty.SetEnabledCombo(EEnabledCombo::Off);
    m_cProperty.WriteXml(m_cXml);

    CSplineProperty& read = *AddSplineProperty(m_cOther, "Length", c_sEverything);
    // The stored 5 lies outside this range and has to survive, because a document is being read.
    read.SetValueRange({0.0f, 1.0f});
    m_cApp.m_bReadingDocument = true;
    read.ReadXml(m_cXml);
    ExpectFilled(read);
    EXPECT_EQ(read.GetEnabledCombo(), EEnabledCombo::Off);

    // A property without the features ignores the variance and the curves that the document holds.
    CSplineProperty& plain = *AddSplineProperty(m_cOther, "Plain");
    plain.ReadXml(m_cXml);
    EXPECT_EQ(plain.GetVariance(), 0.0f);
    EXPECT_EQ(plain.GetParentSpline(), nullptr);
}

TEST_F(SplineProperty, EveryPresetSurvivesItsFirstSaveExactly)
{
    // Presets are numbered from 1. The curves are compared exactly, so writing one out must not
    // cost it any precision.
    for (int preset = 1; preset <= c_iCurvePresetCount; ++preset)
    {
        m_cProperty.SetParentSpline(static_cast<KivCurvePreset>(preset));
        KivMasterXMLInterface xml;
        xml.New("SplineProperty");
        m_cProperty.WriteXml(xml);

        CSplineProperty& read = *AddSplineProperty(m_cOther, "Length", c_sEverything);
        read.ReadXml(xml);
        EXPECT_EQ(*read.GetParentSpline(), *m_cProperty.GetParentSpline()) << preset;
        // Makes room for the next round, which again reads into a new "Length" with default
        // curves.
        m_cOther.DeleteProperty(&read);
    }
}

TEST_F(SplineProperty, AStoredCurveOfOnePointBecomesConstant)
{
    // BeginChild moves into the new element while AddChild stays put, so a single Parent leads
    // back to the property.
    m_cXml.BeginChild("ParentSpline");
    m_cXml.AddChild("ControlPoint");
    m_cXml.Parent();

    const KivBezierSpline* curve = &m_cProperty.EnsureParentSpline();
    m_cProperty.ReadXml(m_cXml);
    // Reading fills the curve that is there and does not replace it, so a pointer taken earlier
    // stays good.
    EXPECT_EQ(m_cProperty.GetParentSpline(), curve);
    EXPECT_EQ(*curve, KivBezierSpline(KivCurvePreset::Max));
}

TEST_F(SplineProperty, SnapshotsGoOntoNamesakes)
{
    Fill(m_cProperty);
    m_cOwner.AddProperty("Count", KPT_INTEGER, KPF_SAVED)->SetInt(4);
    std::vector<SPropertySnapshot> snapshots;
    for (KivProperty* property : m_cOwner.GetProperties())
    {
        CapturePropertySnapshot(property, snapshots);
    }

    const CSplineProperty* length = AddSplineProperty(m_cOther, "Length", c_sEverything);
    const CSplineProperty* width = AddSplineProperty(m_cOther, "Width", c_sEverything);
    const KivProperty* count = m_cOther.AddProperty("Count", KPT_INTEGER, KPF_SAVED);
    // "Count" is second in one container and third in the other, so only matching by name can
    // bring its 4 across. "Width" has no snapshot and keeps its default of 1.
    for (const SPropertySnapshot& snapshot : snapshots)
    {
        RestorePropertySnapshot(snapshot, m_cOther.GetProperties());
    }

    ExpectFilled(*length);
    EXPECT_EQ(width->GetValue(), 1.0f);
    EXPECT_EQ(count->GetInt(), 4);
}

} // namespace
