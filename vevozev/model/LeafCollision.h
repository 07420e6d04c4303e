#pragma once

#include <vector>

class CNode;
class CTreeModel;

/// The values of "Leaf Collision:Automatic".
enum class ELeafCollisionSequence : int
{
    None,
    Cull,
    Spread,
    SpreadThenCull,
    CullThenSpread
};

/// The values of "Leaf Collision:Style".
enum class ELeafCullAlgorithm : int
{
    Classic,
    Accelerated,
    BestGuess
};

/// Keeps a model's leaves and proxies from overlapping: by hiding some, or by moving leaves apart.
/// It holds the root's settings; the outcome of a pass is kept by the nodes.
class CLeafCollision
{
public:
    explicit CLeafCollision(CTreeModel& model) : m_cModel(model) {}

    bool IsEnabled() const { return m_bEnabled; }
    bool IsProxyCullingAutomatic() const { return m_bProxyCullingAutomatic; }

    // These take effect at once
    void SetLeafCollisionEnabled(bool enabled);
    void SetLeafCollisionStyle(ELeafCollisionSequence sequence);
    void SetLeafCollisionAlgorithm(ELeafCullAlgorithm algorithm);
    void SetProxyCullingAutomatic(bool automatic);

    // These run their pass when asked
    void SetCullTolerance(float tolerance, bool cullNow);
    void SetSpreadFactor(float factor, bool spreadNow);
    void SetProxyCollisionScale(float scale, bool cullNow);

    /// The automatic sequence, if leaf collision is enabled.
    void ApplyLeafCollision();

    void CullLeaves();
    void SpreadLeaves();
    void CullProxies();

    void RestoreCulledLeaves();
    void RestoreLeafPositions();
    void RestoreProxies();

private:
    /// Generator by generator, each in the order of the tree; hidden and culled nodes too.
    std::vector<CNode*> ListLeaves() const;
    std::vector<CNode*> ListProxies() const;

    void RestoreAndReapply();

    /// Has the batches rebuilt and the model redrawn.
    void FinishPass();

    CTreeModel& m_cModel;
    bool m_bEnabled = false;
    ELeafCollisionSequence m_eSequence = ELeafCollisionSequence::None;
    ELeafCullAlgorithm m_eAlgorithm = ELeafCullAlgorithm::BestGuess;
    float m_fCullTolerance = 0.0f;
    float m_fSpreadFactor = 1.0f;
    bool m_bProxyCullingAutomatic = false;
    float m_fProxyCollisionScale = 1.0f;
};
