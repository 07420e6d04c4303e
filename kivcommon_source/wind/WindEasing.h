#pragma once

#include "math/KivVec3.h"

/// An S-curve from about 0 to about 1 as `progress` goes from 0 to 1. At `linearity` 0 it is the
/// logistic curve, which misses each end by 0.25 %; at 1 it is a straight line.
float SigmoidBlend(float progress, float linearity);

/// A stretch of time, in seconds.
struct SWindSpan
{
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;

    /// From 0 at the start to 1 at the end. An empty span is always finished.
    float Progress(float time) const;
};

/// How long the wind takes for a `change` of 0 to 1: from half the response time to all of it.
float WindResponseTime(float response, float change);

/// A wind strength that eases toward its target.
class CEasedStrength
{
public:
    void SetTarget(float target, float time, float response);
    void Update(float time);

    float Target() const { return m_fTarget; }
    float Current() const { return m_fCurrent; }

private:
    float m_fStart = 0.0f;
    float m_fCurrent = 0.0f;
    float m_fTarget = 0.0f;
    SWindSpan m_sSpan;
};

/// A unit direction that turns toward its target.
class CEasedDirection
{
public:
    void SetTarget(const KivVec3& target, float time, float response);
    void Update(float time);

    const KivVec3& Target() const { return m_vecTarget; }
    const KivVec3& Current() const { return m_vecCurrent; }

private:
    KivVec3 m_vecStart = c_vecUnitX;
    KivVec3 m_vecCurrent = c_vecUnitX;
    KivVec3 m_vecTarget = c_vecUnitX;
    SWindSpan m_sSpan;
};
