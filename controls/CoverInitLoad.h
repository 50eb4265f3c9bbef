#pragma once
// The body of the cover-preloading thread: renders every song's cover into
// the cover cache, one song per turn of the cache's lock.

class TCoverThread;
struct CoverLoadWork;

// Returns as soon as the thread is asked to stop or the program closes,
// after the song in hand or within one pause.
void CoverInitLoad(TCoverThread& thread, const CoverLoadWork& work);
