// Private to platform/files: the files the world keeps for its computers, by
// their path on the computer ("C:\WINDOWS\system32\x.dll"), and where a
// share leads. SQL of the family's file calls; raises world::DbError.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace platform::files::store {

struct FileRow {
  QString path;   // on the computer
  quint64 size = 0;
  QDateTime modified;
};

// The computer's system root ("C:\WINDOWS").
QString systemRoot(const world::Target& computer);
// The local path of the computer's disk share of that name; nothing when it has none.
std::optional<QString> diskSharePath(const world::Target& computer, const QString& share);

// The files directly in a folder (a path ending in "\"), in name order.
std::vector<FileRow> filesIn(const world::Target& computer, const QString& folder);
std::optional<FileRow> file(const world::Target& computer, const QString& path);
// False when there was no such file.
bool deleteFile(const world::Target& computer, const QString& path);

}  // namespace platform::files::store
