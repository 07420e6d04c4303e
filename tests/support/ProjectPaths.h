#pragma once

#include <string>

/// A file of the staged product, such as "exporters/ObjOut".
std::string StagedPath(const std::string& relative);

/// A file of the source tree, such as "tests/e2e/describe_scene.py".
std::string SourcePath(const std::string& relative);
