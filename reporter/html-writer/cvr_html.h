// CVR_HTML: the HTML report page. The page is the document start with its
// style sheet, the header table, the report index (one link per object,
// four to a row), and the body table: per non-empty object type a heading,
// then per object its block and a spacer row. An object's block is built
// from the row and cell builders below, as one text, and written with one
// line write (objectsteps.h).
//
// Every value a builder places into the page is escaped (htmltext.h); the
// labels and headings the builders take are the report's own texts.
#pragma once

#include "reporter/walk.h"

#include <QVariant>

namespace reporter {

class CVR_HTML : public WalkingWriter {
public:
  explicit CVR_HTML(Engine& engine);

  bool Report() override;

  static QString OutputStyleSheet();

  // The row and cell builders of object blocks.
  // The block's first row: the object's name, its anchor (the ADsPath) and
  // "(REPORT ITEM n OF total)".
  QString ObjectHeaderRow(const platform::com::Object& object) const;
  static QString ObjectSeparatorRow();
  static QString NbspRun(qint16 count);
  // One cell of a three-cell row: label + ":&nbsp;&nbsp;" + the value's text
  // (a Boolean as YES or NO; under the label "Name" without "cn=" and "$";
  // an empty text as "&nbsp;"). Raises com::Error for a value that has no
  // text (Null, an array, an object).
  static QString PropertyRow(const QString& label, const QVariant& value);
  // A third of the row's width in percent (100 / 3), as the locale writes it.
  static const QString& thirdOfWidth();
  static QString PropertyGroupRow(const QString& text);
  // The four fixed section headings (0 security, 1 directory, 2 general,
  // 3 terminal server); any other index gives nothing.
  static QString PropertyGroupLabelRow(qint32 index);
  static QString StyleAttribute(const QString& colour, const QString& fontFamily, qint16 fontSize, const QString& fontWeight, float textIndent);

  // The index cell of an object; rows of four cells, the last cell of a
  // type filling its row.
  QString IndexEntryCell(const platform::com::Object& object, bool lastOfType);

  bool OpenInBrowser();

  QString objectErrorBreak() const override { return QStringLiteral("\r\n\r\n"); }

  // The object procedures (reporter/contents/).
  bool OutputObject_User_WinNT(platform::com::Object& object) override;
  bool OutputObject_Group_WinNT(platform::com::Object& object) override;
  bool OutputObject_Computer_WinNT(platform::com::Object& object) override;
  bool OutputObject_User_ActDir(platform::com::Object& object) override;
  bool OutputObject_Group_ActDir(platform::com::Object& object) override;
  bool OutputObject_Contact(platform::com::Object& object) override;
  bool OutputObject_FileShare(platform::com::Object& object) override;
  bool OutputObject_Printer(platform::com::Object& object) override;
  bool OutputObject_Computer_ActDir(platform::com::Object& object) override;

private:
  bool OutputReportHeader();
  bool OutputReportIndex();

  bool writeBodyStart() override;
  bool writeBodyEnd() override;
  bool writeTypeHeading(qint32 type) override;
  bool letEventsRunBeforeType() const override { return true; }
  void afterObject() override;
  QString typeErrorMessage(const QString& typeName, const QString& description) const override;
  QString blockFrame(const platform::com::Object& object) const override { return ObjectHeaderRow(object) + ObjectSeparatorRow(); }

  qint32 CellCount = 0;
};

}  // namespace reporter
