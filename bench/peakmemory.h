// The process's peak resident memory so far, as the benchmarks report it.
#pragma once

#include <sys/resource.h>

inline long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}
