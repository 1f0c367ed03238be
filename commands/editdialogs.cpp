// "&Gruppe..." over the group choice dialog (see editdialogs.h).
#include "commands/editdialogs.h"

#include "commands/selectioncommands.h"
#include "kernel/host.h"

bool SelectGroupsByChosenName() {
  if (!gChooseGroupDialog) return false;
  Host().clr();
  Host().HideVertexGrips();
  std::string name;
  if (!gChooseGroupDialog(name) || name.empty()) return false;
  // The choice dialog shows the wall groups as "Wand".
  if (name == "Wand") name = "Mauerlinien";
  SelectGroupsNamedCommand(name.c_str());
  return true;
}
