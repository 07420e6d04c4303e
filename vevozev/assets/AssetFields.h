/*
 * Ties each stored field name to a member and a default, so that reading and writing share one
 * list and cannot drift apart. A caller passes its visitor to the overload for the record, which
 * calls it once per field in a fixed order. Plain values come with a default, while file names
 * come wrapped in SPathField and without one, so a visitor has to accept both forms. Names, ids
 * and texture layers are not listed here and need handling of their own.
 */
#pragma once

// The plain values of each kind of asset in a document. `ListFields` names them in the
// order in which they are written, with what each reads as when it is missing, and is run with a
// writer or a reader for `visit`.

#include "assets/ApexEmitter.h"
#include "assets/ColorSet.h"
#include "assets/Mask.h"
#include "assets/Material.h"
#include "assets/MeshAsset.h"

/// A file name, which documents hold relative to their own folder.
struct SPathField
{
    // A type of its own lets a visitor tell a path from ordinary text. It holds a reference, so a
    // reader can fill the record through the temporary that ListFields passes.
    std::string& m_strPath;
};

/// The parts of a stored colour set that the record has no field for.
struct SColorSetExtras
{
    // Starts at true, which is what a writer passes on, whereas a document without the field reads
    // as false. That difference tells older documents from current ones.
    uint32_t m_uiAmbient = 0; ///< The one in effect; older documents have no other.
    bool m_bCurrentTransmission = true;
};

// The default need not have the type of the field, as with CULL_NONE for the culling mode, so a
// visitor should deduce the two separately.
template <typename TVisit>
void ListFields(TVisit& visit, SColorSet& set, SColorSetExtras& extras)
{
    visit("ActualAmbient", set.ActualAmbient, 0u);
    // Goes to the extras and not to the set, so the caller has to fill it before writing and
    // decide after reading which ambient counts.
    visit("Ambient", extras.m_uiAmbient, 0u);
    visit("Diffuse", set.Diffuse, 0xFFFFFFFF);
    visit("Specular", set.Specular, 0xFF191919);
    visit("Transmission", set.Transmission, 0xFF545454);
    visit("Shininess", set.Shininess, 13.7f);
    visit("LinkedAmbient", set.LinkedAmbient, true);
    visit("TransmissionViewDependence", set.TransmissionViewDependence, 0.75f);
    visit("TransmissionShadowLightness", set.TransmissionShadowLightness, 0.5f);
    visit("Culling", set.Culling, CULL_NONE);
    visit("UseSpecular", set.UseSpecular, true);
    visit("UseTransmission", set.UseTransmission, true);
    visit("Transmission_v6.0", extras.m_bCurrentTransmission, false);
    visit("LightScalar", set.LightScalar, 1.0f);
    visit("Contrast", set.Contrast, 0.25f);
    visit("DiffuseAlphaScalar", set.DiffuseAlphaScalar, 1.5f);
}

// The stored names are what documents are matched by, so they stay even where the member is called
// something else, as with RoughnessSmooth. Renaming one would make existing documents fall back to
// the default.
template <typename TVisit>
void ListFields(TVisit& visit, SMaterial& material)
{
    visit("ColorID", material.ColorID, 0);
    visit("UserData", material.UserData, "");
    visit("NormalMapScale", material.NormalMapScale, 1.0f);
    visit("RoughnessSmooth", material.Displacement.Smooth, 0.0f);
    visit("ApexEmitterID", material.ApexEmitterID, 0);
    visit("InvertGreenChannel", material.InvertGreenChannel, false);
    visit("BlendBranchIntersections", material.BlendBranchIntersections, false);
    visit("BlendWeight", material.BlendWeight, 2.0f);
    visit("UnwrapScale", material.UnwrapScale, 1.0f);
    visit("UseColorAdjustment", material.UseColorAdjustment, false);
    visit("ColorAdjustment", material.ColorAdjustment, 0xFF808080);
    visit("ColorAdjustmentAmount", material.ColorAdjustmentAmount, 0.0f);
    visit("ColorAdjustmentDetail", material.ColorAdjustmentDetail, 0xFF808080);
    visit("ColorAdjustmentAmountDetail", material.ColorAdjustmentAmountDetail, 0.0f);
}

// Only level 0 has its file name listed here. Directions are stored as three separate numbers;
// when missing, the wind reads as (0, 1, 0) and the ripple as (0, 0, 1).
template <typename TVisit>
void ListFields(TVisit& visit, SMeshAsset& mesh)
{
    visit("Filename", SPathField{mesh.Lods[0].Filename});
    visit("FixWinding", mesh.FixWinding, true);
    visit("FlipNormals", mesh.FlipNormals, false);
    visit("Embedded", mesh.Embedded, false);
    visit("CollisionScale", mesh.CollisionScale, 1.0f);
    visit("Weight", mesh.Weight, 1.0f);
    visit("WindX", mesh.WindX, 0.0f);
    visit("WindY", mesh.WindY, 1.0f);
    visit("WindZ", mesh.WindZ, 0.0f);
    visit("Flip", mesh.Flip, 0);
    visit("Orient", mesh.Orient, 6);
    visit("SpineStyle", mesh.SpineStyle, SPINE_STYLE_BRANCHES);
    visit("PivotStyle", mesh.PivotStyle, PIVOT_STYLE_ORIGIN);
    visit("RippleDirectionIsNormal", mesh.RippleDirectionIsNormal, true);
    visit("RippleDirX", mesh.RippleDirX, 0.0f);
    visit("RippleDirY", mesh.RippleDirY, 0.0f);
    visit("RippleDirZ", mesh.RippleDirZ, 1.0f);
    visit("Unitized", mesh.Unitized, false);
    visit("Collection", mesh.Collection, false);
}

template <typename TVisit>
void ListFields(TVisit& visit, SRoughnessMap& map)
{
    visit("Filename", SPathField{map.Filename});
    visit("Channel", map.Channel, CHANNEL_GREYSCALE);
    visit("Smooth", map.Smooth, 0.0f);
}

// The defaults equal the initial values in SApexEmitter, so an element without any of these fields
// reads like a new emitter. The two have to be changed together.
template <typename TVisit>
void ListFields(TVisit& visit, SApexEmitter& emitter)
{
    visit("Filename", SPathField{emitter.Filename});
    visit("SpawnRate", emitter.SpawnRate, 1.0f);
    visit("SpawnProbability", emitter.SpawnProbability, 0.5f);
    visit("MaxSpeed", emitter.MaxSpeed, 1.0f);
    visit("MaterialID", emitter.MaterialID, -1);
    visit("MeshID", emitter.MeshID, -1);
    visit("ReplaceMesh", emitter.ReplaceMesh, false);
}

// Missing limits read as 0 to 1 for elevation, slope, U and V alike. The absolute elevations have
// fields of their own beside the relative ones, and UseRelative, true when missing, is stored with
// them.
template <typename TVisit>
void ListFields(TVisit& visit, SMask& mask)
{
    visit("Exclusive", mask.Exclusive, false);
    visit("Fuzziness", mask.Fuzziness, 0.0f);
    visit("Type", mask.Type, MASK_TERRAIN);
    visit("MinElevation", mask.MinElevation, 0.0f);
    visit("MaxElevation", mask.MaxElevation, 1.0f);
    visit("MinSlope", mask.MinSlope, 0.0f);
    visit("MaxSlope", mask.MaxSlope, 1.0f);
    visit("MinU", mask.MinU, 0.0f);
    visit("MaxU", mask.MaxU, 1.0f);
    visit("MinV", mask.MinV, 0.0f);
    visit("MaxV", mask.MaxV, 1.0f);
    visit("Filename", SPathField{mask.Filename});
    visit("Channel", mask.Channel, CHANNEL_GREYSCALE);
    visit("AbsMinElevation", mask.AbsMinElevation, 0.0f);
    visit("AbsMaxElevation", mask.AbsMaxElevation, 1.0f);
    visit("UseRelative", mask.UseRelative, true);
    visit("Layer", mask.Layer, MASK_LAYER_BASE);
}

/// The element that holds level 1 or 2 of a mesh.
inline std::string GetLodElementName(int lod)
{
    // Level 1 gives "Lod_1". Level 0 needs no such element, as its file name is a field of the
    // mesh itself.
    return "Lod_" + std::to_string(lod);
}
