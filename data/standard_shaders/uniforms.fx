// Names for the one array of uniforms. The numbers are those of vevozev/model/UniformSlots.h.

uniform vec4 AA_avUniformsGLSL[93];

#define SLOT(index) AA_avUniformsGLSL[index]

#define MODELVIEW_PROJECTION 0
#define LIGHT_MATRIX 6
#define OBJECT_MATRIX 10
#define VIEW_TO_WORLD 14
#define FACING_MATRIX 18
#define WIND 42
#define SHADOW_OFFSETS 68

#define u_vViewPosition SLOT(4).xyz

#define u_vAmbient SLOT(22).rgb
#define u_vDiffuse SLOT(23).rgb
#define u_vSpecular SLOT(24).rgb
#define u_vTransmission SLOT(25).rgb
#define u_fLightScalar SLOT(26).x
#define u_fShininess SLOT(26).y
#define u_fContrast (1.0 - SLOT(26).z)
#define u_fViewDependence SLOT(26).w
#define u_fShadowLightness SLOT(27).x
#define u_fAlphaScalar SLOT(27).z
#define u_bShowNormals (SLOT(28).x > 0.5)

#define u_vLightDirection SLOT(29).xyz
#define u_bLitForCapture (SLOT(29).w != 0.0)
#define u_vLightAmbient SLOT(30).rgb
#define u_vLightDiffuse SLOT(31).rgb
#define u_vLightSpecular SLOT(32).rgb
#define u_fBrightness SLOT(33).x

#define u_bUnlit (SLOT(34).y > 0.5)
#define u_bLitFromBehind (SLOT(34).z > 0.5)
#define u_vHighlight SLOT(35)
#define u_bHasShadowMap (SLOT(37).x > 0.5)
#define u_fShadowTexel SLOT(37).y
#define u_fShadowTexelInWorld SLOT(37).z
#define u_fWindClock SLOT(38).x
#define u_bWindOn (SLOT(38).w > 0.5)
#define u_bCutOut (SLOT(39).x > 0.5)
#define u_fOpacity SLOT(39).y
#define u_bMarkers (SLOT(40).x > 0.5)
#define u_fOverlayAlpha SLOT(40).y
#define u_fBranchBlendWeight SLOT(40).z
#define u_fGreenSign SLOT(41).x

#define u_vDrawColor SLOT(61)
#define u_vDiffuseAdjustment SLOT(62)
#define u_vDetailAdjustment SLOT(63)
#define u_vPickColor SLOT(65)
#define u_vFog SLOT(66)
#define u_vFogColor SLOT(67).rgb

// Dots a vector with each slot of a matrix. That applies a matrix, or undoes a raw rotation.
#define TRANSFORM(first, v) (v * mat4(SLOT(first), SLOT(first + 1), SLOT(first + 2), SLOT(first + 3)))
#define AXES(first) mat3(SLOT(first).xyz, SLOT(first + 1).xyz, SLOT(first + 2).xyz)

// The zero vector stays as it is.
vec3 Normalized(vec3 v)
{
    return v * inversesqrt(max(dot(v, v), 1e-30));
}
