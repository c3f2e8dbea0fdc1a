// The account dialogs' pending changes: a keyed collection of texts in the
// order they were added. Keys compare without regard to case; adding a key
// that is there, or removing one that is not, changes nothing and answers
// false.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class KeyedCollection {
public:
  bool Add(const QString& value, const QString& key) {
    if (indexOf(key) >= 0) return false;
    entries_.emplace_back(key, value);
    return true;
  }
  // Adds the text as its own key.
  bool Add(const QString& text) { return Add(text, text); }
  bool Remove(const QString& key) {
    const qsizetype at = indexOf(key);
    if (at < 0) return false;
    entries_.erase(entries_.begin() + at);
    return true;
  }
  bool Contains(const QString& key) const { return indexOf(key) >= 0; }
  std::optional<QString> Item(const QString& key) const {
    const qsizetype at = indexOf(key);
    if (at < 0) return std::nullopt;
    return entries_[size_t(at)].second;
  }
  qsizetype Count() const { return qsizetype(entries_.size()); }
  void Clear() { entries_.clear(); }
  // The values in the order they were added.
  QStringList Values() const {
    QStringList out;
    for (const auto& e : entries_) out << e.second;
    return out;
  }
  // (key, value) pairs in the order they were added.
  const std::vector<std::pair<QString, QString>>& Entries() const { return entries_; }

private:
  qsizetype indexOf(const QString& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first.compare(key, Qt::CaseInsensitive) == 0) return qsizetype(i);
    return -1;
  }

  std::vector<std::pair<QString, QString>> entries_;
};
