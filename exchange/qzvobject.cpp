// The qzv object model: loading a file into layers, sub-layers and records,
// and writing the model back as qzv text.
#include "exchange/qzvobject.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "exchange/qzv.h"
#include "platform/numbers.h"

namespace {

// Reads qzv text into a tree of layers, sub-layers and records, and writes that tree back as text.
// A load splits the text into PlainText, takes the header by position after its marker lines,
// builds the layers and sub-layers, and only then reads the records, because a record needs its
// sub-layer to exist already. Records keep their value lines as text in Parameters beside the
// numbers parsed from them, and saving writes the text. Malformed input travels as ModelError up
// to LoadQzvObjectText, which reports the stage reached and returns false. A broken text record is
// handled apart: its reader returns -1 and the loop looks for a later tag.
struct ModelError : std::runtime_error {
  ModelError() : std::runtime_error("qzv model") {}
};

// A whole number, strictly: an optional sign and digits only.
int StrictInt(const std::string& s) {
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
  if (k == s.size()) throw ModelError();
  // The digits are checked by hand because std::stoll skips leading blanks and stops at the first
  // foreign character, so it would take "12abc" as 12. An empty string or a lone sign has already
  // been refused above.
  for (std::size_t j = k; j < s.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(s[j]))) throw ModelError();
  long long v = 0;
  try {
    v = std::stoll(s);
  } catch (const std::exception&) {
    throw ModelError();
  }
  // A value such as 3000000000 fits long long but not int; without this test the cast would
  // silently change it.
  if (v < INT_MIN || v > INT_MAX) throw ModelError();
  return static_cast<int>(v);
}

// Turns whatever the conversion throws into ModelError, so that callers meet one kind of failure
// for integers and reals alike.
double Real(const std::string& s) {
  try {
    return TqzvObject::astrtoreal(s);
  } catch (const std::exception&) {
    throw ModelError();
  }
}

// A record tag: one character whose upper-case form lies between "A" and "z".
bool IsTagLine(const std::string& s) {
  if (s.size() != 1) return false;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes above 127 can give. A digit such as "7" lies below 'A' and so counts as a value
  // line.
  const int c = std::toupper(static_cast<unsigned char>(s[0]));
  return c >= 'A' && c <= 'z';
}

std::string IntText(int v) { return std::to_string(v); }

// Writes the number with the platform's decimal separator, for instance "2,5" where that is a
// comma. Loading goes through Real, which takes either separator.
std::string RealText(double v) {
  std::string s = QzvRealText(v);
  const char sep = platform::DecimalSeparator();
  for (char& c : s)
    if (c == '.') c = sep;
  return s;
}

// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& data) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < data.size()) {
    std::size_t e = data.find('\n', p);
    // A last line without a line end still counts. After a final '\n', p equals the size and the
    // loop stops, so "a\r\nb\r\n" gives two lines and no empty third one.
    if (e == std::string::npos) e = data.size();
    std::string s = data.substr(p, e - p);
    if (!s.empty() && s.back() == '\r') s.pop_back();
    out.push_back(std::move(s));
    p = e + 1;
  }
  return out;
}

// The number of lines that follow the tag of a record whose length the
// format fixes, or -1 for records read line by line. Records are taken by
// position, so that a one-letter value (a text, a fill name) is never taken
// for the next tag.
int FixedLength(const std::string& tag) {
  // Upper and lower case are different records here: 'B' has 7 value lines and 'b' has 10. The
  // tags F, f, A, a and V also give -1, but ReadQzvObjectData works out their length from the
  // point count in the record.
  if (tag.size() != 1) return -1;
  switch (tag[0]) {
    case 'P': case 'S': case 'C': case 'E': case 'H': case 'X': return 1;
    case 'L': case 'R': case 'W': case 'O': return 4;
    case 'G': case 'I': return 5;
    case 'B': return 7;
    case 'K': return 8;
    case 'b': return 10;
    case 'k': return 11;
    case 'T': return 13;
    case 'M': return 22;
    case 'Y': return 0;
    default: return -1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Sub-layers and layers

tqzvDataObject* tqzvFolie::DataObject(int index) const {
  return index >= 0 && index < DataObjectCount() ? objects_[static_cast<size_t>(index)].get() : nullptr;
}

// Destroys the record, so pointers to it obtained earlier must not be used afterwards. Records
// behind it move down by one index.
bool tqzvFolie::DeleteDataObject(int index) {
  if (index < 0 || index >= DataObjectCount()) return false;
  objects_.erase(objects_.begin() + index);
  return true;
}

// Compares addresses, not contents: an equal copy of a record is not found.
int tqzvFolie::FindDataObject(const tqzvDataObject* object) const {
  for (int k = 0; k < DataObjectCount(); ++k)
    if (objects_[static_cast<size_t>(k)].get() == object) return k;
  return -1;
}

// The New methods and CopyDataObject all create their records here, which stamps each one with the
// numbers of this sub-layer. The list holds pointers, so a returned record keeps its address while
// further ones are added.
tqzvDataObject* tqzvFolie::Append(TqzvDataKind kind, const std::string& tag) {
  auto o = std::make_unique<tqzvDataObject>();
  o->Kind = kind;
  o->Tag = tag;
  o->LayerNumber = LayerNumber;
  o->SubLayerNumber = Number;
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

tqzvDataObject* tqzvFolie::NewDataObject(const std::string& tag) { return Append(TqzvDataKind::Plain, tag); }
tqzvDataObject* tqzvFolie::NewLinie() { return Append(TqzvDataKind::Linie, "L"); }
tqzvDataObject* tqzvFolie::NewPoly() { return Append(TqzvDataKind::Poly, "F"); }
tqzvDataObject* tqzvFolie::NewExtPoly() { return Append(TqzvDataKind::ExtPoly, "f"); }
tqzvDataObject* tqzvFolie::NewBemassung() { return Append(TqzvDataKind::Bemassung, "M"); }
tqzvDataObject* tqzvFolie::NewBogen(const std::string& tag) { return Append(TqzvDataKind::Bogen, tag); }
tqzvDataObject* tqzvFolie::NewTextObject() { return Append(TqzvDataKind::Text, "D"); }

tqzvDataObject* tqzvFolie::CopyDataObject(const tqzvDataObject& source) {
  tqzvDataObject* copy = Append(source.Kind, source.Tag);
  // The assignment that follows overwrites every field, including the position Append has just
  // set. The two numbers are therefore kept aside and put back, so the copy belongs to this
  // sub-layer and not to that of the source.
  const int layer = copy->LayerNumber, sub = copy->SubLayerNumber;
  *copy = source;
  copy->LayerNumber = layer;
  copy->SubLayerNumber = sub;
  return copy;
}

tqzvFolie* tqzvPlanteil::Folie(int index) const {
  return index >= 0 && index < FolienCount() ? folien_[static_cast<size_t>(index)].get() : nullptr;
}

tqzvFolie* tqzvPlanteil::AddFolie(const std::string& name) {
  auto f = std::make_unique<tqzvFolie>();
  f->Name = name;
  // Numbers count from 1 and follow the position: the count is taken before the insertion, so the
  // first sub-layer gets 0 + 1 = 1.
  f->Number = FolienCount() + 1;
  f->LayerNumber = Number;
  folien_.push_back(std::move(f));
  return folien_.back().get();
}

bool tqzvPlanteil::DeleteFolie(int index) {
  if (index < 0 || index >= FolienCount()) return false;
  folien_.erase(folien_.begin() + index);
  // Closes the gap in the numbering: after index 1 of three is deleted, the former number 3
  // becomes 2. FolieAt looks up by position, so Number has to match it.
  for (int k = 0; k < FolienCount(); ++k) folien_[static_cast<size_t>(k)]->Number = k + 1;
  return true;
}

int tqzvPlanteil::FindFolie(const tqzvFolie* folie) const {
  for (int k = 0; k < FolienCount(); ++k)
    if (folien_[static_cast<size_t>(k)].get() == folie) return k;
  return -1;
}

// ---------------------------------------------------------------------------
// The model

void TqzvObject::ClearAll() {
  // Empties the lines, the pens and the layers, which destroys their sub-layers and records too.
  // The paper size, version and Bemassung values stay as they were.
  PlainText.clear();
  PenList.clear();
  planteile_.clear();
}

tqzvPlanteil* TqzvObject::AddPlanteil(const std::string& name) {
  auto p = std::make_unique<tqzvPlanteil>();
  p->Name = name;
  p->Number = PlanteileCount() + 1;
  planteile_.push_back(std::move(p));
  return planteile_.back().get();
}

tqzvPlanteil* TqzvObject::Planteil(int index) const {
  return index >= 0 && index < PlanteileCount() ? planteile_[static_cast<size_t>(index)].get() : nullptr;
}

bool TqzvObject::DeletePlanteil(int index) {
  if (index < 0 || index >= PlanteileCount()) return false;
  planteile_.erase(planteile_.begin() + index);
  // Layers before the deleted one keep their position, so renumbering can start at index.
  for (int k = index; k < PlanteileCount(); ++k) planteile_[static_cast<size_t>(k)]->Number = k + 1;
  return true;
}

int TqzvObject::FindLine(const std::string& text) const {
  // The last line is left out of the search, so a hit has at least one line after it. The first
  // exact match wins, and -1 means none.
  for (int k = 0; k + 1 < static_cast<int>(PlainText.size()); ++k)
    if (PlainText[static_cast<size_t>(k)] == text) return k;
  return -1;
}

double TqzvObject::astrtoreal(const std::string& text) {
  // StrToFloatAnySeparator takes either separator itself.
  return StrToFloatAnySeparator(text);
}

bool TqzvObject::IsTextFormatValid(const std::string& text) {
  // An empty string passes, since there is no character to fail the test. Blanks do not pass, so
  // ReadQzvObjectText trims them first.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Takes the numbers used in the file, which start at 1, and turns them into indexes from 0. The
// result is null when either the layer or the sub-layer does not exist.
tqzvFolie* TqzvObject::FolieAt(int layerNumber, int subLayerNumber) const {
  const tqzvPlanteil* p = Planteil(layerNumber - 1);
  return p ? p->Folie(subLayerNumber - 1) : nullptr;
}

bool TqzvObject::LoadQzvObjectFile(const std::string& fileName) {
  Cancel = false;
  // Binary mode delivers the bytes unchanged; SplitLines removes the carriage returns itself.
  std::ifstream f(fileName, std::ios::binary);
  if (!f) {
    Report(fileName, -2);
    return false;
  }
  const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return LoadQzvObjectText(data, fileName);
}

// Returns false after a Report and lets no std::exception out. Existing layers are not cleared
// first, new ones are added behind them, and a failure half-way leaves what has been read so far
// in the model.
bool TqzvObject::LoadQzvObjectText(const std::string& data, const std::string& fileName) {
  Cancel = false;
  PlainText = SplitLines(data);
  PenList.clear();
  if (PlainText.empty() || PlainText[0] != "QZ") {
    Report(fileName, -1);
    return false;
  }
  // Tells Report how far the load came: 0 for the header and pens, 1 for the layers, 2 for the
  // Bemassung block, 3 for the records. It has to be raised before each stage begins.
  int phase = 0;
  const int firstNewLayer = PlanteileCount();
  try {
    auto line = [&](int k) -> const std::string& {
      // Every access by position is checked here, so a file that ends too early becomes a
      // ModelError instead of a read past the end.
      if (k < 0 || k >= static_cast<int>(PlainText.size())) throw ModelError();
      return PlainText[static_cast<size_t>(k)];
    };
    VersionString = line(FindLine("QZ") + 1);
    int k = FindLine("Blattformat");
    if (k < 0) throw ModelError();
    PaperWidth = line(k + 1);
    PaperHeight = line(k + 2);
    k = FindLine("Stifte");
    if (k < 0) throw ModelError();
    const int pens = StrictInt(line(k + 1));
    if (pens < 0 || pens > static_cast<int>(PlainText.size())) throw ModelError();
    for (int p = 0; p < pens; ++p) PenList.push_back(line(k + 2 + p));

    phase = 1;
    k = FindLine("Planteile");
    if (k < 0) throw ModelError();
    Planteile_visible = StrictInt(line(k + 1));
    k += 2;
    while (!line(k).empty()) {
      tqzvPlanteil* p = AddPlanteil(line(k));
      // Counts only the layers of this load: with two already present, the first new one gets 3 -
      // 2 = 1. This must come before AddFolie, which copies Number into each sub-layer.
      p->Number = PlanteileCount() - firstNewLayer;
      p->Shown = StrictInt(line(k + 1));
      p->Scale = StrictInt(line(k + 2));
      p->SubLayerDisplayMode = StrictInt(line(k + 3));
      p->ActiveSubLayer = StrictInt(line(k + 4));
      k += 5;
      while (!line(k).empty()) {
        tqzvFolie* f = p->AddFolie(line(k));
        f->Shown = StrictInt(line(k + 1));
        k += 2;
      }
      ++k;  // the empty line after the sub-layers
    }
    ++k;  // the empty line that ends the layers
    aktivesPlanteil_ = StrictInt(line(k));
    aktiveFolie_ = StrictInt(line(k + 1));
    k += 3;  // "Bemassung" is not examined

    phase = 2;
    Bemassung.UnitCode = StrictInt(line(k));
    Bemassung.UnitFactor = Real(line(k + 1));
    Bemassung.Switch1 = StrictInt(line(k + 2));
    Bemassung.Switch2 = StrictInt(line(k + 3));
    Bemassung.Switch3 = StrictInt(line(k + 4));
    Bemassung.Scale = Real(line(k + 5));
    for (int s = 0; s < 6; ++s) Bemassung.Switches[s] = StrictInt(line(k + 6 + s));

    phase = 3;
    ReadQzvObjectData(FindLine("***Daten***") + 1, 1, 1);
    return true;
  } catch (const std::exception&) {
    Report(fileName, phase);
    return false;
  }
}

// Reads records from firstLine up to "Z" or the end of the text and returns the index of the line
// where it stopped. The pen, style and colour, the layer and the sub-layer are running state that
// later records depend on. A ModelError is passed on to the caller after the log is written.
int TqzvObject::ReadQzvObjectData(int firstLine, int layerNumber, int subLayerNumber) {
  std::string pen = "1", style = "1", colour = "0";
  int layer = layerNumber, sub = subLayerNumber;
  std::vector<std::string> log;
  const bool logging = !LogFile.empty();
  const int count = static_cast<int>(PlainText.size());
  // The record that takes up value lines met outside a record of known length. It is null until
  // the first record exists.
  tqzvDataObject* last = nullptr;
  // Called on each way out, whether cancelled, failed or finished, so the log also covers a load
  // that breaks off.
  auto saveLog = [&] {
    if (!logging) return;
    std::ofstream f(LogFile, std::ios::binary);
    for (const std::string& s : log) f << s << "\r\n";
  };
  auto line = [&](int k) -> const std::string& {
    if (k < 0 || k >= count) throw ModelError();
    return PlainText[static_cast<size_t>(k)];
  };
  auto target = [&]() -> tqzvFolie* {
    tqzvFolie* f = FolieAt(layer, sub);
    if (!f) throw ModelError();
    return f;
  };
  // Puts the current colour, style and pen as records into the sub-layer just selected, so that
  // its list carries the attributes in force there. A missing sub-layer is only signalled, because
  // H can name a layer before E has chosen a fitting sub-layer; a missing layer ends the load.
  auto attributes = [&](int k) {
    if (layer < 1 || layer > PlanteileCount()) throw ModelError();
    tqzvFolie* f = FolieAt(layer, sub);
    if (!f) {
      if (OnErrorFileLoad) OnErrorFileLoad("unknown", 4);
      return;
    }
    (void)k;
    f->NewDataObject("C")->NewParameter(colour);
    f->NewDataObject("S")->NewParameter(style);
    f->NewDataObject("P")->NewParameter(pen);
    last = f->DataObject(f->DataObjectCount() - 1);
  };
  int p = std::max(firstLine, 0);
  try {
    while (p < count) {
      if (logging) {
        log.push_back("Line: " + std::to_string(p) + "Plan: " + std::to_string(layerNumber) + "Folie: " +
                      std::to_string(subLayerNumber));
        log.push_back(PlainText[static_cast<size_t>(p)]);
      }
      // Looked at once per pass, so a record is finished before the stop takes effect. The flag is
      // reset here, and the records read so far stay in the model.
      if (Cancel) {
        Cancel = false;
        saveLog();
        return p;
      }
      const std::string s = PlainText[static_cast<size_t>(p)];
      // Has to come before the tag test, since "Z" is itself a single letter and would otherwise
      // be stored as a record.
      if (s == "Z") break;
      if (!IsTagLine(s)) {
        // A value line of a record read line by line.
        if (!last) throw ModelError();
        last->NewParameter(s);
        ++p;
        continue;
      }
      const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
      if (up == 'D') {
        tqzvDataObject* t = target()->NewTextObject();
        // NewTextObject sets "D", but a lower-case "d" comes this way as well, and saving writes
        // Tag as it stands.
        t->Tag = s;
        last = t;
        const int next = ReadQzvObjectText(p, *t, logging ? &log : nullptr);
        if (next >= 0) {
          p = next;
          continue;
        }
        // Unreadable: go on at the next tag after this record's start.
        int q = p + 2;
        while (q < count - 1 && !IsTagLine(PlainText[static_cast<size_t>(q)])) ++q;
        if (q >= count - 1) break;
        p = q;
        continue;
      }
      // H and E only move the target and are not stored as records; SaveQzvObjectToStream writes
      // them anew from the positions. An E value below 1 leaves the sub-layer in force.
      if (s == "H" || s == "E") {
        const int v = StrictInt(line(p + 1));
        if (s == "H") {
          layer = v;
        } else if (v >= 1) {
          sub = v;
        } else if (logging) {
          log.push_back("Wrong PF Assigned at line " + std::to_string(p) + " - Set to PF " +
                        std::to_string(subLayerNumber));
        }
        attributes(p);
        p += 2;
        continue;
      }
      // The values are remembered for attributes, and the line pair is still stored as an ordinary
      // record further down.
      if (up == 'P' || up == 'S' || up == 'C') {
        const std::string& v = line(p + 1);
        if (up == 'P') pen = v;
        if (up == 'S') style = v;
        if (up == 'C') colour = v;
      }
      tqzvFolie* f = target();
      tqzvDataObject* o = nullptr;
      // With -1 the record starts with its tag alone. Its value lines then arrive one at a time
      // through the branch for lines that are not tags.
      int n = FixedLength(s);
      if (s == "L") {
        o = f->NewLinie();
        for (int j = 1; j <= 4; ++j) o->NewParameter(line(p + j));
        o->X1 = Real(o->Parameters[0]), o->Y1 = Real(o->Parameters[1]);
        o->X2 = Real(o->Parameters[2]), o->Y2 = Real(o->Parameters[3]);
      } else if (s == "F" || s == "f") {
        o = s == "F" ? f->NewPoly() : f->NewExtPoly();
        o->NewParameter(line(p + 1));
        const int points = StrictInt(o->Parameters[0]);
        // Checked before the vectors are sized: a negative count cast to size_t would ask for an
        // enormous amount of memory.
        if (points < 0 || points > kQzvObjectMaxPoints) throw ModelError();
        o->PointCount = points;
        // Points are numbered from 1, so there is one element more than points, and index 0 stays
        // 0.0.
        o->X.assign(static_cast<size_t>(points) + 1, 0.0);
        o->Y.assign(static_cast<size_t>(points) + 1, 0.0);
        for (int j = 1; j <= points; ++j) {
          o->NewParameter(line(p + 2 * j));
          o->NewParameter(line(p + 2 * j + 1));
          o->X[static_cast<size_t>(j)] = Real(line(p + 2 * j));
          o->Y[static_cast<size_t>(j)] = Real(line(p + 2 * j + 1));
        }
        // One count line plus two lines per point: 3 points give n = 7. For "f" the three extra
        // values then lie at p + 8 to p + 10 and at Parameters 7 to 9, n becomes 10, and the next
        // record starts at p + 11.
        n = 1 + 2 * points;
        if (s == "f") {
          o->NewParameter(line(p + n + 1));
          o->NewParameter(line(p + n + 2));
          o->NewParameter(line(p + n + 3));
          o->FillLine = o->Parameters[static_cast<size_t>(n)];
          // Any non-zero value becomes -1, while Parameters keeps the text that was read.
          o->OutlineFlag = StrictInt(o->Parameters[static_cast<size_t>(n) + 1]) != 0 ? -1 : 0;
          o->FillColour = StrictInt(o->Parameters[static_cast<size_t>(n) + 2]);
          n += 3;
        }
      } else if (s == "M") {
        o = f->NewBemassung();
        for (int j = 1; j <= 22; ++j) o->NewParameter(line(p + j));
        // The field indexes below count from 0, so a[8] is the ninth value line after the tag. A
        // change in the order of the lines has to be followed here and in the count of 22 in
        // FixedLength.
        const auto& a = o->Parameters;
        for (int j = 0; j < 8; ++j) o->DimPoints[j] = Real(a[static_cast<size_t>(j)]);
        o->DimKind = StrictInt(a[8]);
        o->DimTextX = Real(a[9]), o->DimTextY = Real(a[10]);
        o->DimText = a[11];
        o->Terminator = StrictInt(a[12]), o->TextPosition = StrictInt(a[13]);
        o->DimFont = a[14];
        o->DimTextHeight = Real(a[15]);
        o->Decimals = StrictInt(a[16]);
        o->TerminatorSize = Real(a[17]);
        o->TerminatorPen = StrictInt(a[18]);
        o->DimLineOverhang = Real(a[19]), o->ExtLineOverhang = Real(a[20]), o->ExtLineLength = Real(a[21]);
      } else if (s == "B" || s == "b") {
        o = f->NewBogen(s);
        // Takes 7 values for "B" and 10 for "b". Only the first seven are turned into numbers; the
        // other three of "b" are kept as text.
        for (int j = 1; j <= n; ++j) o->NewParameter(line(p + j));
        const auto& a = o->Parameters;
        o->CentreX = Real(a[0]), o->CentreY = Real(a[1]), o->RadiusX = Real(a[2]), o->RadiusY = Real(a[3]);
        o->StartAngle = Real(a[4]), o->EndAngle = Real(a[5]), o->Rotation = Real(a[6]);
      } else if (s == "A" || s == "a" || s == "V") {
        // Point lists: the count decides the length.
        o = f->NewDataObject(s);
        const int head = s == "V" ? 4 : 1;
        for (int j = 1; j <= head; ++j) o->NewParameter(line(p + j));
        const int points = StrictInt(o->Parameters[0]);
        if (points < 0 || points > kQzvObjectMaxPoints) throw ModelError();
        // Two points give 4 + 4 = 8 value lines for "V", 1 + 4 = 5 for "A" and 1 + 4 + 3 = 8 for
        // "a". The coordinates stay text in Parameters.
        n = head + 2 * points + (s == "a" ? 3 : 0);
        for (int j = head + 1; j <= n; ++j) o->NewParameter(line(p + j));
      } else {
        o = f->NewDataObject(s);
        for (int j = 1; j <= n; ++j) o->NewParameter(line(p + j));
      }
      last = o;
      // Steps over the tag and its n value lines. The maximum turns -1 into 0, so that p moves on
      // past the tag.
      p += 1 + std::max(n, 0);
    }
  } catch (const std::exception&) {
    saveLog();
    throw;
  }
  saveLog();
  return p;
}

// Reads the text record whose tag is at line a and returns the index of the line after it, or -1
// if a value is unreadable or the lines run out. Parameters already added to t stay there in that
// case.
int TqzvObject::ReadQzvObjectText(int a, tqzvDataObject& t, std::vector<std::string>* log) {
  const int count = static_cast<int>(PlainText.size());
  try {
    auto line = [&](int k) -> const std::string& {
      if (k < 0 || k >= count) throw ModelError();
      if (log) {
        log->push_back("Line: " + std::to_string(k));
        log->push_back(PlainText[static_cast<size_t>(k)]);
      }
      return PlainText[static_cast<size_t>(k)];
    };
    auto cleanStyle = [](std::string s) {
      s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\x01' || c == '\xC3'; }), s.end());
      return s;
    };
    for (int j = 1; j <= 7; ++j) t.NewParameter(line(a + j));
    t.TextX = Real(t.Parameters[0]), t.TextY = Real(t.Parameters[1]);
    t.FontHeight = Real(t.Parameters[2]), t.BoxWidth = Real(t.Parameters[3]), t.Angle = Real(t.Parameters[4]);
    t.FontName = t.Parameters[5];
    t.Alignment = StrictInt(t.Parameters[6]);
    // Seven values follow the tag, so the line count is the eighth: with a = 100 it is at 108, and
    // two non-empty texts with their styles fill 109 to 112, giving 113 as the result.
    const int c = a + 8;
    const int n = StrictInt(line(c));
    if (n < 0 || n > count) throw ModelError();
    const bool parameterFile = VersionString == "***Parameter***";
    // The check: every non-empty text line needs a style line of digits.
    bool valid = true;
    int k = c + 1;
    // This pass only tests and adds nothing to t. The fallback further down writes its own count
    // and lines right after the seven values, which works only if no others have been added
    // before.
    for (int j = 0; j < n && valid; ++j) {
      const std::string& text = line(k);
      if (text.empty()) {
        k += parameterFile ? 3 : 2;
        continue;
      }
      int st = k + 1;
      if (line(st).empty()) st = k + 2;
      std::string style = cleanStyle(line(st));
      while (!style.empty() && style.back() == ' ') style.pop_back();
      while (!style.empty() && style.front() == ' ') style.erase(style.begin());
      if (!IsTextFormatValid(style)) {
        valid = false;
        if (log) {
          log->push_back("Fehler bei Textangabe");
          log->push_back("<BEGIN>");
          log->push_back(text);
          log->push_back(PlainText[static_cast<size_t>(st)]);
          log->push_back("<END>");
        }
      }
      k += 2;
    }
    if (valid) {
      t.NewParameter(PlainText[static_cast<size_t>(c)]);
      t.LineCount = n;
      k = c + 1;
      for (int j = 0; j < n; ++j) {
        const std::string& text = line(k);
        if (text.empty()) {
          // An empty text is stored as a blank with style "0", so that t holds two parameters for
          // each line. The saved pair is no longer empty and is read back as an ordinary two-line
          // entry.
          t.NewParameter(" ");
          t.NewParameter("0");
          k += parameterFile ? 3 : 2;
        } else {
          t.NewParameter(text);
          t.NewParameter(cleanStyle(line(k + 1)));
          k += 2;
        }
      }
      return k;
    }
    // Not readable as stated: the lines up to the next one-character line
    // are taken as plain text lines.
    int e = c + 1;
    while (e < count && PlainText[static_cast<size_t>(e)].size() != 1) ++e;
    const int s = e - c;
    // If a one-character line follows the count directly, e - c is 1 and the difference would be
    // -1, so it is held at 0.
    const int lines = std::max(s - 2, 0);
    t.NewParameter(std::to_string(lines));
    t.LineCount = lines;
    for (int j = 0; j < lines; ++j) {
      const std::string& text = PlainText[static_cast<size_t>(c + 1 + j)];
      t.NewParameter(text);
      // One zero for each character, "abc" giving "000", which meets the rule that a style
      // consists of digits.
      t.NewParameter(std::string(text.size(), '0'));
    }
    // The one-character line itself is not consumed; the record loop goes on with it.
    return e;
  } catch (const std::exception&) {
    return -1;
  }
}

// Appends to stream without clearing it. The order of the lines must match what LoadQzvObjectText
// reads by position.
void TqzvObject::SaveQzvObjectToStream(std::string& stream) const {
  std::vector<std::string> out = {"QZ", VersionString, "Blattformat", PaperWidth, PaperHeight, "Stifte",
                                  IntText(PenCount())};
  out.insert(out.end(), PenList.begin(), PenList.end());
  out.push_back("Planteile");
  out.push_back(IntText(Planteile_visible));
  for (const auto& p : planteile_) {
    out.push_back(p->Name);
    out.push_back(IntText(p->Shown));
    out.push_back(IntText(p->Scale));
    out.push_back(IntText(p->SubLayerDisplayMode));
    out.push_back(IntText(p->ActiveSubLayer));
    for (int k = 0; k < p->FolienCount(); ++k) {
      out.push_back(p->Folie(k)->Name);
      out.push_back(IntText(p->Folie(k)->Shown));
    }
    // Ends the sub-layers of this layer, also when it has none. The further empty line after the
    // loop ends the list of layers.
    out.emplace_back();
  }
  out.emplace_back();
  out.push_back(IntText(aktivesPlanteil_));
  out.push_back(IntText(aktiveFolie_));
  out.push_back("Bemassung");
  const tqzvBemassung& b = Bemassung;
  out.push_back(IntText(b.UnitCode));
  out.push_back(RealText(b.UnitFactor));
  out.push_back(IntText(b.Switch1));
  out.push_back(IntText(b.Switch2));
  out.push_back(IntText(b.Switch3));
  out.push_back(RealText(b.Scale));
  for (int s : b.Switches) out.push_back(IntText(s));
  out.push_back("***Daten***");
  for (int l = 0; l < PlanteileCount(); ++l) {
    const tqzvPlanteil* p = Planteil(l);
    out.push_back("H");
    // Written from the position, not from Number, because the reader finds layers and sub-layers
    // by position.
    out.push_back(IntText(l + 1));
    for (int f = 0; f < p->FolienCount(); ++f) {
      const tqzvFolie* fo = p->Folie(f);
      out.push_back("E");
      out.push_back(IntText(f + 1));
      for (int d = 0; d < fo->DataObjectCount(); ++d) {
        const tqzvDataObject* o = fo->DataObject(d);
        out.push_back(o->Tag);
        // Only the tag and Parameters are written. A change to a parsed field such as X1 or
        // DimText does not reach the output unless Parameters is changed as well.
        out.insert(out.end(), o->Parameters.begin(), o->Parameters.end());
      }
    }
  }
  out.push_back("Z");
  for (const std::string& s : out) {
    stream += s;
    stream += "\r\n";
  }
}
