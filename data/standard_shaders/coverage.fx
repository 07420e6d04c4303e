// Where a textured surface has holes.

uniform sampler2D g_samDiffuse;

// From about this many pixels across a texture, leaves and the gaps between them blur together.
const float SHARP_PIXELS = 24.0;
const float GAIN_PER_HALVING = 0.25;

// The surface is there from 0.5 up. Mipmaps thin alpha out, which would strip a distant tree bare,
// so it is raised as the texture shrinks.
float Coverage(float alpha)
{
    vec2 across = dFdx(v_vTexCoords.xy);
    vec2 up = dFdy(v_vTexCoords.xy);
    float footprint = sqrt(max(dot(across, across), dot(up, up)));
    float halvings = clamp(log2(footprint * SHARP_PIXELS + 1e-6), 0.0, 6.0);
    return mix(1.0, alpha * u_fAlphaScalar * (1.0 + halvings * GAIN_PER_HALVING), v_vTangent.w);
}
