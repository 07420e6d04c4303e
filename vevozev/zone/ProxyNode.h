#pragma once

#include "nodes/Node.h"
#include "nodes/Skin.h"

struct SProxySlot
{
    enum E : int
    {
        SpikeHeight,
        SpikeRadius,
        Mesh,
        UpRotation,
        OutRotation,
        RightRotation,
        GlobalScale,
        SelfScale,
        WeightScale,
        AllowCollision
    };
};

/// Stands for a whole object that the model only places, such as a tree of a forest. It shows as a
/// mesh or as a spike, and has no children.
class CProxyNode : public CNode
{
public:
    CProxyNode();

    bool IsProxyNode() const override { return true; }
    bool SupportsCollections() const override { return false; }
    bool SupportsCulling() const override { return true; }
    bool IsEditable(bool checkAncestors) const override;
    bool IsPropertyVisible(const KivProperty* property) const override;
    int GetMeshAssetPropertyIndex() const override { return SProxySlot::Mesh; }
    size_t WeighChild(const CGenerator& generator, const CNode* parent) const override;

    /// The height of the spike.
    float GetLength() const override { return m_fHeight; }
    const CSkin& GetSkin() const { return m_cSkin; }

    // ---- Collision

    void SetCulled(bool culled) override;
    float GetProxyParamA() const override { return m_fCollisionRadius; }
    float GetProxyParamB() const override { return m_fCollisionWeight; }
    bool IsCollidable(const CNode& /*other*/, float /*scale*/) const override { return false; }

    // ---- Drawing

    void CollectProxyGeometry(const SGeometryRequest& request) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void CollectPickGeometry(const SBatchRequest& request) override;
    void DrawOverlay(bool recurse, int lod) override;
    void BindPassMaterial(ERenderPass pass, int lod) override;

    void CollectManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;
    void BuildManipulatorHandles(std::vector<SManipulatorHandle>& handles) override;

    // ---- Files, and geometry for other uses. One skin serves all levels of detail.

    bool ExtractCollisionMesh(ERenderPass pass, int lod, SExtractedMesh& mesh) const override;
    bool GetAnchorInfo(ERenderPass pass, int lod, SAnchorInfo& info) override;
    bool GetInstanceInfo(ERenderPass pass, int lod, SInstanceInfo& info) const override;

    int WriteRawExportNode(SRawExportWalk& walk, const SRawParent& parent) override;
    void CollectMeshInstances(SMeshInstances& instances) const override;
    void ReadXml(KivXMLInterface& xml) override;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override;

private:
    int GetMaterial() const { return Value(SProxySlot::Mesh).GetAssetChoice(); }
    bool IsDrawn() const { return IsPlaced() && !m_bCulled && IsShown(); }
    bool AnswersFor(ERenderPass pass) const { return pass == ERenderPass::Proxies && IsActive(); }

    void BuildSkin();
    void BuildSpike();
    void UpdateBounds();
    void UpdateCollisionValues();

    std::vector<SManipulatorHandle> MakeHandles();

    /// The generator's name, where the proxy has nothing of what is asked for.
    std::string GetMeshInstanceKey(const SMeshInstances& instances) const;

    CSkin m_cSkin;
    float m_fHeight = 0.0f;
    float m_fSpikeRadius = 0.0f;
    float m_fCollisionRadius = 0.0f;
    float m_fCollisionWeight = 0.0f;
    bool m_bShowsMesh = false;
};
