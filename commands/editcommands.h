// The edit commands on the selection: delete, duplicate, drawing order,
// align, mirror, group and ungroup, fix. Each takes its undo copy, calls one
// operation of the kernel and redraws; delete and duplicate also edit the
// vertex list of the single object whose vertices the selection tool drags.
#pragma once
#include <cstdint>

// The name a group gets when no name is asked for.
inline constexpr const char* kUnnamedGroup = "unbenannte Gruppe";

// "&Löschen".
void DeleteCommand();
// "D&uplizieren....".
void DuplicateCommand();
// "Nach &vorne bringen" (toFront) and "Nach &hinten bringen"; a selection
// that cuts a group apart asks first. False when the user said No.
bool ReorderCommand(bool toFront);
// "Au&srichten": code 1 left, 2 top, 3 right, 4 bottom, 5 centred
// horizontally, 6 centred vertically; 7 centred about the middle (5 then 6).
void AlignCommand(uint8_t code);
// "S&piegeln" > "&Mit Kopie" and "&Ohne Kopie": arms the mirror tool, which
// takes the two points of the axis.
void MirrorCommand(bool withCopy);
// Groups the selection as an unnamed group; the selection is cleared.
void GroupUnnamedCommand();
// "Gruppieren" and its tool button and context item: with "Gruppen mit
// Namen" ticked (or, unticked, with Ctrl held) the name dialog, else a group
// named "unbenannte Gruppe".
void GroupSelectionCommand();
// "Gruppe auflösen" (subgroups false) and "... inkl. Untergruppen".
void UngroupCommand(bool subgroups);
// "&Fixieren" and "Fixierung auf&heben".
void FixCommand();
void ReleaseFixingsCommand();

// A click on the undo or redo counter: with more than 10 undo steps, asks
// whether to drop the older ones and keeps only the last 10 on Yes.
void CompactUndoCommand();
// The slider "Undospeichereinstellung": position 1 keeps 100 undo steps,
// 2 keeps 50 and 3 keeps 10.
void SetUndoDepthCommand(int position);
// The slider position that shows the undo limit (1 when it is none of the three).
int UndoDepthPosition();
