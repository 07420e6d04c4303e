#pragma once

#include "wind/WindGust.h"
#include "wind/WindShaderValues.h"

#include <vector>

struct SGroupedMesh;
struct SRawData;

/// Plays a tree's wind in fixed steps, to be baked into vertex positions. The simulators of a
/// thread draw their gusts from one stream, each going on where the one before left off, so that
/// the batches, levels and files of a run meet different gusts.
class CWindSimulator
{
public:
    /// The settings must outlive the simulator. The step is in seconds.
    CWindSimulator(const SWindSettings& settings, float timeStep);

    /// Takes effect at the next step, without a transition.
    void SetStrengthAndDirection(float strength, const KivVec3& direction);

    void Step();

    /// As many steps as come nearest to `seconds`.
    void Simulate(float seconds);

    /// Where the wind of the last step puts each unique vertex of the mesh; uses all cores.
    void Deform(const SRawData& raw, const SGroupedMesh& mesh, std::vector<KivVec3>& positions,
                const KivVec3& upAxis) const;

    const SWindShaderValues& GetValues() const { return m_sValues; }

    /// Starts the gust stream of this thread afresh, as at the start of the program.
    static void RestartGusts();

    bool gusting = false;
    KivVec3 axisSigns{1.0f, 1.0f, 1.0f}; ///< As in `SWindAnimation`.

private:
    void UpdateGusts();

    const SWindSettings* m_pSettings;
    float m_fTimeStep;
    float m_fTime = 0.0f;
    float m_fStrength = 0.0f;
    KivVec3 m_vecDirection;
    CWindGust m_cGust;
    WindPhases m_afPhases = {};
    SWindShaderValues m_sValues;
};
