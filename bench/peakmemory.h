// The process's peak resident memory and processor time so far, as the
// benchmarks report them.
#pragma once

#include <sys/resource.h>

inline long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The processor time this process has used, user and system: on a busy
// machine it tells the program's own cost from the time it waited its turn.
inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
