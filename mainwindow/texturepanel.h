// The turn of new textures, "Drehen:" (FSpinEdit18) on the texture panel:
// the typed angle is taken in quarter turns. Added after the catalogues.
#pragma once

class TFenster;

void BuildTextureTurnField(TFenster& w);
