#pragma once
// Giving memory that the program has freed back to the system.

namespace kronlet {

// Hands the free pages the C library's allocator keeps back to the system. The allocator keeps
// what closed windows and dialogs freed in its pools (one pool per thread that allocated), so a
// program that opens and closes windows all day would otherwise only ever grow. Costs a walk over
// the pools; call it now and then from one thread, not on a timing path.
void ReturnFreedMemory();

}  // namespace kronlet
