#pragma once

#include <string>

/// How one kind of geometry gets its place in the atlas. Documents store the numbers.
enum class EUnwrapMode : int
{
    None,        ///< It keeps its texture coordinates.
    PerMaterial, ///< All parts with one material lie on top of each other.
    PerPart
};

/// The choices of the unwrapped export. Documents store them as "UnwrapDialog".
struct SUnwrapSettings
{
    /// The one record that all models share.
    static SUnwrapSettings& Get();

    std::string Suffix = "_Unwrapped";
    unsigned TextureSize = 2048;
    float Favor = 0.6f; ///< Sizes regions by their surface at 0, and by their texels at 1.
    float Margin = 0.05f;
    bool UseDetail = true;
    bool UseBranchBlending = true;
    bool UseAO = true;
    bool MaintainUV = false; ///< Regions are not turned.

    EUnwrapMode Branches = EUnwrapMode::PerPart;
    EUnwrapMode Fronds = EUnwrapMode::PerMaterial;
    EUnwrapMode Caps = EUnwrapMode::PerPart;
    EUnwrapMode FacingLeaves = EUnwrapMode::PerMaterial;
    EUnwrapMode NonFacingLeaves = EUnwrapMode::PerMaterial;
    EUnwrapMode Meshes = EUnwrapMode::PerMaterial;

    /// Of the export under way: the atlas files' path without their endings. Not stored.
    std::string AtlasBasePath;
};
