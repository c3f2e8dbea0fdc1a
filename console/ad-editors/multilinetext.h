// A multi-line text box with a length limit, as the sheets' street and note
// boxes have it: the text is read and written with CR LF line breaks, and a
// line break counts two characters towards the limit. A stored value longer
// than the limit is shown whole (the limit then grows to its length, so
// nothing stored is cut without the user doing it).
#pragma once

#include <QPlainTextEdit>

class MultiLineText : public QPlainTextEdit {
  Q_OBJECT

public:
  MultiLineText(const QString& name, const QString& accessibleName, int maxLength, QWidget* parent);

  QString text() const;
  void setText(const QString& text);
  int maxLength() const { return maxLength_; }

private:
  void enforceLimit();
  int maxLength_;
  bool enforcing_ = false;
};
