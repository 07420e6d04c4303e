/*
 * Looks up a linked property through the node's generator, which template nodes lack.
 */
#include "nodes/HandleShapes.h"

#include "generation/Generator.h"
#include "nodes/Node.h"

KivProperty* GetLinkedProperty(const CNode& node, int slot)
{
    const CGenerator* const generator = node.GetGenerator();
    return generator ? generator->GetProperty(slot) : nullptr;
}
