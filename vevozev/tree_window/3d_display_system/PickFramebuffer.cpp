/*
 * Builds an offscreen target from two renderbuffers and redirects drawing into it between Begin
 * and End. Begin stores the binding it replaces in one member, which End reads, so the calls must
 * pair up and cannot nest.
 */
#include "tree_window/3d_display_system/PickFramebuffer.h"

#include "gl/Gl.h"
#include "gl/GlGuards.h"

CPickFramebuffer::CPickFramebuffer(unsigned width, unsigned height)
    : m_uiWidth(width), m_uiHeight(height)
{
    const auto w = static_cast<GLsizei>(width);
    const auto h = static_cast<GLsizei>(height);
    glGenFramebuffers(1, &m_uiFramebuffer);
    glGenRenderbuffers(2, m_auiBuffers.data());
    glBindRenderbuffer(GL_RENDERBUFFER, m_auiBuffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, m_auiBuffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    // The caller may be drawing into a framebuffer other than 0, so its binding is read here and
    // put back once the attachments are checked.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_auiBuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m_auiBuffers[1]);
    // A failed setup throws nothing; callers have to ask IsComplete before Begin.
    m_bComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

CPickFramebuffer::~CPickFramebuffer()
{
    glDeleteFramebuffers(1, &m_uiFramebuffer);
    glDeleteRenderbuffers(2, m_auiBuffers.data());
}

void CPickFramebuffer::Begin(const std::array<float, 4>& background)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_iPrevious);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uiFramebuffer);
    const KivGlAttribGuard state(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    // glClear obeys the scissor box, so a leftover scissor would keep old pixels outside it. The
    // guard restores this and the clear colour on return.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background[0], background[1], background[2], background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CPickFramebuffer::End() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_iPrevious));
}
