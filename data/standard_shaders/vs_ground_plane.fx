// The disc that catches the tree's shadow. It is drawn with glVertex and glColor.

#include "uniforms.fx"

varying vec4 v_vGround; // The position, and how much of the disc shows there.

void main()
{
    gl_Position = TRANSFORM(MODELVIEW_PROJECTION, gl_Vertex);
    v_vGround = vec4(gl_Vertex.xyz, gl_Color.a);
}
