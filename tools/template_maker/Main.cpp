// Writes the generator templates that the "Add" menus offer, as documents of the model library.

#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"
#include "nodes/SplineProperty.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace
{

/// The node classes of the model's templates.
enum ENodeClass : unsigned
{
    Spine = 1,
    Leaf = 2,
    Zone = 3,
    Proxy = 4,
};

/// A property that a template sets: a switch, a choice, or a curve made constant at a value.
struct SSetting
{
    const char* m_szProperty;
    std::variant<bool, int, float> m_vValue;
};

/// One generator of a template, hung below an earlier one (or below the selection, with -1).
struct SGeneratorEntry
{
    const char* m_szName;
    ENodeClass m_eClass;
    int m_iParent = -1;
    std::vector<SSetting> m_vSettings = {};
};

constexpr int c_iAbsoluteMode = 3;
constexpr int c_iRelativeLength = 1;

/// A new generator makes a single child on each node of its parent. Branches come in a set along
/// the upper part of their parent, half its length, and twigs likewise on theirs, shorter.
const std::vector<SSetting> c_vBranchSettings = {
    {"Generation:Frequency", 8.0f},
    {"Generation:First", 0.3f},
    {"Spine:Start angle", 0.3f},
    {"Spine:Length style", c_iRelativeLength},
};

const std::vector<SSetting> c_vTwigSettings = {
    {"Generation:Frequency", 6.0f}, {"Generation:First", 0.2f},
    {"Spine:Start angle", 0.28f},   {"Spine:Length style", c_iRelativeLength},
    {"Spine:Length %", 0.35f},
};

/// Leaves in a cluster along the whole of their parent.
const std::vector<SSetting> c_vLeafSettings = {
    {"Generation:Frequency", 12.0f},
};

/// Roots leave the foot of their parent and head down and outwards into the ground.
const std::vector<SSetting> c_vRootSettings = {
    {"Generation:Mode", c_iAbsoluteMode}, {"Generation:Absolute:Number", 6.0f},
    {"Generation:First", 0.0f},           {"Generation:Last", 0.04f},
    {"Spine:Start angle", 0.62f},         {"Spine:Alignment", 0.0f},
};

/// Fronds are flat blades along their spines, without a branch tube or caps, in a crown at the top
/// of their parent.
const std::vector<SSetting> c_vFrondSettings = {
    {"Geometry Types:Frond", true},       {"Geometry Types:Branch", false},
    {"Geometry Types:Cap", false},        {"Generation:Mode", c_iAbsoluteMode},
    {"Generation:Absolute:Number", 8.0f}, {"Generation:First", 0.8f},
    {"Spine:Start angle", 0.4f},
};

/// The fronds that the simplification tool puts in place of a generator: one blade a node, flat,
/// which carries a picture of what it replaces.
const std::vector<SSetting> c_vSimplifiedSettings = {
    {"Geometry Types:Frond", true},
    {"Geometry Types:Branch", false},
    {"Geometry Types:Cap", false},
    {"Frond:Shape:Height", 0.0f},
};

/// The same, bent along the middle so that a mesh cut from the picture is not quite flat.
const std::vector<SSetting> c_vFoldedSettings = {
    {"Geometry Types:Frond", true},
    {"Geometry Types:Branch", false},
    {"Geometry Types:Cap", false},
    {"Frond:Shape:Height", 0.15f},
};

/// The identities of a template's objects come from a fixed seed, so that the files are the same
/// each time the templates are written; loading a template gives its objects new ones.
class CRepeatableApp : public CHeadlessApp
{
public:
    using CHeadlessApp::CHeadlessApp;

    KivGuid CreateInstanceId() override
    {
        auto guid = std::bit_cast<KivGuid>(std::array<uint64_t, 2>{m_cIds(), m_cIds()});
        guid.m_aWords[1] = (guid.m_aWords[1] & 0x0FFFFFFFu) | 0x40000000u;
        guid.m_aWords[2] = (guid.m_aWords[2] & 0xFFFFFF3Fu) | 0x00000080u;
        return guid;
    }

    /// Each template starts the sequence again, so that adding one leaves the others unchanged.
    void RestartIds() { m_cIds.seed(c_uSeed); }

    /// Gives the generator's random seeds values of this sequence in place of fresh ones.
    void ReplaceSeeds(CGenerator& generator)
    {
        for (KivProperty* property : generator.GetProperties())
        {
            if (property->GetName().starts_with("Random Seeds:") &&
                property->GetType() == KPT_INTEGER)
            {
                // Seeds are drawn as non-negative 31-bit numbers.
                property->SetInt(static_cast<int>(m_cIds() & 0x7FFFFFFFu));
            }
        }
    }

private:
    static constexpr uint64_t c_uSeed = 0x5eed'7e3b'1a7e'0001;
    std::mt19937_64 m_cIds{c_uSeed};
};

bool Apply(CGenerator& generator, const SSetting& setting)
{
    KivProperty* property = generator.FindProperty(setting.m_szProperty);
    if (property == nullptr)
    {
        std::fprintf(stderr, "%s has no property %s\n", generator.GetName().c_str(),
                     setting.m_szProperty);
        return false;
    }
    if (const bool* on = std::get_if<bool>(&setting.m_vValue))
    {
        property->SetBool(*on);
    }
    else if (const int* choice = std::get_if<int>(&setting.m_vValue))
    {
        property->SetInt(*choice);
    }
    else if (auto* curve = dynamic_cast<CSplineProperty*>(property))
    {
        curve->SetValue(std::get<float>(setting.m_vValue));
        curve->SetVariance(0.0f);
    }
    else
    {
        std::fprintf(stderr, "%s is no curve\n", setting.m_szProperty);
        return false;
    }
    generator.UpdateIfPending();
    return true;
}

/// A template file, in the sub-folder that is its sub-menu. The menus drop underscores from the
/// names, so blanks part the words.
struct STemplate
{
    const char* m_szFolder;
    const char* m_szFile;
    std::vector<SGeneratorEntry> m_vGenerators;
};

const std::vector<STemplate>& Templates()
{
    static const std::vector<STemplate> templates = {
        {"Branches", "Trunk.qtt", {{.m_szName = "Trunk", .m_eClass = Spine}}},
        {"Branches",
         "Branches.qtt",
         {{.m_szName = "Branches", .m_eClass = Spine, .m_vSettings = c_vBranchSettings}}},
        {"Branches",
         "Twigs.qtt",
         {{.m_szName = "Twigs", .m_eClass = Spine, .m_vSettings = c_vTwigSettings}}},
        {"Branches",
         "Roots.qtt",
         {{.m_szName = "Roots", .m_eClass = Spine, .m_vSettings = c_vRootSettings}}},
        {"Foliage",
         "Leaves.qtt",
         {{.m_szName = "Leaves", .m_eClass = Leaf, .m_vSettings = c_vLeafSettings}}},
        {"Foliage",
         "Fronds.qtt",
         {{.m_szName = "Fronds", .m_eClass = Spine, .m_vSettings = c_vFrondSettings}}},
        {"Foliage",
         "Branches with leaves.qtt",
         {{.m_szName = "Branches", .m_eClass = Spine, .m_vSettings = c_vBranchSettings},
          {.m_szName = "Leaves",
           .m_eClass = Leaf,
           .m_iParent = 0,
           .m_vSettings = c_vLeafSettings}}},
        {"Meshes", "Zone.qtt", {{.m_szName = "Zone", .m_eClass = Zone}}},
        {"Meshes", "Proxy.qtt", {{.m_szName = "Proxy", .m_eClass = Proxy}}},
        // A stroke on a plain tree takes its generator from one of these: the first drawn branch
        // of a tree is its trunk. The drawing itself decides the path, so the defaults serve.
        {"_Hand Drawn", "Trunk.qtt", {{.m_szName = "Trunk", .m_eClass = Spine}}},
        {"_Hand Drawn", "Branch.qtt", {{.m_szName = "Branches", .m_eClass = Spine}}},
        // The simplification tool's templates live with the program's own data.
        {"../app_data",
         "SimplifiedFronds.qtt",
         {{.m_szName = "Simplified", .m_eClass = Spine, .m_vSettings = c_vSimplifiedSettings}}},
        {"../app_data",
         "SimplifiedFrondMeshes.qtt",
         {{.m_szName = "Simplified", .m_eClass = Spine, .m_vSettings = c_vSimplifiedSettings}}},
        {"../app_data",
         "SimplifiedFrondMeshesFolded.qtt",
         {{.m_szName = "Simplified", .m_eClass = Spine, .m_vSettings = c_vFoldedSettings}}},
    };
    return templates;
}

bool WriteTemplate(CRepeatableApp& app, const STemplate& entry, const std::string& folder)
{
    app.RestartIds();
    app.NewDocument();
    CTreeModel& model = app.GetModel();
    std::vector<CGenerator*> made;
    for (const SGeneratorEntry& generator : entry.m_vGenerators)
    {
        CGenerator* created = CreateGenerator(&model, model.GetNodeTemplate(generator.m_eClass));
        created->SetName(generator.m_szName);
        app.ReplaceSeeds(*created);
        // A template's shallowest level is 1; deeper ones follow their parents.
        CGenerator* parent = generator.m_iParent >= 0
                                 ? made[static_cast<size_t>(generator.m_iParent)]
                                 : model.GetTreeGenerator();
        CreateLink(&model, parent, created);
        created->SetLevel(parent->GetLevel() + 1);
        for (const SSetting& setting : generator.m_vSettings)
        {
            if (!Apply(*created, setting))
            {
                return false;
            }
        }
        made.push_back(created);
    }
    model.SetAllSelected(false, false);
    for (CGenerator* generator : made)
    {
        generator->SetSelected(true);
    }
    const std::filesystem::path subFolder = std::filesystem::path(folder) / entry.m_szFolder;
    std::error_code error;
    std::filesystem::create_directories(subFolder, error);
    const std::string path = (subFolder / entry.m_szFile).string();
    if (!app.GetDocument().SaveAsTemplate(path))
    {
        std::fprintf(stderr, "Could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: template_maker PROGRAM_FOLDER TEMPLATE_FOLDER\n");
        return 2;
    }
    CRepeatableApp app(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(argv[2], error);
    bool ok = true;
    for (const STemplate& entry : Templates())
    {
        ok &= WriteTemplate(app, entry, argv[2]);
    }
    for (const std::string& message : app.TakeMessages())
    {
        std::fputs(message.c_str(), stderr);
    }
    return ok ? 0 : 1;
}
