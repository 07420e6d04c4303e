// Looks a point up in the shadow map.

uniform sampler2D g_samShadow;

// The map covers a cube, so this is both in texels and in their depth.
const float SHADOW_BIAS = 1.5;

float IsLit(vec2 cell, float spread, float depth)
{
    return step(depth, texture2D(g_samShadow, (cell + 0.5) * spread * u_fShadowTexel).r);
}

// From 0 in full shadow to 1. The samples lie on a grid of `spread` texels, an odd number.
float SunShare(vec3 position, float spread)
{
    if (!u_bHasShadowMap)
    {
        return 1.0;
    }

    vec3 inMap = TRANSFORM(LIGHT_MATRIX, vec4(position, 1.0)).xyz * 0.5 + 0.5;
    vec2 cell = inMap.xy / (spread * u_fShadowTexel) - 0.5;

    // The ground may lie beyond the map's far side.
    float depth = min(inMap.z - SHADOW_BIAS * u_fShadowTexel, 0.9999);

#if NUM_SHADOW_SAMPLES == 1
    vec2 corner = floor(cell);
    vec2 share = cell - corner;
    float lower = mix(IsLit(corner, spread, depth),
                      IsLit(corner + vec2(1.0, 0.0), spread, depth), share.x);
    float upper = mix(IsLit(corner + vec2(0.0, 1.0), spread, depth),
                      IsLit(corner + 1.0, spread, depth), share.x);
    return mix(lower, upper, share.y);
#else
    // A sample fades out before it leaves the kernel, so that no edge of a cell shows.
    const float radius = NUM_SHADOW_SAMPLES > 9 ? 2.5 : 1.5;
    vec2 center = floor(cell + 0.5);
    float lit = 0.0;
    float total = 0.0;
    for (int i = 0; i < NUM_SHADOW_SAMPLES; ++i)
    {
        vec2 tap = center + SLOT(SHADOW_OFFSETS + i).xy;
        vec2 nearness = radius - abs(tap - cell);
        lit += nearness.x * nearness.y * IsLit(tap, spread, depth);
        total += nearness.x * nearness.y;
    }
    return lit / total;
#endif
}
