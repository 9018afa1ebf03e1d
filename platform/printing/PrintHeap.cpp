#include "platform/printing/PrintHeap.h"

#include <cstdlib> // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

int g_runs = 0;

#if defined(__GLIBC__)
// Blocks below this come from the heap rather than from mappings of their
// own (32 MB is glibc's upper limit); free memory at the heap's top is
// given back only beyond the trim threshold.
constexpr int RunMmapThreshold = 32 * 1024 * 1024;
constexpr int RunTrimThreshold = 64 * 1024 * 1024;
// glibc's defaults.
constexpr int DefaultMmapThreshold = 128 * 1024;
constexpr int DefaultTrimThreshold = 128 * 1024;
#endif

} // namespace

PrintHeap::PrintHeap()
{
    if (g_runs++ > 0)
        return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, RunMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, RunTrimThreshold);
#endif
}

PrintHeap::~PrintHeap()
{
    if (--g_runs > 0)
        return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, DefaultMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, DefaultTrimThreshold);
    malloc_trim(0);
#endif
}

} // namespace platform
