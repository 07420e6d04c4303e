/*
 * Numbers the parameters of a leaf and names the values of those that are choices. The leaf code
 * passes a slot to Value for the parameter itself, or to GetChoice together with one of the enums
 * below.
 */
#pragma once

/// The parameters of a leaf.
struct SLeafSlot
{
    // Unscoped, so that a slot converts to int by itself. The numbers run on from 0, and a slot
    // inserted in the middle shifts all those after it.
    enum E : int
    {
        Size,
        Flip,
        CardAspectRatio,
        CardPivotX,
        CardPivotY,
        CardJitter,
        CardOffsetA, ///< The four offsets are the leaf's own random numbers.
        CardOffsetB,
        CardOffsetC,
        CardOffsetD,
        MeshAlignment,
        MeshHang,
        MeshUpRotation,
        MeshOutRotation,
        MeshRightRotation,
        MaxDistance,
        MinDistance,
        DistanceExponent,
        // Raised to DistanceExponent, it picks the point between the minimum and maximum distance.
        DistanceShare,
        PlacementAngle,
        LeafType,
        LocalSmoothing,
        GlobalReference,
        GlobalSmoothing,
        CardSmoothing,
        OcclusionDimming,
        OcclusionOffset,
        OcclusionContrast,
        OcclusionMin,
        OcclusionMax,
        LodKeepOverride,
        LodSizeScale,
        LodKeep,
        LodPositionInfluence,
        LodSizeInfluence,
        LodFuzziness,
        LightingRange,
        SpreadScalar,
        CullScalar,
        EditLeafCollision,
        // Keeps UpdateCullState and ResetCollisionOffset from moving the leaf.
        IgnoreSpread,
        WindScalar,
        WindGroup,
        LodMeshIndex,
        EditGlobalWind,
        // Takes effect only if a ray meets the parent's surface; otherwise the distances apply.
        Weld,
        SurfaceAdhesion,
        MeshFaceCamera,
        MeshJitter,
        EditGeometry,
        MeshOrientation,
        SensitivityParent,
        SensitivitySky,
        SensitivityAngle,
        SensitivityParentAmount,
        UseActualSize,
        GrowthSpeedScale,
        GrowthStartRotation,
        GrowthStartOrientation,
        GrowthOrientationTime,
        GrowthStartPercent,
        GrowthSyncWith,
        GrowthOffset,
        // Above 0, the leaf is shown even before its growth starts.
        GrowthStartSize,
        SeasonStartDistance,
        SeasonSensitivity,
        SeasonChangeDuration,
        SeasonLifeDuration,
        SeasonVisibility,
        SeasonVisibilityStyle,
        GlobalStyle,
        GlobalAnchor
    };
};

/// The values of "Meshes:Orientation".
enum class ELeafOrientation : int
{
    Default,
    SkySensitive,
    CameraFacing
};

/// The values of "Lighting:Global style".
enum class ELeafLightingStyle : int
{
    ParentCurve,
    AnatomicalAnchor
};

/// The values of "Season:Visibility style".
enum class ELeafSeasonStyle : int
{
    Pop,
    Scale,
    // The size follows the visibility curve while that rises or is flat; on the way down the leaf
    // keeps full size and vanishes at the threshold.
    ScaleInPopOut,
    PopInScaleOut
};

/// What a node's edit of a switch holds.
enum class ELeafOverride : int
{
    Generated,
    On,
    Off
};
