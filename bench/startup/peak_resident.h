// The process's peak resident memory so far, in KiB (VmHWM of /proc/self/status), or -1
// when it cannot be read. The probes print it with the frame they report, so that the
// benchmark compares the memory reached by that frame on both sides.
#pragma once

#include <cstdio>
#include <cstring>

inline long peakResidentKiB()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kib) == 1)
            break;
    std::fclose(status);
    return kib;
}
