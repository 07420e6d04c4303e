/*
 * Writes typed properties as records in one block, which the constructor appends to the object.
 * Each typed method picks a type description and passes its values to Add, where the two versions
 * differ. Every construction appends another block, so one instance should serve all properties of
 * an object.
 */
#include "fbx_exporter/scene/FbxProperties.h"

#include "math/Saturate.h"

#include <cmath>

namespace
{
constexpr double c_fTicksPerSecond = 46186158000.0;
} // namespace

struct CFbxProperties::SType
{
    const char* m_szName;
    const char* m_szLabel = ""; ///< Version 7 only.
    const char* m_szFlags = "";
};

CFbxProperties::CFbxProperties(SFbxRecord& object, EFbxVersion version)
    : m_eVersion(version),
      m_sBlock(object.Add(version == EFbxVersion::Fbx7 ? "Properties70" : "Properties60"))
{
}

void CFbxProperties::AddBool(const char* name, bool value)
{
    Add(name, {"bool"}, {value ? 1 : 0});
}

void CFbxProperties::AddInt(const char* name, int32_t value)
{
    Add(name, {"int", "Integer"}, {value});
}

void CFbxProperties::AddEnum(const char* name, int32_t value)
{
    Add(name, {"enum"}, {value});
}

void CFbxProperties::AddDouble(const char* name, double value)
{
    Add(name, {"double", "Number"}, {value});
}

void CFbxProperties::AddTime(const char* name, double seconds)
{
    // Half a second becomes 23093079000 ticks, which is already too large for 32 bits.
    Add(name, {"KTime", "Time"}, {SaturateToInt<int64_t>(std::round(seconds * c_fTicksPerSecond))});
}

void CFbxProperties::AddString(const char* name, const std::string& value)
{
    Add(name, {"KString"}, {value});
}

void CFbxProperties::AddPath(const char* name, const std::string& path)
{
    Add(name, {"KString", "XRefUrl"}, {path});
}

void CFbxProperties::AddFactor(const char* name, double value)
{
    Add(name, {"Number", "", "A"}, {value});
}

void CFbxProperties::AddColor(const char* name, const FbxVector& color)
{
    Add(name, {"Color", "", "A"}, {color[0], color[1], color[2]});
}

void CFbxProperties::AddTransform(const char* name, const FbxVector& value)
{
    // The type has the same name as the property itself, such as Lcl Translation.
    Add(name, {name, "", "A"}, {value[0], value[1], value[2]});
}

void CFbxProperties::Add(const char* name, const SType& type,
                         std::initializer_list<FbxValue> values)
{
    // A double Size of 100 is written as P with Size, double, Number, an empty flag and 100;
    // version 6.1 writes Property and leaves out the label Number.
    SFbxRecord& property =
        m_eVersion == EFbxVersion::Fbx7
            ? m_sBlock.Add("P", name, type.m_szName, type.m_szLabel, type.m_szFlags)
            : m_sBlock.Add("Property", name, type.m_szName, type.m_szFlags);
    property.m_vValues.insert(property.m_vValues.end(), values);
}
