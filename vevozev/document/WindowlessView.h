#pragma once

class CTreeModel;
class KivXMLInterface;

/// The keys that a tree window keeps after its views in the document's "Window" element.
namespace ViewKeys
{
constexpr const char* c_pLowDetail = "RestoreLowDetailNavState";
constexpr const char* c_pInteractive = "RestoreInteractiveDegradationState";
constexpr const char* c_pDegradation = "RestoreDegradationState";
constexpr const char* c_pExtras = "RestoreExtras";
} // namespace ViewKeys

/// Writes, at the cursor, what a tree window just opened on `model` would store after the model's
/// own block: the views of a new viewport, then the window's keys with the root's detail switches.
///
/// A document saved without a window (a tool, a test, a batch) then reads like any other: a window
/// that opens it gets the views a new window has, and keeps the switches the tree was saved with.
void WriteWindowlessView(KivXMLInterface& xml, const CTreeModel& model);
