#pragma once
// The C library's allocator gives each thread that allocates while others do
// a heap (an arena) of its own, up to eight for each processor. A player that
// runs for weeks starts short-lived threads all day (one for each remote
// client): each arena keeps the free space its threads left between blocks
// that stay, and the resident memory creeps up while the memory in use stays
// flat. With few arenas, the threads' frees go back where the window's thread
// fills them again.

namespace HeapArenas {

// Never more than count arenas, the main heap included; those made before stay.
// Best called before the first thread starts. False where the allocator refuses.
bool Limit(int count);

// The arenas the allocator holds now, the main heap included; -1 where it does not say.
int Count();

}  // namespace HeapArenas
