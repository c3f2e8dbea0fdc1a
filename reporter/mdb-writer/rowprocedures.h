// The database writer's row procedures: one per directory class and kind of
// domain, each writing one object's name/value rows into its object table
// (and a computer's detail rows into the detail tables). Each answers True
// for a null object and at its end; an object ended by an error answers the
// AND of the rows written so far (objectrows.h).
#pragma once

#include "reporter/mdb-writer/reportdatabase.h"

#include "platform/com/object.h"

namespace reporter {
class Engine;
}

namespace reporter::mdb {

struct RowContext {
  Engine& engine;
  ReportDatabase& db;
};

bool OutputObject_User_WinNT(RowContext& c, const platform::com::Object& user, int objectType);
bool OutputObject_Group_WinNT(RowContext& c, const platform::com::Object& group, int objectType);
bool OutputObject_User_ActDir(RowContext& c, const platform::com::Object& user, int objectType);
bool OutputObject_Group_ActDir(RowContext& c, const platform::com::Object& group, int objectType);
bool OutputObject_Contact(RowContext& c, const platform::com::Object& contact);
bool OutputObject_FileShare(RowContext& c, const platform::com::Object& share);
bool OutputObject_Printer(RowContext& c, const platform::com::Object& printer);
bool OutputObject_Computer_WinNT(RowContext& c, const platform::com::Object& computer);
bool OutputObject_Computer_ActDir(RowContext& c, const platform::com::Object& computer);

}  // namespace reporter::mdb
