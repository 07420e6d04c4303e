#pragma once

class CGenerator;
class CNode;
struct SChildFrame;

/// Whether all masks of a child's generator let it stand at that place on `parent`.
bool PassesMasks(const CNode& parent, const CGenerator& generator, const SChildFrame& place);
