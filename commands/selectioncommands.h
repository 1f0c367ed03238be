// The selection commands of the menu "Auswahl" and the selecting items of
// "&Bearbeiten": select all, deselect, invert, the active layer or sub-layer,
// groups by name, every visible object of one kind or property, deselecting
// one kind or all but one, deleting every visible object of one kind, and
// cycling through the objects under the cursor. The selecting routines are
// the kernel's; the commands pick one, then show the result.
#pragma once
#include <cstdint>

// One kind of object as the four kind submenus offer it: the stem of the
// item names, the captions in "A&uswahl aller sichtbaren", "Auswahl aufheben
// für alle", "Auswahl aufheben außer für alle" and "Löschen aller
// sichtbaren", and the kernel routines that select, deselect and keep it.
struct TSelectionKind {
  const char* stem;
  const char* selectCaption;
  const char* deselectCaption;
  const char* keepOnlyCaption;
  const char* deleteCaption;
  void (*selectVisible)();
  void (*deselect)();
  void (*keepOnly)();
};
inline constexpr int kSelectionKindCount = 14;
extern const TSelectionKind kSelectionKinds[kSelectionKindCount];

// The end of every selecting command: extents, marking rectangle, frame and
// redraw (full or only around the selection), then the selection tool.
void SelectEnd(bool fullRedraw);
// "&Gruppe...": chooses a name and selects every visible group of it.
void SelectGroupByNameCommand();

// "&Alles".
void SelectAllCommand();
// "Auswahl auf&heben".
void DeselectCommand();
// "Auswahl &umkehren".
void InvertSelectionCommand();
// "Aktive &Ebene" and "A&ktive Unterebene".
void SelectActiveLayerCommand();
void SelectActiveSubLayerCommand();
// "&Wände", "F&enster", "Türe&n": the visible groups of that name.
void SelectGroupsNamedCommand(const char* groupName);
// A select-visible item (of a kind or a property): the routine's result
// replaces the selection.
void SelectVisibleCommand(void (*routine)());
// An item of "Auswahl aufheben für alle" or "Auswahl aufheben außer für alle".
void ChangeSelectionByKindCommand(void (*routine)());
// An item of "Löschen aller sichtbaren": selects the kind and deletes it in one undo step.
void DeleteVisibleCommand(void (*routine)());
// "Nächstes Objekt suchen" (F9): the next of the objects the last pick met
// under the cursor becomes the selected object.
void NextObjectCommand();
