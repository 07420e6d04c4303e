// Foliage and meshes, with all of their material.

#include "surface.fx"

void main()
{
    WriteSurface(ReadSurface(v_vTexCoords), true);
}
