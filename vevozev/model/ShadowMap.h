#pragma once

#include "gl/KivGlObject.h"
#include "math/KivBox.h"
#include "math/KivMatrix4.h"

#include <functional>

struct SViewRecord;

/// The depth of a scene as a directional light sees it.
///
/// Only the texture is kept: contexts share their textures, but not their framebuffers.
class CShadowMap
{
public:
    static constexpr int c_iSize = 1536;

    using DrawCasters = std::function<void(const SViewRecord& lightView)>;

    /// Aims the light at a valid box, and has `draw` fill the map under the light's matrices.
    /// Leaves the framebuffer and all other state as they were. False if OpenGL cannot do it.
    bool Render(const KivBox& casters, const KivVec3& lightDirection, const DrawCasters& draw);

    uint32_t GetTexture() const { return m_cTexture.GetName(); }

    /// From the world to the light's clip space; valid from the call of `draw` on.
    const KivMatrix4& GetMatrix() const { return m_matWorldToMap; }

    /// The width of a texel in the world.
    float GetTexelSize() const { return m_fWidth / c_iSize; }

private:
    SViewRecord Aim(const KivBox& casters, const KivVec3& lightDirection);
    void CreateTexture();

    KivGlObject m_cTexture{KivGlObject::EKind::Texture};
    KivMatrix4 m_matWorldToMap;
    float m_fWidth = 1.0f; ///< The map covers a cube.
};
