// One colour, for outlines, wires and markers.

#include "uniforms.fx"
#include "varyings.fx"

// The marker of a selected node has the alpha 0.11, or 0.21 if the node was edited.
const float EDITED_MARKER = 0.16;
const vec3 EDITED_COLOR = vec3(1.0, 0.4, 1.0);

void main()
{
    bool isEdited = u_bMarkers && v_vBinormal.w > EDITED_MARKER;
    gl_FragColor.rgb = isEdited ? EDITED_COLOR : u_vDrawColor.rgb;
    gl_FragColor.a = u_fOverlayAlpha > 0.0 ? u_fOverlayAlpha : u_vDrawColor.a;
}
