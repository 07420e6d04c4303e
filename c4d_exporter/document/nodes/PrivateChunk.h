#pragma once

#include "c4d_exporter/document/nodes/GeToolList2D.h"

#include <cstdint>

namespace c4d
{
class GeVariant;
class HyperFile;
class ParamPath;
class TransArray;

/// What a copy leaves out, or how it is made.
enum CopyFlag : uint32_t
{
    CopyWithoutTranslation = 0x1, ///< Links keep their targets, even those that are copied along.
    CopyNoChildren = 0x4,         ///< Child objects, shaders and layers stay behind.
    CopyNoTracks = 0x8,
    CopyKeepFlags = 0x10,    ///< The destination keeps its flags word.
    CopyNoPreview = 0x20,    ///< A material's preview image stays behind.
    CopyNoList = 0x80,       ///< Lists, and so the shaders of a node, copy nothing.
    CopyWithoutGoal = 0x100, ///< Links to the node do not follow to its copy.
    CopyInDocument = 0x400,  ///< Set for the nodes of a document that is copied whole.
    CopyNoPolygonGroups = 0x800,
};

/// The root of everything in a document that writes itself as chunks, copies itself and answers
/// parameters.
class PrivateChunk : public GeToolNode2D
{
public:
    /// Type 0 stands for any node.
    virtual bool IsInstanceOf(int32_t type) const { return type == 0; }
    virtual bool IsRootList() const { return false; }
    virtual int32_t GetType() const { return 0; }

    /// The level of the chunk in which the node's own data is written.
    virtual int32_t GetChunkLevel() const { return 0; }

    /// Offers a chunk whose header was read. True means that it was consumed along with its end;
    /// false has it skipped. A reader that finds damage must fail the file, not just answer false.
    virtual bool Read(HyperFile& file, int32_t id, int32_t level);

    /// Failures stay in the file. Not const, since writing may update checksums and dates.
    virtual void Write(HyperFile& file);

    virtual bool CopyTo(PrivateChunk& destination, uint32_t flags, TransArray* translation) const;

    virtual bool GetParameter(const ParamPath& path, GeVariant& value) const;
    virtual bool SetParameter(const ParamPath& path, const GeVariant& value);
    bool SetParameterById(int32_t id, const GeVariant& value);

    /// Writes the node inside a chunk of level 0.
    bool WriteInChunk(HyperFile& file, int32_t id);

    /// Offers `Read` each chunk up to the end of the enclosing one. Without `goOn` it stops behind
    /// the first that is not taken.
    bool ReadChunks(HyperFile& file, bool goOn = true);

    /// `ReadChunks`, with `consume` after the start of the enclosing chunk.
    bool ReadChunksAfterHeader(HyperFile& file, bool consume);

    /// Copies so that links among the copied nodes lead to the copies and all others keep their
    /// targets. A caller who passes a table to copy several nodes as one must `Finish` it.
    bool CopyToTranslated(PrivateChunk& destination, uint32_t flags, TransArray* translation) const;
};
} // namespace c4d
