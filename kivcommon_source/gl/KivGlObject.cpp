/*
 * Keeps OpenGL names from leaking when their owner goes away without a context. Reset moves the
 * name into one list shared behind a mutex; Create and DeleteRetired, which run with a context,
 * empty that list.
 */
#include "gl/KivGlObject.h"

#include "gl/Gl.h"

#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct SRetiredNames
{
    std::mutex m_cMutex;
    std::vector<std::pair<KivGlObject::EKind, GLuint>> m_vNames;
};

/// Never destroyed, because static objects retire their names while the program exits.
SRetiredNames& RetiredNames()
{
    static SRetiredNames& retired = *new SRetiredNames;
    return retired;
}
} // namespace

uint32_t KivGlObject::Create()
{
    Reset();
    // A context is current here, so the name that Reset has just retired goes too.
    DeleteRetired();
    if (m_eKind == EKind::Program)
    {
        m_uiName = glCreateProgram();
    }
    else
    {
        (m_eKind == EKind::Buffer ? glGenBuffers : glGenTextures)(1, &m_uiName);
    }
    return m_uiName;
}

void KivGlObject::Reset()
{
    if (m_uiName != 0)
    {
        SRetiredNames& retired = RetiredNames();
        const std::lock_guard lock(retired.m_cMutex);
        // The exchange zeroes the name, so a second Reset, such as the destructor's, retires
        // nothing twice.
        retired.m_vNames.emplace_back(m_eKind, std::exchange(m_uiName, 0));
    }
}

void KivGlObject::DeleteRetired()
{
    SRetiredNames& retired = RetiredNames();
    const std::lock_guard lock(retired.m_cMutex);
    for (const auto& [kind, name] : retired.m_vNames)
    {
        if (kind == EKind::Program)
        {
            glDeleteProgram(name);
        }
        else
        {
            (kind == EKind::Buffer ? glDeleteBuffers : glDeleteTextures)(1, &name);
        }
    }
    retired.m_vNames.clear();
}
