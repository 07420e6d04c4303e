/*
 * Links two compiled shader objects into an OpenGL program and makes it current together with its
 * manager's uniforms. LinkProgram has to succeed before Bind, because it finds the uniform
 * location that Bind hands to the manager. The tables fix the attribute locations and texture
 * units, so all programs linked here agree on them.
 */
#include "model/Shader.h"

#include "gl/Gl.h"
#include "model/ShaderManager.h"

namespace
{

constexpr const char* c_szUniformBlock = "AA_avUniformsGLSL";

/// By location.
constexpr const char* c_aszAttributes[] = {
    "in_vPosition",       "in_vSlot1",          "in_vNormal",         "in_vColor",
    "in_vSecondaryColor", "in_vFogCoord",       "in_vSlot6",          "in_vSlot7",
    "in_vTexCoords",      "in_vMultiTexCoord1", "in_vMultiTexCoord2", "in_vMultiTexCoord3",
    "in_vMultiTexCoord4", "in_vMultiTexCoord5", "in_vMultiTexCoord6", "in_vMultiTexCoord7"};

/// By `ETextureUnit`.
constexpr const char* c_aszSamplers[] = {"g_samDiffuse",
                                         "g_samNormal",
                                         "g_samDetailDiffuse",
                                         "g_samDetailNormal",
                                         "g_samSpecularTransmissionMask",
                                         "g_samShadow"};

void BindAttributeLocations(GLuint program)
{
    for (GLuint location = 0; location < std::size(c_aszAttributes); ++location)
    {
        glBindAttribLocation(program, location, c_aszAttributes[location]);
    }
}

void BindSamplers(GLuint program)
{
    // OpenGL ignores the location -1 of a sampler that the program lacks.
    glUseProgram(program);
    // The value goes to the program in use, hence the glUseProgram before it. A program keeps its
    // sampler values, so setting them once after linking is enough.
    for (int unit = 0; unit < std::ssize(c_aszSamplers); ++unit)
    {
        glUniform1i(glGetUniformLocation(program, c_aszSamplers[unit]), unit);
    }
    glUseProgram(0);
}

std::string ReadLinkError(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    // A driver that keeps no log leaves the error as it was.
    if (length <= 0)
    {
        return {};
    }
    // The reported length includes the closing zero, while the second call writes back the length
    // without it. For the log "abc" that is 4 and then 3, and the resize drops the spare
    // character.
    std::string log(length, '\0');
    glGetProgramInfoLog(program, length, &length, log.data());
    log.resize(length);
    return log.empty() ? "Error linking program (failed to retrieve error string)" : log;
}

} // namespace

bool CShader::LinkProgram(uint32_t vertexShader, uint32_t fragmentShader)
{
    const GLuint program = m_cProgram.Create();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    // Attribute locations take effect only when a program is linked, so they must be bound before
    // glLinkProgram.
    BindAttributeLocations(program);
    glLinkProgram(program);

    GLint isLinked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
    if (isLinked == GL_FALSE)
    {
        if (std::string log = ReadLinkError(program); !log.empty())
        {
            m_strError = std::move(log);
        }
        return false;
    }

    BindSamplers(program);
    // A program that lacks the block fails without a text: it compiled and linked, so there is
    // no log to show.
    m_iBlockLocation = glGetUniformLocation(program, c_szUniformBlock);
    return m_iBlockLocation != -1;
}

void CShader::Bind() const
{
    glUseProgram(m_cProgram.GetName());
    m_cOwner.UploadUniforms(m_iBlockLocation);
}

void CShader::Unbind()
{
    // The function pointer is null until the OpenGL functions are loaded, so this may be called
    // before then.
    if (glUseProgram != nullptr)
    {
        glUseProgram(0);
    }
}
