#include "c4d_exporter/document/nodes/NodeData.h"

#include "c4d_exporter/document/file/HyperFile.h"

namespace c4d
{
bool NodeData::ReadDataChunk(HyperFile& file, int32_t id, int32_t level)
{
    // A reader that fails leaves its error in the file, so a good file means "not taken".
    return (Read(file, id, level) || file.IsGood()) && file.SkipToChunkEnd();
}
} // namespace c4d
