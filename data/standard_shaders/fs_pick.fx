// The shape of a surface in one exact colour, for picking and for the shadow map.

#include "uniforms.fx"
#include "varyings.fx"
#include "coverage.fx"

void main()
{
    if (Coverage(texture2D(g_samDiffuse, v_vTexCoords.xy).a) < 0.5)
    {
        discard;
    }
    gl_FragColor = u_vPickColor;
}
