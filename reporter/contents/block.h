// An object's block as the HTML and the text writer build it. The object and
// section procedures of reporter/contents/ are written once: they read the
// data in the report's order and lay it out through a Block, which writes
// table rows of CVR_HTML or lines of CVR_Text, and carries the literals only
// one of the writers writes.
#pragma once

#include "platform/com/object.h"

#include <QString>

#include <initializer_list>
#include <optional>

namespace reporter {
class CVR_HTML;
}

namespace reporter::contents {

inline const QString kCrLf = QStringLiteral("\r\n");
// The three-cell row opener of the object blocks.
inline const QString kRowOpener = QStringLiteral("<TR colspan=3>");

// One value of a block: an HTML cell of CVR_HTML::PropertyRow (label,
// escaped value), or a text line: the prefix (label + ":  " unless given)
// and the value (the HTML value unless given) and a line end.
struct Cell {
  QString label;
  QString value;
  std::optional<QString> textPrefix = std::nullopt;
  std::optional<QString> textValue = std::nullopt;
};

class Block {
public:
  // html: the writer whose rows the block is made of; null for text lines.
  Block(QString& out, const CVR_HTML* html) : out_(out), html_(html) {}

  bool isHtml() const { return html_ != nullptr; }
  QString& text() { return out_; }
  bool endsWithRowEnd() const { return out_.endsWith(QLatin1String("</TR>")); }

  // Writer-only literals.
  void html(const QString& s) {
    if (isHtml()) out_ += s;
  }
  void plain(const QString& s) {
    if (!isHtml()) out_ += s;
  }
  // The object's header row (HTML only).
  void header(const platform::com::Object& object);
  // HTML: CVR_HTML::PropertyGroupLabelRow(index); text: the literal.
  void sectionLabel(qint32 index, const QString& textLiteral);
  // HTML: CVR_HTML::PropertyGroupRow(title); text: the literal.
  void group(const QString& title, const QString& textLiteral);
  // The same with a title made of a value, which the page shows as text.
  void valueGroup(const QString& value, const QString& textLiteral);
  // HTML: the cell; text: its line.
  void cell(const Cell& c);
  // HTML: opener, the cells, end; text: a line per cell.
  void row(const QString& opener, std::initializer_list<Cell> cells, const QString& end);
  void row(std::initializer_list<Cell> cells, const QString& end = QStringLiteral("</TR>")) { row(kRowOpener, cells, end); }
  // HTML: the object separator row; text: the separator line.
  void separator();

  // The text line of a cell.
  static QString line(const Cell& c);

private:
  QString& out_;
  const CVR_HTML* html_;
};

// Cells packed three to an HTML row: a row is opened before its first cell
// and closed after its third; the text writer writes a line per cell.
class PackedList {
public:
  // cells: the cells already in the open row (0: no row is open).
  explicit PackedList(Block& block, int cells = 0, QString opener = kRowOpener)
      : block_(block), n_(cells), opener_(std::move(opener)) {}

  int count() const { return n_; }
  // Opens a row when none is open (HTML).
  void open();
  void add(const Cell& c);
  // A row left open is completed: fillerStart + (3 - n) + ">&nbsp;</TD></TR>"
  // ("<TD colspan=" by default); nothing when the block ends with "</TR>".
  void pad(const QString& fillerStart = QStringLiteral("<TD colspan="));
  // A row left open is closed with "</TR>" alone.
  void close();

private:
  Block& block_;
  int n_;
  QString opener_;
  bool opened_ = false;
};

// "YES" or "NO".
QString yesNo(bool value);

}  // namespace reporter::contents
