// The values the pickers of one thread and the picker window share.
#pragma once

#include "platform/com/object.h"

#include <QPointer>
#include <QString>

class frmMain;

namespace unitscope::modMain {

struct SharedValues {
  QString chosenName, chosenPath;   // what OUName and OUPath give back
  QString applicationName;          // the title of every message of the component
  QString domainController;         // as the caller gives it ("\\" and the server name)
  QString domain;                   // NetBIOS name; the tree follows the controller alone
  platform::com::Object dirbridge;  // Dirbridge, while a window lives
  QPointer<frmMain> pickerWindow;
};

// This thread's values.
SharedValues& shared();

// Creates Dirbridge into the shared values; when it cannot be created they
// keep none and the look-ups come back empty.
void CreateDirbridgeObject();
void ReleaseDirbridgeObject();

}  // namespace unitscope::modMain
