#pragma once

#include "math/KivVec3.h"
#include "xml/KivXMLInterface.h"

/// Appends an element with the attributes "X", "Y" and "Z".
inline void WriteVectorElement(KivXMLInterface& xml, KivXMLName name, const KivVec3& vector)
{
    xml.BeginChild(name);
    xml.SetFloatAttribute("X", vector.x);
    xml.SetFloatAttribute("Y", vector.y);
    xml.SetFloatAttribute("Z", vector.z);
    xml.Parent();
}
