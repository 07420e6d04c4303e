#pragma once

#include <vector>

class CGenerator;
class CTreeModel;

/// Every generator below `generator`, breadth-first, each once: a damaged file may hold a cycle.
std::vector<CGenerator*> CollectDescendants(const CTreeModel& model, const CGenerator* generator);
