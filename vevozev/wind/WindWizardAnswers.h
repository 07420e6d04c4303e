#pragma once

// What the wind wizard asks. The enumerators are in the order of its lists.

#include <string>
#include <vector>

enum class EPlantType
{
    ShadeTree,
    TallPine,
    Ornamental,
    Palm,
    Bush,
    Grass,
    Fern
};

enum class EGustConditions
{
    Breezy,
    OccasionalGusts,
    OccasionalBreezes,
    Calm,
    Stormy,
    Unchanged
};

enum class ELeafDescription
{
    SmallAndRustly,
    LargeAndFloppy,
    Needles,
    WideFronds,
    LongAndNarrow
};

enum class ELeafRole
{
    Leaves,
    Fruit,
    Flowers,
    Stationary
};

struct SLeafGeneratorRole
{
    std::string m_strName;
    ELeafRole m_eRole = ELeafRole::Leaves;
};

struct SWindWizardAnswers
{
    EPlantType m_ePlant = EPlantType::ShadeTree;
    bool m_bSetWeightsAndLevels = true;
    EGustConditions m_eConditions = EGustConditions::Breezy;
    ELeafDescription m_eLeaves = ELeafDescription::SmallAndRustly;
    bool m_bIndividualLeaves = false;

    /// One for each generator whose nodes move as leaves, in the model's order.
    std::vector<SLeafGeneratorRole> m_vRoles{};
};

/// What a generator of this name probably makes.
ELeafRole GuessLeafRole(std::string generatorName);
