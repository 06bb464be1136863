/*
 * Below a MiB freed nothing happens; on glibc, malloc_trim hands free heap pages back.
 */
#include "field/render_memory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace px {

void ReturnFreedMemory(int64_t freed) {
    constexpr int64_t kWorthIt = int64_t{1} << 20;
    if (freed < kWorthIt) return;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace px
