#pragma once

// Reading a generator's curve property at a place in the tree.
//
// With a parent level of 0 the parent curve is read at one node. With a higher level it is read
// that many ancestors further down, and the nodes in between each add a factor that the cascade
// weakens or, when negative, mirrors.

class CNode;
class CRandomStream;
class CSplineProperty;

/// The value for the node itself, and so for all of its children alike. The stream may be null.
float EvaluateForParent(const CNode& node, const CSplineProperty& property, CRandomStream* stream);

/// The value for one child of `parent`, whose distribution parameter is given.
float EvaluateAtPosition(const CNode& parent, const CSplineProperty& property, float distribution);

/// The same with variance. It reaches one ancestor further, and there draws nothing.
float EvaluateAtPositionRandom(const CNode& parent, const CSplineProperty& property,
                               CRandomStream& stream, float distribution);
