#pragma once

#include "core/KivPropertyType.h"

#include <cstdint>
#include <string>

class KivDisplayObject;
class KivDisplaySystem;
class KivInput;

/// A value of one of the property kinds. Text is owned; objects are only pointed to.
///
/// Nodes keep variants by the million, so one is two words long and copying a number is inline.
class KivVariant
{
public:
    /// Holds nothing (`KPT_UNINITIALIZED`).
    KivVariant() = default;

    /// The kind's default: false, zero, empty text, null or opaque white.
    explicit KivVariant(KivPropertyType type);

    KivVariant(bool value) : m_eType(KPT_BOOLEAN), m_uValue{.m_bValue = value} {}
    KivVariant(int value) : m_eType(KPT_INTEGER), m_uValue{.m_iValue = value} {}
    KivVariant(float value) : m_eType(KPT_REAL), m_uValue{.m_fValue = value} {}
    KivVariant(double value) : KivVariant(static_cast<float>(value)) {}
    KivVariant(std::string text);
    KivVariant(const char* text) : KivVariant(std::string(text)) {}
    explicit KivVariant(KivInput* object) : KivVariant(KPT_INPUT_OBJECT, object) {}
    explicit KivVariant(KivDisplayObject* object) : KivVariant(KPT_DISPLAY_OBJECT, object) {}
    explicit KivVariant(KivDisplaySystem* object) : KivVariant(KPT_DISPLAY_SYSTEM, object) {}

    /// Any other pointer would quietly become a Boolean.
    KivVariant(const void*) = delete;

    /// `color` is packed as 0xAABBGGRR.
    static KivVariant FromColor(uint32_t color);

    KivVariant(const KivVariant& other);
    KivVariant(KivVariant&& other) noexcept;
    KivVariant& operator=(KivVariant other) noexcept;
    ~KivVariant();

    KivPropertyType GetType() const { return m_eType; }

    /// A different kind rereads the bits of the value; text is dropped, and a string kind starts
    /// from an empty text.
    void SetType(KivPropertyType type);

    bool IsString() const { return m_eType >= KPT_STRING && m_eType <= KPT_FOLDER; }
    bool IsObject() const { return m_eType >= KPT_INPUT_OBJECT && m_eType <= KPT_CONTAINER_OBJECT; }

    // The value, converted when it is of another kind. These are the ones to read a variant with.
    bool GetBool() const { return m_eType == KPT_BOOLEAN ? m_uValue.m_bValue : ToBool(); }
    int GetInt() const { return m_eType == KPT_INTEGER ? m_uValue.m_iValue : ToInt(); }
    float GetReal() const { return m_eType == KPT_REAL ? m_uValue.m_fValue : ToReal(); }
    uint32_t GetColor() const;
    std::string GetString() const;

    // Null when the variant is of another kind.
    KivInput* GetInputObject() const;
    KivDisplayObject* GetDisplayObject() const;
    KivDisplaySystem* GetDisplaySystem() const;

    // Conversions from the OTHER kinds only: `ToInt` of an integer is 0.
    bool ToBool() const;
    int ToInt() const;
    float ToReal() const;
    std::string ToString() const;

    /// Values of different kinds are never equal.
    bool operator==(const KivVariant& other) const;

private:
    union UValues
    {
        void* m_pObjPtr;
        std::string* m_pText; ///< Owned, and never null while the kind is a string kind.
        bool m_bValue;
        int m_iValue;
        float m_fValue;
        uint32_t m_uiColor;
    };

    KivVariant(KivPropertyType type, void* object) : m_eType(type), m_uValue{.m_pObjPtr = object} {}

    void* GetObject(KivPropertyType type) const;

    KivPropertyType m_eType = KPT_UNINITIALIZED;
    UValues m_uValue = {};
};

inline KivVariant::KivVariant(const KivVariant& other)
    : m_eType(other.m_eType), m_uValue(other.m_uValue)
{
    if (IsString())
    {
        m_uValue.m_pText = new std::string(*other.m_uValue.m_pText);
    }
}

inline KivVariant::KivVariant(KivVariant&& other) noexcept
    : m_eType(other.m_eType), m_uValue(other.m_uValue)
{
    other.m_eType = KPT_UNINITIALIZED;
}

inline KivVariant& KivVariant::operator=(KivVariant other) noexcept
{
    std::swap(m_eType, other.m_eType);
    std::swap(m_uValue, other.m_uValue);
    return *this;
}

inline KivVariant::~KivVariant()
{
    if (IsString())
    {
        delete m_uValue.m_pText;
    }
}
