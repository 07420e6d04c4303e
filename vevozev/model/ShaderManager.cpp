/*
 * Compiles shader files, links them in pairs into programs and holds the uniform values that those
 * programs share. Shader objects are cached by path, so files used by several programs are
 * compiled once. The uniform setters only write to memory; the values reach OpenGL when a program
 * is bound. Each program keeps a reference to its manager, which must therefore outlive it.
 */
#include "model/ShaderManager.h"

#include "core/KivPaths.h"
#include "gl/Gl.h"
#include "model/ShaderSource.h"

namespace
{

/// The first 1, 5, 9, 17 and 25 are each symmetric: those are the sample counts on offer.
constexpr KivVector2 c_avecShadowOffsets[] = {
    {0, 0}, {1, 1},  {-1, 1},  {-1, -1}, {1, -1},  {0, 1},  {-1, 0}, {0, -1}, {1, 0},
    {2, 2}, {-2, 2}, {-2, -2}, {2, -2},  {0, 2},   {-2, 0}, {0, -2}, {2, 0},  {2, 1},
    {1, 2}, {-1, 2}, {-2, 1},  {-2, -1}, {-1, -2}, {1, -2}, {2, -1}};

// The offsets fill the array exactly to its end. The constructor copies all 25 without a bounds
// check and relies on this.
static_assert(UNIFORM_SHADOW_OFFSETS + std::size(c_avecShadowOffsets) == NUM_UNIFORM_SLOTS);

std::string ReadCompileError(GLuint shader, const std::string& path)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // A driver that keeps no log leaves the error as it was.
    if (length <= 0)
    {
        return {};
    }
    std::string log(length, '\0');
    glGetShaderInfoLog(shader, length, &length, log.data());
    log.resize(length);
    return log.empty() ? "Error compiling shader (failed to retrieve error string)"
                       : '[' + FileNameOfPath(path) + "] " + log;
}

/// 0 on failure.
GLuint CompileShader(const std::string& path, GLenum type, std::string source, std::string& error)
{
    if (!LoadShaderSource(path, source, error))
    {
        return 0;
    }
    const GLuint shader = glCreateShader(type);
    if (shader == 0)
    {
        error = "Failed to create shader object";
        return 0;
    }

    const char* text = source.c_str();
    // Without lengths the text is read up to its closing zero. OpenGL copies it, so the string
    // need not outlive the call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint isCompiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled == GL_FALSE)
    {
        if (std::string log = ReadCompileError(shader, path); !log.empty())
        {
            error = std::move(log);
        }
        // The caller gets only 0 and could not delete the object itself.
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool AreShadersSupported()
{
    return GLEW_ARB_vertex_shader && GLEW_ARB_fragment_shader && GLEW_VERSION_2_0;
}

CShaderManager::CShaderManager()
{
    std::ranges::transform(c_avecShadowOffsets, m_avecUniforms.begin() + UNIFORM_SHADOW_OFFSETS,
                           [](const KivVector2& offset)
                           { return KivVec4(offset.x, offset.y, 0.0f, 0.0f); });
}

// Prefixes are used when a file is compiled, so a change does not reach cached objects until
// ClearCache is called.
void CShaderManager::SetPrefixes(std::string vertex, std::string fragment)
{
    m_strVertexPrefix = std::move(vertex);
    m_strFragmentPrefix = std::move(fragment);
}

std::unique_ptr<CShader> CShaderManager::CreateProgram(const std::string& vertexPath,
                                                       const std::string& fragmentPath)
{
    const GLuint vertex = GetShaderObject(vertexPath, GL_VERTEX_SHADER, m_strVertexPrefix);
    // After a vertex failure the fragment shader is not tried, so that its error cannot replace
    // the first one.
    const GLuint fragment =
        vertex != 0 ? GetShaderObject(fragmentPath, GL_FRAGMENT_SHADER, m_strFragmentPrefix) : 0;
    if (fragment == 0)
    {
        return nullptr;
    }

    auto program = std::make_unique<CShader>(*this);
    if (!program->LinkProgram(vertex, fragment))
    {
        // The text is taken over even if empty, as it is when the program lacks the uniforms.
        m_strLastError = program->GetErrorString();
        return nullptr;
    }
    return program;
}

uint32_t CShaderManager::GetShaderObject(const std::string& path, uint32_t type,
                                         const std::string& prefix)
{
    // The path alone is the key. A new entry starts as 0, and a failed compile leaves it at 0, so
    // the next request tries the file again.
    uint32_t& shader = m_mapShaderObjects[path];
    if (shader == 0)
    {
        shader = CompileShader(path, type, prefix, m_strLastError);
    }
    return shader;
}

void CShaderManager::ClearCache()
{
    // OpenGL keeps each for as long as a program holds it.
    for (const auto& [path, shader] : m_mapShaderObjects)
    {
        glDeleteShader(shader);
    }
    m_mapShaderObjects.clear();
}

void CShaderManager::SetFloats(EUniformSlot first, std::span<const float> values)
{
    for (int i = 0; i < std::ssize(values); ++i)
    {
        // Four values fill a slot. Six values from slot 10 fill slot 10 and the first two
        // components of slot 11, whose other two keep their old values. The caller must stay
        // within the array.
        m_avecUniforms[first + i / 4][i % 4] = values[i];
    }
}

// Takes four slots in a row, one per column: the element in row 1 of column 0 becomes the second
// component of the first slot.
void CShaderManager::SetMatrix(EUniformSlot first, const KivMatrix4& matrix)
{
    for (int column = 0; column < 4; ++column)
    {
        m_avecUniforms[first + column] = {matrix(0, column), matrix(1, column), matrix(2, column),
                                          matrix(3, column)};
    }
}

void CShaderManager::UploadUniforms(int location) const
{
    // The count is in vectors of four floats. The values go to the program in use, so it must be
    // made current first, as CShader::Bind does.
    glUniform4fv(location, NUM_UNIFORM_SLOTS, m_avecUniforms[0].Data());
}

void CShaderManager::SetTexture(uint32_t texture, int unit)
{
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Unit 0 is made active again, so that later texture calls which choose no unit act on that
    // one.
    glActiveTexture(GL_TEXTURE0);
}
