// Fronds, which ripple as they sway with their branch.

#include "vertex.fx"
#include "wind.fx"

#define u_fFrondTime WIND_VALUE(58)
#define u_fFrondDistance WIND_VALUE(59)
#define u_fFrondTile WIND_VALUE(60)
#define u_fFrondLighting WIND_VALUE(61)

SVertex FrondRipple(SVertex frond)
{
    // The two halves of a one-sided frond ripple out of step.
    float lag = in_vTexCoords.x < 0.5 ? 0.75 : 0.0;
    float phase = FROND_RIPPLE_ONE_SIDED ? u_fFrondTile * in_vTexCoords.y + u_fFrondTime + lag
                                         : u_fFrondTime * in_vFoliageWind.z * u_fFrondTile;
    vec3 direction = FROND_RIPPLE_ONE_SIDED ? in_vNormal : UnpackVector(in_vFoliageWind.x);
    float height = Swing(phase) * in_vFoliageWind.y * u_fFrondDistance;

    frond.position += direction * height;
    if (FROND_RIPPLE_ADJUST_LIGHTING)
    {
        frond.frame[2] = Normalized(frond.frame[2] + frond.frame[1] * (height * u_fFrondLighting));
    }
    return frond;
}

void main()
{
    SVertex frond = ReadVertex();
    if (u_bWindOn && (FROND_RIPPLE_ONE_SIDED || FROND_RIPPLE_TWO_SIDED))
    {
        frond = FrondRipple(frond);
    }
    frond.position = BranchWindMotion(frond.position);
    WriteVertex(frond, FOLIAGE);
}
