// CFan: fitting the wind, and the generators' share in it, to the user's answers about the plant.

#include "core/KivSysApp.h"
#include "core/KivText.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "wind/Fan.h"
#include "wind/PlantPresets.h"
#include "wind/WindState.h"

#include <algorithm>

namespace
{

constexpr const char* c_strUndoLabel = "Wind wizard";

/// Of its parent's length. Branches that are all shorter are too stiff to bend on their own.
constexpr float c_fStubLength = 0.15f;

bool MakesLeaves(const CGenerator* generator)
{
    return generator->GetTemplate()->UsesWind(*generator);
}

bool MakesBranches(const CGenerator* generator)
{
    return generator->GetTemplate()->IsBranchType();
}

// The order counts: `RunWindWizard` fills the roles in it and `AssignLeafRoles` pairs them with
// the generators by index, so both must use this list.
CTreeModel::Generators ListLeafGenerators(const CTreeModel& model)
{
    CTreeModel::Generators generators;
    std::ranges::copy_if(model.GetGenerators(), std::back_inserter(generators), MakesLeaves);
    return generators;
}

/// Null when the generator's nodes have none.
CSplineProperty* FindWindWeight(const CGenerator& generator)
{
    const int slot = generator.GetTemplate()->GetWindPropertyIndex();
    return slot >= 0 ? generator.GetCurveProperty(slot) : nullptr;
}

void ShapeWindWeight(const CGenerator& generator, EWindShape shape)
{
    CSplineProperty* const weight = FindWindWeight(generator);
    if (weight && shape != EWindShape::Unchanged)
    {
        weight->SetProfileSpline(MakeWindShape(shape));
    }
}

/// Where a generator of branches stands in the graph.
struct SBranchPlace
{
    int m_iDepth; ///< How many generators of branches lie between it and the root.
    CTreeModel::Generators m_vChildren{};
};

// Ancestors that make no branches do not count: limbs on a trunk are at depth 1, their twigs at 2.
SBranchPlace FindPlace(const CTreeModel& model, const CGenerator& generator)
{
    CTreeModel::Generators ancestors;
    model.GetAllAncestors(&generator, ancestors);
    SBranchPlace place = {static_cast<int>(std::ranges::count_if(ancestors, MakesBranches))};
    model.GetLinkTargets(&generator, place.m_vChildren);
    return place;
}

bool IsMadeOfFronds(EPlantType plant)
{
    return plant == EPlantType::Palm || plant == EPlantType::Fern;
}

// Decides the wind flag. The lengths and boxes of the nodes are read here, so these must be up to
// date before the call.
bool ShouldBend(const CGenerator& generator, const SBranchPlace& place, EPlantType plant)
{
    // A trunk sways with the whole tree, unless it is all there is beside the root.
    if (place.m_iDepth == 0)
    {
        return generator.GetModel()->GetGenerators().size() == 2;
    }

    // Strictly longer: on a parent 10 long, a branch must exceed 1.5.
    const auto isLong = [](const CNode* node)
    { return node->GetLength() > c_fStubLength * node->GetParentNode()->GetLength(); };
    const auto entersGround = [](const CNode* node)
    { return node->GetBoundingBox().m_vecMin.z < 0.0f; };

    // The two wind levels go to the first branches and to those that carry the leaves.
    const bool isIntermediate = place.m_iDepth > 1 && !place.m_vChildren.empty() &&
                                std::ranges::none_of(place.m_vChildren, MakesLeaves) &&
                                !IsMadeOfFronds(plant);
    // One node whose box dips below z = 0 marks the whole generator as roots, except in a fern.
    const bool isRooted =
        plant != EPlantType::Fern && std::ranges::any_of(generator.GetNodes(), entersGround);
    // With limbs, twigs and twiglets of which only the last carry leaves, the limbs and twiglets
    // may bend but the twigs do not. Without nodes the result is false.
    return std::ranges::any_of(generator.GetNodes(), isLong) && !isIntermediate && !isRooted;
}

// What no case names keeps its curve: a palm's trunk at depth 0, for one, or a deeper frond
// generator that still has children.
EWindShape ChooseWeightShape(const SBranchPlace& place, EPlantType plant)
{
    if (plant == EPlantType::Grass || (IsMadeOfFronds(plant) && place.m_iDepth == 1))
    {
        return EWindShape::ExpGrowth;
    }
    if (IsMadeOfFronds(plant) && place.m_iDepth > 1 && place.m_vChildren.empty())
    {
        return EWindShape::LinearGrowth;
    }
    const bool hasStiffLimbs = plant == EPlantType::ShadeTree || plant == EPlantType::Ornamental;
    return hasStiffLimbs ? EWindShape::StiffBase : EWindShape::Unchanged;
}

void SetWindWeightsAndLevels(CTreeModel& model, EPlantType plant)
{
    model.ResetWindProperties();
    for (CGenerator* generator : model.GetGenerators())
    {
        if (MakesBranches(generator))
        {
            const SBranchPlace place = FindPlace(model, *generator);
            const bool bends = ShouldBend(*generator, place, plant);
            ShapeWindWeight(*generator, ChooseWeightShape(place, plant));
            generator->GetTemplate()->SetWindFlag(*generator, bends);
        }
    }
}

// `ApplyPlantPreset` calls this twice: first for the size that the settings scale with, then for
// its effect alone, once they are applied.
SPlantSize ComputeAndMeasure(CTreeModel& model)
{
    model.GetRootNode()->MarkChildrenDirty();
    model.Compute();
    model.UpdateWindAnchor();

    const KivBox& bounds = model.GetBoundingBox();
    // The height is that of the top above z = 0, not the extent of the box: from -2 to 10 it is
    // 10. It never falls below 0, as `GetGlobalSettings` takes its square root.
    return {.m_fHeight = bounds.IsValid() ? std::max(bounds.m_vecMax.z, 0.0f) : 0.0f,
            .m_fBranchLength = model.GetWindState().GetMaxLevel1Length()};
}

/// Over the nodes that are shown.
float GetMeanNodeSize(const CTreeModel::Generators& generators)
{
    double sum = 0.0;
    int count = 0;
    for (const CGenerator* generator : generators)
    {
        for (const CNode* node : generator->GetNodes())
        {
            if (node->IsEditable(true))
            {
                const KivBox& box = node->GetBoundingBox();
                // A node with an invalid box adds nothing but still counts: one of size 4 and one
                // without a valid box give a mean of 2.
                sum += box.IsValid() ? box.GetLongestSide() : 0.0f;
                ++count;
            }
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

/// Sorts the leaf generators into the two wind groups.
SFoliage AssignLeafRoles(const CTreeModel& model, const SWindWizardAnswers& answers)
{
    const CTreeModel::Generators generators = ListLeafGenerators(model);
    CTreeModel::Generators leaves;
    SFoliage foliage;
    for (size_t i = 0; i < std::min(generators.size(), answers.m_vRoles.size()); ++i)
    {
        CGenerator& generator = *generators[i];
        const ELeafRole role = answers.m_vRoles[i].m_eRole;
        // Group 0 is for leaves, group 1 for all else, which is how `ApplyPlantPreset` hands out
        // the leaf and the fruit settings.
        generator.ApplyWindWizard(role == ELeafRole::Leaves ? 0 : 1, answers.m_bIndividualLeaves);

        foliage.m_bFruit |= role == ELeafRole::Fruit;
        foliage.m_bFlowers |= role == ELeafRole::Flowers;
        if (role == ELeafRole::Leaves)
        {
            leaves.push_back(&generator);
            if (answers.m_ePlant == EPlantType::Grass)
            {
                ShapeWindWeight(generator, EWindShape::ExpGrowth);
            }
        }
        else if (role == ELeafRole::Stationary && FindWindWeight(generator))
        {
            // Stationary parts share group 1 with fruit and flowers, so it is their own weight of
            // 0 that sets them apart.
            FindWindWeight(generator)->SetValue(0.0f);
        }
    }
    foliage.m_fLeafSize = GetMeanNodeSize(leaves);
    return foliage;
}

} // namespace

// Words match anywhere in the name, in upper or lower case, and the first list to match wins:
// "Apple Blossom" is fruit. Some are stems, so that "cherr" finds both cherry and cherries. A name
// without a match means leaves.
ELeafRole GuessLeafRole(std::string generatorName)
{
    ToLowerInPlace(generatorName);
    const auto mentions = [&](std::initializer_list<const char*> words)
    {
        return std::ranges::any_of(words, [&](const char* word)
                                   { return generatorName.find(word) != std::string::npos; });
    };

    if (mentions({"apple", "pear", "peach", "lemon", "cone", "blueberr", "cherr", "coconut"}))
    {
        return ELeafRole::Fruit;
    }
    if (mentions({"flower", "petal", "blossom"}))
    {
        return ELeafRole::Flowers;
    }
    return mentions({"clip", "thorn"}) ? ELeafRole::Stationary : ELeafRole::Leaves;
}

void CFan::RunWindWizard()
{
    SWindWizardAnswers answers;
    for (const CGenerator* generator : ListLeafGenerators(*m_pModel))
    {
        answers.m_vRoles.push_back({generator->GetName(), GuessLeafRole(generator->GetName())});
    }

    KivSysApp& app = KivSysApp::Get();
    if (!app.AskWindWizard(answers))
    {
        return;
    }

    // The preset also changes the generators' weights, flags and groups, so each is recorded along
    // with this object, and before `ApplyPlantPreset` touches it.
    for (CGenerator* generator : m_pModel->GetGenerators())
    {
        app.AddUndoStep(generator, c_strUndoLabel);
    }
    app.AddUndoStep(this, c_strUndoLabel);
    ApplyPlantPreset(answers);
    GetProperty(SFanSlot::Enabled).SetBool(true);
    UpdateIfPending();
}

void CFan::ApplyPlantPreset(const SWindWizardAnswers& answers)
{
    UpdateIfPending();
    if (answers.m_bSetWeightsAndLevels)
    {
        SetWindWeightsAndLevels(*m_pModel, answers.m_ePlant);
    }
    // After the weights and levels, so that the model is computed with them, and before the leaf
    // roles, whose mean size is read from the computed nodes.
    const SPlantSize size = ComputeAndMeasure(*m_pModel);
    const SFoliage foliage = AssignLeafRoles(*m_pModel, answers);

    Apply(GetPlantSettings(answers, size));
    Apply(GetLeafSettings(answers, foliage), 0);
    Apply(GetFruitSettings(answers.m_ePlant, foliage), 1);
    // This also sets the wind strength and turns the wind on if it is off.
    ApplyGustConditions(answers.m_eConditions);
    // After the settings above, since `SaveCustomStyle` reads the effects then in force; called
    // earlier, it would keep the old ones.
    SelectCustomStyle();
    ComputeAndMeasure(*m_pModel);
}
