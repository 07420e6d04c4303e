#pragma once

#include <memory>
#include <vector>

class CNode;

/// One template node of each kind, the root's first. A model makes its generators from these.
std::vector<std::unique_ptr<CNode>> CreateNodeTemplates();
