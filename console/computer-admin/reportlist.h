// The report-style lists of the computer windows: rows of texts under
// captioned columns, each row with a hidden key and a picture (a position in
// the main window's small image list, another list the window names, or a
// picture of its own). A click on a column header sorts by that column, a
// second click reverses it; until then rows keep the order they were read
// or added in, and a new set of rows returns to that order. The selection
// stays on its rows when they are sorted. Double-click and Return on a row
// emit rowActivated; a click on a row, or moving to it with the keys, emits
// rowClicked.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeView>
#include <QVariant>

#include <functional>
#include <vector>

struct ReportRow {
  QStringList texts;   // the row's text, then its sub-items
  QString key;
  int icon = 0;        // position in the image list, from 1; 0: none
  QIcon picture{};     // a picture of the row's own, shown instead of icon
  QString spoken{};    // what a screen reader says of the first cell where the picture tells more than its text
  QVariant tag{};      // what the window keeps with the row
};

class ReportListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit ReportListModel(QStringList columns, QObject* parent = nullptr);

  void setIconSource(std::function<QIcon(int position)> source);
  void setColumnCaption(int column, const QString& caption);
  // Replaces every row at once.
  void setRows(std::vector<ReportRow> rows);
  void clear() { setRows({}); }
  void add(ReportRow row);
  void remove(int row);
  const ReportRow& row(int index) const { return rows_[size_t(index)]; }
  int count() const { return int(rows_.size()); }
  int rowOfKey(const QString& key) const;
  void setText(int row, int column, const QString& text);
  void setPicture(int row, const QIcon& picture);
  void setSpoken(int row, const QString& text);
  void setTag(int row, const QVariant& tag) { rows_[size_t(row)].tag = tag; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Texts compare without regard to case, numbers within them by value ("9 MB"
  // before "10 MB"), or, with numeric sorting off, digit by digit ("10" before "2").
  void sort(int column, Qt::SortOrder order) override;
  void setNumericSort(bool on) { numeric_ = on; }

private:
  QStringList columns_;
  std::vector<ReportRow> rows_;
  std::function<QIcon(int)> icons_;
  bool numeric_ = true;
};

class ReportList : public QTreeView {
  Q_OBJECT

public:
  // name is the control's name, accessibleName what a screen reader says of it.
  ReportList(QWidget* parent, const QString& name, const QString& accessibleName, const QStringList& columns);

  ReportListModel& rows() { return model_; }
  const ReportListModel& rows() const { return model_; }

  // Row by row, for the windows that build their lists as they read.
  int rowCount() const { return model_.count(); }
  // Adds a row at the end and answers its position.
  int addRow(const QString& key, const QStringList& texts, const QIcon& picture = QIcon());
  void removeRow(int row) { model_.remove(row); }
  void clear() { model_.clear(); }
  int rowOfKey(const QString& key) const { return model_.rowOfKey(key); }
  QString key(int row) const;
  QString text(int row, int column = 0) const;
  void setText(int row, int column, const QString& text) { model_.setText(row, column, text); }
  void setIcon(int row, const QIcon& picture) { model_.setPicture(row, picture); }
  void setSpokenText(int row, const QString& text) { model_.setSpoken(row, text); }
  QVariant tag(int row) const { return row >= 0 && row < model_.count() ? model_.row(row).tag : QVariant(); }
  void setTag(int row, const QVariant& tag) { model_.setTag(row, tag); }

  // The current row when it is selected, else the first selected one; -1 for none.
  int selectedRow() const;
  QList<int> selectedRows() const;
  // Makes row the current, only selected row and scrolls it into view; a row
  // outside the list clears the selection.
  void selectRow(int row);
  // Header clicks sort (on, the default) or are left to the window (off).
  void setSortable(bool on) { sortable_ = on; }
  // Sorts by column in order, as a header click does.
  void sortBy(int column, Qt::SortOrder order);

signals:
  void rowActivated(int row);
  void rowClicked(int row);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  ReportListModel model_;
  bool sortable_ = true;
};
