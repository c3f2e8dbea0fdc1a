// Registers the services, devices, sessions and open resources, network
// speed, shares, shutdown and message windows with the main window's ping
// gate (main-window/computerwindows.h), each under its operation code.
#pragma once

namespace computeradmin {

void registerAdminWindows();

}  // namespace computeradmin
