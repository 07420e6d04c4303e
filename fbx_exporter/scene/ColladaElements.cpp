/*
 * Small helpers that write XML elements and turn names, slots and translations into the form
 * Collada expects.
 */
#include "fbx_exporter/scene/ColladaElements.h"

#include "core/KivText.h"

#include <algorithm>

pugi::xml_node AddColladaElement(pugi::xml_node parent, const char* name,
                                 ColladaAttributes attributes, const std::string& text)
{
    pugi::xml_node element = parent.append_child(name);
    for (const auto& [key, value] : attributes)
    {
        element.append_attribute(key) = value.c_str();
    }
    // Without text the element stays free of a text node, ready for child elements.
    if (!text.empty())
    {
        element.text() = text.c_str();
    }
    return element;
}

std::array<double, 16> ColladaMatrix(const FbxVector& translation)
{
    const auto [x, y, z] = translation;
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

std::string ColladaSlotSymbol(size_t slot)
{
    return "slot" + std::to_string(slot);
}

std::string ToColladaName(const std::string& name)
{
    // "2nd leaf-a" becomes "_2nd_leaf_a". Different names can end up equal, as "a-b" and "a b" do.
    std::string safe = name.empty() || IsAsciiDigit(name.front()) ? "_" + name : name;
    std::ranges::replace_if(
        safe, [](char c) { return !IsAsciiLetter(c) && !IsAsciiDigit(c); }, '_');
    return safe;
}
