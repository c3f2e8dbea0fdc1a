// The main window's commands that the list events and the keys run.
#include "main-window/frmmain.h"

void frmMain::tvMain_Expand(const QString&) {}

void frmMain::tvMain_NodeClick(const QString& nodeKey) { LastContainerOpened = nodeKey; }
