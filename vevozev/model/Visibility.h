#pragma once

// Hiding, isolating and showing the objects of a model.

class CTreeModel;

enum class EVisibilityAction : int
{
    ToggleHidden,
    ToggleIsolation,
    ShowAll
};

/// One of the next three, after which the node lists and the views are brought up to date.
void VisibilityAction(CTreeModel& model, EVisibilityAction action);
void ToggleSelectedHidden(CTreeModel& model);
void ToggleIsolation(CTreeModel& model);
void ShowAll(CTreeModel& model);

/// Finds out from the objects whether some are shown in isolation.
void RestoreIsolationState(CTreeModel& model);

/// Each hides its whole group if any of it is visible, and otherwise shows it.
void ToggleCollisionObjectVisibility(CTreeModel& model);
void ToggleForceVisibility(CTreeModel& model);
void ToggleMeshForceVisibility(CTreeModel& model);

bool AreCollisionObjectsVisible(const CTreeModel& model);
bool AreForcesVisible(const CTreeModel& model);
bool AreMeshForcesVisible(const CTreeModel& model);
