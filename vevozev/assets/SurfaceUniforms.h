#pragma once

#include "math/KivVec4.h"

class CShaderManager;
struct SColorSet;

/// How the shaders are to light a surface. A new one is that of geometry without a material.
struct SSurfaceUniforms
{
    static SSurfaceUniforms FromColorSet(const SColorSet& set);

    /// Leaves the texture's colours as they are.
    void MakeUnlit();

    void WriteTo(CShaderManager& shaders) const;

    KivVec4 m_vecAmbient{0.5f, 0.5f, 0.5f, 1.0f};
    KivVec4 m_vecDiffuse{0.75f, 0.75f, 0.75f, 1.0f};
    KivVec4 m_vecSpecular{0.1f, 0.1f, 0.1f, 1.0f};
    KivVec4 m_vecTransmission{0.3333f, 0.3333f, 0.3333f, 1.0f};
    float m_fLightScalar = 1.0f;
    float m_fShininess = 13.7f;
    float m_fContrast = 0.0f;
    float m_fViewDependence = 0.0f;
    float m_fShadowLightness = 0.0f;
    float m_fAlphaScalar = 1.0f;
    bool m_bCullsBackFaces = true;
    bool m_bShowNormals = false;
};

inline constexpr KivVec4 c_vecOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr KivVec4 c_vecOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
