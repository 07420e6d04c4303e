/*
 * Reloads the model's shader programs and returns OpenGL's vertex arrays to a disabled state.
 * LoadShaders clears the old programs first, then loads new ones unless shaders are off, and a
 * failure turns them off and is reported along with the limits of the graphics card. OpenGL's
 * error queue is emptied before the load, so that an error found after it belongs to the load. All
 * of this needs a current OpenGL context.
 */
#include "model/TreeModel.h"

#include "core/KivPrint.h"
#include "core/KivSysApp.h"
#include "gl/Gl.h"
#include "wind/Fan.h"
#include "wind/WindState.h"

#include <algorithm>
#include <utility>

namespace
{

/// Empties OpenGL's queue of errors, and answers the first.
GLenum TakeGlErrors()
{
    // A context that is lost answers with errors for ever.
    constexpr int mostErrors = 32;
    const GLenum first = glGetError();
    for (int count = 0; count < mostErrors && glGetError() != GL_NO_ERROR; ++count)
    {
    }
    return first;
}

int QueryLimit(GLenum limit)
{
    // A query that OpenGL rejects leaves the variable untouched, so -1 means that the limit is
    // unknown.
    GLint value = -1;
    glGetIntegerv(limit, &value);
    return value;
}

void CheckGLCapabilities(const std::string& details, bool fatal)
{
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The limit counts single floats, and a varying vector holds four: 64 floats are reported as
    // 16. The renderer's name may be null, which a string cannot be made from.
    const std::string message = DescribeShaderFailure(
        renderer != nullptr ? renderer : "", QueryLimit(GL_MAX_VARYING_FLOATS) / 4,
        QueryLimit(GL_MAX_VERTEX_UNIFORM_COMPONENTS), fatal);
    KivSysApp::Get().ReportShaderFailure(message, details, fatal);
}

bool LoadPrograms(CShaderPrograms& programs, const WindOptions& wind)
{
    TakeGlErrors();
    const KivSysApp& app = KivSysApp::Get();
    const bool loaded = programs.Load(app.GetApplicationFolder() + "/../standard_shaders/",
                                      app.GetShadowSampleCount(), wind);
    const GLenum error = TakeGlErrors();
    if (error != GL_NO_ERROR)
    {
        KivPrintf("<error> OpenGL error [%s] detected during shader load\n",
                  reinterpret_cast<const char*>(gluErrorString(error)));
        // An OpenGL error counts as a failure even if Load succeeded, so the programs must not
        // stay in use.
        programs.Clear();
    }
    return loaded && error == GL_NO_ERROR;
}

} // namespace

void CTreeModel::ResetVertexArrayState()
{
    for (const GLenum array : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY})
    {
        glDisableClientState(array);
    }
    if (GLEW_VERSION_1_3)
    {
        // A driver may have fewer than the eight units that the batches use.
        constexpr int usedUnits = 8;
        const int units =
            std::clamp(QueryLimit(GLEW_VERSION_2_0 ? GL_MAX_TEXTURE_COORDS : GL_MAX_TEXTURE_UNITS),
                       1, usedUnits);
        // Counting down leaves unit 0 as the active one, which is where later texture coordinate
        // calls then go.
        for (int unit = units - 1; unit >= 0; --unit)
        {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    else
    {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (GLEW_VERSION_2_0)
    {
        for (const GLuint attribute : {0, 3, 2, 8, 9, 10, 11, 12, 13, 14, 15})
        {
            glDisableVertexAttribArray(attribute);
        }
    }
}

void CTreeModel::LoadShaders()
{
    // Once any model has been drawn there may be unsaved work, which a failure must not cost.
    static bool isFirstLoad = true;

    // The programs are loaded with the wind's effect options, so the fan has to bring these up to
    // date first.
    if (m_pFan)
    {
        m_pFan->ComputeEffectOptions(GetWindState(), false);
    }
    m_cShaders.Clear();
    m_sDraw.m_bReloadShaders = false;
    // Once off, shaders stay off here: a later call clears the programs but loads none.
    m_sDraw.m_bShadersOff = m_sDraw.m_bShadersOff || !AreShadersSupported();
    // The first call uses up the flag even when shaders are off and nothing is loaded.
    const bool fatal = std::exchange(isFirstLoad, false);
    if (!m_sDraw.m_bShadersOff)
    {
        m_sDraw.m_bShaderLoadFailed = !LoadPrograms(m_cShaders, GetWindState().GetEffectOptions());
        if (m_sDraw.m_bShaderLoadFailed)
        {
            m_sDraw.m_bShadersOff = true;
            CheckGLCapabilities(GetShaderManager().GetLastError(), fatal);
        }
    }
    ResetVertexArrayState();
    if (const GLenum error = TakeGlErrors(); error != GL_NO_ERROR)
    {
        KivPrintf("<error> OpenGL error [%s] detected after shaders loaded.\n",
                  reinterpret_cast<const char*>(gluErrorString(error)));
    }
    KivSysApp::Get().RefreshPropertyBar(true, false);
}
