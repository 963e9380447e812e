#pragma once
// Only one copy of the program runs at a time.

// True when another copy runs; that copy has then been asked to restore its
// window and come to the front. Otherwise this process becomes the running
// copy and keeps the lock until it ends.
bool otherinstance();
