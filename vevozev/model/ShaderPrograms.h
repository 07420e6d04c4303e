#pragma once

#include "model/ShaderManager.h"
#include "nodes/RenderPass.h"
#include "wind/WindOptions.h"

/// The programs that one kind of geometry is drawn with; null while none are loaded.
struct SStagePrograms
{
    const CShader* m_pMain = nullptr;
    const CShader* m_pPick = nullptr; ///< Also draws the shadow map.
    const CShader* m_pSolid = nullptr;
};

/// All the programs that a model draws with, which are loaded and replaced together.
class CShaderPrograms
{
public:
    CShaderManager& GetManager() { return m_cManager; }

    /// `folder` ends in a separator. After a failure there are no programs, and the manager has the
    /// error. Needs a context.
    bool Load(const std::string& folder, int shadowSamples, const WindOptions& wind);
    void Clear();

    bool IsLoaded() const { return m_pGroundPlane != nullptr; }

    /// Hints, normals, bones and single meshes have none.
    SStagePrograms GetStagePrograms(ERenderPass pass) const;

    /// For meshes with a matrix of their own. There is none for picking.
    SStagePrograms GetMeshPrograms() const { return GetFamily(MESH); }
    const CShader* GetGroundPlaneProgram() const { return m_pGroundPlane.get(); }

private:
    /// The programs that share a vertex shader.
    enum EFamily
    {
        BRANCH,
        FROND,
        LEAF_MESH_1,
        LEAF_MESH_2,
        LEAF_FACING_1,
        LEAF_FACING_2,
        ZONE,
        MESH,
        NUM_FAMILIES
    };

    bool CreatePrograms(const std::string& folder);
    SStagePrograms GetFamily(EFamily family) const;

    CShaderManager m_cManager;
    std::unique_ptr<CShader> m_pGroundPlane;
    std::array<std::array<std::unique_ptr<CShader>, 3>, NUM_FAMILIES>
        m_aFamilies; ///< Main, pick, solid.
};

/// What to tell the user of a failed load. `renderer` may be empty.
std::string DescribeShaderFailure(const std::string& renderer, int varyingVectors,
                                  int vertexUniformComponents, bool fatal);
