// Writes the generator templates that the "Add" menus offer, as documents of the model library.

#include "document/HeadlessApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/ObjectManager.h"

#include <cstdio>
#include <filesystem>
#include <string>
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

/// One generator of a template, hung below an earlier one (or below the selection, with -1).
struct SGeneratorEntry
{
    const char* m_szName;
    ENodeClass m_eClass;
    int m_iParent = -1;
};

struct STemplate
{
    const char* m_szFile;
    std::vector<SGeneratorEntry> m_vGenerators;
};

const std::vector<STemplate>& Templates()
{
    static const std::vector<STemplate> templates = {
        {"Trunk.qtt", {{.m_szName = "Trunk", .m_eClass = Spine}}},
        {"Branches.qtt", {{.m_szName = "Branches", .m_eClass = Spine}}},
        {"Roots.qtt", {{.m_szName = "Roots", .m_eClass = Spine}}},
        {"Twigs.qtt", {{.m_szName = "Twigs", .m_eClass = Spine}}},
        {"Fronds.qtt", {{.m_szName = "Fronds", .m_eClass = Spine}}},
        {"Leaves.qtt", {{.m_szName = "Leaves", .m_eClass = Leaf}}},
        {"Zone.qtt", {{.m_szName = "Zone", .m_eClass = Zone}}},
        {"Proxy.qtt", {{.m_szName = "Proxy", .m_eClass = Proxy}}},
        {"Branches_with_leaves.qtt",
         {{.m_szName = "Branches", .m_eClass = Spine},
          {.m_szName = "Leaves", .m_eClass = Leaf, .m_iParent = 0}}},
    };
    return templates;
}

bool WriteTemplate(CHeadlessApp& app, const STemplate& entry, const std::string& folder)
{
    app.NewDocument();
    CTreeModel& model = app.GetModel();
    std::vector<CGenerator*> made;
    for (const SGeneratorEntry& generator : entry.m_vGenerators)
    {
        CGenerator* created = CreateGenerator(&model, model.GetNodeTemplate(generator.m_eClass));
        created->SetName(generator.m_szName);
        // A template's shallowest level is 1; deeper ones follow their parents.
        CGenerator* parent = generator.m_iParent >= 0
                                 ? made[static_cast<size_t>(generator.m_iParent)]
                                 : model.GetTreeGenerator();
        CreateLink(&model, parent, created);
        created->SetLevel(parent->GetLevel() + 1);
        made.push_back(created);
    }
    model.SetAllSelected(false, false);
    for (CGenerator* generator : made)
    {
        generator->SetSelected(true);
    }
    const std::string path = folder + "/" + entry.m_szFile;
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
    CHeadlessApp app(argv[1]);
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
