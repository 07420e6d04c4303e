/*
 * Builds the whole set of GLSL programs for drawing a model and hands them out by render pass.
 * Load gives the manager its source prefixes, then has it create the ground plane program and a
 * table of families, in which one vertex shader is paired with up to three fragment shaders. The
 * set is all or nothing, so one failure empties it. The lookups return plain pointers into that
 * table, which last only until the next Load or Clear. A separate function words the message for a
 * failed load.
 */
#include "model/ShaderPrograms.h"

#include "core/KivPrint.h"

namespace
{

// Only the failure message compares the card with these limits; Load does not test them.
constexpr int c_iNeededVaryingVectors = 7;
constexpr int c_iNeededUniformComponents = 368;

struct SFamilyFiles
{
    // Both names are appended to the folder given to Load. A null fragment leaves that role
    // without a program.
    const char* m_szVertex;
    std::array<const char*, 3> m_aszFragments = {"fs_textured.fx", "fs_pick.fx", "fs_solid.fx"};
};

/// In the order of `EFamily`.
constexpr SFamilyFiles c_asFamilyFiles[] = {
    {"vs_branch_standard.fx", {"fs_textured_blended.fx", "fs_pick.fx", "fs_solid.fx"}},
    {"vs_frond_standard.fx"},
    {"vs_leaf_mesh_1_standard.fx"},
    {"vs_leaf_mesh_2_standard.fx"},
    {"vs_leaf_facing_1_standard.fx"},
    {"vs_leaf_facing_2_standard.fx"},
    {"vs_zone_standard.fx"},
    {"vs_mesh_standard.fx", {"fs_textured.fx", nullptr, "fs_solid.fx"}},
};

// An option that is off gets no line at all, so the shaders see it as undefined rather than as
// false.
std::string DefineWindOptions(const WindOptions& wind)
{
    std::string defines;
    for (size_t option = 0; option < wind.size(); ++option)
    {
        if (wind[option])
        {
            defines += KivFormat("#define %s true\n", c_asWindOptionNames[option].m_szDefine);
        }
    }
    return defines;
}

} // namespace

bool CShaderPrograms::Load(const std::string& folder, int shadowSamples, const WindOptions& wind)
{
    Clear();
    // GLSL wants #version ahead of everything else, so it leads the prefix and the wind defines
    // follow. Fragment sources get no wind defines.
    const std::string prefix =
        KivFormat("#version 120\n#define NUM_SHADOW_SAMPLES %d\n", shadowSamples);
    m_cManager.SetPrefixes(prefix + DefineWindOptions(wind), prefix);
    const bool loaded = CreatePrograms(folder);
    // Waits until all programs exist, because families share fragment files: fs_pick.fx serves
    // seven of them from one compilation.
    m_cManager.ClearCache();
    if (!loaded)
    {
        Clear();
    }
    return loaded;
}

bool CShaderPrograms::CreatePrograms(const std::string& folder)
{
    const auto create =
        [&](std::unique_ptr<CShader>& program, const char* vertex, const char* fragment)
    {
        program = m_cManager.CreateProgram(folder + vertex, folder + fragment);
        return program != nullptr;
    };

    // IsLoaded looks at this program alone. That is enough because Load clears everything when a
    // later program fails.
    if (!create(m_pGroundPlane, "vs_ground_plane.fx", "fs_ground_plane.fx"))
    {
        return false;
    }
    for (int family = 0; family < NUM_FAMILIES; ++family)
    {
        const auto& [vertex, fragments] = c_asFamilyFiles[family];
        for (size_t role = 0; role < fragments.size(); ++role)
        {
            if (fragments[role] != nullptr &&
                !create(m_aFamilies[family][role], vertex, fragments[role]))
            {
                return false;
            }
        }
    }
    return true;
}

void CShaderPrograms::Clear()
{
    m_pGroundPlane.reset();
    m_aFamilies = {};
}

SStagePrograms CShaderPrograms::GetFamily(EFamily family) const
{
    const auto& [main, pick, solid] = m_aFamilies[family];
    return {main.get(), pick.get(), solid.get()};
}

SStagePrograms CShaderPrograms::GetStagePrograms(ERenderPass pass) const
{
    using enum ERenderPass;
    switch (pass)
    {
    case Branches:
    case SubDivBranches:
    case Caps:
    case SubDivCaps:
        return GetFamily(BRANCH);
    case Fronds:
        return GetFamily(FROND);
    case LeafCards1:
        return GetFamily(LEAF_FACING_1);
    case LeafMeshes1:
        return GetFamily(LEAF_MESH_1);
    case LeafCards2:
        return GetFamily(LEAF_FACING_2);
    case LeafMeshes2:
        return GetFamily(LEAF_MESH_2);
    case Zones:
    case Proxies:
        return GetFamily(ZONE);
    case Outlines:
    {
        SStagePrograms programs = GetFamily(ZONE);
        // Outlines use the zone geometry but take its solid program as the main one too.
        programs.m_pMain = programs.m_pSolid;
        return programs;
    }
    default:
        return {};
    }
}

std::string DescribeShaderFailure(const std::string& renderer, int varyingVectors,
                                  int vertexUniformComponents, bool fatal)
{
    std::string unmet;
    if (varyingVectors < c_iNeededVaryingVectors)
    {
        unmet += KivFormat(
            "-Must have GL_MAX_VARYING_VECTORS value of %d or higher, this card has [%d]\n",
            c_iNeededVaryingVectors, varyingVectors);
    }
    if (vertexUniformComponents < c_iNeededUniformComponents)
    {
        unmet += KivFormat(
            "-Must have GL_MAX_VERTEX_UNIFORM_COMPONENTS of %d or higher, this card has [%d]",
            c_iNeededUniformComponents, vertexUniformComponents);
    }

    // Brings its own leading space, so an empty renderer leaves no gap in either sentence below.
    const std::string card = renderer.empty() ? "" : " (" + renderer + ')';
    std::string message =
        fatal ? "The Arbolix shaders have failed to load and the app will now exit.\n"
              : "The Arbolix shaders have failed to load, so the model is drawn without them.\n";
    // Both limits are met, so only general causes can be offered. With 8 varying vectors and 256
    // components, the other branch would list just the second limit.
    if (unmet.empty())
    {
        message +=
            "This is likely due to one of the following reasons:\n\n1. Inadequate graphics card" +
            card + "\n2. Out of date graphics card drivers\n3. Modified or corrupted shaders\n";
    }
    else
    {
        message += "This graphics card" + card +
                   " did not meet the following minimum requirements:\n\n" + unmet;
    }
    return message + "\nThe Arbolix support forum can help if the problem remains.";
}
