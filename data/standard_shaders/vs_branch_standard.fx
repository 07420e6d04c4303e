// Branches and their caps, and the markers of all nodes.

#include "vertex.fx"
#include "wind.fx"

attribute vec4 in_vColor;

void main()
{
    SVertex vertex = ReadVertex();
    vertex.position = BranchWindMotion(vertex.position);
    WriteVertex(vertex, BARK);
    if (u_bMarkers)
    {
        v_vBinormal.w = in_vColor.a;
    }
}
