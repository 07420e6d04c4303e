#pragma once

/// Sets the heap up for the way trees use it, once for the process; later calls do nothing.
///
/// A tree is computed on many threads, each allocating from a heap of its own, and a computation
/// both makes and frees large buffers (long lists, render batches). The C library starts
/// by giving blocks above 128 KiB pages of their own, but raises that bound to the size of every
/// such block that is freed, up to 32 MiB. After the first large free, blocks of several megabytes
/// thus come from the threads' heaps, and the space that they leave when freed stays in the heap
/// that they came from, where the other threads do not look for it, and is not given back. Holding
/// the bound where it starts hands every large block back to the system when it is freed, at the
/// price of a fresh mapping for each.
void TuneHeapForTrees();
