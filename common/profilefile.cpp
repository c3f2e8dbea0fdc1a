/*
 * Reads and changes INI files by holding the whole file as a list of parsed lines. readLines
 * decodes and parses the file, find locates a section and key among the lines, WriteString changes
 * them in memory, and Save writes them all back; a change reaches the disk only then. Each line
 * keeps its text as read, so unchanged lines, comments included, survive a save with only their
 * line breaks made uniform.
 */
#include "common/profilefile.h"

#include "platform/runtime/codepage.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <optional>
#include <vector>

namespace runtime = platform::runtime;

namespace profile {

namespace {

// One line of the file as read: its text, and what it is.
struct Line {
  QString text;                 // without the line break
  std::optional<QString> section;   // a "[name]" line: the name
  std::optional<QString> key;       // a "key=value" line: the key
  QString value;
};

// The header test comes first, so "[a=b]" is the section a=b and not an entry. Without a closing
// bracket the rest of the line is the name. A line that is neither header nor entry keeps just its
// text.
Line parse(const QString& text) {
  Line line{text, {}, {}, {}};
  const QString trimmed = text.trimmed();
  if (trimmed.startsWith(QLatin1Char('['))) {
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    line.section = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
    return line;
  }
  // The first "=" splits the line: "path=a=b" has the key path and the value a=b.
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  if (equals < 0) return line;
  line.key = text.left(equals).trimmed();
  QString value = text.mid(equals + 1).trimmed();
  // One pair of matching quotes is removed after trimming, which lets a value keep outer spaces.
  // The size test stops a lone quote from counting as both ends.
  if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
      value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  line.value = value;
  return line;
}

std::vector<Line> readLines(const QString& fileName) {
  std::vector<Line> lines;
  QFile file(fileName);
  // A file that cannot be opened reads as an empty document, which lets WriteString and Save
  // create a missing one.
  if (!file.open(QIODevice::ReadOnly)) return lines;
  const QByteArray content = file.readAll();
  if (content.isEmpty()) return lines;
  const QList<QByteArray> raw = content.split('\n');
  for (qsizetype i = 0; i < raw.size(); ++i) {
    QByteArray bytes = raw.at(i);
    if (i == raw.size() - 1 && bytes.isEmpty()) break;   // the break after the last line
    if (bytes.endsWith('\r')) bytes.chop(1);
    lines.push_back(parse(runtime::fromAnsi(bytes)));
  }
  return lines;
}

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool hasBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) || text.contains(QChar(0));
}

// Refuses parts that would change the line structure once written: the key "a=b" with the value 1
// would read back as the key a with the value b=1, and a line break would start another line.
bool safeNames(const QString& section, const QString& key, const QString& value) {
  const QString k = key.trimmed();
  return !hasBreak(section) && !hasBreak(key) && !hasBreak(value) && !section.contains(QLatin1Char(']')) &&
         !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.startsWith(QLatin1Char('['));
}

bool writeLines(const QString& fileName, const std::vector<Line>& lines) {
  QByteArray content;
  for (const Line& line : lines) content += runtime::toAnsi(line.text) + "\r\n";
  // QSaveFile writes to a temporary file and replaces the target in commit, so a failed or short
  // write leaves the old file as it was.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(content) == content.size() && file.commit();
}

}  // namespace

// ---- ProfileDocument ----

struct ProfileDocument::Impl {
  QString fileName;
  std::vector<Line> lines;
  // Line of the first header of each section (upper-cased name); built when
  // first needed and dropped when lines move.
  mutable std::optional<QHash<QString, size_t>> headers;

  const QHash<QString, size_t>& sectionHeaders() const {
    if (!headers) {
      headers.emplace();
      for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].section && !headers->contains(lines[i].section->toUpper())) headers->insert(lines[i].section->toUpper(), i);
    }
    return *headers;
  }

  // Where key is in section: the section's header, its key line, and one
  // past its last entry line. The first section of a name is the one used.
  struct Place {
    std::optional<size_t> sectionAt;
    std::optional<size_t> keyAt;
    size_t sectionEnd = 0;
  };
  Place find(const QString& section, const QString& key) const {
    Place place;
    const auto header = sectionHeaders().constFind(section.toUpper());
    if (header == sectionHeaders().constEnd()) return place;
    place.sectionAt = *header;
    place.sectionEnd = *header + 1;
    // The scan ends at the next header. sectionEnd leaves out trailing blank lines: with the
    // header at 0, an entry at 1, a blank at 2 and the next header at 3 it is 2, so a new entry
    // lands above the blank. Of repeated keys the first counts.
    for (size_t i = *header + 1; i < lines.size() && !lines[i].section; ++i) {
      const Line& line = lines[i];
      if (!line.text.trimmed().isEmpty()) place.sectionEnd = i + 1;
      if (line.key && !place.keyAt && same(*line.key, key)) place.keyAt = i;
    }
    return place;
  }
};

ProfileDocument::ProfileDocument(const QString& fileName) : d_(std::make_unique<Impl>()) {
  d_->fileName = fileName;
  d_->lines = readLines(fileName);
}

ProfileDocument::~ProfileDocument() = default;

QString ProfileDocument::GetString(const QString& section, const QString& key, const QString& defaultValue) const {
  const Impl::Place place = d_->find(section.trimmed(), key.trimmed());
  return place.keyAt ? d_->lines[*place.keyAt].value : defaultValue;
}

qint32 ProfileDocument::GetInt(const QString& section, const QString& key, qint32 defaultValue) const {
  const Impl::Place place = d_->find(section.trimmed(), key.trimmed());
  if (!place.keyAt) return defaultValue;
  const QString& value = d_->lines[*place.keyAt].value;
  if (value.isEmpty()) return defaultValue;
  // Leading ASCII digits count and the rest is ignored: "12ab" gives 12, and a text without digits
  // gives 0, not the default.
  qsizetype i = 0;
  const bool negative = value.front() == QLatin1Char('-');
  if (negative || value.front() == QLatin1Char('+')) ++i;
  qint64 number = 0;
  for (; i < value.size() && value.at(i).isDigit() && value.at(i).unicode() < 128; ++i) {
    number = number * 10 + (value.at(i).unicode() - '0');
    // Lets 2147483648 through, because with a minus sign it is the smallest qint32; the check
    // after the loop rejects it without one. Stopping here also keeps number from overflowing on
    // long digit strings.
    if (number > qint64(std::numeric_limits<qint32>::max()) + 1) return defaultValue;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<qint32>::max()) return defaultValue;
  return qint32(number);
}

bool ProfileDocument::WriteString(const QString& section, const QString& key, const QString& value) {
  if (!safeNames(section, key, value)) return false;
  std::vector<Line>& lines = d_->lines;
  const Impl::Place place = d_->find(section.trimmed(), key.trimmed());
  const Line entry = parse(key.trimmed() + QLatin1Char('=') + value);
  if (place.keyAt) {
    lines[*place.keyAt] = parse(*lines[*place.keyAt].key + QLatin1Char('=') + value);   // keeps the key's spelling
    return true;
  }
  if (place.sectionAt) {
    lines.insert(lines.begin() + qsizetype(place.sectionEnd), entry);
    d_->headers.reset();
  } else {
    // Appending moves no existing line, so the cached positions stay valid. The new header's index
    // must be taken before the push below.
    if (d_->headers) d_->headers->insert(section.trimmed().toUpper(), lines.size());
    lines.push_back(parse(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
    lines.push_back(entry);
  }
  return true;
}

std::vector<std::pair<QString, QString>> ProfileDocument::Entries(const QString& section) const {
  std::vector<std::pair<QString, QString>> entries;
  const auto header = d_->sectionHeaders().constFind(section.trimmed().toUpper());
  if (header == d_->sectionHeaders().constEnd()) return entries;
  // Repeated keys are all returned, in file order, while GetString sees only the first.
  for (size_t i = *header + 1; i < d_->lines.size() && !d_->lines[i].section; ++i)
    if (d_->lines[i].key) entries.emplace_back(*d_->lines[i].key, d_->lines[i].value);
  return entries;
}

// The file name stays, so a Save after this empties the file.
void ProfileDocument::Clear() {
  d_->lines.clear();
  d_->headers.reset();
}

bool ProfileDocument::Save() const { return writeLines(d_->fileName, d_->lines); }

// ---- the private-profile functions: one document per call ----

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& fileName) {
  return ProfileDocument(fileName).GetString(section, key, defaultValue);
}

qint32 GetPrivateProfileInt(const QString& section, const QString& key, qint32 defaultValue, const QString& fileName) {
  return ProfileDocument(fileName).GetInt(section, key, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName) {
  ProfileDocument document(fileName);
  // Save runs only when WriteString accepted the parts, so a refused write leaves the file
  // untouched.
  return document.WriteString(section, key, value) && document.Save();
}

}  // namespace profile
