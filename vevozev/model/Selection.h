#pragma once

// Moving a model's selection, and asking what it holds. The queries append.

#include <vector>

class CForceObject;
class CGenerator;
class CNode;
class CTreeModel;
class KivDisplayObject;

/// Menus store the numbers.
enum class ERelative : int
{
    Parent,
    NextSibling,
    PreviousSibling,
    AllSiblings,
    Child,
    AllChildren,
    Descendants
};

/// Along the tree while nodes are edited, and otherwise along the generation graph.
void SelectRelative(CTreeModel& model, ERelative relative);

/// What a drop on an object applies to: the selected ones of its kind if it is selected itself.
void GetDropTargets(const CTreeModel& model, CGenerator* generator,
                    std::vector<CGenerator*>& targets);
void GetDropTargetNodes(CTreeModel& model, CNode* node, std::vector<CNode*>& targets);
void GetDropTargetForces(const CTreeModel& model, CForceObject* force,
                         std::vector<CForceObject*>& targets);
