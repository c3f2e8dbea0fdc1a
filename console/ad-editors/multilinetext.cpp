/*
 * Keeps a text box within a limit counted in CR LF characters, although Qt holds each line break
 * as a single LF.
 */
#include "console/ad-editors/multilinetext.h"

MultiLineText::MultiLineText(const QString& name, const QString& accessibleName, int maxLength, QWidget* parent)
    : QPlainTextEdit(parent), maxLength_(maxLength) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(this, &QPlainTextEdit::textChanged, this, &MultiLineText::enforceLimit);
}

QString MultiLineText::text() const { return toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")); }

void MultiLineText::setText(const QString& text) {
  QString plain = text;
  plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // "a", CR LF, "b" is 3 characters in Qt and counts as 4. The limit is raised before
  // setPlainText, whose textChanged signal would otherwise cut the stored value.
  const int stored = int(plain.size() + plain.count(QLatin1Char('\n')));
  if (stored > maxLength_) maxLength_ = stored;
  setPlainText(plain);
}

void MultiLineText::enforceLimit() {
  if (enforcing_) return;
  QString plain = toPlainText();
  int length = int(plain.size() + plain.count(QLatin1Char('\n')));
  if (length <= maxLength_) return;
  // setPlainText below signals textChanged again; the flag stops that second entry.
  enforcing_ = true;
  while (length > maxLength_ && !plain.isEmpty()) {
    // Cuts from the end, taking 2 off the count for a line break.
    length -= plain.endsWith(QLatin1Char('\n')) ? 2 : 1;
    plain.chop(1);
  }
  setPlainText(plain);
  moveCursor(QTextCursor::End);
  enforcing_ = false;
}
