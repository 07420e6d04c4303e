// Zones, outlines and proxies, which stand still.

#include "vertex.fx"

void main()
{
    SVertex vertex = ReadVertex();
    vertex.position += in_vAnchor;
    WriteVertex(vertex, MESH);
}
