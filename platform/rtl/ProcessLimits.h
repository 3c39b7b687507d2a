#pragma once
// Limits for the helper programs that run libmdb: a damaged file may send it into a loop or a runaway allocation,
// and then the helper ends on its own instead of running on, even after the editor waiting for it is gone.
// Header only: the helpers link no library of ours.

#include <sys/resource.h>

inline void LimitHelperResources(rlim_t CpuSeconds, rlim_t MemoryBytes)
{
    const rlimit Cpu{CpuSeconds, CpuSeconds};
    setrlimit(RLIMIT_CPU, &Cpu);
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer reserves terabytes of address space at start: under it only the time limit holds.
    const rlimit Memory{MemoryBytes, MemoryBytes};
    setrlimit(RLIMIT_AS, &Memory);
#else
    (void)MemoryBytes;
#endif
}
