#pragma once

#include "document/UndoHistory.h"

class CTreeDocument;

/// Puts the document back as the entry has it, and returns the entry that reverses that. It asks
/// the user nothing, and computes only when the entry holds nodes that have yet to be generated.
SUndoEntry ReplayUndoEntry(CTreeDocument& document, const SUndoEntry& entry,
                           ECreatedObjects created = ECreatedObjects::Delete);
