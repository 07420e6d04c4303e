#pragma once

#include "math/KivMatrix4.h"
#include "math/KivVector2.h"
#include "model/Shader.h"
#include "model/UniformSlots.h"

#include <map>
#include <memory>
#include <span>
#include <string>

/// The scene's light, as whoever places it leaves it for the drawing to copy into the uniforms.
struct SShaderLighting
{
    KivVec3 m_vecDirection; ///< The way that the light travels.
    KivVec4 m_vecAmbient;
    KivVec4 m_vecDiffuse;
    KivVec4 m_vecSpecular;
    float m_fScalar = 0.0f;
};

/// Needs a context.
bool AreShadersSupported();

/// Builds a model's programs and holds the uniforms that they all share.
///
/// The setters only write to memory and need no context: values reach OpenGL at the next
/// `CShader::Bind`. Components that a setter is not given keep their values.
class CShaderManager
{
public:
    CShaderManager();

    CShaderManager(const CShaderManager&) = delete;
    CShaderManager& operator=(const CShaderManager&) = delete;

    // Programs

    /// The text put in front of every source from now on. Call `ClearCache` with it.
    void SetPrefixes(std::string vertex, std::string fragment);

    /// Null on failure, which `GetLastError` then explains.
    std::unique_ptr<CShader> CreateProgram(const std::string& vertexPath,
                                           const std::string& fragmentPath);
    const std::string& GetLastError() const { return m_strLastError; }

    /// Each file is compiled once until this is called. Call it after the last program of a set.
    void ClearCache();

    // Uniforms

    void SetFloat(EUniformSlot slot, float x) { SetComponent(slot, 0, x); }
    void SetFloat2(EUniformSlot slot, float x, float y) { SetFloats(slot, std::array{x, y}); }
    void SetFloat3(EUniformSlot slot, float x, float y, float z)
    {
        SetFloats(slot, std::array{x, y, z});
    }
    void SetFloat4(EUniformSlot slot, float x, float y, float z, float w)
    {
        SetVector4(slot, {x, y, z, w});
    }
    void SetVector3(EUniformSlot slot, const KivVec3& v) { SetFloat3(slot, v.x, v.y, v.z); }
    void SetVector4(EUniformSlot slot, const KivVec4& v) { m_avecUniforms[slot] = v; }
    void SetComponent(EUniformSlot slot, int index, float value)
    {
        m_avecUniforms[slot][index] = value;
    }

    /// Fills slot after slot.
    void SetFloats(EUniformSlot first, std::span<const float> values);

    /// Transposed: the dot product of a point with slot `first + i` is component i of the result.
    void SetMatrix(EUniformSlot first, const KivMatrix4& matrix);
    void SetMatrixRaw(EUniformSlot first, const KivMatrix4& matrix)
    {
        SetFloats(first, matrix.m_afValues);
    }

    const KivVec4& GetUniform(int slot) const { return m_avecUniforms[slot]; }
    void UploadUniforms(int location) const;

    /// Binds at once, and leaves unit 0 active.
    static void SetTexture(uint32_t texture, int unit);

    SShaderLighting m_sLighting;

private:
    uint32_t GetShaderObject(const std::string& path, uint32_t type, const std::string& prefix);

    std::string m_strVertexPrefix;
    std::string m_strFragmentPrefix;
    std::string m_strLastError;
    std::map<std::string, uint32_t> m_mapShaderObjects;
    std::array<KivVec4, NUM_UNIFORM_SLOTS> m_avecUniforms;
};
