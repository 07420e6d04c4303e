// Grows the sample trees through the model's generators and properties, sets up their wind and
// saves them beside the sample textures, so that the samples can be made again at any time.

#include "assets/Assets.h"
#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "nodes/SplineProperty.h"
#include "tree_window/TreeWindow.h"
#include "wind/Fan.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using enum KivCurvePreset;

/// A curve property's settings: its value and variance, and the shapes that scale the value along
/// the parent and along the node itself (`None` keeps the shape it has).
struct SCurveSetting
{
    // The struct is filled by position: `{22, 2}` is a value of 22 with a variance of 2 and no
    // shapes, and `{0.95f, 0.1f, LinearDecay, LinearDecay}` gives both shapes as well.
    float m_fValue;
    float m_fVariance = 0.0f;
    KivCurvePreset m_eParent = None;
    KivCurvePreset m_eProfile = None;
};

/// Builds one sample in an empty model, with the textures of `textures`.
class CSampleBuilder
{
public:
    // The model is held by reference and must outlive the builder. The folder comes without a
    // closing slash, since Material puts one before the file name.
    CSampleBuilder(CTreeModel& model, std::string textures)
        : m_cModel(model), m_strTextures(std::move(textures))
    {
    }

    // Without a parent the new generator hangs from the tree generator, which makes it a trunk or
    // a stem. An unknown kind throws before anything is created. The returned reference is what
    // the recipes pass on as the parent of the next level.
    CGenerator& Add(const char* kind, const char* name, CGenerator* parent = nullptr)
    {
        CNode* const nodeTemplate = m_cModel.FindNodeTemplate(kind);
        if (!nodeTemplate)
        {
            throw std::invalid_argument(std::string("no kind of node is called ") + kind);
        }
        CGenerator& generator = *CreateGenerator(&m_cModel, nodeTemplate);
        generator.SetName(name);
        CreateLink(&m_cModel, parent ? parent : m_cModel.GetTreeGenerator(), &generator);
        // Set throws when a property is missing, so the name is looked up first and a kind without
        // it is passed over.
        if (generator.FindProperty("Spine:Break chance"))
        {
            // The samples grow whole: a broken stem would read as a damaged tree.
            Set(generator, "Spine:Break chance", {0.0f});
        }
        generator.UpdateIfPending();
        return generator;
    }

    /// A material from a diffuse map and the maps named after it.
    int Material(const char* fileName)
    {
        // A negative id means that no material was made. It becomes an exception here, so no
        // recipe can hand such an id on to SetMaterial.
        const int id =
            m_cModel.GetAssets().AddMaterialFromTexture(m_strTextures + "/" + fileName, -1, true);
        if (id < 0)
        {
            throw std::invalid_argument(std::string("cannot use the texture ") + fileName);
        }
        return id;
    }

    // Finds a property by its full name and never returns null: a misspelt name in a recipe
    // throws, which ends that sample and prints the name.
    static KivProperty& Property(KivPropertyContainer& object, const std::string& name)
    {
        KivProperty* const property = object.FindProperty(name);
        if (!property)
        {
            throw std::invalid_argument(object.GetName() + " has no property " + name);
        }
        return *property;
    }

    // The variance is written each time, so leaving it out sets it to 0 and does not keep the old
    // one. The cast turns away properties that are no curves; those go through SetValue.
    static void Set(KivPropertyContainer& object, const std::string& name,
                    const SCurveSetting& curve)
    {
        auto* const spline = dynamic_cast<CSplineProperty*>(&Property(object, name));
        if (!spline)
        {
            throw std::invalid_argument(name + " is not a curve");
        }
        spline->SetValue(curve.m_fValue);
        spline->SetVariance(curve.m_fVariance);
        // Not every curve property has both shapes. One that is asked for where the property lacks
        // it is skipped without an error.
        if (curve.m_eParent != None && spline->GetFeatures().m_bHasParentCurve)
        {
            spline->SetParentSpline(curve.m_eParent);
        }
        if (curve.m_eProfile != None && spline->GetFeatures().m_bHasProfileCurve)
        {
            spline->SetProfileSpline(curve.m_eProfile);
        }
        object.UpdateIfPending();
    }

    // For the properties that are no curves: switches, choices and material ids.
    static void SetValue(KivPropertyContainer& object, const std::string& name,
                         const KivVariant& value)
    {
        Property(object, name).SetValue(value);
        object.UpdateIfPending();
    }

    // The number goes with the absolute mode, so both are set together. It counts the nodes on
    // each parent, not in the whole tree: `SetCount(limbs, 11, 1)` asks for 11 limbs on the trunk,
    // with a variance of 1.
    static void SetCount(CGenerator& generator, float count, float variance = 0.0f)
    {
        SetValue(generator, "Generation:Mode", static_cast<int>(EGenerationMode::Absolute));
        Set(generator, "Generation:Absolute:Number", {count, variance});
    }

    /// Puts `material` in the first row of a material list such as "Materials:Branch".
    static void SetMaterial(CGenerator& generator, const std::string& list, int material)
    {
        // The row is part of the property's name: "Materials:Branch" becomes
        // "Materials:Branch:0:Material".
        SetValue(generator, list + ":0:Material", material);
    }

private:
    CTreeModel& m_cModel;
    std::string m_strTextures;
};

using CBuild = CSampleBuilder;

// Four levels, each hung from the one before, so the counts multiply: 1 trunk, 11 limbs, 10 twigs
// a limb and 16 leaves a twig come to about 1760 leaves before variance. A small change to an
// upper count therefore changes the size of the sample a great deal.
void GrowOak(CBuild& tree)
{
    // The materials come first, so a texture that cannot be used ends the recipe before it has
    // made any generator.
    const int bark = tree.Material("OakBark.png");
    const int leaves = tree.Material("OakLeaves.png");

    // A short, stout trunk that soon splits into crooked limbs under a broad dome.
    CGenerator& trunk = tree.Add("Spine", "Trunk");
    CBuild::SetCount(trunk, 1);
    CBuild::Set(trunk, "Spine:Length", {22, 2});
    // `None` only holds the place of the parent shape here, so that the profile can be given after
    // it and taper the trunk.
    CBuild::Set(trunk, "Branch:Radius", {2.2f, 0.1f, None, LinearDecay});
    CBuild::Set(trunk, "Spine:Disturbance", {0.12f, 0.04f});
    CBuild::Set(trunk, "Branch:Flares:Number", {6});
    CBuild::Set(trunk, "Branch:Flares:Height", {4});
    CBuild::SetMaterial(trunk, "Materials:Branch", bark);

    CGenerator& limbs = tree.Add("Spine", "Limbs", &trunk);
    CBuild::SetCount(limbs, 11, 1);
    // Places on the parent are fractions of its length: with a trunk of 22 the first 6.6 stay
    // bare.
    CBuild::Set(limbs, "Generation:First", {0.3f});
    CBuild::Set(limbs, "Spine:Length", {28, 4, LinearDecay});
    CBuild::Set(limbs, "Spine:Start angle", {0.3f, 0.06f});
    CBuild::Set(limbs, "Spine:Disturbance", {0.25f, 0.08f});
    CBuild::Set(limbs, "Spine:Jink frequency", {0.3f});
    CBuild::Set(limbs, "Spine:Jink amount", {0.4f, 0.2f});
    // The first shape makes limbs thinner the higher they sit on the trunk, the second tapers each
    // limb towards its own tip.
    CBuild::Set(limbs, "Branch:Radius", {0.95f, 0.1f, LinearDecay, LinearDecay});
    CBuild::SetMaterial(limbs, "Materials:Branch", bark);

    CGenerator& twigs = tree.Add("Spine", "Twigs", &limbs);
    CBuild::SetCount(twigs, 10, 2);
    CBuild::Set(twigs, "Generation:First", {0.2f});
    CBuild::Set(twigs, "Spine:Length", {9, 2, LinearDecay});
    CBuild::Set(twigs, "Spine:Start angle", {0.28f, 0.06f});
    CBuild::Set(twigs, "Branch:Radius", {0.2f, 0.03f, LinearDecay, LinearDecay});
    CBuild::SetMaterial(twigs, "Materials:Branch", bark);

    CGenerator& foliage = tree.Add("Leaf", "Leaves", &twigs);
    CBuild::SetCount(foliage, 16, 3);
    CBuild::Set(foliage, "Leaves:Size", {3.0f, 0.4f});
    CBuild::SetMaterial(foliage, "Leaves:Type", leaves);
}

// Only two levels: the needles are a second geometry of the boughs and no generator of their own,
// so there is no leaf level to multiply the 90 boughs.
void GrowPine(CBuild& tree)
{
    const int bark = tree.Material("PineBark.png");
    const int needles = tree.Material("PineNeedles.png");

    // One tall, straight stem with level whorls that shorten towards the top: a cone.
    CGenerator& trunk = tree.Add("Spine", "Trunk");
    CBuild::SetCount(trunk, 1);
    CBuild::Set(trunk, "Spine:Length", {60, 3});
    // Together with the jink of 0 and the slight disturbance below, this keeps the stem single and
    // straight.
    CBuild::Set(trunk, "Bifurcation:Chance", {0.0f});
    CBuild::Set(trunk, "Spine:Disturbance", {0.01f});
    CBuild::Set(trunk, "Spine:Jink amount", {0.0f});
    CBuild::Set(trunk, "Branch:Radius", {1.3f, 0.05f, None, LinearDecay});
    CBuild::Set(trunk, "Branch:Flares:Number", {4});
    CBuild::Set(trunk, "Branch:Flares:Height", {2});
    CBuild::SetMaterial(trunk, "Materials:Branch", bark);

    CGenerator& boughs = tree.Add("Spine", "Boughs", &trunk);
    CBuild::SetCount(boughs, 90, 3);
    // With the last place at 0.98, the boughs span about 9 to 58.8 of a trunk 60 long.
    CBuild::Set(boughs, "Generation:First", {0.15f});
    CBuild::Set(boughs, "Generation:Last", {0.98f});
    CBuild::Set(boughs, "Spine:Length", {18, 1.0f, LinearDecay});
    CBuild::Set(boughs, "Spine:Start angle", {0.56f, 0.03f});
    CBuild::Set(boughs, "Spine:Disturbance", {0.05f, 0.02f});
    CBuild::Set(boughs, "Bifurcation:Chance", {0.0f});
    CBuild::Set(boughs, "Branch:Radius", {0.3f, 0.04f, LinearDecay, LinearDecay});
    CBuild::SetMaterial(boughs, "Materials:Branch", bark);

    // Each bough carries a flat band of needles, so the tiers read as those of a conifer.
    CBuild::SetValue(boughs, "Geometry Types:Frond", true);
    // The frond is switched on beside the branch geometry, which is left as it was, so the boughs
    // need a material in both lists.
    CBuild::Set(boughs, "Frond:Shape:Width", {6.0f, 0.5f});
    CBuild::Set(boughs, "Frond:Start", {0.1f});
    CBuild::SetMaterial(boughs, "Materials:Frond", needles);
}

void GrowPalm(CBuild& tree)
{
    const int bark = tree.Material("PalmBark.png");
    const int frond = tree.Material("PalmFrond.png");

    // A slender, leaning stem of even girth, crowned by a ring of long fronds.
    CGenerator& trunk = tree.Add("Spine", "Trunk");
    CBuild::SetCount(trunk, 1);
    CBuild::Set(trunk, "Spine:Length", {42, 3});
    CBuild::Set(trunk, "Bifurcation:Chance", {0.0f});
    CBuild::Set(trunk, "Spine:Start angle", {0.06f});
    CBuild::Set(trunk, "Spine:Disturbance", {0.15f, 0.03f});
    // `Max` in place of the other trunks' `LinearDecay` is what keeps the girth even up to the
    // crown.
    CBuild::Set(trunk, "Branch:Radius", {0.9f, 0.05f, None, Max});
    CBuild::Set(trunk, "Branch:Flares:Number", {8});
    CBuild::Set(trunk, "Branch:Flares:Height", {2});
    CBuild::SetMaterial(trunk, "Materials:Branch", bark);

    CGenerator& fronds = tree.Add("Spine", "Fronds", &trunk);
    CBuild::SetCount(fronds, 16, 1);
    // On a stem of 42 this is about 40.3, so the fronds share the topmost stretch and read as a
    // ring.
    CBuild::Set(fronds, "Generation:First", {0.96f});
    CBuild::Set(fronds, "Spine:Length", {18, 2});
    CBuild::Set(fronds, "Spine:Start angle", {0.42f, 0.12f});
    // The variance of 0 is written out only to reach the shapes: all fronds start equally thick
    // wherever they sit, and each thins towards its tip.
    CBuild::Set(fronds, "Branch:Radius", {0.12f, 0.0f, Max, LinearDecay});
    CBuild::SetValue(fronds, "Geometry Types:Frond", true);
    CBuild::Set(fronds, "Frond:Shape:Width", {5.0f, 0.5f});
    CBuild::SetMaterial(fronds, "Materials:Branch", bark);
    CBuild::SetMaterial(fronds, "Materials:Frond", frond);
}

// There is no trunk: the stems are the top level, so their count of 9 sets the density. With 10
// twigs a stem and 14 leaves a twig it comes to about 1260 leaves.
void GrowBush(CBuild& tree)
{
    const int bark = tree.Material("OakBark.png");
    const int leaves = tree.Material("BushLeaves.png");

    // Many thin stems from the ground, fanning out into a low, dense mound of leaves.
    CGenerator& stems = tree.Add("Spine", "Stems");
    CBuild::SetCount(stems, 9, 1);
    CBuild::Set(stems, "Spine:Length", {9, 1.5f});
    CBuild::Set(stems, "Spine:Start angle", {0.16f, 0.1f});
    CBuild::Set(stems, "Spine:Disturbance", {0.2f, 0.05f});
    CBuild::Set(stems, "Branch:Radius", {0.25f, 0.05f, None, LinearDecay});
    CBuild::SetMaterial(stems, "Materials:Branch", bark);

    CGenerator& twigs = tree.Add("Spine", "Twigs", &stems);
    CBuild::SetCount(twigs, 10, 2);
    CBuild::Set(twigs, "Generation:First", {0.4f});
    CBuild::Set(twigs, "Spine:Length", {4, 1});
    CBuild::Set(twigs, "Spine:Start angle", {0.2f, 0.06f});
    CBuild::Set(twigs, "Branch:Radius", {0.08f, 0.02f, LinearDecay, LinearDecay});
    CBuild::SetMaterial(twigs, "Materials:Branch", bark);

    CGenerator& foliage = tree.Add("Leaf", "Leaves", &twigs);
    CBuild::SetCount(foliage, 14, 2);
    CBuild::Set(foliage, "Leaves:Size", {2.0f, 0.3f});
    CBuild::SetMaterial(foliage, "Leaves:Type", leaves);
}

struct SSample
{
    const char* m_szFile;
    uint32_t m_uSeed; ///< Of the generators' seeds: the same seed grows the same sample.
    std::function<void(CBuild&)> m_fnGrow;
    // This and the leaf description only answer the wind preset's questions; the shape of the
    // plant comes from m_fnGrow alone.
    EPlantType m_ePlant;
    ELeafDescription m_eLeaves;
};

// Built on the first call and kept until the program ends, so the reference stays valid. A new
// sample needs a row here and a grow function.
const std::vector<SSample>& Samples()
{
    static const std::vector<SSample> samples = {
        {"Oak.qpm", 3, GrowOak, EPlantType::ShadeTree, ELeafDescription::SmallAndRustly},
        {"Pine.qpm", 2, GrowPine, EPlantType::TallPine, ELeafDescription::Needles},
        {"Palm.qpm", 1, GrowPalm, EPlantType::Palm, ELeafDescription::WideFronds},
        {"Bush.qpm", 1, GrowBush, EPlantType::Bush, ELeafDescription::SmallAndRustly},
    };
    return samples;
}

// Takes one sample from an empty document to a saved file. The order matters: the seed is set
// before growing, and the wind preset is applied to the grown tree. A failure is printed and
// returned as false, which leaves the caller free to go on.
bool MakeSample(CHeadlessApp& app, const SSample& sample, const std::string& trees,
                const std::string& textures)
{
    // The sample opens with its tree in view, as it would have been saved from a window.
    app.NewDocument<CTreeWindow>();
    // Set for each sample before its first generator is made, so that a sample does not hang on
    // which others were grown before it.
    CGenerator::SetSeedSource(sample.m_uSeed);
    CTreeModel& model = app.GetModel();
    const std::string path = trees + "/" + sample.m_szFile;
    try
    {
        // Only the builder's own kind of exception is caught below; any other leaves this function
        // and is not caught in main either.
        CBuild builder(model, textures);
        sample.m_fnGrow(builder);
    }
    catch (const std::invalid_argument& error)
    {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), error.what());
        return false;
    }
    app.Settle();

    // Answers that are not named here keep the defaults of the struct.
    SWindWizardAnswers wind{.m_ePlant = sample.m_ePlant, .m_eLeaves = sample.m_eLeaves};
    model.GetFan()->ApplyPlantPreset(wind);
    app.Settle();

    model.SetAllSelected(false, false);
    // The cast is unchecked and relies on the document having been created as a CTreeWindow above;
    // change both together.
    static_cast<CTreeWindow&>(app.GetDocument()).GetDisplaySystem().ZoomAll(true);
    if (!app.GetDocument().Save(path))
    {
        std::fprintf(stderr, "Could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

// Returns 2 for a wrong number of arguments, 1 if any sample failed and 0 if all were written.
int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr,
                     "usage: sample_tree_maker PROGRAM_FOLDER TREE_FOLDER TEXTURE_FOLDER\n");
        return 2;
    }
    CHeadlessApp app(argv[1]);
    bool ok = true;
    for (const SSample& sample : Samples())
    {
        // `&=` does not short-circuit, so after a failed oak the pine is still made, while `ok`
        // stays false. The texture folder is made absolute, so the paths given to the model do not
        // depend on where the tool was started.
        ok &= MakeSample(app, sample, argv[2], std::filesystem::absolute(argv[3]).string());
    }
    // Messages gathered over the whole run are printed at the end and do not change the exit code.
    for (const std::string& message : app.TakeMessages())
    {
        std::fputs(message.c_str(), stderr);
    }
    return ok ? 0 : 1;
}
