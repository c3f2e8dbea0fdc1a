// The report-style lists of the computer windows: rows of texts under
// captioned columns, each row with a hidden key and a picture from the main
// window's small image list (or another list the window names). A click on
// a column header sorts by that column, a second click reverses it; until
// then rows keep the order they were read in. Double-click and Return on a
// row emit rowActivated.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTreeView>

#include <functional>
#include <vector>

struct ReportRow {
  QStringList texts;   // the row's text, then its sub-items
  QString key;
  int icon = 0;        // position in the image list, from 1; 0: none
};

class ReportListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit ReportListModel(QStringList columns, QObject* parent = nullptr);

  void setIconSource(std::function<QIcon(int position)> source);
  // Replaces every row at once.
  void setRows(std::vector<ReportRow> rows);
  void clear() { setRows({}); }
  void add(ReportRow row);
  const ReportRow& row(int index) const { return rows_[size_t(index)]; }
  int count() const { return int(rows_.size()); }
  int rowOfKey(const QString& key) const;
  void setText(int row, int column, const QString& text);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Texts compare without regard to case, numbers within them by value ("9 MB" before "10 MB").
  void sort(int column, Qt::SortOrder order) override;

private:
  QStringList columns_;
  std::vector<ReportRow> rows_;
  std::function<QIcon(int)> icons_;
};

class ReportList : public QTreeView {
  Q_OBJECT

public:
  // name is the control's name, accessibleName what a screen reader says of it.
  ReportList(QWidget* parent, const QString& name, const QString& accessibleName, const QStringList& columns);

  ReportListModel& rows() { return model_; }
  const ReportListModel& rows() const { return model_; }
  // The selected row (-1: none), and selecting one (made current, scrolled to).
  int selectedRow() const;
  void selectRow(int row);

signals:
  void rowActivated(int row);
  void rowClicked(int row);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  ReportListModel model_;
};
