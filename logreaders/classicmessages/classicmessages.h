// Descriptions and category texts of classic events from the message files
// that each event source names in the registry, with the "%%n" parameter
// references expanded. Both readers (the classic control and the channel
// reader) use this engine; what differs between them (which registry, how a
// file name is reached, when texts are cached, table sizes) is the Host's.
#pragma once

#include "platform/eventlog/messagefile.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace classicmessages {

enum class Kind { Description, Category };

class Host {
public:
  virtual ~Host() = default;
  // False: no text at all (formatting is switched off).
  virtual bool enabled() = 0;
  // True: the path lists and texts are kept in the tables (a remote lookup).
  virtual bool cachesTexts() = 0;
  // The source's registry value ("EventMessageFile", "CategoryMessageFile",
  // "ParameterMessageFile"); nothing when it cannot be read.
  virtual std::optional<QString> readValue(const QString& source, const QString& valueName) = 0;
  // A message file name as this computer reaches it.
  virtual QString translate(const QString& fileName) = 0;
  virtual bool removeCRLF() = 0;
};

struct Limits {
  int modules = 50;                // loaded files kept
  bool moduleKeysIgnoreCase = true;
  int entries = 1000;              // every other table
};

class Formatter {
public:
  Formatter(Host& host, Limits limits) : host_(host), limits_(limits) {}

  // The description of event id (kind Description, with its insertion
  // strings) or the text of category id; nothing when none can be made.
  std::optional<QString> format(const QString& source, const QStringList& strings, quint32 id, Kind kind);
  // text with each "%%n" replaced by message n of the source's parameter file.
  QString expandParameters(const QString& source, const QString& text);
  // Unloads every file and forgets every text.
  void clear();

  // For tests: how many entries each table holds.
  qsizetype loadedModules() const { return modules_.size(); }
  qsizetype cachedTemplates() const { return templates_.size(); }
  qsizetype cachedCategories() const { return categories_.size(); }
  qsizetype cachedParameters() const { return parameters_.size(); }

private:
  struct Module {
    QString path;
    platform::eventlog::MessageModule module;
  };
  std::optional<QStringList> fileList(const QString& source, const QString& valueName);
  platform::eventlog::MessageModule module(const QString& path, bool& kept);
  QString finish(const QString& source, QString text);
  QString parameterText(const QString& source, const QStringList& files, quint32 number);

  Host& host_;
  Limits limits_;
  QHash<QString, QHash<QString, QString>> fileLists_;   // value name -> source -> list
  std::vector<Module> modules_;
  QHash<QPair<QString, quint32>, QString> templates_, categories_, parameters_;
};

// The system-root prefix a message file name may start with ("%SystemRoot%").
inline constexpr int kSystemRootVariableLength = 12;

}  // namespace classicmessages
