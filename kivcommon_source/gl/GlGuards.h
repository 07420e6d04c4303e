#pragma once

// Scopes that put OpenGL state back when they end.

#include "gl/Gl.h"

/// A guard stays in the scope that made it.
class KivGlGuard
{
public:
    KivGlGuard(const KivGlGuard&) = delete;
    KivGlGuard& operator=(const KivGlGuard&) = delete;

protected:
    KivGlGuard() = default;
    ~KivGlGuard() = default;
};

/// Restores groups of state, such as `GL_ENABLE_BIT | GL_LINE_BIT`. Unlike a bare
/// `glPushAttrib`, it can be nested on every driver.
class KivGlAttribGuard : KivGlGuard
{
public:
    [[nodiscard]] explicit KivGlAttribGuard(GLbitfield groups);
    ~KivGlAttribGuard();

private:
    GLbitfield m_uiGroups;
    unsigned m_uiSerial;
};

/// Restores groups of client state: the vertex arrays or the pixel store.
class KivGlClientAttribGuard : KivGlGuard
{
public:
    [[nodiscard]] explicit KivGlClientAttribGuard(GLbitfield groups) { glPushClientAttrib(groups); }
    ~KivGlClientAttribGuard() { glPopClientAttrib(); }
};

/// Selects a matrix stack and restores its top. Afterwards the model-view stack is selected.
class KivGlMatrixGuard : KivGlGuard
{
public:
    [[nodiscard]] explicit KivGlMatrixGuard(GLenum stack = GL_MODELVIEW) : m_eStack(stack)
    {
        glMatrixMode(m_eStack);
        glPushMatrix();
    }

    ~KivGlMatrixGuard()
    {
        glMatrixMode(m_eStack);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

private:
    GLenum m_eStack;
};

/// Switches one capability on or off for a while.
class KivGlEnableGuard : KivGlGuard
{
public:
    [[nodiscard]] KivGlEnableGuard(GLenum capability, bool enabled)
        : m_eCapability(capability), m_bWasEnabled(glIsEnabled(capability) == GL_TRUE)
    {
        GlSetEnabled(capability, enabled);
    }

    ~KivGlEnableGuard() { GlSetEnabled(m_eCapability, m_bWasEnabled); }

private:
    GLenum m_eCapability;
    bool m_bWasEnabled;
};

/// `glBegin` and `glEnd`.
class KivGlPrimitiveGuard : KivGlGuard
{
public:
    [[nodiscard]] explicit KivGlPrimitiveGuard(GLenum mode) { glBegin(mode); }
    ~KivGlPrimitiveGuard() { glEnd(); }
};
