// The logon-hours grid of the user dialog: the 168 hours of a week as cells
// that permit ("Y") or forbid ("N") logon, with buttons that toggle a whole
// day, one hour of every day, or the whole week. Hour of the week i is day
// i / 24 (0 Sunday) and hour i % 24 of the console's local time; the 21-byte
// map holds it as bit i % 8 of byte i / 8, and the Lanbridge control turns
// it into the account's stored form.
//
// Cells are built by LoadLogonHours (element 0 of each control array exists
// from the start). A grid whose account hours could not be read says so,
// keeps its cells disabled and writes nothing.
#pragma once

#include <QByteArray>
#include <QGroupBox>
#include <QString>

#include <array>

class QLabel;
class QPushButton;
class QToolButton;

class LogonHoursGrid : public QGroupBox {
  Q_OBJECT

public:
  static constexpr int kCells = 168;
  static constexpr int kBytes = 21;

  explicit LogonHoursGrid(QWidget* parent);

  void LoadLogonHours();
  void HideLogonHoursGrid();
  // Shows the account's hours; false (and the grid says so) when the control
  // could not read them.
  bool ReadLogonHours(const QString& server, const QString& userName);
  // Writes the grid to the account; true when there was nothing to write
  // (single computer, hours not read) or the control took it.
  bool SaveLogonHours(const QString& server, const QString& userName) const;

  // The grid as the 21-byte map, and the reverse.
  QByteArray Bits() const;
  void SetBits(const QByteArray& map);
  bool unreadable() const { return unreadable_; }
  bool Built() const { return built_; }

  // A cell's state, "Y" or "N"; the marks of "All" and the day buttons.
  QString State(int cell) const { return QString(QChar::fromLatin1(state_[size_t(cell)])); }
  QString allMark() const { return allMark_; }
  QString dayMark(int day) const { return dayMark_[size_t(day)]; }

  void cmdAllHours_Click();
  void cmdDay_Click(int Index);
  void cmdHour_Click(int Index);
  void imgHours_MouseDown(int Index);

private:
  QToolButton* makeCell(int index);
  void setState(int cell, char state);

  std::array<char, kCells> state_{};
  std::array<QToolButton*, kCells> cells_{};
  std::array<QPushButton*, 24> hourButtons_{};
  std::array<QPushButton*, 7> dayButtons_{};
  QPushButton* cmdAllHours_ = nullptr;
  QLabel* unreadLabel_ = nullptr;
  QString allMark_ = QStringLiteral("Y");
  std::array<QString, 7> dayMark_;
  bool built_ = false;
  bool unreadable_ = false;
};
