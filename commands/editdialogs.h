// The dialogs the edit and selection menus open but other modules own: the
// group choice "Gruppe auswählen" (for "&Gruppe...") and "Eigenschaften
// ersetzen". The owning module installs its entry here when the program
// starts; until then the command does nothing.
#pragma once
#include <string>

// Shows the group choice dialog modally with the names of the drawing's
// top-level groups; true with the chosen name in `name` ("Wand" as shown).
inline bool (*gChooseGroupDialog)(std::string& name) = nullptr;
// Shows "Eigenschaften ersetzen" modally; the dialog applies its changes.
inline void (*gReplacePropertiesDialog)() = nullptr;

// "&Gruppe...": asks for a group name and selects every visible top-level
// group of that name ("Wand" stands for the wall groups "Mauerlinien").
// False when no name was chosen.
bool SelectGroupsByChosenName();
