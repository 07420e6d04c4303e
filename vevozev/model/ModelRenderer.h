#pragma once

#include "model/BatchTable.h"
#include "model/ShadowMap.h"
#include "nodes/ImmediateBufferSet.h"
#include "scene/KivTimer.h"
#include "wind/WindShaderValues.h"

#include <optional>

class CNode;
class CShader;
class CShaderManager;
class CTreeModel;
struct SColorSet;
struct SDrawState;

/// Draws one model: its batches, their shadow and the marks on them. The model forwards its drawing
/// operations here, and documents them. All but the constructor need the context.
class CModelRenderer
{
public:
    explicit CModelRenderer(CTreeModel& model);

    void Draw(const SViewRecord& view);

    void BindFrameUniforms(const SViewRecord& view);
    void UpdateWindUniforms(bool noWind);
    void BindStageProgram(ERenderPass pass, bool pick, bool solid) const;
    void SetDrawColor(const KivVec4& color) const;

    void BeginMeshShader(int material, const KivMatrix4& objectMatrix, const KivVec4* color) const;
    void EndMeshShader() const;
    void BeginMaterialShader(SColorSet& colors, const KivVec3& cameraPosition) const;

    void PrepareLight();
    bool WantsShadowMap() const { return m_cPendingCasters.IsValid(); }
    void RenderShadowMap(const CShadowMap::DrawCasters& drawCasters);
    const KivBox& GetShadowExtents() const { return m_cShadowExtents; }

private:
    /// All that a shadow map of still geometry depends on.
    struct SShadowSource
    {
        struct SCutout
        {
            bool operator==(const SCutout&) const = default;

            uint32_t m_uiTexture;
            float m_fAlphaScalar;
            int m_iCulling;
        };

        bool operator==(const SShadowSource&) const = default;

        unsigned m_uiBatchRevision = 0;
        uint32_t m_uiDrawFlags = 0;
        KivVec3 m_vecLightDirection{};
        std::vector<SCutout> m_vCutouts{};
    };

    // Uniforms
    void UpdateFacingMatrix(const SViewRecord& view) const;
    SViewRecord Spin(const SViewRecord& view) const;
    void WriteLightUniforms() const;
    bool IsCapture() const;
    void WriteCaptureLight(const SViewRecord& view);
    void WriteWind(const SWindShaderValues& values) const;

    // Shadows
    bool ShowsShadows() const;
    KivBox MeasureShadowCasters() const;
    std::optional<SShadowSource> DescribeShadowSource() const;
    void BindShadowMap() const;

    // Batches
    void SetUpSurfaces() const;
    void DrawRenderBatches() const;
    void DrawRenderBatchGroup(const SRenderBatchKey& key,
                              std::span<CRenderBatch* const> batches) const;
    void SetUpPass(const SRenderBatchKey& key) const;
    void BindBatchProgram(ERenderPass pass) const;
    void DrawGeometry(ERenderPass pass, std::span<CRenderBatch* const> batches) const;
    void DrawZoneWires(std::span<CRenderBatch* const> batches) const;
    void DrawWires(ERenderPass pass, std::span<CRenderBatch* const> batches) const;
    /// Null while shaders are not used.
    const CShader* GetSolidProgram(ERenderPass pass) const;
    bool Shows(ERenderPass pass) const;

    // Marks
    void DrawNodeOverlays() const;
    void DrawBillboardPreview(const SViewRecord& view) const;
    void DrawSelectionHighlight() const;
    void DrawEditFocusOutline();
    void CollectEditFocus(CNode& focus);
    void DrawImmediateStages();
    void DrawHints();
    void DrawHintSet(SImmediateBufferSet& hints, float alpha) const;

    CTreeModel& m_cModel;
    SDrawState& m_sDraw;
    CShaderManager& m_cShaders;

    KivTimer m_cFrameTimer;
    KivMatrix4 m_matFrame; ///< From the model to clip space, as last bound.
    SWindShaderValues m_sWind;

    CShadowMap m_cShadowMap;
    KivBox m_cShadowExtents;                      ///< Valid while the map is in use.
    std::optional<SShadowSource> m_oShadowSource; ///< What the map shows, if it can be kept.
    KivBox m_cPendingCasters;                     ///< Valid while the map must be drawn again.
    std::optional<SShadowSource> m_oPendingSource;

    SImmediateBufferSet m_sSwayingHints;
    SImmediateBufferSet m_sStillHints;
    std::array<SImmediateBufferSet, c_iRenderPassCount> m_aEditFocusStages;
    unsigned m_uiEditFocusRevision = 0; ///< Of the batches, when those were filled.
};
