/*
 * Checks how materials are merged, ordered, named and marked as used once a raw tree is in memory.
 * Sample trees go through ReadBack, so merging starts from the ids and indices that reading
 * assigns, and most results are compared as lists of names. The merge changes the raw data in
 * place, so a second run on the same input needs a fresh read.
 */
#include "common_source/MaterialMerging.h"

#include "tests/exporter_support/RawFileBuilder.h"
#include "tests/exporter_support/SampleTree.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <tuple>

namespace
{
using testing::ElementsAre;

// Materials are equal here when neither diffuse is below the other, so A and C (both 9) merge
// although their seam blending differs.
class CDiffuseComparator final : public CMaterialComparator
{
public:
    bool Compare(const SRawMaterial& a, const SRawMaterial& b) const override
    {
        return a.diffuse < b.diffuse;
    }
};

std::vector<std::string> ListNames(const SRawData& raw)
{
    std::vector<std::string> names;
    for (const SRawMaterial& material : raw.materials)
    {
        names.push_back(material.name);
    }
    return names;
}

TEST(Materials, MergeKeepsTheFirstOfEqualsInTheComparatorsOrder)
{
    SRawData tree = MakeSampleTree(2);
    tree.materials = {{.id = 1, .name = "A", .diffuse = 9},
                      {.id = 2, .name = "B", .diffuse = 5},
                      {.id = 3, .name = "C", .diffuse = 9, .useBranchSeamBlending = true},
                      {.id = 4, .name = "Spine only", .diffuse = 7}};
    tree.lods[1].caps[0].materialId = 3;
    tree.lods[1].spines[0].materialId = 4;

    SRawData raw = ReadBack(tree);
    // With true, the material that just a spine names is dropped, and that spine falls back to
    // index 0. C merges into A, which takes over C's seam blending, so the cap that named C now
    // points to A at index 1.
    MergeEquivalentMaterials(raw, CDiffuseComparator(), true);
    ASSERT_THAT(ListNames(raw), ElementsAre("B", "A"));
    EXPECT_TRUE(raw.materials[1].useBranchSeamBlending);
    EXPECT_EQ(raw.lods[1].caps[0].materialIndex, 1);
    EXPECT_EQ(raw.lods[1].caps[0].materialId, 1);
    EXPECT_EQ(raw.lods[1].spines[0].materialIndex, 0);
    EXPECT_EQ(raw.lods[1].spines[1].materialIndex, 1);

    raw = ReadBack(tree);
    MergeEquivalentMaterials(raw, CDiffuseComparator(), false);
    EXPECT_THAT(ListNames(raw), ElementsAre("B", "Spine only", "A", "__Blank__"));
}

TEST(Materials, AFieldThatTellsNothingApartLeavesTheOrderToTheNext)
{
    using Key = std::tuple<float, std::string>;
    // A NaN is neither below nor above a number, so that field decides nothing and the names do:
    // bark comes before leaf.
    const struct
    {
        Key m_cFirst;
        Key m_cSecond;
        bool m_bFirstBefore;
        bool m_bSecondBefore;
    } cases[] = {
        {{1.0f, "z"}, {2.0f, "a"}, true, false},
        {{NAN, "bark"}, {NAN, "leaf"}, true, false},
        {{NAN, "bark"}, {1.0f, "leaf"}, true, false},
        {{3.0f, "bark"}, {3.0f, "bark"}, false, false},
    };
    for (const auto& [first, second, firstBefore, secondBefore] : cases)
    {
        EXPECT_EQ(IsBeforeByFields(first, second), firstBefore) << std::get<1>(first);
        // Equal keys must give false both ways, as a strict weak ordering requires.
        EXPECT_EQ(IsBeforeByFields(second, first), secondBefore) << std::get<1>(first);
    }
}

TEST(Materials, OnlyRepeatedNamesChange)
{
    SRawData raw;
    // The second Leaf becomes Leaf_2, a name the last entry already has, so that one moves on to
    // Leaf_2_2.
    for (const char* name : {"Bark Mat", "Bark Mat", "Bark Mat", "Leaf", "Leaf", "Leaf_2"})
    {
        raw.materials.push_back({.name = name});
    }
    MakeMaterialNamesUnique(raw, true);
    EXPECT_THAT(ListNames(raw),
                ElementsAre("Bark Mat", "Bark_Mat_2", "Bark_Mat_3", "Leaf", "Leaf_2", "Leaf_2_2"));
}

TEST(Materials, UsageIsThatOfTheLevelsLastMarked)
{
    SRawData raw = ReadBack(MakeSampleTree(2));
    CGeometryTypeFlags cards;
    cards.Set(EGeometryType::FacingLeaf);
    raw.lods[1].RemoveGeometryTypes(cards.Inverted());
    const SRawMaterial& bark = raw.materials[0];
    const SRawMaterial& leaf = raw.materials[1];

    raw.MarkMaterialUsage(std::array{0, 1});
    EXPECT_TRUE(bark.used && bark.usedBy.Has(EGeometryType::Cap));
    EXPECT_TRUE(leaf.usedBy.Has(EGeometryType::Frond));

    // Marking starts afresh: bark was marked through level 0 and loses that mark when level 1
    // alone is given.
    raw.MarkMaterialUsage(std::array{1});
    EXPECT_FALSE(bark.used || leaf.usedBy.Has(EGeometryType::Frond));
    EXPECT_TRUE(leaf.used && leaf.usedBy.Has(EGeometryType::Leaf));
}
} // namespace
