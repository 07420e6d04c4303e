// Writes the templates and the sample tree of subdivision surfaces: a cage with a trunk, limbs
// joined into it and leaves, and the two generators that drawing by hand starts from.
//
// Usage: subdivision_template_maker DATA_FOLDER

#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "nodes/ObjectManager.h"
#include "nodes/SplineProperty.h"
#include "tree_window/TreeWindow.h"

#include <cstdio>
#include <filesystem>

namespace
{

class CTreeMaker
{
public:
    explicit CTreeMaker(CHeadlessApp& app) : m_cModel(app.GetModel()) {}

    CGenerator& Add(const std::string& kind, CGenerator& parent, const std::string& name)
    {
        CGenerator& generator = *CreateGenerator(&m_cModel, m_cModel.FindNodeTemplate(kind));
        CreateLink(&m_cModel, &parent, &generator);
        generator.SetName(name);
        generator.UpdateIfPending();
        return generator;
    }

    /// Of a curve property the value, leaving its curves and variance as they are.
    static void Set(CGenerator& generator, const std::string& name, double value)
    {
        KivProperty* const property = generator.FindProperty(name);
        if (!property)
        {
            throw std::invalid_argument(generator.GetName() + " has no property " + name);
        }
        if (auto* const curve = dynamic_cast<CSplineProperty*>(property))
        {
            curve->SetValue(static_cast<float>(value));
        }
        else if (property->GetType() == KPT_REAL)
        {
            property->SetReal(static_cast<float>(value));
        }
        else
        {
            property->SetInt(static_cast<int>(value));
        }
        generator.UpdateIfPending();
    }

    /// Of a curve property the curve along the node.
    static void SetProfile(CGenerator& generator, const std::string& name,
                           const KivBezierSpline& profile)
    {
        auto* const curve = dynamic_cast<CSplineProperty*>(generator.FindProperty(name));
        if (!curve)
        {
            throw std::invalid_argument(generator.GetName() + " has no curve " + name);
        }
        curve->SetProfileSpline(profile);
        generator.UpdateIfPending();
    }

    void SelectOnly(std::initializer_list<CGenerator*> chosen)
    {
        for (CGenerator* generator : m_cModel.GetGenerators())
        {
            generator->SetSelected(std::ranges::count(chosen, generator) > 0);
        }
    }

    CTreeModel& m_cModel;
};

/// A straight taper from the full radius at the base to `tip` of it.
KivBezierSpline MakeTaper(float tip)
{
    KivBezierSpline taper;
    taper.Clear();
    taper.AddControlPoint(0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    taper.AddControlPoint(1.0f, tip, 1.0f, 0.0f, 0.0f);
    return taper;
}

/// One fixed number of nodes on each parent.
void SetCount(CGenerator& generator, int count)
{
    CTreeMaker::Set(generator, "Generation:Mode", static_cast<int>(EGenerationMode::Absolute));
    CTreeMaker::Set(generator, "Generation:Absolute:Number", count);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "Usage: %s DATA_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path handDrawn = data / "templates" / "_Hand Drawn";
    const std::filesystem::path trees = data / "samples" / "Trees";
    std::filesystem::create_directories(handDrawn);
    std::filesystem::create_directories(trees);
    std::filesystem::create_directories(data / "templates" / "Subdivision");

    CHeadlessApp app((data / "bin").string());
    // The sample opens with its tree in view, as it would have been saved from a window.
    app.NewDocument<CTreeWindow>();
    CTreeMaker maker(app);
    CGenerator& tree = *app.GetModel().GetTreeGenerator();

    CGenerator& cage = maker.Add("Cage", tree, "Cage");
    SetCount(cage, 1);
    CGenerator& trunk = maker.Add("SubDiv", cage, "SubD Trunk");
    SetCount(trunk, 1);
    // The one trunk stands at the middle of the tree's ground, not somewhere on its disc.
    CTreeMaker::Set(trunk, "Generation:First", 0.0);
    CTreeMaker::Set(trunk, "Generation:Last", 0.0);
    CTreeMaker::Set(trunk, "Spine:Length", 30.0);
    CTreeMaker::Set(trunk, "Branch:Radius style", 0);
    CTreeMaker::Set(trunk, "Branch:Absolute radius", 1.5);
    CTreeMaker::Set(trunk, "Branch:Flares:Number", 4);
    // Tapered to nothing the surface would end in a needle; the cap closes a real tip instead.
    CTreeMaker::SetProfile(trunk, "Branch:Absolute radius", MakeTaper(0.3f));

    CGenerator& limbs = maker.Add("SubDiv", trunk, "SubD Branches");
    SetCount(limbs, 4);
    CTreeMaker::Set(limbs, "Generation:First", 0.35);
    CTreeMaker::Set(limbs, "Generation:Last", 0.85);
    CTreeMaker::Set(limbs, "Spine:Start angle", 0.3);
    CTreeMaker::Set(limbs, "Spine:Length style", 1);
    CTreeMaker::Set(limbs, "Spine:Length %", 0.45);
    CTreeMaker::Set(limbs, "Branch:Relative radius", 0.45);
    CTreeMaker::Set(limbs, "Segments:Absolute length", 10);
    CTreeMaker::Set(limbs, "Segments:Radial", 8);
    CTreeMaker::SetProfile(limbs, "Branch:Relative radius", MakeTaper(0.3f));

    CGenerator& twigs = maker.Add("Spine", limbs, "Twigs");
    SetCount(twigs, 6);
    CGenerator& leaves = maker.Add("Leaf", twigs, "Leaves");
    SetCount(leaves, 8);

    app.Settle();
    bool written = true;
    maker.SelectOnly({&trunk});
    written =
        app.GetDocument().SaveAsTemplate((handDrawn / "__SubD Trunk.qtt").string()) && written;
    maker.SelectOnly({&limbs});
    written =
        app.GetDocument().SaveAsTemplate((handDrawn / "_SubD Branch.qtt").string()) && written;
    maker.SelectOnly({&cage, &trunk, &limbs});
    written = app.GetDocument().SaveAsTemplate(
                  (data / "templates" / "Subdivision" / "SubD Trunk.qtt").string()) &&
              written;
    maker.SelectOnly({});
    static_cast<CTreeWindow&>(app.GetDocument()).GetDisplaySystem().ZoomAll(true);
    written = app.GetDocument().Save((trees / "SubD Tree.qpm").string()) && written;

    for (const std::string& message : app.TakeMessages())
    {
        std::fprintf(stderr, "%s", message.c_str());
    }
    return written ? 0 : 1;
}
