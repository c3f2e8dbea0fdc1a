// The process's peak resident memory and processor time so far, as the
// benchmarks report them.
#pragma once

#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A line "Name:  N kB" of /proc/self/status as N; -1 when it cannot be read.
inline long statusKb(const char* name) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(name);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, name, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

// The resident memory now.
inline long rssKb() { return statusKb("VmRSS"); }

// Gives the memory freed so far back to the system and starts the peak over
// again from what is resident then, so that a run's own peak is not hidden
// by what building its world took; false when the system does not allow it.
// Call it before reading the resident memory a run starts from.
inline bool resetPeakRss() {
  malloc_trim(0);
  std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool written = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && written;
}

// The peak resident memory since the last resetPeakRss (or since the start).
inline long peakRssSinceResetKb() { return statusKb("VmHWM"); }

// The processor time this process has used, user and system: on a busy
// machine it tells the program's own cost from the time it waited its turn.
inline double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
