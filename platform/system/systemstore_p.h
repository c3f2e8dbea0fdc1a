// The world's rows behind the system calls: this machine's version and
// folders, and its volumes.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QString>

#include <optional>

namespace platform::system {

struct CORVANA_PLATFORM_INTERNAL_EXPORT LocalMachineRow {
  QString name;
  QString os;            // "major.minor"
  quint32 build = 0;
  QString servicePack;
  quint32 platformId = 500;
  QString systemRoot;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<LocalMachineRow> localMachine();

struct CORVANA_PLATFORM_INTERNAL_EXPORT VolumeRow {
  QString label;
  QString fileSystem;
  quint32 serial = 0;
  quint64 totalBytes = 0;
  quint64 freeBytes = 0;
};
CORVANA_PLATFORM_INTERNAL_EXPORT std::optional<VolumeRow> localVolume(const QString& root);
// A volume of a computer of the world, by its root ("D:\"); raises world::DbError.
std::optional<VolumeRow> volumeOf(const world::Target& computer, const QString& root);

// A computer's scheduled downtime (UTC ms; from 0 none, until 0 for good),
// and whether it runs Windows 95/98/ME.
struct CORVANA_PLATFORM_INTERNAL_EXPORT Downtime {
  qint64 from = 0;
  qint64 until = 0;
  bool legacy = false;
};
CORVANA_PLATFORM_INTERNAL_EXPORT Downtime downtimeOf(const world::Target& computer);
CORVANA_PLATFORM_INTERNAL_EXPORT void scheduleDowntime(const world::Target& computer, qint64 from, qint64 until);

}  // namespace platform::system
