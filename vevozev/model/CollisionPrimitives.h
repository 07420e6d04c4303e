#pragma once

class CTreeModel;

/// Makes capsules along the largest branches and spheres around the foliage, by the model's
/// `SCollisionSettings`, as one undo step.
void GenerateCollisionPrimitives(CTreeModel& model);
