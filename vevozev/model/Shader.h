#pragma once

#include <cstdint>

class CShaderManager;

/// A linked program, as `CShaderManager::CreateProgram` makes it. All of it needs a context.
class CShader
{
public:
    /// Takes over the program.
    CShader(const CShaderManager& owner, uint32_t program);
    ~CShader();

    CShader(const CShader&) = delete;
    CShader& operator=(const CShader&) = delete;

    /// Whether the program reads the manager's uniforms, as all must.
    bool HasUniformBlock() const { return m_iBlockLocation != -1; }

    /// Also sends the uniforms as they are now; bind again after changing any.
    void Bind() const;
    static void Unbind();

private:
    const CShaderManager& m_cOwner;
    uint32_t m_uiProgram;
    int m_iBlockLocation;
};
