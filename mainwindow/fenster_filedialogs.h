// The main window's file dialogs: the image export dialog and the save
// options dialog of the menus, and the dialogs the drawing readers show.
#pragma once

// "&Als Bild oder für's Web speichern...": the transient dialog "bilddialog".
void AlsBildSpeichern1Click();
// "&Speichern..." of the options menu: the transient dialog "speicherung";
// the main window then takes the stored save options over.
void Speichern1Click();
