// The vertex shader of all leaves. Define LEAF_GROUP as 1 or 2, and LEAF_FACES_CAMERA as a bool.

#include "vertex.fx"
#include "wind.fx"

#define OF_GROUP(first, second) (LEAF_GROUP == 1 ? first : second)
#define GROUP_START (30 + (LEAF_GROUP - 1) * 14)

#define u_fRippleTime WIND_VALUE(GROUP_START)
#define u_fRippleDistance WIND_VALUE(GROUP_START + 1)
#define u_fTumbleTime WIND_VALUE(GROUP_START + 2)
#define u_fFlip WIND_VALUE(GROUP_START + 3)
#define u_fTwist WIND_VALUE(GROUP_START + 4)
#define u_fLeafAdherence WIND_VALUE(GROUP_START + 5)
#define u_fTwitchThrow WIND_VALUE(GROUP_START + 6)
#define u_fTwitchSharpness WIND_VALUE(GROUP_START + 7)
#define u_fTwitchTime WIND_VALUE(GROUP_START + 8)
#define u_vLeafRolling WIND_VEC4(GROUP_START + 9)
#define u_fLeewardScalar WIND_VALUE(GROUP_START + 13)

// Leaves turn clockwise as seen from the tip of the axis.
mat3 RotationMatrix(vec3 axis, float angle)
{
    vec3 turn = axis * sin(angle);
    return mat3(cos(angle)) + outerProduct(axis, axis) * (1.0 - cos(angle)) +
           mat3(0.0, -turn.z, turn.y, turn.z, 0.0, -turn.x, -turn.y, turn.x, 0.0);
}

float LeafTwitch(float phase)
{
    float first = Swing(in_vAnchor.z + in_vAnchor.x + phase);
    float second = Swing(phase * 0.87 + in_vAnchor.y);
    float base = max((second * first * second + 1.0) * 0.5, 1e-20);
    return pow(base, u_fTwitchSharpness) * u_fTwitchThrow;
}

mat3 LeafTumble(float amount)
{
    float phaseOffset = in_vBlendTexCoords.y;
    float quick = Swing(u_fTumbleTime + phaseOffset);
    float swing = Swing(u_fTumbleTime * 0.75 - phaseOffset) - quick * quick;

    // A packed axis is not quite of unit length, so the cosine can leave its range.
    vec3 stem = UnpackVector(in_vFoliageWind.y);
    float alignment = dot(stem, u_vWindDirection);
    float cosine = abs(alignment) > 1.0 ? 1.0 : alignment;
    vec3 hinge = Normalized(cross(u_vWindDirection, stem) + vec3(0.0, 0.0, cosine));

    float roll = OF_GROUP(LEAF_ROLL_1, LEAF_ROLL_2)
                     ? RollingScale(1.0, u_vLeafRolling, in_vAnchor, u_fTumbleTime)
                     : 1.0;
    float twitch =
        OF_GROUP(LEAF_TWITCH_1, LEAF_TWITCH_2) ? LeafTwitch(phaseOffset + u_fTwitchTime) : 0.0;
    float lift = acos(cosine) * u_fLeafAdherence * roll + swing * u_fFlip + twitch;
    return RotationMatrix(stem, amount * u_fTwist * swing) * RotationMatrix(hinge, lift * amount);
}

// The position is measured from the anchor.
SVertex LeafWindMotion(SVertex leaf)
{
    float amount = in_vFoliageWind.x;
    if (OF_GROUP(LEAF_OCCLUSION_1, LEAF_OCCLUSION_2))
    {
        vec3 inward = vec3(0.0, 0.0, -sign(in_vAnchor.z));
        amount *= mix(u_fLeewardScalar, 1.0, (dot(u_vWindDirection, inward) + 1.0) * 0.5);
    }

    const bool hasOwnDirection = OF_GROUP(LEAF_RIPPLE_VERTEX_NORMAL_1, LEAF_RIPPLE_VERTEX_NORMAL_2);
    if (hasOwnDirection || OF_GROUP(LEAF_RIPPLE_COMPUTED_1, LEAF_RIPPLE_COMPUTED_2))
    {
        vec3 direction = hasOwnDirection ? UnpackVector(in_vFoliageWind.z) : in_vNormal;
        float swing = Swing(u_fRippleTime + in_vBlendTexCoords.x);
        leaf.position += direction * (swing * u_fRippleDistance * amount);
    }

    if (OF_GROUP(LEAF_TUMBLE_1, LEAF_TUMBLE_2))
    {
        mat3 tumble = LeafTumble(amount);
        leaf.position = Normalized(tumble * leaf.position) * length(leaf.position);
        leaf.frame = tumble * leaf.frame;
    }
    return leaf;
}

SVertex MoveInWind(SVertex leaf)
{
    if (u_bWindOn)
    {
        leaf = LeafWindMotion(leaf);
    }
    leaf.position = BranchWindMotion(in_vAnchor + leaf.position);
    return leaf;
}

// The shadow pass turns each card to the light, so that it casts its whole shape. Seen from the
// camera the card stands at an angle to that twin, and half of it would lie in its own shadow.
vec3 FaceTheLight(vec3 offset)
{
    vec3 across = cross(u_vLightDirection, vec3(0.0, 0.0, 1.0));
    vec3 right = dot(across, across) > 1e-6 ? Normalized(across) : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(right, u_vLightDirection);
    return mat3(right, up, -u_vLightDirection) * offset;
}

void main()
{
    SVertex leaf = ReadVertex();
    if (LEAF_FACES_CAMERA)
    {
        // The normal stays as it is, so that the light on a card does not follow the camera.
        leaf.position = leaf.position * AXES(FACING_MATRIX);
    }
    WriteVertex(MoveInWind(leaf), FOLIAGE);
    if (LEAF_FACES_CAMERA && u_bHasShadowMap)
    {
        SVertex twin = ReadVertex();
        twin.position = FaceTheLight(twin.position);
        v_vShadowPosition = MoveInWind(twin).position;
    }
}
