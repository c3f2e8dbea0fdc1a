#include "netcontrol/lanbridge.h"

// The browse-list cursor of EnumServers starts empty; the other enumerations
// keep process-wide state of their own.
CLanbridgeCtrl::CLanbridgeCtrl(QObject* parent) : QObject(parent) {}

// Releases the instance's browse list (the state's own destructor).
CLanbridgeCtrl::~CLanbridgeCtrl() = default;
