// The console's start-up and its settings.
#pragma once

#include <QStringList>

namespace modMain {

// Starts the console in the current context (consolecontext.h): reads the
// command line (the arguments after the program name), opens the world,
// reads the settings and shows the main window. On failure it tells the user
// why in a message box and answers false.
bool Main(const QStringList& arguments);

// Reads every value of the product key into console().settings, in order.
// On the way it builds the add-on and Tools menus (which loads the main
// window) and gives the ping TTL to the main window's ping control.
void LoadSettings();

}  // namespace modMain
