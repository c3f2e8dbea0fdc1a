// CVR_Text: the plain-text report. The file is the banner, the header block,
// and the body: per non-empty object type a heading and one block per object.
// An object's block is built from the line kinds below, as one text, and
// written with one line write (objectsteps.h).
#pragma once

#include "reporter/walk.h"

namespace reporter {

class CVR_Text : public WalkingWriter {
public:
  explicit CVR_Text(Engine& engine);

  bool Report() override;

  // Line kinds of an object block.
  // label + ":  " + value + CR LF; an empty value leaves the label alone.
  static QString PropertyLine(const QString& label, const QString& value);
  // CR LF + heading + CR LF: an empty line, then the heading.
  static QString GroupHeadingLine(const QString& heading);
  // 80 "*" + CR LF: the last item of every block.
  static QString SeparatorLine();

  // Opens the report in the user's text editor.
  bool OpenInNotepad();

  QString objectErrorBreak() const override { return QStringLiteral("\r\n"); }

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

  bool writeBodyStart() override;
  bool writeBodyEnd() override { return true; }
  bool writeTypeHeading(qint32 type) override;
  bool letEventsRunBeforeType() const override { return false; }
  QString typeErrorMessage(const QString& typeName, const QString& description) const override;
  QString blockFrame(const platform::com::Object&) const override { return SeparatorLine(); }
};

}  // namespace reporter
