/*
 * Makes a text in two stages: a raw template is found in the source's message files, then
 * insertions, parameter references and separators are worked in. format() takes the paths from
 * fileList(), loads them through module() and ends in finish(), which calls expandParameters() for
 * "%%n". When the host caches texts, the templates are kept raw, so the second stage runs on every
 * call.
 */
#include "logreaders/classicmessages/classicmessages.h"

namespace classicmessages {

namespace {

namespace el = platform::eventlog;

constexpr int kMaxFiles = 4;
constexpr qsizetype kMaxText = 8192;
constexpr int kMaxReferences = 100;
constexpr quint32 kParameterRoom = 1024;

const char* valueNameOf(Kind kind) { return kind == Kind::Description ? "EventMessageFile" : "CategoryMessageFile"; }

// True when text refers to the insertion after the last one given ("%" and count + 1).
bool needsMore(const QString& text, qsizetype count) { return text.contains(QLatin1Char('%') + QString::number(count + 1)); }

}  // namespace

// The kept value is the registry text as read; splitting and translating are done anew on each
// call. A value that cannot be read is not kept, so the host is asked again next time.
std::optional<QStringList> Formatter::fileList(const QString& source, const QString& valueName) {
  const bool caching = host_.cachesTexts();
  QHash<QString, QString>& table = fileLists_[valueName];
  std::optional<QString> value;
  if (caching && table.contains(source)) value = table.value(source);
  else {
    value = host_.readValue(source, valueName);
    if (!value) return std::nullopt;
    if (caching && table.size() < limits_.entries) table.insert(source, *value);
  }
  // "a.dll;b.dll" gives two names in that order, and names after the fourth are dropped.
  QStringList names = value->split(QLatin1Char(';'));
  if (names.size() > kMaxFiles) names = names.mid(0, kMaxFiles);
  QStringList out;
  for (const QString& n : names) out << host_.translate(n);
  return out;
}

// Looks through the kept modules by path and loads the file only if it is not there. The result of
// the load is kept without a check, so a file that failed is not tried again before clear();
// callers must test the module.
el::MessageModule Formatter::module(const QString& path, bool& kept) {
  const Qt::CaseSensitivity cs = limits_.moduleKeysIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (const Module& m : modules_)
    if (m.path.compare(path, cs) == 0) {
      kept = true;
      return m.module;
    }
  el::MessageModule loaded;
  el::LoadLibraryEx(path, el::LOAD_LIBRARY_AS_DATAFILE, loaded);
  kept = int(modules_.size()) < limits_.modules;
  if (kept) modules_.push_back({path, loaded});
  return loaded;
}

std::optional<QString> Formatter::format(const QString& source, const QStringList& strings, quint32 id, Kind kind) {
  if (!host_.enabled()) return std::nullopt;
  const bool caching = host_.cachesTexts();
  const QPair<QString, quint32> key(source, kind == Kind::Description ? (id & 0xFFFF) : id);
  std::optional<QString> raw;
  if (caching && kind == Kind::Category && categories_.contains(key)) return finish(source, categories_.value(key));
  if (caching && kind == Kind::Description && templates_.contains(key)) raw = templates_.value(key);
  if (!raw) {
    const std::optional<QStringList> files = fileList(source, QString::fromLatin1(valueNameOf(kind)));
    if (!files) return std::nullopt;
    // The files are tried in the order of the list, and the first that has the message ends the
    // search.
    for (const QString& path : *files) {
      bool kept = false;
      el::MessageModule m = module(path, kept);
      QString text;
      // Inserts are ignored here so that "%1" stays in the template and one kept template serves
      // records with different strings.
      const quint32 flags = el::FORMAT_MESSAGE_ALLOCATE_BUFFER | el::FORMAT_MESSAGE_IGNORE_INSERTS | el::FORMAT_MESSAGE_FROM_HMODULE |
                            el::FORMAT_MESSAGE_ARGUMENT_ARRAY | el::FORMAT_MESSAGE_MAX_WIDTH_MASK;
      if (m && el::FormatMessage(flags, {}, m, id, el::LANG_USER_DEFAULT, nullptr, text) == platform::ERROR_SUCCESS) {
        raw = text;
        break;
      }
    }
    if (!raw) return std::nullopt;
    QHash<QPair<QString, quint32>, QString>& table = kind == Kind::Category ? categories_ : templates_;
    if (caching && table.size() < limits_.entries) table.insert(key, *raw);
  }
  QString text = *raw;
  if (kind == Kind::Description) {
    // With two strings this looks for "%3": a template that wants more strings than the record has
    // gives no description.
    if (needsMore(text, strings.size())) return std::nullopt;
    const quint32 flags = el::FORMAT_MESSAGE_ALLOCATE_BUFFER | el::FORMAT_MESSAGE_FROM_STRING | el::FORMAT_MESSAGE_ARGUMENT_ARRAY;
    if (el::FormatMessage(flags, *raw, {}, id, el::LANG_USER_DEFAULT, &strings, text) != platform::ERROR_SUCCESS) return std::nullopt;
  }
  if (text.size() > kMaxText) return std::nullopt;
  return finish(source, text);
}

// Parameters are expanded first, so that their texts go through the replacements too. With
// removeCRLF, "a;b\r\nc" becomes "a,b  c", with one space for each of the two characters; the
// semicolon becomes a comma in either case.
QString Formatter::finish(const QString& source, QString text) {
  if (text.contains(QLatin1String("%%"))) text = expandParameters(source, text);
  if (host_.removeCRLF()) {
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  text.replace(QLatin1Char(';'), QLatin1Char(','));
  return text;
}

// The first file that loads decides: if it lacks message 1234 the result is "1234", and later
// files are not asked. Files are loaded and freed here without going through modules_. When no
// file loads, the result is empty and is not kept.
QString Formatter::parameterText(const QString& source, const QStringList& files, quint32 number) {
  const QPair<QString, quint32> key(source, number);
  const bool caching = host_.cachesTexts();
  if (caching && parameters_.contains(key)) return parameters_.value(key);
  for (const QString& path : files) {
    el::MessageModule m;
    if (el::LoadLibraryEx(path, el::LOAD_LIBRARY_AS_DATAFILE, m) != platform::ERROR_SUCCESS) continue;
    QString text;
    const quint32 flags = el::FORMAT_MESSAGE_IGNORE_INSERTS | el::FORMAT_MESSAGE_FROM_HMODULE | el::FORMAT_MESSAGE_MAX_WIDTH_MASK;
    if (el::FormatMessage(flags, {}, m, number, el::LANG_USER_DEFAULT, nullptr, text, kParameterRoom) != platform::ERROR_SUCCESS)
      text = QString::number(number);
    if (caching && parameters_.size() < limits_.entries) parameters_.insert(key, text);
    el::FreeLibrary(m);
    return text;
  }
  return QString();
}

QString Formatter::expandParameters(const QString& source, const QString& text) {
  if (!host_.enabled() || !text.contains(QLatin1String("%%"))) return text;
  const std::optional<QStringList> files = fileList(source, QStringLiteral("ParameterMessageFile"));
  if (!files) return text;
  return el::ExpandParameterReferences(
      text, [&](quint32 number) { return std::optional<QString>(parameterText(source, *files, number)); }, kMaxReferences);
}

void Formatter::clear() {
  fileLists_.clear();
  modules_.clear();
  templates_.clear();
  categories_.clear();
  parameters_.clear();
}

}  // namespace classicmessages
