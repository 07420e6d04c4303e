/*
 * Checks how KivBase objects hold one another, how they report holds that end in the wrong way,
 * and how they are named, selected and numbered. A holder starts a hold with HoldObject and ends
 * it with ReleaseObject, while ReleaseAll cuts the ties of an object from either side. CTestApp
 * collects the messages, so it is created before the objects whose messages are looked at.
 */
#include "tests/support/TestApp.h"
#include "tests/support/TestContainer.h"

#include <gmock/gmock.h>

#include <unordered_set>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{

class CHolder : public KivBase
{
public:
    std::vector<KivBase*> m_vLost;

protected:
    void OnHeldObjectReleased(KivBase* object) override
    {
        // Notices are kept with duplicates, so a second one for the same object would show up in
        // the list.
        m_vLost.push_back(object);
        ReleaseObject(object);
    }
};

} // namespace

TEST(Objects, TellTheirHoldersOnceWhenReleased)
{
    CTestApp app;
    CHolder holder;
    CHolder formerHolder;
    {
        KivBase held;
        held.SetName("Held");
        holder.HoldObject(&held);
        // Held twice by one holder, yet the holder must be told once: the notice goes out per
        // holder, not per hold.
        holder.HoldObject(&held);
        formerHolder.HoldObject(&held);
        formerHolder.ReleaseObject(&held);

        held.ReleaseAll();
        EXPECT_TRUE(held.IsReleased());
        EXPECT_THAT(holder.m_vLost, ElementsAre(&held));
        EXPECT_THAT(formerHolder.m_vLost, IsEmpty());
    }
    // Looked at after held has been destroyed, so that a message from its destructor is caught as
    // well.
    EXPECT_THAT(app.Messages(), IsEmpty());
}

TEST(Objects, ReportHoldsThatWereLeftAndForgetThem)
{
    CTestApp app;
    KivBase holder;
    holder.SetName("Holder");
    auto held = std::make_unique<KivBase>();
    held->SetName("Held");

    holder.HoldObject(held.get());
    holder.ReleaseAll();
    EXPECT_THAT(app.TakeMessages(),
                ElementsAre(HasSubstr("[Holder] was deleted without releasing held objects")));

    // This hold ends with the deletion of held. The ReleaseAll that follows must add no second
    // message, which shows that holder has dropped its pointer to the deleted object.
    holder.HoldObject(held.get());
    held.reset();
    holder.ReleaseAll();
    EXPECT_THAT(app.TakeMessages(),
                ElementsAre(HasSubstr("[Held] was deleted without being released by holders")));
}

TEST(Objects, WithoutANameAreUndefined)
{
    KivBase object;
    EXPECT_EQ(object.GetName(), "undefined");
    object.SetName("Trunk");
    object.SetName("");
    EXPECT_EQ(object.GetName(), "undefined");
    object.SetName(std::string("Bark\0Moss", 9));
    EXPECT_EQ(object.GetName(), "Bark");
}

TEST(Objects, SayWhetherSelectingChangedAnything)
{
    CTestContainer object;
    EXPECT_FALSE(object.IsSelected());
    EXPECT_TRUE(object.IsTraversable());
    EXPECT_TRUE(object.SetSelected(true));
    EXPECT_FALSE(object.SetSelected(true));
    object.ToggleSelected();
    EXPECT_FALSE(object.IsSelected());
}

TEST(Objects, MadeOnManyThreadsHaveDistinctIds)
{
    std::vector<KivGuid> ids(8000);
#pragma omp parallel for num_threads(4)
    for (KivGuid& id : ids)
    {
        // Each pass writes only its own element, so the ids come from separate threads without a
        // lock in the test.
        id = CTestContainer().GetInstanceId();
    }
    EXPECT_EQ(std::unordered_set<KivGuid>(ids.begin(), ids.end()).size(), ids.size());
}
