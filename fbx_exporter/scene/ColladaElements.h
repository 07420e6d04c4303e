#pragma once

// The elements that the libraries of a Collada document are made of.

#include "core/KivNumberText.h"
#include "fbx_exporter/scene/FbxOutputScene.h"

#include <pugixml.hpp>

#include <initializer_list>
#include <string>

using ColladaAttributes = std::initializer_list<std::pair<const char*, std::string>>;

pugi::xml_node AddColladaElement(pugi::xml_node parent, const char* name,
                                 ColladaAttributes attributes = {}, const std::string& text = {});

/// Numbers with single spaces between them.
template <typename TRange>
std::string ColladaList(const TRange& numbers)
{
    std::string text;
    for (const auto number : numbers)
    {
        text.append(text.empty() ? 0 : 1, ' ');
        if constexpr (std::is_integral_v<decltype(number)>)
        {
            AppendInt(text, number);
        }
        else
        {
            AppendExact(text, number);
        }
    }
    return text;
}

/// A translation as the sixteen numbers of a matrix, row by row.
std::array<double, 16> ColladaMatrix(const FbxVector& translation);

/// The ids by which the libraries refer to each other, made from the scene's names. They hold no
/// "-", which leaves that character for the ids of their parts.
struct SColladaIds
{
    std::vector<std::string> m_vNodes;
    std::vector<std::string> m_vMaterials;
};

/// Each of these adds to its library what belongs to one node, under ids that start with the
/// node's.
void AddColladaMesh(pugi::xml_node library, const SFbxMesh& mesh, const std::string& nodeId);
void AddColladaLines(pugi::xml_node library, const SFbxNurbsCurve& curve,
                     const std::string& nodeId);
void AddColladaSkin(pugi::xml_node library, const CFbxOutputScene& scene, FbxNodeId node,
                    const SColladaIds& ids);

/// Adds the libraries of images, effects and materials.
void AddColladaMaterials(pugi::xml_node root, const CFbxOutputScene& scene, const SColladaIds& ids);

/// What a mesh's polygons call the material in one of its slots.
std::string ColladaSlotSymbol(size_t slot);

/// The closest that XML's rules for names allow.
std::string ToColladaName(const std::string& name);
