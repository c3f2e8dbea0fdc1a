// The computer sections of the database writer: each writes one part of a
// computer's inventory into its detail table as one batch, which reaches the
// file only when the section has run to its end.
#pragma once

#include "reporter/mdb-writer/objectrows.h"

namespace reporter::mdb {

struct RowContext;

// What the frame hands each section.
struct ComputerIdentity {
  QString computerName;
  QString objectNameAD;
  QString objectNameSAM;
  qint16 computerID = 0;
};

using ComputerSection = bool (*)(RowContext& c, ObjectRows& rows, ComputerIdentity& id);

bool OutputComputer_GeneralInfo(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Services(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Devices(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Shares(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Printers(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Tasks(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Drives(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_Software(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_NetDevices(RowContext& c, ObjectRows& rows, ComputerIdentity& id);
bool OutputComputer_StartupPrograms(RowContext& c, ObjectRows& rows, ComputerIdentity& id);

}  // namespace reporter::mdb
