/*
 * Turns a colour set into the values that light a surface and hands them to the shader manager as
 * uniforms. FromColorSet fills a fresh struct, and MakeUnlit can then override its lighting terms.
 * Nothing reaches the shaders until WriteTo, so a change made after that call needs another one.
 */
#include "assets/SurfaceUniforms.h"

#include "assets/ColorSet.h"
#include "math/PackedColor.h"
#include "model/ShaderManager.h"

// m_bShowNormals is not among the fields set here, so it keeps its default of false.
SSurfaceUniforms SSurfaceUniforms::FromColorSet(const SColorSet& set)
{
    // To the shaders, a transmission of one third is none.
    return {
        .m_vecAmbient = UnpackColorRGBA(set.GetAmbient()),
        .m_vecDiffuse = UnpackColorRGBA(set.Diffuse),
        .m_vecSpecular = set.UseSpecular ? UnpackColorRGBA(set.Specular) : c_vecOpaqueBlack,
        .m_vecTransmission = set.UseTransmission ? UnpackColorRGBA(set.Transmission)
                                                 : KivVec4(0.333f, 0.333f, 0.333f, 1.0f),
        .m_fLightScalar = set.LightScalar,
        .m_fShininess = set.Shininess,
        .m_fContrast = set.Contrast,
        .m_fViewDependence = set.TransmissionViewDependence,
        .m_fShadowLightness = set.TransmissionShadowLightness,
        .m_fAlphaScalar = set.DiffuseAlphaScalar,
        .m_bCullsBackFaces = set.Culling == CULL_BACK,
    };
}

// Shininess, view dependence, shadow lightness, the alpha scalar and culling are kept, so a faded
// or two-sided surface stays so.
void SSurfaceUniforms::MakeUnlit()
{
    m_vecAmbient = m_vecDiffuse = c_vecOpaqueWhite;
    m_vecSpecular = c_vecOpaqueBlack;
    m_vecTransmission = SSurfaceUniforms().m_vecTransmission;
    m_fLightScalar = 1.0f;
    m_fContrast = 0.0f;
    m_bShowNormals = false;
}

void SSurfaceUniforms::WriteTo(CShaderManager& shaders) const
{
    shaders.SetVector4(UNIFORM_AMBIENT, m_vecAmbient);
    shaders.SetVector4(UNIFORM_DIFFUSE, m_vecDiffuse);
    shaders.SetVector4(UNIFORM_SPECULAR, m_vecSpecular);
    shaders.SetVector4(UNIFORM_TRANSMISSION, m_vecTransmission);
    // Contrast goes out inverted: the default 0 is sent as 1, and 0.25 as 0.75.
    shaders.SetFloat4(UNIFORM_MATERIAL_SCALARS_1, m_fLightScalar, m_fShininess, 1.0f - m_fContrast,
                      m_fViewDependence);
    // The last component carries the culling flag as a sign.
    shaders.SetFloat4(UNIFORM_MATERIAL_SCALARS_2, m_fShadowLightness, 1.0f, m_fAlphaScalar,
                      m_bCullsBackFaces ? -1.0f : 1.0f);
    shaders.SetFloat(UNIFORM_SHOW_NORMALS, m_bShowNormals ? 1.0f : 0.0f);
}
