/*
 * Turns cells, headings and separators into either table rows or text lines, depending on whether
 * the Block holds an HTML writer. PackedList sits on top and counts cells, so that callers can add
 * values one at a time and still get rows of three. Its pad() and close() look at the end of the
 * text written so far, not only at the count.
 */
#include "reporter/contents/block.h"

#include "reporter/cvr_text.h"
#include "reporter/html-writer/cvr_html.h"
#include "reporter/html-writer/htmltext.h"
#include "reporter/modmain/valuetext.h"

namespace reporter::contents {

void Block::header(const platform::com::Object& object) {
  if (html_) out_ += html_->ObjectHeaderRow(object);
}

void Block::sectionLabel(qint32 index, const QString& textLiteral) {
  out_ += html_ ? CVR_HTML::PropertyGroupLabelRow(index) : textLiteral;
}

void Block::group(const QString& title, const QString& textLiteral) {
  out_ += html_ ? CVR_HTML::PropertyGroupRow(title) : textLiteral;
}

void Block::valueGroup(const QString& value, const QString& textLiteral) {
  // Escaped here because group() passes its title on unchanged.
  out_ += html_ ? CVR_HTML::PropertyGroupRow(html::escape(value)) : textLiteral;
}

QString Block::line(const Cell& c) {
  return c.textPrefix.value_or(c.label + QStringLiteral(":  ")) + c.textValue.value_or(c.value) + kCrLf;
}

void Block::cell(const Cell& c) { out_ += html_ ? CVR_HTML::PropertyRow(c.label, c.value) : line(c); }

void Block::row(const QString& opener, std::initializer_list<Cell> cells, const QString& end) {
  html(opener);
  for (const Cell& c : cells) cell(c);
  html(end);
}

void Block::separator() { out_ += html_ ? CVR_HTML::ObjectSeparatorRow() : CVR_Text::SeparatorLine(); }

void PackedList::open() {
  // The count is tested too, for a list constructed with cells already in the caller's row.
  if (opened_ || n_ > 0) return;
  block_.html(opener_);
  opened_ = true;
}

void PackedList::add(const Cell& c) {
  open();
  block_.cell(c);
  if (++n_ == 3) {
    block_.html(QStringLiteral("</TR>"));
    n_ = 0;
    opened_ = false;
  }
}

void PackedList::pad(const QString& fillerStart) {
  if (!block_.isHtml() || block_.endsWithRowEnd()) return;
  // With one cell in the row the span is 2, and with a row opened but still empty it is 3.
  block_.html(fillerStart + QString::number(3 - n_) + QStringLiteral(">&nbsp;</TD></TR>"));
  n_ = 0;
  opened_ = false;
}

void PackedList::close() {
  if (!block_.isHtml() || block_.endsWithRowEnd()) return;
  block_.html(QStringLiteral("</TR>"));
  n_ = 0;
  opened_ = false;
}

QString yesNo(bool value) { return modMain::BooleanToYesNo(value, modMain::tcsUpper); }

}  // namespace reporter::contents
