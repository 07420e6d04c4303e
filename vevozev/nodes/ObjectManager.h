#pragma once

// The one way in which a model's objects are made and its nodes destroyed, so that its lists and
// all that depends on them stay in step. The model owns what is made. Not for worker threads.

#include <memory>
#include <span>
#include <vector>

class CCollisionObject;
class CForceObject;
class CGenerator;
class CLink;
class CNode;
class CTreeModel;

/// The template must outlive the generator.
CGenerator* CreateGenerator(CTreeModel* model, CNode* nodeTemplate);

/// Replaces any other link into the target. Null, with nothing changed, when that would lose node
/// edits and the user declines.
CLink* CreateLink(CTreeModel* model, CGenerator* source, CGenerator* target);

CForceObject* CreateForceObject(CTreeModel* model);
CCollisionObject* CreateCollisionObject(CTreeModel* model);

/// Destroys nodes with all that is below them, and takes them out of their parents and generators.
/// The list may hold a node and its descendants. The root itself stays, since the model owns it.
void DeleteNodes(std::span<CNode* const> nodes);

/// The same for nodes that their parents have given up.
void DestroyDetachedNodes(std::vector<std::unique_ptr<CNode>> nodes);
