// The drawing modes: one number per interactive tool, held in gDrawingMode.
// Tool buttons, menu commands, keys and the tool units set it; the mouse and
// key dispatch hands every click to the tool unit whose range holds it. The
// numbers are fixed (macros and the remembered tool of each group store
// them), so the constants keep them; the comments quote the German name of
// the button or command that sets the mode.
#pragma once
#include <cstdint>

enum TDrawingMode : uint16_t {
  kModeNone = 0,  // no tool: clicks reach no tool unit

  // Line and curve tools.
  kModeLine = 1,                  // "Linie ", "Mehrfachlinie"
  kModeCircle = 2,                // "Kreis über Mittelpunkt und Radius"
  kModeRectangle = 3,             // "Rechteck"
  kModeEllipse = 4,               // "Ellipse über Mittelpunkt und Radien"
  kModeArcCcw = 5,                // "Kreisbogen im Gegenuhrzeigersinn"
  kModeEllipseArcCcw = 6,         // "Ellipsenbogen im Gegenuhrzeigersinn"
  kModeLineOrthogonal = 7,        // "Linie " with its second picture: axis directions only
  kModePolyline = 8,              // "Polygonzug ", "Mehrfachpolygonzug offen/geschlossen"
  kModeBezier = 10,               // "Bézierkurve"
  kModeArcCw = 11,                // "Kreisbogen im Uhrzeigersinn"
  kModeEllipseArcCw = 12,         // "Ellipsenbogen im Uhrzeigersinn"
  kModeArcThreePoints = 14,       // "Kreisbogen durch drei Punkte"
  kModeCircleThreePoints = 15,    // "Kreis durch drei Punkte"
  kModeSpline = 25,               // "Spline definiert über Steuerungspunkte",
                                  // "Spline durch Punkte"
  kModeCircleTwoPoints = 26,      // "Kreis über zwei Punkte"
  kModeEllipseInRectangle = 28,   // "Ellipse durch  umschreibendes Rechteck"
  kModeSpare29 = 29,              // in the line tools' range; set by no command
  kModeRegularPolygon = 36,       // "Vieleck mit n Ecken "
  kModeMacroPoint = 39,           // a macro waits for a point
  kModeFreehand = 40,             // "Freihandlinie": the main window captures the stroke

  // Area tools.
  kModeAreaPolygon = 9,             // "Polygon"
  kModeAreaRectangle = 16,          // "Rechteck"
  kModeAreaCircle = 17,             // "Vollkreis"
  kModeAreaEllipse = 18,            // "Ellipse"
  kModeAreaArc = 19,                // "Bogen"
  kModeSpare20 = 20,                // in the area tools' range; set by no command
  kModeAreaEllipseArc = 21,         // "Ellipsenbogen"
  kModeSpare22 = 22,                // in the area tools' range; set by no command
  kModeAreaRing = 23,               // "Ring"
  kModeAreaRingSegment = 24,        // "Ringsegment"
  kModeAreaCircleThreePoints = 30,  // "Kreis durch drei Punkte"
  kModeAreaArcThreePoints = 31,     // "Bogen durch drei Punkte"
  kModeSpare32 = 32,                // in the area tools' range; set by no command
  kModeSpare33 = 33,                // in the area tools' range; set by no command
  kModeAreaBezier = 34,             // "Bézierkurve"
  kModeAreaSpline = 35,             // "Spline definiert über  Steuerungspunkte ",
                                    // "Spline durch Punkte"
  kModeAreaRegularPolygon = 37,     // "Vieleck"
  kModeAreaCircleSegment = 38,      // "Kreissegment durch drei Punkte"

  // Selection tool and its drags.
  kModeSelect = 100,              // "Markieren"
  kModeZoom = 107,                // "Auschnitt vergrößern" and the other zoom buttons
  kModeSpare108 = 108,            // in the selection tool's range; set by no command
  kModeSpare109 = 109,            // exempted by the move handler; set by no command
  kModeGripLeftBottom = 110,      // frame grip drags
  kModeGripLeftTop = 111,
  kModeGripRightBottom = 112,
  kModeSpare113 = 113,            // between the grips; set by no command
  kModeGripRightTop = 114,
  kModeGripTopMiddle = 115,       // the middles of the horizontal edges
  kModeGripBottomMiddle = 116,
  kModeGripLeftMiddle = 117,      // the middles of the vertical edges
  kModeGripRightMiddle = 118,
  kModeMoveSelection = 119,       // the selection dragged by its inside; symbol drops
  kModeDoubleClick = 120,         // information dialog of the object under a double click
  kModePickColour = 130,          // "Farbe aus&wählen"
  kModePickProperties = 131,      // "&Eigenschaften auswählen "
  kModeSetOrigin = 132,           // "Ursprung setzen", "Rasterursprung setzen", ...
  kModeSpare133 = 133,            // in the selection tool's range; set by no command
  kModeSetReferencePoint = 134,   // "Referenzpunkt setzen"
  kModeRotateCoordinates = 135,   // "Koordinatensystem drehen" (line tools)
  kModeFenceSelect = 139,         // "Polygonförmig markieren", "Auswahl polygonförmig erweitern"
  kModeTransferAttributes = 140,  // "Eigenschaften übertragen"
  kModePixelFill = 141,           // "Flächen füllen (pixelbasiert)"
  kModeRotateParallel = 142,      // "Paralleldrehen zu Referenzlinie"
  kModeSelectAllOfKind = 143,     // while a command selects all objects of one kind

  // Modify tools.
  kModeTrimLines = 101,         // "Linien trimmen (erste)", "(beide)", "Mehrere Linien trimmen"
  kModeFillet = 102,            // "Abrunden, ..."
  kModeChamfer = 103,           // "Befasen, ..."
  kModeTrimLineAtArc = 104,     // "Linie an Kreis/Ellipse trimmen"
  kModeTrimArcs = 105,          // "Kreise trimmen (ersten)", "Kreise trimmen (beide)"
  kModeTrimArcAtLine = 106,     // "Kreis/Ellipse an Linie trimmen"
  kModeMakeFilled = 121,        // a run of lines or a curve made a filled area
  kModeMakeUnfilled = 122,      // a filled curve emptied, a polygon split into lines
  kModeDivideLine = 123,        // "Linie in gleiche Segmente teilen"
  kModeSpare124 = 124,          // in the modify tools' range; set by no command
  kModeArcToCircle = 125,       // "Bogen zum Vollkreis erweitern"
  kModeEditLinePiece = 126,     // "Teilstück aus einer Linie bearbeiten"
  kModeEditArcPiece = 127,      // "Kreisausschnitt bearbeiten"
  kModeSpare128 = 128,          // in the modify tools' range; set by no command
  kModeSpare129 = 129,          // in the modify tools' range; set by no command
  kModeTrimLineAtCurve = 137,   // "Linie an Kurve trimmen"
  kModeSpare138 = 138,          // in the modify tools' range; set by no command

  // Construction tools.
  kModePerpendicular = 200,        // "Lot fällen"
  kModeParallel = 201,             // "Parallele zu einer Linie"
  kModeTangentToCircle = 202,      // "Tangente an einen Kreis"
  kModeTangentToTwoCircles = 203,  // "Tangente an zwei Kreise"
  kModeParallelogram = 204,        // "Linie zum Parallelogramm erweitern"
  kModeTangentArc = 205,           // "Tangentialer Bogen an zwei Kreise"
  kModeConcentric = 206,           // "Konzentrischer Kreis/Bogen"
  kModeLineChain = 207,            // collects a run of connected lines; set by no button
  kModeParallelAtDistance = 208,   // "Parallele zu einer Linie (Abstand fest)"
  kModeAngle = 209,                // "Winkel konstruieren"
  kModeCentreLines = 210,          // "Mittige Linie konstruieren"
  kModeCentreLinesStep2 = 211,     // the second step of 210, set by the tool itself
  kModeBisector = 212,             // "Winkelhalbierende konstruieren"
  kModeConcentricAtDistance = 213, // "Konzentrischer Bogen (Abstand fest)"

  // Measuring and dimensioning.
  kModeSpare300 = 300,             // in the measuring range; set by no command
  kModeMeasureLength = 301,        // "Strecken messen" and its variants
  kModeSpare302 = 302,             // in the measuring range; set by no command
  kModeSpare303 = 303,             // in the measuring range; set by no command
  kModeDimDiameter = 304,          // "Durchmesserbemaßung"
  kModeDimRadius = 305,            // "Radiusbemaßung"
  kModeMeasureArcLength = 306,     // "Bogenlänge messen"
  kModeArrowLength = 307,          // "Maßpfeil für Länge"
  kModeArrowRadius = 308,          // "Maßpfeil für Radius"
  kModeArrowDiameter = 309,        // "Maßpfeil für Durchmesser"
  kModeDimAngleSymbol = 310,       // "Winkelbemaßung mit Symbol"
  kModeDimChain = 311,             // "Maßkette horizontal", "vertikal", "diagonal"
  kModeMultipleDimension = 312,    // "Mehrfachbemaßung"
  kModeMeasureArea = 313,          // "Flächen messen"
  kModeLevelFinished = 314,        // "Höhe bemaßen (Fertigkonstruktion)"
  kModeLevelShell = 315,           // "Höhe bemaßen (Rohbau)"
  kModeAddDimensions = 316,        // "Maße addieren"
  kModeAutoChain = 317,            // "Automatische Maßkette"
  kModeChainToReference = 318,     // "Maßkette senkrecht zur Referenzlinie"
  kModeDimAngleArc = 319,          // "Winkelbemaßung mit Bogen"

  // Gradient tools.
  kModeGradientLinear = 400,       // "Linearer Farbverlauf"
  kModeGradientRectangle = 401,    // "Rechteckiger Farbverlauf"
  kModeGradientPolygon = 402,      // "Polygonförmiger Farbverlauf"
  kModeGradientSpline = 403,       // "Splineförmiger Farbverlauf"
  kModeGradientCircle = 404,       // "Kreisförmiger Farbverlauf"
  kModeGradientRadial = 405,       // "Radialer Farbverlauf"
  kModeGradientCorners = 406,      // "Verlauf mit n Ecken"
  kModeGradientTwoPolygons = 407,  // "Farbverlauf über zwei Polygone"

  // Raster-image tools.
  kModeImageFit = 450,             // "Bitmap einpassen"
  kModeImageCrop = 451,            // "Bitmap beschneiden"
  kModeImageMirrorX = 452,         // "Bitmapinhalt horizontal spiegeln"
  kModeImageMirrorY = 453,         // "Bitmapinhalt vertikal spiegeln"
  kModeImageRotate = 454,          // "Bitmapinhalt drehen"
  kModeImageMask = 455,            // "Bitmapinhalt maskieren"
  kModeImageCropPolygon = 456,     // "Bitmap polygonal beschneiden"

  // Text tool.
  kModeFlowText = 500,             // "Fließtext"
  kModeTextTyping = 501,           // typing into a frame on the drawing
  kModeFlowTextTop = 502,          // "Fliestext oben ausgerichtet"
  kModeFlowTextLeft = 503,         // "Fliestext links ausgerichtet"
  kModeNoteText = 504,             // "Hinweistext"

  // Transformations (selection tool and the transform panels).
  kModeRotatePanel = 600,          // "Drehen"
  kModeMirror = 601,               // "S&piegeln" > "&Ohne Kopie"
  kModeMirrorCopy = 602,           // "S&piegeln" > "&Mit Kopie"
  kModeCopyRadial = 604,           // "&Mehrfachkopie" > "&Radial..."
  kModeCopyRotation = 605,         // "&Mehrfachkopie" > "R&otation..."
  kModeVertexDrag = 606,           // a vertex of the single selected object dragged
  kModeMovePanel = 608,            // "Verschieben"
  kModeScalePanel = 609,           // "Skalieren"
  kModeMirrorPanel = 610,          // "Spiegeln"

  // Architecture tool.
  kModeRoom = 700,                 // a room of four walls; set by no button
  kModeWall = 701,                 // "Einzelne Wand"
  kModeWallChain = 702,            // "Wandzug"
  kModeWallSlot = 703,             // "Wandschlitz", "Wandnische"
  kModeDoor = 704,                 // "Tür rechts angeschlagen", "Tür links angeschlagen"
  kModeWindow = 705,               // "Fenster"

  // Guide lines.
  kModeGuideHorizontal = 800,      // "Horizontale Hilfslinie ziehen"
  kModeGuideVertical = 801,        // "Vertikale Hilfslinie ziehen"
  kModeGuideFree = 802,            // "Beliebige Hilfslinie ziehen"
  kModeGuidePerpendicular = 803,   // "Senkrechte Hilfslinie ziehen"
  kModeGuideAngle = 804,           // "Winklige Hilfslinie ziehen"
  kModeGuideParallel = 805,        // "Parallele Hilfslinie ziehen"
  kModeGuideCentre = 806,          // "Mittige Hilfslinie ziehen"
  kModeGuideParallelAtDistance = 807,  // "Parallele Hilfslinie ziehen (Abstand fest)"
  kModeGuideCentreSegments = 808,  // the segment form of 806, set by the tool itself
  kModeGuideBisector = 809,        // "Winkelhalbierende Hilfslinie"
  kModeGuideCircle = 810,          // "Runde Hilfslinie"
  kModeGuideConcentric = 811,      // "Konzentrische  Hilfslinie"
  kModeGuideConcentricAtDistance = 812,  // "Konzentrische Hilfslinie (Abstand fest)"

  // Attribute assignment, not dispatched.
  kModeAssignColour = 901,         // the colour palette applies a colour
  kModeAssignPenOrStyle = 902,     // the pen and line-style boxes apply a value
};

// Ranges of the tool units. Each holds exactly the modes the mouse dispatch
// hands to that unit in click state 1.
constexpr bool IsLineToolMode(int m) {
  return (m >= kModeLine && m <= kModePolyline) || (m >= kModeBezier && m <= kModeEllipseArcCw) ||
         m == kModeArcThreePoints || m == kModeCircleThreePoints || m == kModeSpline ||
         m == kModeCircleTwoPoints || m == kModeEllipseInRectangle || m == kModeSpare29 ||
         m == kModeRegularPolygon || m == kModeMacroPoint || m == kModeRotateCoordinates ||
         (m >= kModeGuideHorizontal && m <= kModeGuideFree) || m == kModeGuideCircle;
}
constexpr bool IsAreaToolMode(int m) {
  return m == kModeAreaPolygon || (m >= kModeAreaRectangle && m <= kModeAreaRingSegment) ||
         (m >= kModeAreaCircleThreePoints && m <= kModeAreaSpline) ||
         m == kModeAreaRegularPolygon || m == kModeAreaCircleSegment;
}
constexpr bool IsModifyToolMode(int m) {
  return (m >= kModeTrimLines && m <= kModeTrimArcAtLine) ||
         (m >= kModeMakeFilled && m <= kModeSpare129) || m == kModeTrimLineAtCurve ||
         m == kModeSpare138;
}
constexpr bool IsConstructionToolMode(int m) {
  return (m >= kModePerpendicular && m <= kModeConcentricAtDistance) ||
         (m >= kModeGuidePerpendicular && m <= kModeGuideBisector) ||
         m == kModeGuideConcentric || m == kModeGuideConcentricAtDistance;
}
// The measuring modes own the point slots gMeasurePoint1..5; the whole
// hundred counts, the dispatch takes 300..319.
constexpr bool IsMeasureMode(int m) { return m >= 300 && m <= 399; }
constexpr bool IsMeasureToolMode(int m) { return m >= kModeSpare300 && m <= kModeDimAngleArc; }
constexpr bool IsGradientToolMode(int m) {
  return m >= kModeGradientLinear && m <= kModeGradientTwoPolygons;
}
constexpr bool IsImageToolMode(int m) { return m >= kModeImageFit && m <= kModeImageCropPolygon; }
constexpr bool IsTextToolMode(int m) { return m >= kModeFlowText && m <= kModeNoteText; }
constexpr bool IsArchitectureToolMode(int m) { return m >= kModeRoom && m <= kModeWindow; }
// The wall tools, in which new polygons take the wall background.
constexpr bool IsWallMode(int m) { return m == kModeWall || m == kModeWallChain; }
// The drags of the selection frame: its grips (110..118) and its inside (119).
constexpr bool IsFrameDragMode(int m) {
  return m >= kModeGripLeftBottom && m <= kModeMoveSelection;
}
// The trims of two picked objects, 101..105, which the snap marker ignores.
constexpr bool IsTrimMode(int m) { return m >= kModeTrimLines && m <= kModeTrimArcs; }
// The architecture block of modes as far as a selection change skips its redraw.
constexpr bool IsArchitectureBlock(int m) { return m >= kModeRoom && m <= 750; }
