// Editing a placed flow text in the rich-text editor.
#pragma once

// Opens the flow text gEditedFlowText in the editor, modally, and writes
// what the editor returns back into the same object at its old position,
// as one undo step; "A&bbrechen" changes nothing. The colours, gradient, 3D
// effect and line spacing of new flow texts are the same afterwards. With
// gEditedFlowText 0 or below only the wait cursor and those settings are
// put back.
void EditFlowText();
