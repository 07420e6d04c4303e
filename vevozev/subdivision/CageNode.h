#pragma once

#include "nodes/Node.h"
#include "subdivision/CageRefiner.h"

#include <array>
#include <mutex>

class CGenerator;
class CSubDivNode;
struct SCageQuad;

/// Gathers the control cages of the subdivision branches below it into one surface. It has no
/// geometry of its own and is transparent for placement: what hangs on it stands as if it hung on
/// the cage's parent.
///
/// Branches register during their geometry stage, on any thread. After the model's compute loop
/// the cage welds their quads by exact position, relaxes and refines the mesh, and writes the
/// result into the branches' skins, or the cage itself where it cannot be refined.
class CCageNode : public CNode
{
public:
    CCageNode();

    static const CNodeClass& GetCageClass();

    bool IsCageNode() const override { return true; }
    bool CanParentGenerators() const override { return true; }
    bool SupportsCollections() const override { return false; }
    bool SupportsCulling() const override { return true; }
    bool IsPropertyVisible(const KivProperty* property) const override;
    bool IsGeneratorPropertyVisible(const KivProperty* property,
                                    const CGenerator& generator) const override;
    float GetLength() const override { return 1.0f; }

    bool ComputeChildFrame(const SChildFrameQuery& query, SChildFrame& frame) const override;
    SAttachmentRadius GetAttachmentRadius(float position, int number) const override;

    /// Thread-safe. Branches call it once per geometry stage.
    void AddSubDivNode(CSubDivNode& node);

    /// Welds, relaxes and refines what has registered. The bones stage runs it.
    void Refine();
    bool IsPending() const { return m_bPending; }

    /// The welded cage, as drawn and as exported.
    const SWeldedCage& GetWeldedCage() const { return m_sWelded; }

    /// What the last refinement had to say, empty when it succeeded.
    const std::string& GetMessage() const { return m_strMessage; }

    /// The first welded quad that kept the cage from being refined, -1 for none.
    int GetFailedQuad() const { return m_iFailedQuad; }

    void CollectBones(SBoneWalk& walk, SBoneRecord& parent) override;

    /// The welded cage as lines, red where it failed, while a subdivision branch or the cage is
    /// selected and cages are shown.
    void DrawOverlay(bool recurse, int lod) override;
    void CollectNodeMarkers(const SMarkerRequest& request) override;
    void ReadXml(KivXMLInterface& xml) override;

protected:
    void ComputePlacement() override;
    void ComputeGeometry() override;

private:
    void ClearCage();
    std::vector<CSubDivNode*> SortRegistrations();
    void WeldQuads(std::span<CSubDivNode* const> nodes);
    void ShowCage(std::span<CSubDivNode* const> nodes);
    void FillSkins(std::span<CSubDivNode* const> nodes, const SWeldedCage& surface);

    /// Gives each skin vertex the bone that the quad corner it came from holds for a level of
    /// detail; the skins themselves keep those of the first level.
    void StampBones(int lod);

    bool m_bPending = false;
    int m_iFailedQuad = -1;
    std::string m_strMessage;

    std::mutex m_cRegistrationLock;
    std::vector<CSubDivNode*> m_vRegistrations; ///< In the order the threads came.

    SWeldedCage m_sWelded;
    std::vector<int> m_vQuadOwners;         ///< Index into the sorted registrations.
    std::vector<const SCageQuad*> m_vQuads; ///< Owned by the branches.

    /// Where each skin vertex of each filled branch takes its bone from: a quad and its corner.
    struct SBoneSource
    {
        const SCageQuad* m_pQuad;
        int m_iCorner;
    };
    std::vector<CSubDivNode*> m_vFilled;
    std::vector<std::array<std::vector<SBoneSource>, 2>> m_vBoneSources;
};

/// Refines every cage that has new registrations. After the compute loop, on one thread.
void RefinePendingCages(std::span<CGenerator* const> generators);
