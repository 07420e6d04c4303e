// A mesh with a matrix of its own: that of a force, or a preview.

#include "vertex.fx"

void main()
{
    SVertex vertex = ReadVertex();
    vec4 local = vec4(vertex.position, 1.0);
    vertex.position = TRANSFORM(OBJECT_MATRIX, local).xyz;
    mat3 axes = transpose(AXES(OBJECT_MATRIX));
    vertex.frame = axes * vertex.frame;

    // The cofactors keep the normal upright under uneven scaling.
    mat3 cofactors = mat3(cross(axes[1], axes[2]), cross(axes[2], axes[0]), cross(axes[0], axes[1]));
    vertex.frame[2] = Normalized(cofactors * in_vNormal) * sign(dot(axes[0], cofactors[0]));

    WriteVertex(vertex, MESH);
    gl_Position = TRANSFORM(MODELVIEW_PROJECTION, local);
}
