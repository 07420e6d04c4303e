#pragma once

// The names that writers and readers of documents agree on. See docs/documents.md.

#include "core/KivGuid.h"

#include <optional>

class KivXMLInterface;

inline constexpr const char* c_szDocumentRoot = "Arbolix";
inline constexpr float c_fDefaultDocumentVersion = 7.0f;

/// The "Type" of the root generator and the root node.
inline constexpr const char* c_szRootType = "Tree";

/// Where the objects of one kind stand. Those of which a model has only one stand in no section.
struct SObjectPlace
{
    const char* m_szSection;
    const char* m_szElement;
};

inline constexpr SObjectPlace c_sWindowPlace = {nullptr, "Window"};
inline constexpr SObjectPlace c_sLightPlace = {nullptr, "Light"};
inline constexpr SObjectPlace c_sFanPlace = {nullptr, "Fan"};
inline constexpr SObjectPlace c_sAssetsPlace = {nullptr, "Assets"};
inline constexpr SObjectPlace c_sForcePlace = {"Forces", "Force"};
inline constexpr SObjectPlace c_sGeneratorPlace = {"Generators", "Generator"};
inline constexpr SObjectPlace c_sLinkPlace = {"Links", "Link"};
inline constexpr SObjectPlace c_sNodePlace = {"Nodes", "Node"};
inline constexpr SObjectPlace c_sCollisionPlace = {"CollisionObjects", "CollisionObject"};

/// With the cursor on the root, calls `visit` with the cursor on each object of the place.
void ForEachObject(KivXMLInterface& xml, const SObjectPlace& place,
                   const std::function<void()>& visit);

void WriteGuid(KivXMLInterface& xml, const char* name, const KivGuid& id);

/// Nothing when the element is missing or damaged.
std::optional<KivGuid> ReadGuid(const KivXMLInterface& xml, const char* name = "GUID");
