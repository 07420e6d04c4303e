#pragma once

#include "c4d_exporter/document/base/WideString.h"
#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/nodes/RootList2D.h"

#include <memory>

namespace c4d
{
class LayerObject;
class NodeData;

// What the program that writes documents contributes: the heads of a document's lists, the data
// of some object and tag types, and its own name. The document asks for the data of polygon
// objects here, so that a program may bring its own.

std::unique_ptr<RootObject> HostAllocRootObject();
std::unique_ptr<RootLayer> HostAllocRootLayer();
std::unique_ptr<LayerObject> HostAllocLayer();
std::unique_ptr<RootMaterial> HostAllocRootMaterial();

/// The data of an object type that the program knows; null otherwise. `known` tells null for an
/// unknown type from null for want of memory.
std::unique_ptr<NodeData> HostAllocObjectData(int32_t type, bool& known);

/// The same for tag types: only weight tags have data from the program.
std::unique_ptr<NodeData> HostAllocTagData(int32_t type, bool& known);

/// The writer's name and ID that documents record.
void HostGetWriterInfo(int32_t& id, WideString& name);

/// A new, empty stack of layers for a layer shader.
GeVariant AllocBlendData();
} // namespace c4d
