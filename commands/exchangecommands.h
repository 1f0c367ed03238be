// The file menu's commands of the Orlek title-block import and the plan
// export, and the symbol menu's converter with the item that reveals it.
#pragma once

// "&Importieren" > "Orlek Schriftfeld...".
void OrlekSchriftfeld1Click();
// "E&xportieren als" > "Plan...".
void Pla1Click();
// "&Symbole" > "Konvertieren...".
void Konvertieren1Click();
