// What the main window hands to the texts and dimensions: the flow-text
// editing command behind the selection tool's double click and the
// information command.
#pragma once

void InstallAnnotationCommands();
