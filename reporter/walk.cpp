/*
 * Walks the bound objects of a report type by type and hands each to the output procedure that
 * fits its class and the domain mode, leaving the format to the derived writers. A report starts
 * by resetting the counters and opening the file, then the body is walked, and finally the file is
 * committed or discarded. The engine's CancelRequested flag ties the steps together: the progress
 * window raises it while events run, the object loop asks about it, and the last step reads it to
 * decide the file's fate. Problems with one type are reported and the walk goes on.
 */
#include "reporter/walk.h"

#include "platform/world/readbatch.h"

#include "reporter/engine.h"
#include "reporter/modmain/propertyread.h"
#include "reporter/modmain/requestnames.h"
#include "reporter/objectsteps.h"
#include "reporter/progress/frmmain.h"

#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QCoreApplication>

namespace reporter {

namespace {
// The walk runs without returning to the event loop, so a click on Cancel or a repaint can get in
// just where this is called.
void letEventsRun() { QCoreApplication::processEvents(); }
}  // namespace

WalkingWriter::WalkingWriter(Engine& engine) : engine_(engine) {}

void WalkingWriter::startReport() {
  // A request left from an earlier run would otherwise cancel this one at its first object.
  engine_.CancelRequested = false;
  ObjectTotal = modMain::GetTotalObjectCount(ReportObjects_.get());
  ItemNumber = 0;
}

bool WalkingWriter::openReport() {
  if (FileNumber.open(engine_.settings.ReportOutputPath)) return true;
  tellFileFailure();
  return false;
}

bool WalkingWriter::abandonReport() {
  // The file is discarded first and the user told afterwards, and only if the file itself failed.
  // The result is false on each path, so a caller can return it directly.
  FileNumber.discard();
  if (FileNumber.failed()) tellFileFailure();
  return false;
}

void WalkingWriter::tellFileFailure() {
  // Silent runs show no box; the caller still learns of the failure from its return value.
  if (!engine_.verbose()) return;
  engine_.MsgBox(QStringLiteral("The report could not be written to the file:\r\n") + engine_.settings.ReportOutputPath +
                     QStringLiteral("\r\n\r\n") + FileNumber.errorString(),
                 platform::ui::vbExclamation);
}

bool WalkingWriter::OutputReportBody() {
  // The outcome is kept rather than acted on at once: the types are still walked, and it joins the
  // final result.
  bool ok = writeBodyStart();
  for (qint32 type = 1; type <= TypeCollections::Count(); ++type) {
    if (letEventsRunBeforeType()) letEventsRun();
    // A type that fails does not change the result of the body; the user is told, if verbose, and
    // the next type follows. A cancelled type usually returns true, so the loop goes on and the
    // next type with objects asks again.
    if (OutputObjectType(type)) continue;
    if (engine_.CancelRequested) return false;
    if (engine_.verbose())
      engine_.MsgBox(QStringLiteral("An Error occurred while attempting to output to file \r\nobjects of type: ") + modMain::GetObjectTypeName(type),
                     platform::ui::vbOKOnly);
  }
  // The end is written first and the earlier outcome looked at second, because the other order
  // would skip writeBodyEnd after a failed start.
  return writeBodyEnd() && ok;
}

bool WalkingWriter::OutputObjectType(qint32 type) {
  // No collections, or an empty one, counts as success and leaves no heading in the report.
  if (!ReportObjects_) return true;
  const ObjectTypeCollection& collection = ReportObjects_->item(type);
  if (collection.empty()) return true;
  bool result = true;
  try {
    if (!writeTypeHeading(type)) return false;
    const QString typeName = modMain::GetObjectTypeName(type).toUpper();
    // The collection is const while the output procedures take a non-const reference, so the loop
    // works on its own copy of the Object.
    for (platform::com::Object object : collection) {
      letEventsRun();
      if (engine_.CancelRequested) {
        const int answer = engine_.MsgBox(QStringLiteral("Please confirm that you wish to cancel."), platform::ui::vbYesNo | platform::ui::vbQuestion);
        // The flag stays set on Yes, which is how finishReport later knows to discard the file. On
        // No it is cleared, so the question returns only after another click.
        if (answer == platform::ui::vbYes) return result;
        engine_.CancelRequested = false;
      }
      // Raised before the object is shown and written, so the first object is number 1 and the
      // last equals the total.
      ++ItemNumber;
      engine_.progressWindow().ShowProgress(ItemNumber, ObjectTotal, typeName + QLatin1Char('\\') + object.get(QStringLiteral("Name")).toString());
      {
        // The braces end the batch once the object has been dispatched, before its properties are
        // released and afterObject runs.
        const platform::world::ReadBatch batch;
        // The call stands left of the && so that an object is still written after an earlier one
        // has failed; the failure remains in the result.
        result = dispatchObject(object) && result;
      }
      modMain::releaseProperties(object);
      afterObject();
    }
  } catch (const platform::com::Error& e) {
    // An error that reaches this point, such as an unreadable Name or Class, ends the type: its
    // remaining objects are skipped, and the result is what the objects before it made it.
    if (engine_.verbose()) engine_.MsgBox(typeErrorMessage(modMain::GetObjectTypeName(type), e.description), platform::ui::vbExclamation);
  }
  return result;
}

bool WalkingWriter::dispatchObject(platform::com::Object& object) {
  // Compared in upper case, so the spelling of the class by the provider does not matter.
  const QString objectClass = object.get(QStringLiteral("Class")).toString().toUpper();
  const qint32 mode = engine_.settings.DomainMode;
  if (mode == dmComputer || mode == dmWorkgroup || mode == dmNT4) {
    if (objectClass == QLatin1String("USER")) return OutputObject_User_WinNT(object);
    if (objectClass == QLatin1String("GROUP")) return OutputObject_Group_WinNT(object);
    if (objectClass == QLatin1String("COMPUTER")) return OutputObject_Computer_WinNT(object);
  } else if (mode == dmWin2K_Mixed || mode == dmWin2K_Native) {
    if (objectClass == QLatin1String("USER")) return OutputObject_User_ActDir(object);
    if (objectClass == QLatin1String("GROUP")) return OutputObject_Group_ActDir(object);
    if (objectClass == QLatin1String("CONTACT")) return OutputObject_Contact(object);
    if (objectClass == QLatin1String("VOLUME")) return OutputObject_FileShare(object);
    if (objectClass == QLatin1String("PRINTQUEUE")) return OutputObject_Printer(object);
    if (objectClass == QLatin1String("COMPUTER")) return OutputObject_Computer_ActDir(object);
  }
  // A class with no procedure in the current mode, such as a contact under NT 4, is passed over
  // without counting as a failure.
  return true;
}

namespace {

// Runs the frame through the same error handling as a full procedure, so a writer that does not
// override a procedure still puts out a block for the object.
bool frameOnly(WalkingWriter& writer, const char* procedure, const platform::com::Object& object, const QString& frame) {
  return runObjectProcedure(writer, procedure, object, OnObjectError::WriteNothing, [&](QString& block) { block += frame; });
}

}  // namespace

// The stringised name is what the error handling receives as the procedure's name. The frame is
// built before runObjectProcedure is entered, so an empty object is tested here and gets an empty
// frame instead of being passed to blockFrame.
#define CORVANA_FRAME_ONLY(procedure)                                             \
  bool WalkingWriter::procedure(platform::com::Object& object) {                  \
    return frameOnly(*this, #procedure, object, object ? blockFrame(object) : QString()); \
  }
// These are the defaults behind dispatchObject; a writer overrides those for which it has details
// to show, as a step-by-step text writer does for NT users.
CORVANA_FRAME_ONLY(OutputObject_User_WinNT)
CORVANA_FRAME_ONLY(OutputObject_Group_WinNT)
CORVANA_FRAME_ONLY(OutputObject_Computer_WinNT)
CORVANA_FRAME_ONLY(OutputObject_User_ActDir)
CORVANA_FRAME_ONLY(OutputObject_Group_ActDir)
CORVANA_FRAME_ONLY(OutputObject_Contact)
CORVANA_FRAME_ONLY(OutputObject_FileShare)
CORVANA_FRAME_ONLY(OutputObject_Printer)
CORVANA_FRAME_ONLY(OutputObject_Computer_ActDir)
#undef CORVANA_FRAME_ONLY

bool WalkingWriter::finishReport() {
  // The request is used up here: the file goes, the flag is cleared and the report counts as not
  // finished, with no failure message. Otherwise the report stands or falls with the commit, whose
  // failure is told to the user.
  if (engine_.CancelRequested) {
    FileNumber.discard();
    engine_.CancelRequested = false;
    return false;
  }
  if (FileNumber.commit()) return true;
  tellFileFailure();
  return false;
}

}  // namespace reporter
