/*
 * Checks properties as they live in a container. Setting one marks it as changed and leaves an
 * update pending; the next read of a notifying property runs that update once, after which the
 * marks are gone. The fixture's container counts its updates and calls m_fnOnUpdate and
 * m_fnOnAction, through which the tests look inside an update or an action. The later tests cover
 * limits, colors, lookup by name, order, and which properties a container treats as its own.
 */
#include "core/KivColor.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"

#include <gmock/gmock.h>

#include <climits>
#include <cmath>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

class Properties : public testing::Test
{
protected:
    // Runs the update that adding causes and sets the counter back to zero, so that a test counts
    // only what its own changes bring about.
    KivProperty* Add(const std::string& name, KivPropertyType type = KPT_REAL)
    {
        KivProperty* const property = m_cTree.AddProperty(name, type, KPF_SAVED);
        m_cTree.Update();
        m_cTree.m_iUpdates = 0;
        return property;
    }

    // Declared before the tree, so it exists before the tree is built and outlives it.
    CTestApp m_cApp;
    CTestContainer m_cTree;
};

} // namespace

TEST_F(Properties, OneUpdateAtTheNextReadSeesEveryChange)
{
    KivProperty* const size = Add("Size");
    KivProperty* const count = Add("Count", KPT_INTEGER);
    KivProperty* const label = Add("Label", KPT_STRING);
    KivProperty* const derived = Add("Derived");

    std::vector<bool> changed;
    m_cTree.m_fnOnUpdate = [&]
    {
        // Read before derived is set on the next line, hence the false for derived at the end of
        // the expected list.
        changed = {size->IsChanged(), count->IsChanged(), label->IsChanged(), derived->IsChanged()};
        derived->SetReal(size->GetReal() * count->GetReal());
    };

    size->SetReal(1.5);
    count->SetInt(4);
    label->SetString("oak");
    // Three changes have been made and nothing has run yet: the work waits for a read.
    EXPECT_EQ(m_cTree.m_iUpdates, 0);

    // This read runs the update first, which computes 1.5 * 4 = 6. The read of the label then
    // finds nothing pending, so the count stays at 1.
    EXPECT_EQ(derived->GetReal(), 6.0f);
    EXPECT_EQ(label->GetValueString(), "oak");
    EXPECT_EQ(m_cTree.m_iUpdates, 1);
    EXPECT_THAT(changed, ElementsAre(true, true, true, false));
    EXPECT_FALSE(size->IsChanged() || derived->IsChanged());
}

TEST_F(Properties, SettingWhatIsThereAlreadyReportsNothing)
{
    KivProperty* const size = Add("Size");
    KivProperty* const count = Add("Count", KPT_INTEGER);
    size->SetReal(0.25);
    count->SetInt(2);
    m_cTree.Update();

    size->SetReal(0.25);
    // NaN is unequal to everything, so a plain test for a different value would report a change
    // here.
    size->SetReal(NAN);
    count->SetString("2");
    count->SetValue(2);
    EXPECT_FALSE(m_cTree.IsUpdatePending());

    // The value is kept as the text it was given as, while the property stays an integer and
    // converts on reading.
    count->SetString("3");
    EXPECT_TRUE(m_cTree.IsUpdatePending());
    EXPECT_EQ(count->GetValue().GetType(), KPT_STRING);
    EXPECT_EQ(count->GetType(), KPT_INTEGER);
    EXPECT_EQ(count->GetInt(), 3);

    // The stored float is compared with the value given, which it may not hold exactly.
    size->SetReal(0.1);
    m_cTree.Update();
    size->SetReal(0.1);
    EXPECT_TRUE(m_cTree.IsUpdatePending());
}

TEST_F(Properties, ASilentOneNeitherReportsNorUpdates)
{
    KivProperty* const silent = Add("Silent");
    KivProperty* const other = Add("Other");
    silent->SetNotifying(false);

    silent->SetReal(1.0);
    EXPECT_FALSE(silent->IsChanged() || m_cTree.IsUpdatePending());

    other->SetReal(1.0);
    // The change to other is still pending, but reading a silent property does not run the update.
    EXPECT_EQ(silent->GetReal(), 1.0f);
    EXPECT_EQ(m_cTree.m_iUpdates, 0);
}

TEST_F(Properties, AnActionRunsAtOnceAndMayDeleteItsButton)
{
    KivProperty* const button = Add("Commands:Reset", KPT_BOOLEAN);
    // Deletes the property while its own SetBool is still running, so SetBool must not touch the
    // object once this callback has returned.
    m_cTree.m_fnOnAction = [this](KivProperty* pressed) { m_cTree.DeleteProperty(pressed); };

    button->SetBool(true);
    EXPECT_FALSE(m_cTree.HasProperties());
    EXPECT_FALSE(m_cTree.IsUpdatePending());
}

TEST_F(Properties, NumbersAreClampedOnWritingAndOnReading)
{
    KivProperty* const count = Add("Count", KPT_INTEGER);
    count->SetInt(INT_MIN);
    // The default range is symmetric, so INT_MIN, which has no positive counterpart, is raised by
    // one.
    EXPECT_EQ(count->GetInt(), -INT_MAX);

    count->SetClampInt(0, INT_MAX);
    // Nothing was written since the limits were set, so it is the read that brings the value up to
    // 0.
    EXPECT_EQ(count->GetInt(), 0);
    count->SetInt(INT_MAX);
    EXPECT_EQ(count->GetInt(), INT_MAX);

    count->SetClampInt(0, 5);
    count->SetInt(7);
    EXPECT_EQ(count->GetValueString(), "5");
    // 7 was kept as 5, so giving 7 once more differs from what is stored and counts as another
    // change.
    count->SetInt(7);
    EXPECT_TRUE(m_cTree.IsUpdatePending());

    KivProperty* const size = Add("Size");
    size->SetClampReal(0.5f, FLT_MAX);
    EXPECT_EQ(size->GetReal(), 0.5f);
    size->SetReal(1e300);
    // 1e300 is beyond the range of a float and must end at the limit, not as infinity.
    EXPECT_EQ(size->GetReal(), FLT_MAX);
    EXPECT_FALSE(size->GetClamp().IsClosed());
    EXPECT_THAT(m_cApp.Messages(), IsEmpty());
}

TEST_F(Properties, LimitsAndChoicesOfTheWrongKindAreNoticed)
{
    m_cTree.SetName("Tree");
    KivProperty* const flag = Add("Flag", KPT_BOOLEAN);
    // The call is warned about but still takes effect, as the maximum read back shows.
    flag->SetClampReal(2.0f, 3.0f);
    EXPECT_EQ(flag->GetClamp().m_fMaximum, 3.0f);
    EXPECT_THAT(m_cApp.Messages(),
                ElementsAre("<warning> Double/float version of KivProperty::SetClamp called on "
                            "property [Tree.Flag] of type [Boolean]\n"));
    EXPECT_FALSE(flag->SetEnumeration({"No", "Yes"}));
    double sliderMinimum = -1.0;
    double sliderMaximum = -1.0;
    // A boolean has a slider from 0 to 1 whatever its limits are. Starting at -1 shows that both
    // results are written.
    EXPECT_TRUE(flag->GetSliderRange(sliderMinimum, sliderMaximum));
    EXPECT_EQ(sliderMinimum, 0.0);
    EXPECT_EQ(sliderMaximum, 1.0);

    KivProperty loose("Size", nullptr, KPT_REAL, KPF_NONE);
    loose.SetClampInt(0, 1);
    EXPECT_EQ(m_cApp.Messages().back(),
              "<warning> Integer version of KivProperty::SetClamp called on property "
              "[(no container).Size] of type [Real]\n");

    KivProperty* const style = Add("Style", KPT_INTEGER);
    EXPECT_TRUE(style->SetEnumeration({"Flat", "Round"}));
    // Choices given as names alone are numbered from 0, so "Round" is 1.
    EXPECT_EQ(style->GetEnumeration().GetValue(1), 1);
    style->SetType(KPT_REAL);
    EXPECT_FALSE(style->HasEnumeration());
}

TEST_F(Properties, ColorsArePackedWithRedLowest)
{
    KivProperty* const color = Add("Color", KPT_COLOR);
    color->SetColor(1.0f, 0.5f, -1.0f, 2.0f);
    // Parts are limited to 0..1, then scaled and cut: 0.5 * 255 = 127.5 becomes 0x7F in the second
    // lowest byte, -1 becomes 0x00 and 2 becomes 0xFF.
    EXPECT_EQ(color->GetColor(), 0xFF007FFFu);
    EXPECT_EQ(InterpolateColor(0xFF0000FF, 0xFFFFFF00, 0.5f), 0xFF7F7F7Fu);
}

TEST_F(Properties, AreFoundUnderTheirPresentNamesFirstComeFirst)
{
    KivProperty* const first = Add("Twin");
    KivProperty* const second = Add("Twin");
    KivProperty* const third = Add("Twin");
    KivProperty* const other = Add("Other");
    EXPECT_EQ(m_cTree.FindProperty("Twin"), first);
    EXPECT_EQ(m_cTree.FindProperty("twin"), nullptr);

    // Adding allows the same name several times, but renaming to a name that another property has
    // is refused.
    EXPECT_FALSE(other->SetName("Twin"));
    EXPECT_TRUE(other->SetName("Other"));
    EXPECT_EQ(m_cTree.FindProperty("Other"), other);

    EXPECT_TRUE(first->SetName("Zed, under a name too long to be stored inline"));
    EXPECT_EQ(m_cTree.FindProperty(first->GetName()), first);
    // Once first has a new name, the old one must lead to the next property that bears it, in the
    // order they were added.
    EXPECT_EQ(m_cTree.FindProperty("Twin"), second);

    m_cTree.DeleteProperty(second);
    EXPECT_EQ(m_cTree.FindProperty("Twin"), third);
    EXPECT_THAT(m_cTree.Names(), ElementsAre(first->GetName(), "Twin", "Other"));
    EXPECT_THAT(m_cTree.Names(true), ElementsAre("Other", "Twin", first->GetName()));
}

TEST_F(Properties, ArrangingMovesOnlyThoseNamedAndOnlyAmongTheirOwnPlaces)
{
    for (const char* name : {"A", "B", "C", "D", "E"})
    {
        Add(name);
    }
    KivProperty outsider("Outsider", &m_cTree, KPT_REAL, KPF_NONE);
    // B and D hold the second and fourth places, and only these are dealt out again: D comes
    // first, then B. The outsider and the repeated D are passed over.
    KivProperty* const order[] = {m_cTree.FindProperty("D"), &outsider, m_cTree.FindProperty("B"),
                                  m_cTree.FindProperty("D")};
    m_cTree.ArrangeProperties(order);
    EXPECT_THAT(m_cTree.Names(), ElementsAre("A", "D", "C", "B", "E"));
    EXPECT_EQ(m_cTree.FindProperty("B"), order[2]);
    EXPECT_EQ(m_cTree.FindProperty("D"), order[0]);
}

TEST_F(Properties, OneThatOnlyPointsAtTheContainerIsNeitherFoundNorDeleted)
{
    Add("Size");
    KivProperty outsider("Growth", &m_cTree, KPT_REAL, KPF_NONE);
    EXPECT_TRUE(outsider.SetName("Season"));
    EXPECT_EQ(m_cTree.FindProperty("Season"), nullptr);

    // The outsider lives on the stack, so the container must make sure that it holds a property
    // before it frees it.
    m_cTree.DeleteProperty(&outsider);
    m_cTree.DeleteProperty(nullptr);
    EXPECT_THAT(m_cTree.Names(), ElementsAre("Size"));
    EXPECT_TRUE(m_cApp.Printed("NULL passed to DeleteProperty"));
}

TEST_F(Properties, AnInterpolatedColorLeadsItsThreeParts)
{
    KivProperty* const tint = Add("Tint", KPT_INTERPOLATED_COLOR);
    EXPECT_EQ(tint->GetColor(), c_uiOpaqueWhite);
    // Adding the one property also created its three parts, which stand before it in the
    // container.
    EXPECT_EQ(m_cTree.FindProperty("Tint:Low color")->GetColor(), c_uiOpaqueBlack);
    EXPECT_EQ(tint->GetReal(), 1.0f);
    EXPECT_FALSE(tint->IsChanged());

    // A change to a part marks the leading property too, whose real value is that of the
    // interpolation.
    m_cTree.FindProperty("Tint:Interpolation")->SetReal(0.25);
    EXPECT_TRUE(tint->IsChanged());
    EXPECT_EQ(tint->GetReal(), 0.25f);

    EXPECT_TRUE(tint->SetName("Shade"));
    EXPECT_THAT(m_cTree.Names(),
                ElementsAre("Shade:High color", "Shade:Low color", "Shade:Interpolation", "Shade"));

    m_cTree.DeleteProperty(tint);
    EXPECT_FALSE(m_cTree.HasProperties());
}
