#pragma once
// Giving freed memory back to the system. What the field drawing keeps
// between redraws (the pieces' cache entries, the carried pieces of a drag)
// is many blocks of a few KiB, made on the drawing's threads: freed, they
// stay with the allocator, scattered between blocks still in use, and the
// process goes on holding them.
#include <cstdint>

namespace px {

// Asks the allocator to hand its free pages back when freed, the bytes
// just given up, is worth it (a MiB or more); cheaper amounts are left.
void ReturnFreedMemory(int64_t freed);

}  // namespace px
