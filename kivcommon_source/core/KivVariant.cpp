/*
 * Keeps one value in a union, with `m_eType` telling which member counts. The getters for numbers
 * and text return the stored member when the kind fits and otherwise go through the To methods,
 * which convert from the other kinds. Text lives on the heap, so SetType frees and allocates it as
 * the kind changes, while objects are handled as bare addresses.
 */
#include "core/KivVariant.h"

#include "core/KivColor.h"
#include "core/KivNumberText.h"
#include "core/KivPrint.h"
#include "core/KivText.h"
#include "math/Saturate.h"

#include <cassert>

// The union starts zeroed, which already reads as false, zero or null, and SetType adds the empty
// text; only white is left to set.
KivVariant::KivVariant(KivPropertyType type)
{
    SetType(type);
    if (type == KPT_COLOR)
    {
        m_uValue.m_uiColor = c_uiOpaqueWhite;
    }
    assert(type == KPT_BOOLEAN || type == KPT_INTEGER || type == KPT_REAL || type == KPT_COLOR ||
           IsString() || IsObject());
}

KivVariant::KivVariant(std::string text)
    : m_eType(KPT_STRING), m_uValue{.m_pText = new std::string(std::move(text))}
{
}

KivVariant KivVariant::FromColor(uint32_t color)
{
    KivVariant variant(KPT_COLOR);
    variant.m_uValue.m_uiColor = color;
    return variant;
}

void KivVariant::SetType(KivPropertyType type)
{
    // The same kind keeps its text, but a change from one string kind to another empties it.
    if (type == m_eType)
    {
        return;
    }

    if (IsString())
    {
        // The freed text's address must not be read back as an object.
        delete m_uValue.m_pText;
        m_uValue = {};
    }

    // The bits of a number, colour or object stay, read under the new kind.
    m_eType = type;
    if (IsString())
    {
        m_uValue.m_pText = new std::string;
    }
}

uint32_t KivVariant::GetColor() const
{
    // The integer -1 gives 0xFFFFFFFF.
    return m_eType == KPT_COLOR ? m_uValue.m_uiColor : static_cast<uint32_t>(GetInt());
}

std::string KivVariant::GetString() const
{
    return IsString() ? *m_uValue.m_pText : ToString();
}

KivInput* KivVariant::GetInputObject() const
{
    return static_cast<KivInput*>(GetObject(KPT_INPUT_OBJECT));
}

KivDisplayObject* KivVariant::GetDisplayObject() const
{
    return static_cast<KivDisplayObject*>(GetObject(KPT_DISPLAY_OBJECT));
}

KivDisplaySystem* KivVariant::GetDisplaySystem() const
{
    return static_cast<KivDisplaySystem*>(GetObject(KPT_DISPLAY_SYSTEM));
}

// The kind must match exactly, since the callers cast the untyped pointer to one class.
void* KivVariant::GetObject(KivPropertyType type) const
{
    return m_eType == type ? m_uValue.m_pObjPtr : nullptr;
}

bool KivVariant::ToBool() const
{
    switch (m_eType)
    {
    case KPT_INTEGER:
        return m_uValue.m_iValue != 0;
    case KPT_REAL:
        return m_uValue.m_fValue != 0.0f;
    default:
        // The text "2" is false here, although the integer 2 is true. Colours and objects are
        // false too.
        return IsString() && (*m_uValue.m_pText == "1" || EqualsNoCase(*m_uValue.m_pText, "true"));
    }
}

int KivVariant::ToInt() const
{
    // A real comes straight from GetReal; Booleans and text pass through ToReal, so true becomes
    // 1.
    return m_eType == KPT_INTEGER ? 0 : SaturateToInt(GetReal());
}

float KivVariant::ToReal() const
{
    switch (m_eType)
    {
    case KPT_BOOLEAN:
        return m_uValue.m_bValue ? 1.0f : 0.0f;
    case KPT_INTEGER:
        return static_cast<float>(m_uValue.m_iValue);
    default:
        return IsString() ? ParseFloat(*m_uValue.m_pText) : 0.0f;
    }
}

std::string KivVariant::ToString() const
{
    switch (m_eType)
    {
    case KPT_BOOLEAN:
        return m_uValue.m_bValue ? "true" : "false";
    case KPT_INTEGER:
        return std::to_string(m_uValue.m_iValue);
    case KPT_REAL:
        return FormatGeneral(m_uValue.m_fValue);
    // Colours and objects give empty text. A string kind would as well, so GetString tests for it
    // first.
    default:
        return {};
    }
}

bool KivVariant::operator==(const KivVariant& other) const
{
    if (m_eType != other.m_eType)
    {
        return false;
    }
    if (IsString())
    {
        return *m_uValue.m_pText == *other.m_uValue.m_pText;
    }
    if (IsObject())
    {
        return m_uValue.m_pObjPtr == other.m_uValue.m_pObjPtr;
    }

    switch (m_eType)
    {
    case KPT_BOOLEAN:
        return m_uValue.m_bValue == other.m_uValue.m_bValue;
    case KPT_INTEGER:
        return m_uValue.m_iValue == other.m_uValue.m_iValue;
    case KPT_REAL:
        return m_uValue.m_fValue == other.m_uValue.m_fValue;
    case KPT_COLOR:
        return m_uValue.m_uiColor == other.m_uValue.m_uiColor;
    // Two uninitialized variants end up here and compare unequal.
    default:
        KivPrintf("<error> Unknown type [%d] in KivVariant::operator==()\n", m_eType);
        return false;
    }
}
