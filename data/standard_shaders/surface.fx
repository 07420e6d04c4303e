// The layers of a material, and the light on them.

#include "uniforms.fx"
#include "varyings.fx"
#include "coverage.fx"
#include "shadow.fx"

uniform sampler2D g_samNormal;
uniform sampler2D g_samDetailDiffuse;
uniform sampler2D g_samDetailNormal;
uniform sampler2D g_samSpecularTransmissionMask;

// The ambient light comes from a cool sky above and from warm ground below.
const vec3 SKY_TINT = vec3(1.25, 1.33, 1.45);
const vec3 GROUND_TINT = vec3(1.12, 1.05, 0.92);
const vec3 SUN_TINT = vec3(0.98, 0.93, 0.82);

// How much of the light on one side of a leaf shows on the other, before any transmission colour.
const float LEAF_SCATTER = 0.4;

// In texels of the shadow map: how far from a surface its shadow is looked up.
const float SHADOW_LIFT = 2.5;

struct SSurface
{
    vec4 color;
    vec3 normal; // In the frame of the tangents.
    vec4 masks;  // Specular, and transmission in alpha.
};

// As the texture converter does it on export: the brightest channel comes halfway back.
vec3 Adjust(vec3 color, vec4 adjustment)
{
    vec3 mixed = mix(color, adjustment.rgb, adjustment.a);
    float before = max(color.r, max(color.g, color.b));
    float after = max(mixed.r, max(mixed.g, mixed.b));
    return min(mixed * ((before + after) * 0.5 / max(after, 1e-4)), 1.0);
}

SSurface ReadSurface(vec4 texCoords)
{
    // A leaf in a season has no detail coordinates, but the share of its detail layer and -1000.
    bool isSeasonal = texCoords.w < -999.0 && v_vNormal.w > 0.5;
    vec2 detailCoords = isSeasonal ? texCoords.xy : texCoords.zw;
    vec4 detail = texture2D(g_samDetailDiffuse, detailCoords);
    float detailShare = detail.a * (isSeasonal ? clamp(texCoords.z, 0.0, 1.0) : 1.0);

    vec4 color = texture2D(g_samDiffuse, texCoords.xy);
    color.rgb = mix(Adjust(color.rgb, u_vDiffuseAdjustment),
                    Adjust(detail.rgb, u_vDetailAdjustment), detailShare);

    vec3 normal = mix(texture2D(g_samNormal, texCoords.xy).xyz,
                      texture2D(g_samDetailNormal, detailCoords).xyz, detailShare) * 2.0 - 1.0;
    normal.y *= u_fGreenSign;
    return SSurface(color, normal, texture2D(g_samSpecularTransmissionMask, texCoords.xy));
}

// Light adds up in linear terms; textures and the screen are close to its square root.
vec3 ToLinear(vec3 color)
{
    return color * color;
}

vec3 AmbientLight(vec3 normal)
{
    // Contrast is how much darker it is on the side away from the sun.
    float facing = 0.5 - 0.5 * dot(normal, u_vLightDirection);
    vec3 tint = mix(GROUND_TINT, SKY_TINT, normal.z * 0.5 + 0.5);
    return ToLinear(u_vAmbient * u_vLightAmbient * tint * mix(1.0, facing, u_fContrast * 0.4));
}

vec3 TransmittedLight(SSurface surface, vec3 normal, vec3 toEye, float sun)
{
    float fromBehind = max(dot(faceforward(normal, -toEye, normal), u_vLightDirection), 0.0);
    float intoSun = pow(max(dot(toEye, u_vLightDirection), 0.0), 3.0);
    float through = mix(fromBehind, intoSun, u_fViewDependence) * mix(sun, 1.0, u_fShadowLightness);

    // A transmission colour of one third adds nothing.
    return max(u_vTransmission * 3.0 - 1.0, 0.0) * (through * surface.masks.a);
}

vec3 Shade(SSurface surface, vec3 normal, vec3 faceNormal, bool transmits)
{
    vec3 toEye = Normalized(u_vViewPosition - v_vPosition.xyz);
    vec3 toSun = -u_vLightDirection;
    float thin = v_vNormal.w;

    vec3 sunnySide = faceforward(faceNormal, u_vLightDirection, faceNormal);
    vec3 lift = mix(faceNormal, sunnySide, thin) * (SHADOW_LIFT * u_fShadowTexelInWorld);
    float sun = SunShare(v_vShadowPosition + lift, 1.0);

    float incidence = dot(normal, toSun);
    float direct = max(incidence, 0.0) + thin * LEAF_SCATTER * (1.0 - max(incidence, 0.0)) *
                                             (0.5 + 0.5 * abs(incidence));
    vec3 sunlight = ToLinear(u_vDiffuse * SUN_TINT) * (direct * sun);
    if (transmits)
    {
        sunlight += TransmittedLight(surface, normal, toEye, sun);
    }

    // Occlusion takes the ambient light away, and a part of the sun's.
    float open = clamp(v_vPosition.w, 0.0, 1.0);
    vec3 light = AmbientLight(normal) * open * open + sunlight * ToLinear(u_vLightDiffuse) * open;

    float gloss = pow(max(dot(normal, Normalized(toSun + toEye)), 1e-4), u_fShininess);
    vec3 specular = u_vSpecular * u_vLightSpecular * surface.masks.rgb *
                    (gloss * sun * smoothstep(0.0, 0.2, incidence));
    return (surface.color.rgb * sqrt(light) * u_fLightScalar + specular) * u_fBrightness;
}

// A capture records one mask of the material, whichever way a face is turned.
vec3 Capture(SSurface surface, bool transmits)
{
    if (u_bLitFromBehind)
    {
        return transmits ? u_vTransmission * surface.masks.a : vec3(0.0);
    }
    return u_vSpecular * surface.masks.rgb;
}

vec3 AddFog(vec3 color)
{
    float depth = (distance(u_vViewPosition, v_vPosition.xyz) - u_vFog.x) * u_vFog.y;
    return depth > 0.0 ? mix(color, u_vFogColor, pow(min(depth, 1.0), u_vFog.z)) : color;
}

float Opacity(float alpha)
{
    float coverage = Coverage(alpha);

    // An edge one pixel wide, which multisampling then smooths.
    float cut = clamp((coverage - 0.5) / clamp(fwidth(coverage), 1e-4, 1.0) + 0.5, 0.0, 1.0);
    float faded = mix(1.0, min(alpha * u_fAlphaScalar, 1.0), v_vTangent.w);
    return (u_bCutOut ? cut : faded) * u_fOpacity;
}

void WriteSurface(SSurface surface, bool transmits)
{
    float opacity = Opacity(surface.color.a);
    if (u_bCutOut && opacity <= 0.0)
    {
        discard;
    }

    // The normals of foliage are shaped to light the crown as a whole, and hold for both sides.
    bool turnsOver = !gl_FrontFacing && v_vNormal.w < 0.5;
    vec3 faceNormal = Normalized(v_vNormal.xyz) * (turnsOver ? -1.0 : 1.0);
    mat3 frame = mat3(Normalized(v_vTangent.xyz), Normalized(v_vBinormal.xyz), faceNormal);
    vec3 normal = Normalized(frame * surface.normal);

    vec3 color;
    if (u_bShowNormals)
    {
        color = normal * AXES(VIEW_TO_WORLD) * 0.5 + 0.5;
    }
    else if (u_bLitForCapture)
    {
        color = Capture(surface, transmits);
    }
    else if (u_bUnlit)
    {
        color = AddFog(surface.color.rgb * v_vPosition.w);
    }
    else
    {
        color = AddFog(Shade(surface, normal, faceNormal, transmits));
    }
    gl_FragColor = vec4(color * u_vHighlight.a + u_vHighlight.rgb, opacity);
}
