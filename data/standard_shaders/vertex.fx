// The vertex record (vevozev/nodes/SkinVertex.h), and how it is handed on.

#include "uniforms.fx"
#include "varyings.fx"

attribute vec4 in_vPosition;
attribute vec3 in_vNormal;
attribute vec4 in_vTexCoords;
attribute vec3 in_vMultiTexCoord1;
attribute vec3 in_vMultiTexCoord2;
attribute vec4 in_vMultiTexCoord3;
attribute vec3 in_vMultiTexCoord5;
attribute vec4 in_vMultiTexCoord6;
attribute vec4 in_vMultiTexCoord7;

#define in_vTangent in_vMultiTexCoord1
#define in_vBinormal in_vMultiTexCoord2
#define in_vDetailTexCoords in_vMultiTexCoord3
#define in_vBlendTexCoords in_vMultiTexCoord5
#define in_vBranchWind in_vMultiTexCoord6
#define in_vAnchor in_vMultiTexCoord7.xyz
#define in_vFoliageWind vec3(in_vTexCoords.zw, in_vMultiTexCoord7.w)

// Whether light passes through a surface, and whether its texture's alpha makes holes in it.
const vec2 BARK = vec2(0.0, 0.0);
const vec2 MESH = vec2(0.0, 1.0);
const vec2 FOLIAGE = vec2(1.0, 1.0);

struct SVertex
{
    vec3 position;
    mat3 frame; // tangent, binormal, normal
};

SVertex ReadVertex()
{
    return SVertex(in_vPosition.xyz, mat3(in_vTangent, in_vBinormal, in_vNormal));
}

void WriteVertex(SVertex vertex, vec2 kind)
{
    gl_Position = TRANSFORM(MODELVIEW_PROJECTION, vec4(vertex.position, 1.0));
    v_vPosition = vec4(vertex.position, in_vPosition.w);
    v_vShadowPosition = vertex.position;
    v_vNormal = vec4(vertex.frame[2], kind.x);
    v_vTangent = vec4(vertex.frame[0], kind.y);
    v_vBinormal = vec4(vertex.frame[1], in_vBlendTexCoords.z);
    v_vTexCoords = vec4(in_vTexCoords.xy, in_vDetailTexCoords.xy);
    v_vBlendTexCoords = vec4(in_vBlendTexCoords.xy, in_vDetailTexCoords.zw);
}
