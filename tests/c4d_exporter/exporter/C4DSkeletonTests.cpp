#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/exporter/C4DSkeleton.h"
#include "common_source/Lod.h"
#include "tests/c4d_exporter/support/SmallStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
using c4d::BaseObject;

std::string NameOf(const BaseObject* object)
{
    return object == nullptr ? "none" : object->GetName().ToText();
}

std::vector<std::string> ChildNames(const BaseObject& object)
{
    std::vector<std::string> names;
    for (const BaseObject* child = object.GetDown(); child != nullptr; child = child->GetNext())
    {
        names.push_back(NameOf(child));
    }
    return names;
}

BaseObject* LastChild(const BaseObject& object)
{
    BaseObject* child = object.GetDown();
    while (child != nullptr && child->GetNext() != nullptr)
    {
        child = child->GetNext();
    }
    return child;
}

} // namespace

TEST(C4DSkeleton, LinksALongChainListedChildrenFirst)
{
    // On a small stack, deep enough that placing each parent on the way up by a nested call would
    // run out of it, as a chain of a hundred thousand would on a whole one.
    constexpr int c_iCount = 4000;
    std::vector<SBone> bones;
    bones.reserve(c_iCount);
    KivVec3 start;
    for (int id = 0; id < c_iCount; ++id)
    {
        const KivVec3 end = start + KivVec3(0.0f, 0.0f, 1.0f);
        bones.push_back({.id = id, .parentId = id - 1, .start = start, .end = end});
        // Every third bone starts beside its parent's end rather than on it.
        start = (id + 1) % 3 == 0 ? end + KivVec3(1.0f, 0.0f, 0.0f) : end;
    }
    std::ranges::reverse(bones);

    c4d::BaseDocument document;
    BaseObject& parent =
        document.InsertObject(BaseObject::Alloc(BaseObject::c_iPlainType), nullptr, nullptr);
    std::optional<CC4DSkeleton> skeleton;
    ASSERT_TRUE(RunOnSmallStack([&] { skeleton.emplace(document, parent, bones); }));
    ASSERT_TRUE(skeleton.has_value());

    const BaseObject* joint = parent.GetDown();
    ASSERT_EQ(NameOf(joint), "Skeleton");
    ASSERT_EQ(ChildNames(*joint), std::vector<std::string>{"Bone_0"});
    // A bone that starts on its parent's end takes that joint as its start, so below each bone's
    // start hangs the next bone's start, after its own end where the next starts elsewhere.
    joint = joint->GetDown();
    for (int id = 0; id < c_iCount; ++id)
    {
        const std::string name = "Bone_" + std::to_string(id);
        const std::string next = "Bone_" + std::to_string(id + 1);
        std::vector<std::string> expected;
        if (id + 1 == c_iCount || (id + 1) % 3 == 0)
        {
            expected.push_back(name + "_End");
        }
        if (id + 1 < c_iCount)
        {
            expected.push_back(next);
        }
        ASSERT_EQ(NameOf(joint), name);
        ASSERT_EQ(ChildNames(*joint), expected) << "below " << name;
        joint = LastChild(*joint);
    }
    EXPECT_EQ(skeleton->GetJointIndex(0), 1);
}

TEST(C4DSkeleton, AChildCloseToItsParentsEndStartsOnThatJoint)
{
    struct SCase
    {
        float m_fGap;
        std::vector<std::string> m_vBelowParentStart;
    };
    const SCase cases[] = {{0.03f, {"Bone_1"}}, {0.04f, {"Bone_0_End", "Bone_1"}}};
    for (const SCase& c : cases)
    {
        const std::vector<SBone> bones = {
            {.id = 0, .parentId = -1, .start = {}, .end = {0.0f, 0.0f, 1.0f}},
            {.id = 1, .parentId = 0, .start = {c.m_fGap, 0.0f, 1.0f}, .end = {0.0f, 0.0f, 2.0f}}};
        c4d::BaseDocument document;
        BaseObject& parent =
            document.InsertObject(BaseObject::Alloc(BaseObject::c_iPlainType), nullptr, nullptr);
        const CC4DSkeleton skeleton(document, parent, bones);
        const BaseObject* first = parent.GetDown()->GetDown();
        ASSERT_EQ(NameOf(first), "Bone_0") << c.m_fGap;
        EXPECT_EQ(ChildNames(*first), c.m_vBelowParentStart) << c.m_fGap;
    }
}
