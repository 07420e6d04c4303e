// Darkens whatever lies behind the ground disc, where the disc is in shadow.

#include "uniforms.fx"
#include "shadow.fx"

varying vec4 v_vGround;

const float SHADOW_OPACITY = 0.4;

// The ground is far from the crown, and so its shadows are the softest.
const float SHADOW_SPREAD = 3.0;

void main()
{
    float shadow = 1.0 - SunShare(v_vGround.xyz, SHADOW_SPREAD);

    // The lit ground writes no depth, and so hides no roots.
    if (shadow <= 0.0)
    {
        discard;
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, shadow * v_vGround.w * SHADOW_OPACITY);
}
