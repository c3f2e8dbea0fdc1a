// What the HTML and the text writer share: the report file and the walk over
// the ten object types with progress, cancel and the dispatch of each object
// to the writer's procedure for its class and the report's DomainMode.
//
// A writer derives from WalkingWriter, writes its frame (banner, header,
// index) and calls OutputReportBody; it gives the walk its type heading, the
// lines around the body, and its nine object procedures. The object
// procedures are where each object's block is built (objectsteps.h).
#pragma once

#include "reporter/ireporter.h"
#include "reporter/reportfile.h"

#include "platform/com/object.h"

#include <QString>

namespace reporter {

class Engine;

class WalkingWriter : public _IReporter {
public:
  explicit WalkingWriter(Engine& engine);

  Engine& engine() const { return engine_; }
  ReportFile& file() { return FileNumber; }
  qint32 objectTotal() const { return ObjectTotal; }
  qint32 itemNumber() const { return ItemNumber; }

  // The texts of the object error message that differ between the writers:
  // what stands between its first line and "Number: ".
  virtual QString objectErrorBreak() const = 0;

  // The object procedures, one per directory class and kind of domain. A
  // writer overrides each with the object's block; one it does not override
  // writes the block's frame alone (blockFrame).
  virtual bool OutputObject_User_WinNT(platform::com::Object& object);
  virtual bool OutputObject_Group_WinNT(platform::com::Object& object);
  virtual bool OutputObject_Computer_WinNT(platform::com::Object& object);
  virtual bool OutputObject_User_ActDir(platform::com::Object& object);
  virtual bool OutputObject_Group_ActDir(platform::com::Object& object);
  virtual bool OutputObject_Contact(platform::com::Object& object);
  virtual bool OutputObject_FileShare(platform::com::Object& object);
  virtual bool OutputObject_Printer(platform::com::Object& object);
  virtual bool OutputObject_Computer_ActDir(platform::com::Object& object);

protected:
  // The start of Report: clears the cancel flag and counts the objects.
  void startReport();
  // Opens the report's file (ReportOutputPath); false when it cannot be
  // written, which in verbose mode the user is told with the reason.
  bool openReport();
  // Ends a report whose frame could not be written: the file is deleted,
  // and a failed write is reported as openReport does; false.
  bool abandonReport();
  bool OutputReportBody();
  bool OutputObjectType(qint32 type);
  // Calls the object procedure for the report's DomainMode and the object's
  // upper-cased class; a class or mode without one writes nothing (True).
  bool dispatchObject(platform::com::Object& object);
  // The end of Report once the body is written: commits the file, or
  // deletes it when a cancel is still pending; true when the report stands.
  // A report that could not be written whole is deleted and reported.
  bool finishReport();

  // The writer's own parts of the walk.
  virtual bool writeBodyStart() = 0;
  virtual bool writeBodyEnd() = 0;
  virtual bool writeTypeHeading(qint32 type) = 0;
  virtual bool letEventsRunBeforeType() const = 0;
  virtual void afterObject() {}
  // The message for an error in the per-type loop outside the object
  // procedures.
  virtual QString typeErrorMessage(const QString& typeName, const QString& description) const = 0;
  // An object's block without its content: what it opens and closes with.
  virtual QString blockFrame(const platform::com::Object& object) const = 0;

  Engine& engine_;
  ReportFile FileNumber;
  qint32 ObjectTotal = 0;
  qint32 ItemNumber = 0;

private:
  void tellFileFailure();
};

}  // namespace reporter
