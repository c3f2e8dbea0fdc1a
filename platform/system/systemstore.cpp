/*
 * Reads and writes the computers and volumes tables for the system calls. Queries are keyed by a
 * computer's row id, taken either from the local computer or from an already resolved target. A
 * missing row is an empty optional for machines and volumes, but a default Downtime for schedules.
 */
#include "platform/system/systemstore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::system {

std::optional<LocalMachineRow> localMachine() {
  // Tested before the database is used, so a closed world gives an empty result.
  if (!world::isOpen()) return std::nullopt;
  world::Stmt s(world::db(),
                "SELECT name, os, build, servicePack, platformId, systemRoot FROM computers WHERE id = ?1");
  s.bind(1, world::localComputerId());
  if (!s.step()) return std::nullopt;
  return LocalMachineRow{s.text(0), s.text(1), quint32(s.integer(2)), s.text(3), quint32(s.integer(4)), s.text(5)};
}

namespace {

// Does not test for an open world itself: localVolume does so first, and volumeOf relies on its
// caller holding a resolved target. The root is compared as given, so it needs its trailing
// backslash.
std::optional<VolumeRow> volume(qint64 computerId, const QString& root) {
  world::Stmt s(world::db(),
                "SELECT label, fileSystem, serial, totalBytes, freeBytes FROM volumes WHERE computerId = ?1 AND root = ?2");
  s.bind(1, computerId).bind(2, root);
  if (!s.step()) return std::nullopt;
  return VolumeRow{s.text("label"), s.text("fileSystem"), quint32(s.integer("serial")), quint64(s.integer("totalBytes")),
                   quint64(s.integer("freeBytes"))};
}

}  // namespace

std::optional<VolumeRow> localVolume(const QString& root) {
  if (!world::isOpen()) return std::nullopt;
  return volume(world::localComputerId(), root);
}

std::optional<VolumeRow> volumeOf(const world::Target& computer, const QString& root) { return volume(world::rowId(computer), root); }

Downtime downtimeOf(const world::Target& computer) {
  world::Stmt s(world::db(), "SELECT downFrom, downUntil, platformId FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  // The default has from 0 and legacy false, which reads as nothing scheduled.
  if (!s.step()) return {};
  return Downtime{s.integer("downFrom"), s.integer("downUntil"), s.integer("platformId") == 400};
}

void scheduleDowntime(const world::Target& computer, qint64 from, qint64 until) {
  // Both ends are written together, so an until left by an earlier restart cannot outlive a new
  // shutdown without one.
  world::Stmt s(world::db(), "UPDATE computers SET downFrom = ?2, downUntil = ?3 WHERE id = ?1");
  s.bind(1, world::rowId(computer)).bind(2, from).bind(3, until).exec();
}

}  // namespace platform::system
