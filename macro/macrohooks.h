// What the macro commands ask of the main window beyond the kernel's host:
// the main window installs these; without a window they do nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The pen boxes show gCurrentPen, the line-style boxes gCurrentLineStyle.
inline std::function<void()> gMacroShowCurrentPen;
inline std::function<void()> gMacroShowCurrentLineStyle;
// Shows a text in the hint panel Hintpanel, sized to the text.
inline std::function<void(const std::string&)> gMacroShowHint;
inline std::function<void()> gMacroHideHint;

// During macro point input (mode 39) a line to the reference point follows the cross.
inline uint8_t gMacroLineToReference = 0;

// Enables or disables the main window's abort button MakroAbbruchbutton
// (disabled while a macro's own dialog is shown).
inline std::function<void(bool)> gMacroEnableAbortButton;
// Shows or hides the macro panel Makropanel ("Makro läuft..." with the
// abort button); it is shown before the window's controls are locked for a
// run and hidden after they are unlocked.
inline std::function<void(bool)> gMacroShowMacroPanel;

// In context-help mode a command of the user macro menus shows its help
// topic and ends the mode instead of running: true when it did so.
inline std::function<bool(int)> gMacroMenuHelpShown;
