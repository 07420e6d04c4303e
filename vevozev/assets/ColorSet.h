#pragma once

#include <cstdint>
#include <string>

/// The faces that are not drawn. Documents store these numbers.
enum ECulling : int
{
    CULL_NONE,
    CULL_BACK,
    CULL_FRONT
};

/// How the materials that share it respond to light. Colours are packed as 0xAABBGGRR.
struct SColorSet
{
    uint32_t GetAmbient() const { return LinkedAmbient ? Diffuse : ActualAmbient; }

    bool operator==(const SColorSet&) const = default;

    std::string Name;
    int ID = -1;

    uint32_t Diffuse = 0xFFFFFFFF;
    float LightScalar = 1.0f;
    float DiffuseAlphaScalar = 1.5f;

    uint32_t ActualAmbient = 0xFF808080; ///< As entered; `GetAmbient` is the one in effect.
    bool LinkedAmbient = false;
    float Contrast = 0.5f;

    bool UseSpecular = true;
    uint32_t Specular = 0xFF191919;
    float Shininess = 13.6f; ///< From 1 to 127.

    bool UseTransmission = true;
    uint32_t Transmission = 0xFF545454;
    float TransmissionViewDependence = 0.75f;
    float TransmissionShadowLightness = 0.5f;

    int Culling = CULL_NONE;
};
