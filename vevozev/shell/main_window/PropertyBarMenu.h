#pragma once

class CPropertyBar;
class QMenu;

/// The View menu's commands for the property bar: its sliders, its variance mode, a search for a
/// property by name, and its preferences.
void AddPropertyBarMenu(QMenu& view, CPropertyBar& bar);
