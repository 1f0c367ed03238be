// The file dialogs of FILEOPEN, replaceable so that tests answer them.
#pragma once
#include <string>

// Shows the open (reading) or save dialog with title, start folder, file
// name and filter ("Text|*.txt"); true and the chosen path when confirmed.
using TMacroFileDialog = bool (*)(bool reading, const std::string& title,
                                  const std::string& folder, const std::string& name,
                                  const std::string& filter, std::string& chosen);
bool DefaultMacroFileDialog(bool reading, const std::string& title, const std::string& folder,
                            const std::string& name, const std::string& filter,
                            std::string& chosen);
inline TMacroFileDialog gMacroFileDialog = DefaultMacroFileDialog;

// Closes the macro's file for writing, which only now takes its name; when
// it could not be written whole the user is told why, and an older file of
// that name stays as it was.
void CloseMacroWriteFile();
