// A keyed collection of texts as the console's caches keep them: keys
// compare without regard to case, and adding a key that is already present
// fails.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

class KeyedTexts {
public:
  // False, changing nothing, when key is already present.
  bool Add(const QString& key, const QString& value) {
    const QString k = key.toUpper();
    if (items_.contains(k)) return false;
    items_.insert(k, value);
    return true;
  }
  std::optional<QString> Item(const QString& key) const {
    const auto it = items_.constFind(key.toUpper());
    if (it == items_.constEnd()) return std::nullopt;
    return *it;
  }
  qsizetype Count() const { return items_.size(); }

private:
  QHash<QString, QString> items_;
};
