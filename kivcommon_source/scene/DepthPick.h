#pragma once

// Finds the front-most object at a pixel by watching the depth there while objects are drawn one
// by one. The current framebuffer must not be multisampled. For the GUI thread only.

class KivDisplayObject;

/// The position is in device pixels from the lower left corner of the window region.
void BeginDepthPick(int x, int y);

/// Call after drawing an object. True when it changed the depth, and so is now the picked one.
bool TestDepthPick(KivDisplayObject* object);

/// Forgets the picked object, as must be done before it is destroyed.
void ClearDepthPick();

KivDisplayObject* GetDepthPickObject();
float GetDepthPickDepth();
