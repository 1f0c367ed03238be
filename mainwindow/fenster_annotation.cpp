// The texts and dimensions as the main window reaches them.
#include "mainwindow/fenster_annotation.h"

#include "annotation/flowtextedit.h"
#include "annotation/flowtextreflow.h"
#include "annotation/modal.h"
#include "annotation/richtexteditor.h"
#include "editing/objectinfo.h"
#include "mainwindow/Fenster_Unit.h"
#include "mainwindow/commandicons.h"
#include "mainwindow/dialogs.h"
#include "mainwindow/optionpanels.h"

void InstallAnnotationCommands() {
  gEditFlowText = EditFlowText;
  gShowAnnotationHelp = ShowHelpTopic;
  gTextEditorButtonIcon = CommandIcon;
}

void TFenster::ReflowTypedText(int16_t fontHeight, const std::string& fontName) {
  ::ReflowTypedText(fontHeight, fontName);
}

// A save while a text is typed: the text panel's height and angle are
// brought into their ranges and the typed text takes the panel's font.
void TFenster::DrawingFileSaved() { ReformatTypedText(*this); }
