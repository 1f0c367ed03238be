// The main window's side of the object information dialogs: their forms are
// created by name as the window's transient dialog, and their help buttons
// open the help topics.
#pragma once

// Installs the services above; the main window calls it once it exists.
void InstallObjectInformation();
