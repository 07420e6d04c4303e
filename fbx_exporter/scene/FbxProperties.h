#pragma once

#include "fbx_exporter/scene/FbxGeometry.h"
#include "fbx_exporter/scene/FbxRecord.h"

/// Fills the block of typed properties of one object, in the form of either version.
class CFbxProperties
{
public:
    /// Appends the block to `object`.
    CFbxProperties(SFbxRecord& object, EFbxVersion version);

    void AddBool(const char* name, bool value);
    void AddInt(const char* name, int32_t value);
    void AddEnum(const char* name, int32_t value);
    void AddDouble(const char* name, double value);
    void AddTime(const char* name, double seconds);
    void AddString(const char* name, const std::string& value);
    void AddPath(const char* name, const std::string& path);

    // These can be animated.
    void AddFactor(const char* name, double value);
    void AddColor(const char* name, const FbxVector& color);
    void AddTransform(const char* name, const FbxVector& value);

private:
    struct SType;

    void Add(const char* name, const SType& type, std::initializer_list<FbxValue> values);

    EFbxVersion m_eVersion;
    SFbxRecord& m_sBlock;
};
