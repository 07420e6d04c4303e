#pragma once

#include <string>
#include <vector>

class CTreeModel;
class KivBase;

/// The selected objects that carry a name of the user's: generators, forces and collision objects,
/// in that order and in the order of the model's lists.
std::vector<KivBase*> CollectRenamable(const CTreeModel& model);

/// Gives them all the name, as one undo step. Answers how many were renamed; an empty name
/// renames nothing.
int RenameSelection(CTreeModel& model, const std::string& name);
