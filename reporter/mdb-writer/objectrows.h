// How the database writer's row procedures write an object: its rows go to
// one object table with the object's two names; a procedure is a sequence
// of steps, each reading all its values before writing its rows.
//
// The error pattern: a step that fails with 0x8000500D (property not found)
// or 438 (not supported) is passed over, and so is 0x80070035 (network path
// not found) in the computer frames; any other error ends the object. The
// result is True at the end; an object ended early answers the AND of the
// rows written so far (False when none was written), after the verbose
// message naming the procedure.
#pragma once

#include "reporter/mdb-writer/reportdatabase.h"

#include "platform/com/error.h"
#include "platform/com/object.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace reporter {
class Engine;
}

namespace reporter::mdb {

// How a procedure names itself in its error message: the class in its
// first line, and the labels and breaks between the number and description.
struct ProcedureText {
  const char* name;                  // "OutputObject_User_WinNT"
  const char* numberLabel = "Number: ";
  const char* descLabel = "Desc: ";
  const char* lineBreak = "\r\n";
  const char* className = "Reporter";
};

class ObjectRows {
public:
  ObjectRows(ReportDatabase& db, int objectType, QString nameAD = {}, QString nameSAM = {});

  void setNames(const QString& nameAD, const QString& nameSAM);
  void setComputer(const QString& propertyClass, qint16 computerID);

  // One row; its result is ANDed into the object's. True when it was added.
  bool row(const QString& propertyName, const QVariant& value);
  bool result() const { return written_ && ok_; }
  bool written() const { return written_; }
  int objectType() const { return type_; }
  qint16 computerID() const { return base_.computerID; }
  ReportDatabase& database() { return db_; }

private:
  ReportDatabase& db_;
  int type_;
  // The object's names and computer, and the property of the row in hand.
  ObjectRow base_;
  bool written_ = false;
  bool ok_ = true;
};

// True for the errors a step of a row procedure passes over.
bool isPassedOver(platform::HRESULT number, bool computerFrame = false);

// Runs one step: a passed-over error ends only the step.
void step(const std::function<void()>& body, bool computerFrame = false);

// Runs a row procedure: True for a null object; otherwise body, then True;
// an error that ends the object shows the procedure's message (verbose
// mode) and answers rows.result(). cleanup runs however body ended.
bool runRowProcedure(Engine& engine, const ProcedureText& text, const platform::com::Object& object, ObjectRows& rows,
                     const std::function<void()>& body, const std::function<void()>& cleanup = {});

// The elements of a multi-valued property read whole (GetEx); none when
// the property is not set.
std::optional<QVariantList> getList(const platform::com::Object& object, const QString& property);

}  // namespace reporter::mdb
