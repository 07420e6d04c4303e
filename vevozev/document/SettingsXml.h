#pragma once

// The blocks of a document that belong to no object. The cursor starts and ends on the root, and
// what a document lacks stays as it is.

class CTreeModel;
class KivXMLInterface;

/// The triangle count and the collision shapes, for programs that know nothing of generators.
void WriteSummary(const CTreeModel& model, KivXMLInterface& xml);

/// How the model is drawn, and the choices last made in the tools' dialogs.
void WriteSettings(CTreeModel& model, KivXMLInterface& xml);
void ReadSettings(CTreeModel& model, KivXMLInterface& xml);

/// The one block of those that undo restores.
void WriteAoSettings(CTreeModel& model, KivXMLInterface& xml);
void ReadAoSettings(CTreeModel& model, KivXMLInterface& xml);
