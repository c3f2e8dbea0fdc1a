// The report-view list of the computer administration windows: a QTreeView
// over a QStandardItemModel whose rows carry a key (the list item's Key)
// beside their texts, sortable by a click on a column header, with Return
// on a row doing what a double-click does. Rows keep the order they were
// added in until the user sorts.
#pragma once

#include <QIcon>
#include <QStringList>
#include <QTreeView>

class QStandardItemModel;

class KeyedList : public QTreeView {
  Q_OBJECT

public:
  KeyedList(QWidget* parent, const QString& name, const QString& accessibleName, const QStringList& columns);

  QStandardItemModel* items() const { return model_; }
  int rowCount() const;
  // Adds a row at the end and answers its position.
  int addRow(const QString& key, const QStringList& texts, const QIcon& icon = QIcon());
  void removeRow(int row);
  void clear();
  // The row holding key (compared exactly), or -1.
  int rowOfKey(const QString& key) const;
  QString key(int row) const;
  QString text(int row, int column = 0) const;
  void setText(int row, int column, const QString& text);
  void setIcon(int row, const QIcon& icon);
  // What a screen reader says for the row's first cell, where its picture tells more than its text.
  void setSpokenText(int row, const QString& text);
  // The current row when it is selected, else the first selected one; -1 for none.
  int selectedRow() const;
  QList<int> selectedRows() const;
  // Makes row the current, only selected row and scrolls it into view.
  void selectRow(int row);
  // Clicks on the headers sort (on) or leave the rows in their order (off).
  void setSortable(bool on);
  // Sorts by column in order, as a header click does.
  void sortBy(int column, Qt::SortOrder order);

signals:
  // The user clicked a row, or moved to it with the keyboard.
  void rowChosen(int row);
  // A double-click on a row, or Return on the current row.
  void rowActivated(int row);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QStandardItemModel* model_;
};
