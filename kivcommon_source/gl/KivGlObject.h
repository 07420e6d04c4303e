#pragma once

#include <cstdint>

/// Owns an OpenGL buffer, texture or program.
///
/// It may be reset or destroyed on any thread and with no context current: the name is only
/// retired then, and deleted at the next `Create` or `DeleteRetired`.
class KivGlObject
{
public:
    enum class EKind
    {
        Buffer,
        Texture,
        Program,
    };

    explicit KivGlObject(EKind kind) : m_eKind(kind) {}
    ~KivGlObject() { Reset(); }

    KivGlObject(const KivGlObject&) = delete;
    KivGlObject& operator=(const KivGlObject&) = delete;

    /// Replaces the object by a new one and answers its name. Needs a context.
    uint32_t Create();
    void Reset();

    /// 0 when there is no object.
    uint32_t GetName() const { return m_uiName; }

    /// Needs a context, unless nothing was ever created.
    static void DeleteRetired();

private:
    EKind m_eKind;
    uint32_t m_uiName = 0;
};
