// The object model of an Orlek qzv file: the layer import loads the whole
// file into layers ("Planteile"), their sub-layers ("Folien") and, in each
// sub-layer, the records as lists of their text lines. The dialog edits the
// model (ticks, merges, forced attributes) and writes what is left back as
// qzv text, which ReadQzvStream turns into drawing objects. A record passes
// through unchanged unless the dialog edits it; the typed fields serve only
// the preview and its extents.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The largest polygon the model takes; a record with more points makes the
// load fail instead of overrunning the point arrays.
inline constexpr int kQzvObjectMaxPoints = 32000;

enum class TqzvDataKind { Plain, Linie, Poly, ExtPoly, Bemassung, Bogen, Text };

class tqzvDataObject {
 public:
  TqzvDataKind Kind = TqzvDataKind::Plain;
  std::string Tag;
  std::vector<std::string> Parameters;
  int LayerNumber = 1;
  int SubLayerNumber = 1;

  // Typed fields, filled by kind.
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;           // Linie
  int PointCount = 0;                               // Poly, ExtPoly
  std::vector<double> X, Y;                         // entries 1..PointCount
  std::string FillLine;                             // ExtPoly
  int OutlineFlag = 0;
  int FillColour = 0;
  double DimPoints[8] = {};                         // Bemassung
  int DimKind = 0;
  double DimTextX = 0, DimTextY = 0;
  std::string DimText;
  int Terminator = 0, TextPosition = 0;
  std::string DimFont;
  double DimTextHeight = 0;
  int Decimals = 0;
  double TerminatorSize = 0;
  int TerminatorPen = 0;
  double DimLineOverhang = 0, ExtLineOverhang = 0, ExtLineLength = 0;
  double CentreX = 0, CentreY = 0, RadiusX = 0, RadiusY = 0;  // Bogen
  double StartAngle = 0, EndAngle = 0, Rotation = 0;
  double TextX = 0, TextY = 0, FontHeight = 0, BoxWidth = 0, Angle = 0;  // Text
  std::string FontName;
  int Alignment = 0;
  int LineCount = 0;

  int ParameterCount() const { return static_cast<int>(Parameters.size()); }
  int CurrentParameter() const { return current_; }
  void SelectParameter(int index) {
    if (index >= 0 && index < ParameterCount()) current_ = index;
  }
  std::string GetParameter() const {
    return current_ >= 0 && current_ < ParameterCount() ? Parameters[static_cast<size_t>(current_)] : std::string();
  }
  void SetParameter(const std::string& text) {
    if (current_ >= 0 && current_ < ParameterCount()) Parameters[static_cast<size_t>(current_)] = text;
  }
  void NewParameter(const std::string& text) {
    Parameters.push_back(text);
    current_ = ParameterCount() - 1;
  }

 private:
  int current_ = 0;
};

class tqzvFolie {
 public:
  std::string Name;
  int Number = 1;
  int Shown = 0;
  int LayerNumber = 1;

  int DataObjectCount() const { return static_cast<int>(objects_.size()); }
  tqzvDataObject* DataObject(int index) const;
  bool DeleteDataObject(int index);
  int FindDataObject(const tqzvDataObject* object) const;
  tqzvDataObject* NewDataObject(const std::string& tag);
  tqzvDataObject* NewLinie();
  tqzvDataObject* NewPoly();
  tqzvDataObject* NewExtPoly();
  tqzvDataObject* NewBemassung();
  tqzvDataObject* NewBogen(const std::string& tag);
  tqzvDataObject* NewTextObject();
  // A copy of the source appended here; it takes this sub-layer's numbers.
  tqzvDataObject* CopyDataObject(const tqzvDataObject& source);

 private:
  tqzvDataObject* Append(TqzvDataKind kind, const std::string& tag);
  std::vector<std::unique_ptr<tqzvDataObject>> objects_;
};

class tqzvPlanteil {
 public:
  std::string Name;
  int Number = 1;
  int Shown = 0;
  int Scale = 0;
  int SubLayerDisplayMode = 0;
  int ActiveSubLayer = 1;

  int FolienCount() const { return static_cast<int>(folien_.size()); }
  tqzvFolie* Folie(int index) const;
  tqzvFolie* AddFolie(const std::string& name);
  bool DeleteFolie(int index);
  int FindFolie(const tqzvFolie* folie) const;
  void ClearFolien() { folien_.clear(); }

 private:
  std::vector<std::unique_ptr<tqzvFolie>> folien_;
};

// The twelve values of the dimension block, in file order.
struct tqzvBemassung {
  int UnitCode = 1;
  double UnitFactor = 1.0;
  int Switch1 = 0, Switch2 = 0, Switch3 = 0;
  double Scale = 100.0;
  int Switches[6] = {};
};

class TqzvObject {
 public:
  // Load errors: -2 file not found, -1 first line not "QZ", 0..3 the phase
  // that failed (header, layers, dimension block, data), 4 an "H" or "E"
  // record naming a sub-layer that does not exist.
  std::function<void(const std::string& fileName, int index)> OnErrorFileLoad;

  bool Busy = false;
  std::vector<std::string> PlainText;
  std::string PaperWidth, PaperHeight;
  std::vector<std::string> PenList;
  int Planteile_visible = 0;
  tqzvBemassung Bemassung;
  std::string VersionString;
  // Set by a caller to stop the data reading at the next line.
  bool Cancel = false;
  // When not empty, the data reading keeps a log and saves it here.
  std::string LogFile;

  int PenCount() const { return static_cast<int>(PenList.size()); }
  int AktivesPlanteil() const { return aktivesPlanteil_; }
  int AktiveFolie() const { return aktiveFolie_; }
  int PlanteileCount() const { return static_cast<int>(planteile_.size()); }

  bool LoadQzvObjectFile(const std::string& fileName);
  // Loads qzv text held in memory (the file's bytes); the name is only
  // passed to OnErrorFileLoad.
  bool LoadQzvObjectText(const std::string& data, const std::string& fileName);
  int ReadQzvObjectData(int firstLine, int layerNumber, int subLayerNumber);
  int ReadQzvObjectText(int tagLine, tqzvDataObject& text, std::vector<std::string>* log);
  // The model as qzv text, appended to the stream.
  void SaveQzvObjectToStream(std::string& stream) const;
  void ClearAll();
  tqzvPlanteil* AddPlanteil(const std::string& name);
  tqzvPlanteil* Planteil(int index) const;
  bool DeletePlanteil(int index);
  int FindLine(const std::string& text) const;
  static double astrtoreal(const std::string& text);
  static bool IsTextFormatValid(const std::string& text);

 private:
  void Report(const std::string& fileName, int code) const {
    if (OnErrorFileLoad) OnErrorFileLoad(fileName, code);
  }
  tqzvFolie* FolieAt(int layerNumber, int subLayerNumber) const;
  std::vector<std::unique_ptr<tqzvPlanteil>> planteile_;
  int aktivesPlanteil_ = 0;
  int aktiveFolie_ = 0;
};
