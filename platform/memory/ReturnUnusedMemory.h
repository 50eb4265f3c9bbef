#pragma once
// Hands the whole free pages the allocator holds back to the system, so memory
// mapped in ahead and not used in the end (or freed by a finished bulk job)
// stops counting against the process. Takes a few milliseconds with a large
// heap: for the end of a bulk job or a slow timer, not for a loop.

void ReturnUnusedMemory();

// The process's resident anonymous memory in kB (RssAnon), or -1 where the
// system does not say.
long long ResidentAnonymousKb();
