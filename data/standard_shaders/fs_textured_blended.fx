// Bark, which at the foot of a branch fades into that of its parent.

#include "surface.fx"

void main()
{
    SSurface bark = ReadSurface(v_vTexCoords);
    if (u_fBranchBlendWeight > 0.0)
    {
        SSurface parent = ReadSurface(v_vBlendTexCoords);
        float share = pow(clamp(1.0 - v_vBinormal.w, 1e-20, 1.0), u_fBranchBlendWeight);
        bark = SSurface(mix(bark.color, parent.color, share), mix(bark.normal, parent.normal, share),
                        mix(bark.masks, parent.masks, share));
    }
    WriteSurface(bark, false);
}
