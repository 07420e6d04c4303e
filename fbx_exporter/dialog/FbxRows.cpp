/*
 * Describes the choices and check boxes of the FBX dialog as plain data. The header's extern
 * declarations give these constants external linkage; without that include, a const at namespace
 * scope would be private to this file. An entry's position in its list is the number that enums
 * and presets use, so reordering or inserting entries changes what those numbers select.
 */
#include "fbx_exporter/dialog/FbxRows.h"

#include "common_source/dialog/CommonRows.h"

const SChoiceRow c_sExtraRow = {
    .key = "Extra",
    .label = "Include",
    .toolTip = "Extra data to include in the export, like wind or bones",
    .entries = {"None", "Wind", "Wind+Bones", "Bones", "Spines", "Spines+Rings"},
};

const SChoiceRow c_sCacheFormatRow = {
    .key = "CacheFormat",
    .label = "Format",
    .toolTip = "Format of the wind point cache.\n"
               "Use MDD for apps that do not support FBX point caches",
    .entries = {"FBX / MC", "FBX / PC2", "MDD"},
};

// Follows EWindFilesEntry: 0 is WindFilesOne and 1 is WindFilesPerFrame.
const SChoiceRow c_sWindFilesRow = {
    .key = "WindFiles",
    .label = "Files",
    .toolTip = "How to split up point cache files, possibly to avoid the 2GB limit\n"
               "on files in many applications",
    .entries = {"One", "Per frame"},
};

// The vertexColor of SFbxPreset counts these entries from 0, so its default of 3 picks "Diffuse +
// AO".
const SChoiceRow c_sVertexColorRow = {
    .key = "VertexColor",
    .label = "Vertex color",
    .toolTip = "What to include in the vertex color, if anything",
    .entries = {"None", "Ambient occlusion", "Material diffuse", "Diffuse + AO"},
    .minimumWidth = c_iWideChoice,
};

// Follows EHeightMapEntry, so the preset default of 0 is "None".
const SChoiceRow c_sHeightMapRow = {
    .key = "HeightMap",
    .label = "Heightmap from normal",
    .toolTip = "Generate a height map from the normal map data.\n"
               "This is useful for applications that handle bump better than normal.\n"
               "Arbolix normal maps often store bump in the alpha channel, so\n"
               "the \"if missing\" option only generates height maps if that is missing.",
    .entries = {"None", "If missing", "Always"},
};

const SCheckRow c_sAllowDetailRow = {
    .key = "AllowDetail",
    .label = "Include detail textures",
    .toolTip = "Include detail layers",
    .shown = true,
};

const SCheckRow c_sTransToEmissiveRow = {
    .key = "TransToEmissive",
    .label = "Transmission to emissive",
    .toolTip = "Put the transmission color into emissive.\n"
               "Arbolixs don't use emissive colors, but FBX\n"
               "doesn't include a slot for transmission colors.\n"
               "The Arbolix scripts support reading the\n"
               "transmission color here.",
};
