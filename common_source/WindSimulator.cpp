#include "common_source/WindSimulator.h"

#include "common_source/CoordinateSystem.h"
#include "common_source/GroupedMesh.h"
#include "common_source/RawData.h"
#include "common_source/WindMotion.h"
#include "math/Saturate.h"
#include "math/Scalar.h"

namespace
{
constexpr uint32_t c_uGustSeed = 1;

/// Where the next gust draw of this thread's simulators comes from.
thread_local uint32_t t_uGustDraws = c_uGustSeed;

/// The point downwind that palm fronds are drawn to, raised along the up axis by the offset.
KivVec3 ComputeAnchor(const SWindSettings& settings, const KivVec3& direction,
                      const KivVec3& upAxis)
{
    const KivVec3 toAnchor = UnitVector(direction + upAxis * settings.anchorOffset);
    return toAnchor * (settings.anchorDistanceScale * settings.maxLevel1Length) +
           settings.windAnchor;
}

} // namespace

CWindSimulator::CWindSimulator(const SWindSettings& settings, float timeStep)
    : m_pSettings(&settings), m_fTimeStep(timeStep), m_cGust(c_uGustSeed)
{
}

void CWindSimulator::SetStrengthAndDirection(float strength, const KivVec3& direction)
{
    m_fStrength = Clamp01(strength);
    m_vecDirection = UnitVector(direction);
}

void CWindSimulator::Step()
{
    m_fTime += m_fTimeStep;

    // The direction holds still between its settings, and is made unit again at every step.
    NormalizeVector(m_vecDirection);

    float strength = m_fStrength;
    if (gusting)
    {
        UpdateGusts();
        strength = Clamp01(m_fStrength + m_cGust.Value());
    }

    AdvanceWindPhases(m_afPhases, *m_pSettings, strength, m_fTimeStep);
    m_sValues = EvaluateWind(*m_pSettings, m_afPhases, strength, m_vecDirection);
    if (m_pSettings->globalHeight == 0.0f)
    {
        // Without a height there is nothing to bend.
        m_sValues.m_fInverseHeight = 0.0f;
    }
}

void CWindSimulator::Simulate(float seconds)
{
    const int steps = SaturateToInt(seconds / m_fTimeStep + 0.5f);
    for (int step = 0; step < steps; ++step)
    {
        Step();
    }
}

void CWindSimulator::Deform(const SRawData& raw, const SGroupedMesh& mesh,
                            std::vector<KivVec3>& positions, const KivVec3& upAxis) const
{
    SWindShaderValues values = m_sValues;
    values.m_vecAnchor = ComputeAnchor(*m_pSettings, m_vecDirection, UnitVector(upAxis));
    const CWindMotion motion(values, m_pSettings->effectOptions, m_fTime, upAxis, axisSigns);
    const size_t count = mesh.uniqueVertices.size();
    positions.resize(count);

#pragma omp parallel for schedule(static)
    for (size_t i = 0; i < count; ++i)
    {
        const int leafGroup = raw.materials[mesh.uniqueVertexMaterials[i]].windLeafGroup2 ? 1 : 0;
        positions[i] = motion.Move(*mesh.uniqueVertices[i], mesh.uniqueVertexTypes[i], leafGroup);
    }
}

void CWindSimulator::RestartGusts()
{
    t_uGustDraws = c_uGustSeed;
}

void CWindSimulator::UpdateGusts()
{
    m_cGust.SetDrawState(t_uGustDraws);

    // The frequency is a chance in percent for each step.
    if (m_cGust.RollForStart(m_fTime, m_pSettings->gustingFrequency * 0.01f))
    {
        m_cGust.Start(m_fTime, m_fStrength, *m_pSettings);
    }
    m_cGust.Update(m_fTime);

    t_uGustDraws = m_cGust.GetDrawState();
}
