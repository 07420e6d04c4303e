#pragma once

#include "gl/KivGlObject.h"

#include <string>

class CShaderManager;

/// A linked program, as `CShaderManager::CreateProgram` makes it. It may be destroyed without a
/// context.
class CShader
{
public:
    explicit CShader(const CShaderManager& owner) : m_cOwner(owner) {}

    /// Takes two compiled shader objects. A program that reads none of the manager's uniforms
    /// fails.
    bool LinkProgram(uint32_t vertexShader, uint32_t fragmentShader);
    const std::string& GetErrorString() const { return m_strError; }

    /// Also sends the uniforms as they are now; bind again after changing any.
    void Bind() const;
    static void Unbind();

private:
    const CShaderManager& m_cOwner;
    KivGlObject m_cProgram{KivGlObject::EKind::Program};
    int m_iBlockLocation = -1;
    std::string m_strError;
};
