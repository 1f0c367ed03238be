// The rich-text editor window: a text control with per-character formats,
// its tool bar, option panel, special characters and the placeholder mode.
#include "annotation/richtexteditor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

#include "annotation/flowtextstyles.h"
#include "annotation/modal.h"
#include "annotation/rtf.h"
#include "kernel/host.h"
#include "platform/codepage.h"
#include "platform/safefile.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "render/hls.h"
#include "render/renderer.h"
#include "render/textfonts.h"
#include "render/titleblock.h"
#include "platform/filedialog.h"
#include "state/attributes.h"
#include "state/folders.h"
#include "state/settings.h"
#include "settings/dialogkit.h"

namespace {

// Whether decoded text holds what no text file does: NUL and other control
// characters, unpaired surrogates, non-characters, or code points of the
// unassigned planes.
bool HoldsNonText(const QString& text) {
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    // A valid pair is judged as one code point, and the ++k inside the index steps over its low
    // half. Without that step the low half would come round again as a lone surrogate, and a text
    // with an emoji would count as non-text.
    if (c.isHighSurrogate() && k + 1 < text.size() && text[k + 1].isLowSurrogate()) {
      const char32_t u = QChar::surrogateToUcs4(c, text[++k]);
      // These are planes 4 to 13. Two Latin letters wrongly joined into one unit tend to land far
      // outside the planes in use, so the range helps to expose a wrong guess at the encoding.
      if (u >= 0x40000 && u < 0xE0000) return true;
      continue;
    }
    const char16_t u = c.unicode();
    // Pairs were consumed above, so a surrogate that gets here is unpaired. U+FFFE is the byte
    // order mark read in the wrong byte order.
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) return true;
    // NUL fails here, as it is below 0x20 and not in the list. 0x1A passes because DOS programs
    // wrote it as an end mark of text files.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v' && u != 0x1A)
      return true;
  }
  return false;
}

// UTF-32 in either byte order; nothing when a unit is no code point.
std::optional<QString> DecodeUtf32(QByteArrayView bytes, bool bigEndian) {
  // Empty input passes this test and gives an empty string, not nullopt; a length such as 6 is
  // refused.
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::u32string units;
  for (qsizetype k = 0; k < bytes.size(); k += 4) {
    char32_t u = 0;
    // Little-endian shifts the bytes by 0, 8, 16 and 24, big-endian by 24, 16, 8 and 0. The bytes
    // 41 00 00 00 give 0x41 in the first order and 0x41000000 in the second, which the range check
    // below refuses. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended
    // over the other bits.
    for (int b = 0; b < 4; ++b)
      u |= static_cast<char32_t>(static_cast<unsigned char>(bytes[k + b])) << (bigEndian ? 24 - 8 * b : 8 * b);
    if (u > 0x10FFFF || (u >= 0xD800 && u < 0xE000)) return std::nullopt;
    units += u;
  }
  return QString::fromUcs4(units.data(), static_cast<qsizetype>(units.size()));
}

// A plain text file as users bring it: UTF-32 or UTF-16 by its byte order
// mark, or without one by its content (the NUL bytes of the high bytes of
// letters, digits, blanks and line ends); UTF-8 when it is valid UTF-8,
// otherwise Windows-1252, the code page of older Windows editors (the caller
// has removed a UTF-8 byte order mark). Nothing when it holds NUL bytes
// and is no UTF-16 or UTF-32 text: then it is no text file.
std::optional<QString> DecodePlainText(const QByteArray& bytes) {
  const auto utf16 = [](QByteArrayView data, bool bigEndian) {
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
    return QString(decoder(data));
  };
  // The UTF-32 little-endian mark begins with the UTF-16 one, FF FE, so the four-byte marks must
  // be tested first. The explicit length 4 is needed because a plain literal would end at its
  // first NUL.
  if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4))) return DecodeUtf32(bytes.sliced(4), false);
  if (bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4))) return DecodeUtf32(bytes.sliced(4), true);
  if (bytes.startsWith("\xFF\xFE")) return utf16(bytes.sliced(2), false);
  if (bytes.startsWith("\xFE\xFF")) return utf16(bytes.sliced(2), true);
  if (bytes.contains('\0')) {
    // Latin text in UTF-16 has its NUL bytes at odd places when little-endian.
    qsizetype odd = 0, even = 0;
    // The letter A is 41 00 in little-endian UTF-16, with its NUL at index 1, and 00 41 in
    // big-endian, with its NUL at index 0. The larger count therefore points to the byte order.
    for (qsizetype k = 0; k < bytes.size(); ++k)
      if (bytes[k] == '\0') ++(k % 2 ? odd : even);
    std::optional<QString> text;
    // UTF-32 goes first because its check is strict. The UTF-16 text "AB", 41 00 42 00, would be
    // the unit 0x420041 in little-endian and 0x41004200 in big-endian, both above 0x10FFFF, so it
    // falls through to the UTF-16 attempts.
    for (const bool bigEndian : {false, true})
      if (!text) text = DecodeUtf32(bytes, bigEndian);
    // The likelier byte order is tried first and the other one only when the result so far is
    // missing or holds non-text. With equal counts, even > odd is false and little-endian goes
    // first. A UTF-32 reading that holds non-text is replaced here as well.
    if (bytes.size() % 2 == 0)
      for (const bool bigEndian : {even > odd, even <= odd})
        if (!text || HoldsNonText(*text)) text = utf16(bytes, bigEndian);
    if (!text || HoldsNonText(*text)) return std::nullopt;
    return text;
  }
  return QString::fromStdString(platform::Utf8OrCp1252ToUtf8(bytes.toStdString()));
}

// The one message of an RTF load: what could not come into the text, and
// how far a cut or damaged file was read.
std::string RtfLoadNote(const RtfReadReport& report, const std::string& fileName,
                        qsizetype characters) {
  std::string note;
  const std::string read = std::to_string(characters) + " Zeichen";
  // A cut file is reported as cut even when it is also marked damaged, so the message names one
  // cause. With neither flag the note stays empty at this point.
  if (report.cut)
    note = "Die Datei " + fileName + " endet vorzeitig; gelesen wurde der Text bis dahin (" + read + ").";
  else if (report.damaged)
    note = "Die Datei " + fileName + " ist beschädigt; gelesen wurde, was lesbar war (" + read + ").";
  std::string left;
  // Builds the list with its commas and the singular or plural word: one picture and two objects
  // give "1 Bild, 2 eingebettete Objekte". Counts of zero or less add nothing, so a complete load
  // returns an empty note, and LoadFromFile shows no message then.
  const auto count = [&left](int n, const char* one, const char* many) {
    if (n <= 0) return;
    left += (left.empty() ? "" : ", ") + std::to_string(n) + " " + (n == 1 ? one : many);
  };
  count(report.pictures, "Bild", "Bilder");
  count(report.objects, "eingebettetes Objekt", "eingebettete Objekte");
  if (!left.empty()) platform::AddMessageLine(note, "Nicht übernommen: " + left + ".");
  return note;
}

// Silver marks the filled background inside the editor, and red takes its place where the text
// itself is silver and would vanish. SelectionCode recognises the style by exactly these two
// colours, so a change here must reach the writing and the reading side alike.
const QColor kSilver(192, 192, 192);
const QColor kRed(255, 0, 0);

// The shared colours keep red in the lowest byte, then green, then blue: 0x0000FF is pure red and
// 0xFF0000 pure blue. FromQColor packs them back in the same order and drops the alpha value.
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int32_t FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
using dialogkit::Q;

// The captions run parallel to kZoomFactors, and the index into both is what gEditorZoomIndex
// keeps. A new step must go into both tables at the same place, and the clamps to 0..11 have to
// follow.
const char* const kZoomItems[12] = {"5%",   "10%",   "25%",   "50 %",  "75 %",  "100 %",
                                    "125 %", "150 %", "200 %", "300 %", "400 %", "500 %"};
const double kZoomFactors[12] = {0.05, 0.1, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4, 5};

struct TSpecialChar {
  const char* text;
  const char* hint;
};
// Build names the buttons SpeedButton10 to SpeedButton27 by their place in this table, so an entry
// put in the middle renames the buttons after it.
const TSpecialChar kSpecialChars[18] = {
    {"™", "Warenzeichen einfügen"},        {"¹", "Hochgestellte Eins einfügen"},
    {"²", "Hochgestellte 2 einfügen"},     {"³", "Hochgestellte 3 einfügen"},
    {"±", "Plusminus-Zeichen einfügen"},   {"¼", "Einviertel einfügen"},
    {"½", "Einhalb einfügen"},             {"¾", "Dreiviertel einfügen"},
    {"Ø", "Durchmesserzeichen einfügen"},  {"°", "Gradzeichen einfügen"},
    {"÷", "Divisionszeichen einfügen"},    {"®", "Registrierte Marke einfügen"},
    {"©", "Copyright-Zeichen einfügen"},   {"‰", "Promillezeichen einfügen"},
    {"µ", "Mikrozeichen einfügen"},        {"€", "Eurozeichen einfügen"},
    {"ß", "ß einfügen"},                   {"~", "MikroUngefährzeichen einfügen"}};

// The 3D direction radio buttons in the order of gText3DDirection 1..8.
const char* const k3DButtons[9] = {"RadioButton7",  "RadioButton10", "RadioButton9",
                                   "RadioButton6",  "RadioButton3",  "RadioButton4",
                                   "RadioButton5",  "RadioButton8",  "RadioButton11"};
// Runs parallel to k3DButtons, and the index is the stored direction: 0 is "ohne", 3 is
// RadioButton6 with 90°, 8 is RadioButton11 with 315°.
const char* const k3DCaptions[9] = {"ohne", "0°",   "45°",  "90°", "135°",
                                    "180°", "225°", "270°", "315°"};

// The gradient preview's paint box; the editor paints it.
class TTextGradientBox : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(QPainter&, int, int)> paint;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (paint) paint(p, width(), height());
  }
};

// The angle box shows its degrees without trailing zeros ("45", "33,69").
class TTextAngleBox : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;

 protected:
  QString textFromValue(double value) const override {
    return locale().toString(value, 'f', QLocale::FloatingPointShortest);
  }
};

std::unique_ptr<TfTextEditor>& Form() {
  // Only the window is released by FreeTextEditorForm; the empty holder stays, and the next
  // TextEditorForm call builds a new window into it.
  static std::unique_ptr<TfTextEditor> form;
  return form;
}

// Screen pixels per millimetre, rounded.
double ScreenPixelsPerMm() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen 96 dpi is assumed. The factor is 1/25.4, so 96 dpi gives 3.78 and is rounded
  // to 4 pixels per millimetre. Text sizes and the wrap width both build on this whole number.
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<double>(platform::Round(dpi * 0.039370078740157480314));
}

// The folder of the text file opened or saved last in this run; the file
// dialogs start there, before the first one where the user's drawings are.
std::string& LastTextFileFolder() {
  static std::string folder;
  return folder;
}

void KeepTextFileFolder(const std::string& file) {
  // Called as soon as a name has been chosen, before the file is read or written, so the folder is
  // kept even when that fails.
  LastTextFileFolder() = QFileInfo(QString::fromStdString(file)).absolutePath().toStdString() + "/";
}

// The open or save dialog of the text files.
bool AskTextFileName(bool save, std::string& chosen) {
  platform::FileDialogRequest request;
  request.save = save;
  request.folder = LastTextFileFolder().empty() ? UserFilesFolder() : LastTextFileFolder();
  request.filter = save ? "Alle unterstützten Formate|*.rtf;*.txt|TextFiles|*.txt|RichTextFormat|*.rtf|"
                          "Alle Dateien|*.*"
                        : "Alle unterstützten Formate|*.txt;*.rtf|TextFiles|*.txt|RichTextFormat|*.rtf|"
                          "Alle Dateien|*.*";
  return platform::AskFileName(request, chosen);
}

}  // namespace

// Builds the single editor window on first use and hands out the same one afterwards, so text,
// zoom and placeholder mode of the last use are still in it when it is shown again. The reference
// ends with FreeTextEditorForm and must not be kept beyond it.
TfTextEditor& TextEditorForm() {
  if (!Form()) {
    Form() = std::make_unique<TfTextEditor>();
    // The window goes with the application, never after it.
    qAddPostRoutine(FreeTextEditorForm);
  }
  return *Form();
}

// May run more than once: resetting the empty pointer does nothing.
void FreeTextEditorForm() { Form().reset(); }

TfTextEditor::TfTextEditor(QWidget* parent) : QDialog(parent) {
  setObjectName("fTextEditor");
  setWindowTitle("Texteditor");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  Build();
  gPlaceholderIndex = 0;
  // Build has connected the box by now, so a change of index here already runs ApplyZoom, which
  // sets the zoom factor and the pixels per millimetre. The clamp keeps a stored index within the
  // twelve entries.
  ComboBox2->setCurrentIndex(std::clamp(gEditorZoomIndex, 0, 11));
}

// Gives null for an unknown name, and the callers use the result unchecked. The names in Build, in
// k3DButtons and in the calls must therefore stay the same.
QRadioButton* TfTextEditor::Radio(const char* name) const {
  return findChild<QRadioButton*>(name);
}

// Creates the controls row by row and connects the handlers at the end, so the start values set on
// the way trigger none of them. Many object names are more than labels: other methods find
// buttons, menu items and spin box parts through them, and renaming one breaks that lookup. Most
// handlers for changed values check busy_, since they also fire when the code fills a control.
void TfTextEditor::Build() {
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  layout->addLayout(bar);
  auto tool = [&](const char* name, const QString& text, const QString& hint, bool checkable) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    bar->addWidget(b);
    return b;
  };
  newButton_ = tool("btnNew", "Neu", "Neu", false);
  openButton_ = tool("btnOpen", "Öffnen", "Öffnen", false);
  QToolButton* save = tool("btnSave", "Speichern", "Speichern", false);
  // The list is evaluated from left to right, which puts the four buttons into the bar in this
  // order. The icon function is optional; without it the buttons show their text.
  for (QToolButton* b : {tool("btnCut", "Ausschneiden", "Ausschneiden", false),
                         tool("btnCopy", "Kopieren", "Kopieren", false),
                         tool("btnPaste", "Einfügen", "Einfügen", false),
                         tool("btnUndo", "Rückgängig", "Rückgängig", false)})
    if (gTextEditorButtonIcon) b->setIcon(gTextEditorButtonIcon(b->objectName().toStdString()));
  cbFontName = new QComboBox(this);
  cbFontName->setObjectName("cbFontName");
  // Editable so that PrepareEditor can show the name of a font that is not installed here, which
  // has no entry in the list.
  cbFontName->setEditable(true);
  bar->addWidget(cbFontName);
  cbFontSize = new QComboBox(this);
  cbFontSize->setObjectName("cbFontSize");
  cbFontSize->setEditable(true);
  bar->addWidget(cbFontSize);
  bold_ = tool("btnBold", "F", "Fett", true);
  italic_ = tool("btnItalic", "K", "Kursiv", true);
  underline_ = tool("btnUnderline", "U", "Unterstrichen", true);
  strike_ = tool("btnStrikeOut", "S", "Durchgestrichen", true);
  super_ = tool("btnSuperscript", "x²", "Hochgestellt", true);
  sub_ = tool("btnSubscript", "x₂", "Tiefgestellt", true);
  background_ = tool("btnBackground", "▆", "Mit Gefüllter Hintergrund", true);
  spbWordWrap = tool("spbWordWrap", "↵", "Zeilenumbruch", true);
  alignButtons_[0] = tool("btnAlignLeft", "≡", "Linksbündig", true);
  alignButtons_[1] = tool("btnAlignCenter", "≡", "Zentriert", true);
  alignButtons_[2] = tool("btnAlignRight", "≡", "Rechtsbündig", true);
  textwinkel = new TTextAngleBox(this);
  textwinkel->setObjectName("textwinkel");
  textwinkel->setDecimals(4);
  textwinkel->setRange(-360, 360);
  bar->addWidget(textwinkel);
  bar->addWidget(new QLabel("°", this));
  bar->addStretch(1);

  // Option panel: colours, gradient, 3D effect and the spin boxes.
  optionPanel_ = new QWidget(this);
  optionPanel_->setObjectName("Panel2");
  // Two rows, so that the window fits a screen 1280 pixels wide: the colours
  // and the gradient above, the 3D effect and the spin boxes below.
  auto* rows = new QVBoxLayout(optionPanel_);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* options = new QHBoxLayout;
  auto* lower = new QHBoxLayout;
  rows->addLayout(options);
  rows->addLayout(lower);
  auto colourButton = [&](const char* name, const char* hint) {
    auto* b = new QPushButton(optionPanel_);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFixedSize(24, 24);
    options->addWidget(b);
    return b;
  };
  QPushButton* primary = colourButton("primaerfarbe", "Aktuelle Zeichenfarbe");
  QPushButton* swap = colourButton("SpeedButton1", "Farben tauschen");
  swap->setText("⇄");
  QPushButton* secondary = colourButton("sekundaerfarbe", "Aktuelle Zweitfarbe");
  primaerfarbe_ = primary;
  sekundaerfarbe_ = secondary;
  swap_ = swap;
  auto* gradient = new QGroupBox("Farbverlauf", optionPanel_);
  gradient->setObjectName("GroupBox1");
  auto* gl = new QHBoxLayout(gradient);
  auto radio = [&](QWidget* parentBox, QHBoxLayout* l, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parentBox);
    r->setObjectName(name);
    l->addWidget(r);
    return r;
  };
  // Each set of radio buttons is a group of its own: buttons grouped only
  // by their parent widget would also exclude those of the widgets inside it.
  const auto exclusive = [this](std::initializer_list<QRadioButton*> buttons) {
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : buttons) group->addButton(b);
  };
  // Braced lists are evaluated in written order, so creating the buttons inside the call also
  // fixes their order in the layout.
  exclusive({radio(gradient, gl, "RadioButton12", "Ohne"), radio(gradient, gl, "RadioButton13", "Horizontal"),
             radio(gradient, gl, "RadioButton14", "Vertikal")});
  auto* model = new QWidget(gradient);
  model->setObjectName("Panel3");
  auto* ml = new QHBoxLayout(model);
  exclusive({radio(model, ml, "RadioButton15", "RGB"), radio(model, ml, "RadioButton16", "HLS 1"),
             radio(model, ml, "RadioButton17", "HLS 2")});
  gl->addWidget(model);
  gradientPanel_ = new QFrame(gradient);
  gradientPanel_->setObjectName("Verlaufspanel");
  gradientPanel_->setToolTip("Verlaufsvorschau");
  gradientPanel_->setFixedSize(65, 24);
  // The group keeps the preview's place while it is hidden, so that the
  // option panel, sized once, still holds it when it appears.
  QSizePolicy keepPlace = gradientPanel_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  gradientPanel_->setSizePolicy(keepPlace);
  auto* previewBox = new TTextGradientBox(gradientPanel_);
  previewBox->setObjectName("verlaufpaintbox");
  previewBox->setGeometry(0, 0, 65, 24);
  previewBox->paint = [this](QPainter& p, int width, int height) { PaintGradientPreview(p, width, height); };
  gradientBox_ = previewBox;
  gl->addWidget(gradientPanel_);
  options->addWidget(gradient);
  options->addStretch(1);
  auto* effect = new QGroupBox("3D-Effekt", optionPanel_);
  effect->setObjectName("GroupBox2");
  auto* el = new QHBoxLayout(effect);
  auto* directions = new QButtonGroup(this);
  for (int k = 0; k < 9; ++k)
    directions->addButton(radio(effect, el, k3DButtons[k], QString::fromUtf8(k3DCaptions[k])));
  lower->addWidget(effect);
  // Creates caption, box and unit as name + "Label", name and name + "Unit". ApplyWrap and
  // UpdateEffectControls hide and show the three together by exactly these names.
  auto spin = [&](const char* name, const char* label, const char* unit, int lo, int hi) {
    auto* caption = new QLabel(label, optionPanel_);
    caption->setObjectName(QString(name) + "Label");
    lower->addWidget(caption);
    auto* s = new QSpinBox(optionPanel_);
    s->setObjectName(name);
    s->setRange(lo, hi);
    lower->addWidget(s);
    auto* u = new QLabel(unit, optionPanel_);
    u->setObjectName(QString(name) + "Unit");
    lower->addWidget(u);
    return s;
  };
  SpinEdit1 = spin("SpinEdit1", "Zeilenabstand:", "%", 0, 300);
  SpinEdit1->setValue(100);
  SpinEdit3 = spin("SpinEdit3", "Zeilenbreite:", "mm", 1, 999);
  SpinEdit3->setValue(150);
  SpinEdit2 = spin("SpinEdit2", "3D-Tiefe:", "%", 1, 100);
  SpinEdit2->setValue(10);
  lower->addStretch(1);
  layout->addWidget(optionPanel_);

  auto* middle = new QHBoxLayout;
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setAcceptRichText(true);
  middle->addWidget(RichEdit1, 1);
  // The control's own context menu gives way to contextMenu_, whose items UpdateEditButtons can
  // switch.
  RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
  contextMenu_ = new QMenu(this);
  contextMenu_->setObjectName("PopupMenu1");
  const auto menuItem = [this](const char* name, const char* caption, auto action) {
    QAction* a = contextMenu_->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, action);
  };
  menuItem("Ausschneiden1", "&Ausschneiden", [this] { RichEdit1->cut(); });
  menuItem("Kopieren1", "&Kopieren", [this] { RichEdit1->copy(); });
  menuItem("Einfuegen1", "&Einfügen", [this] { RichEdit1->paste(); });
  // The read-only state binds the user's input in the control but not edits through a cursor, so
  // it has to be asked here. Otherwise the item could delete the placeholder.
  menuItem("Loeschen1", "&Löschen", [this] {
    if (!RichEdit1->isReadOnly()) RichEdit1->textCursor().removeSelectedText();
  });
  // Only the window's look: the text keeps its colours.
  menuItem("Hintergrundfarbe1", "&Hintergrundfarbe ändern...", [this] {
    const QColor c = QColorDialog::getColor(RichEdit1->palette().color(QPalette::Base), this);
    if (!c.isValid()) return;
    QPalette palette = RichEdit1->palette();
    palette.setColor(QPalette::Base, c);
    RichEdit1->setPalette(palette);
  });
  // The states are taken afresh before the menu opens: the clipboard can change without a signal
  // that this window listens to, and "Einfügen" would then show an old state.
  connect(RichEdit1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    UpdateEditButtons();
    contextMenu_->popup(RichEdit1->viewport()->mapToGlobal(at));
  });
  auto* specials = new QVBoxLayout;
  for (int k = 0; k < 18; ++k) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString("SpeedButton%1").arg(10 + k));
    b->setText(QString::fromUtf8(kSpecialChars[k].text));
    b->setToolTip(QString::fromUtf8(kSpecialChars[k].hint));
    const QString text = QString::fromUtf8(kSpecialChars[k].text);
    // The text is captured by value because the loop variable is gone when the button is clicked.
    // It goes in at the cursor, replaces a selection and takes the format in effect there.
    connect(b, &QToolButton::clicked, this, [this, text] { RichEdit1->insertPlainText(text); });
    specials->addWidget(b);
  }
  middle->addLayout(specials);
  layout->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout;
  RadioButton1 = new QRadioButton("Normaler Text", this);
  RadioButton1->setObjectName("RadioButton1");
  // The first PrepareShow reads this state as the mode of the last use, so an empty text starts as
  // normal text.
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton("Platzhalter", this);
  RadioButton2->setObjectName("RadioButton2");
  exclusive({RadioButton1, RadioButton2});
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName("ComboBox2");
  ComboBox2->setToolTip("Darstellungsgröße im Editor");
  for (const char* item : kZoomItems) ComboBox2->addItem(item);
  auto* ok = new QPushButton("&OK", this);
  ok->setObjectName("Button1");
  auto* cancel = new QPushButton("A&bbrechen", this);
  cancel->setObjectName("Button2");
  auto* help = new QPushButton("&Hilfe", this);
  help->setObjectName("Button3");
  for (QWidget* w : std::initializer_list<QWidget*>{RadioButton1, RadioButton2, ComboBox1,
                                                     ComboBox2})
    bottom->addWidget(w);
  bottom->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{ok, cancel, help}) bottom->addWidget(w);
  connect(help, &QPushButton::clicked, this, [] {
    if (gShowAnnotationHelp) gShowAnnotationHelp(512);
  });
  layout->addLayout(bottom);

  // Handlers.
  for (QToolButton* b : {bold_, italic_, underline_, strike_, background_})
    connect(b, &QToolButton::clicked, this, [this] { ApplyFormatButtons(); });
  // Both buttons can be checked independently, so the other one is released before
  // ApplyFormatButtons reads them. setChecked emits no clicked signal, so the two handlers do not
  // call each other.
  connect(super_, &QToolButton::clicked, this, [this] {
    if (super_->isChecked()) sub_->setChecked(false);
    ApplyFormatButtons();
  });
  connect(sub_, &QToolButton::clicked, this, [this] {
    if (sub_->isChecked()) super_->setChecked(false);
    ApplyFormatButtons();
  });
  connect(spbWordWrap, &QToolButton::clicked, this, [this] { ApplyWrap(); });
  for (int k = 0; k < 3; ++k)
    connect(alignButtons_[k], &QToolButton::clicked, this, [this, k] { SetAlignment(k); });
  // The font name applies to the whole text, not to the selection. The format holds only the
  // family, and merging it leaves sizes, styles and colours alone. The busy check matters while
  // PrepareEditor fills the list: without it the names passing through the box would each be
  // written into the text.
  connect(cbFontName, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    if (busy_ || name.isEmpty()) return;
    textName_ = name.toStdString();
    QTextCursor all(RichEdit1->document());
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFontFamilies({name});
    all.mergeCharFormat(f);
  });
  // This fires with each typed character, so typing 14 applies first 1 and then 14. ApplyFontSize
  // passes over the empty text in between.
  connect(cbFontSize, &QComboBox::currentTextChanged, this, [this] {
    if (!busy_) ApplyFontSize();
  });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] {
    if (!busy_) ApplyZoom();
  });
  // TrimLines changes the text itself and sets busy_ meanwhile, which keeps this handler from
  // calling it again.
  connect(RichEdit1, &QTextEdit::textChanged, this, [this] {
    if (!busy_) TrimLines();
  });
  // These use clicked and not toggled on purpose: PlaceholderClick clears the text, and
  // PrepareShow checks the same buttons from code while a text is loaded.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { PlaceholderClick(false); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { PlaceholderClick(true); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    if (RadioButton2->isChecked() && !busy_) SetPlaceholderLine();
  });
  for (const char* name : k3DButtons)
    connect(Radio(name), &QRadioButton::clicked, this, [this] { UpdateEffectControls(); });
  for (const char* name : {"RadioButton12", "RadioButton13", "RadioButton14"})
    connect(Radio(name), &QRadioButton::clicked, this, [this, name] {
      // Choosing a gradient switches off the 3D effect and the filled background. The effect must
      // go first, because UpdateEffectControls would otherwise find it still checked and set the
      // gradient back to "Ohne". ApplyFormatButtons then takes the background out of the text.
      if (std::string(name) != "RadioButton12") {
        Radio("RadioButton7")->setChecked(true);
        background_->setChecked(false);
        ApplyFormatButtons();
      }
      UpdateEffectControls();
    });
  for (const char* name : {"RadioButton15", "RadioButton16", "RadioButton17"})
    connect(Radio(name), &QRadioButton::clicked, this, [this, name] {
      const std::string n = name;
      // "HLS 1" and "HLS 2" both set the HLS flag, and "HLS 2" sets the reverse flag as well;
      // "RGB" clears both.
      gGradientHls = n == "RadioButton15" ? 0 : 1;
      gGradientHlsReverse = n == "RadioButton17" ? 1 : 0;
      gradientBox_->update();
    });
  auto paint = [](QWidget* w, int32_t colour) {
    w->setStyleSheet(QString("background-color: %1").arg(ToQColor(colour).name()));
  };
  // A chosen colour is the text colour at once: the shared value and the
  // main window's colour panels take it while the editor is still open.
  connect(primary, &QPushButton::clicked, this, [this, paint] {
    const QColor c = QColorDialog::getColor(ToQColor(primary_), this);
    if (!c.isValid()) return;
    primary_ = FromQColor(c);
    // textFarbe_ is the colour the text has, primary_ the shared first colour. They are kept apart
    // because the swap button exchanges primary_ with secondary_ and leaves the text as it is; a
    // new text then still starts in textFarbe_.
    textFarbe_ = primary_;
    paint(primaerfarbe_, primary_);
    ColourText(primary_);
    TextColoursChosen();
  });
  connect(secondary, &QPushButton::clicked, this, [this, paint] {
    const QColor c = QColorDialog::getColor(ToQColor(secondary_), this);
    if (!c.isValid()) return;
    secondary_ = FromQColor(c);
    paint(sekundaerfarbe_, secondary_);
    TextColoursChosen();
  });
  // The text keeps its colour; the shared colours swap.
  connect(swap, &QPushButton::clicked, this, [this, paint] {
    std::swap(primary_, secondary_);
    paint(primaerfarbe_, primary_);
    paint(sekundaerfarbe_, secondary_);
    TextColoursChosen();
  });
  connect(newButton_, &QAbstractButton::clicked, this, [this] {
    RichEdit1->clear();
    // The new text starts in the editor's format, not in that of the text before.
    QTextCharFormat f = StyleFormat();
    // StyleFormat covers weight, italics, underline and strike-out only. Without this line a text
    // cleared while the cursor stood in a superscript could go on raised.
    f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    f.setForeground(ToQColor(textFarbe_));
    f.setProperty(QTextFormat::FontPixelSize,
                  std::max(1, static_cast<int>(platform::Round(displaySize_ * gEditorZoomFactor))));
    RichEdit1->setCurrentCharFormat(f);
  });
  connect(openButton_, &QAbstractButton::clicked, this, [this] {
    std::string file;
    if (!AskTextFileName(false, file)) return;
    KeepTextFileFolder(file);
    LoadFromFile(file);
  });
  connect(save, &QAbstractButton::clicked, this, [this] {
    std::string file;
    if (!AskTextFileName(true, file)) return;
    KeepTextFileFolder(file);
    SaveToFile(file);
  });
  connect(findChild<QToolButton*>("btnCut"), &QToolButton::clicked, RichEdit1, &QTextEdit::cut);
  connect(findChild<QToolButton*>("btnCopy"), &QToolButton::clicked, RichEdit1, &QTextEdit::copy);
  connect(findChild<QToolButton*>("btnPaste"), &QToolButton::clicked, RichEdit1,
          &QTextEdit::paste);
  connect(findChild<QToolButton*>("btnUndo"), &QToolButton::clicked, RichEdit1, &QTextEdit::undo);
  connect(RichEdit1, &QTextEdit::selectionChanged, this, [this] {
    if (!busy_) UpdateEditButtons();
  });
  connect(RichEdit1, &QTextEdit::undoAvailable, this, [this] {
    if (!busy_) UpdateEditButtons();
  });
  // A new line width wraps the text at once.
  connect(SpinEdit3, &QSpinBox::valueChanged, this, [this] {
    // The busy check keeps changes made by code during loading from wrapping the text too early.
    if (!busy_) ApplyWrap();
  });
  // Enter in the number boxes goes on to the text instead of closing the window.
  for (QWidget* w : std::initializer_list<QWidget*>{textwinkel, SpinEdit1, SpinEdit2, SpinEdit3})
    w->installEventFilter(this);
  cbFontSize->installEventFilter(this);
  connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

// ---------------------------------------------------------------------------
// Properties and lists

void TfTextEditor::SetTextName(const std::string& name) { textName_ = name; }

// Keeps the height to hundredths: 3.456 becomes 345.6, then 346, then 3.46.
void TfTextEditor::SetTextHoehe(float height) {
  textHoehe_ = static_cast<float>(platform::Round(static_cast<double>(height) * 100.0) / 100.0);
}

// 0 is left, 1 centred, 2 right, and 4 means that the text does not wrap. The alignment stays in
// alignment_ meanwhile and counts again once wrapping is switched on.
float TfTextEditor::TextFormat() const {
  if (!spbWordWrap->isChecked()) return 4.0f;
  return static_cast<float>(alignment_);
}

// Values other than 1 and 2 mean left, 4 included. Only the field is set; the text and the buttons
// follow when PrepareEditor calls SetAlignment, and the wrap button is left to PrepareShow.
void TfTextEditor::SetTextFormat(float format) {
  alignment_ = format == 1.0f ? 1 : format == 2.0f ? 2 : 0;
}

// Adds 1 for bold, 2 for italic and 4 for underlined, so bold italic gives 3. It looks at the
// cursor position only, not at the whole text.
float TfTextEditor::TextStyle() const {
  const QTextCharFormat f = RichEdit1->textCursor().charFormat();
  return static_cast<float>((f.fontWeight() >= QFont::Bold ? 1 : 0) + (f.fontItalic() ? 2 : 0) +
                            (f.fontUnderline() ? 4 : 0));
}

void TfTextEditor::SetTextStyle(float style) {
  QTextCharFormat f;
  const int code = static_cast<int>(style);
  f.setFontWeight(code >= 1 && code <= 7 && (code & 1) ? QFont::Bold : QFont::Normal);
  f.setFontItalic(code >= 1 && code <= 7 && (code & 2));
  f.setFontUnderline(code >= 1 && code <= 7 && (code & 4));
  RichEdit1->textCursor().setCharFormat(f);
  // Kept as given, since StyleFormat later derives the base format of the loaded text from it.
  textStyle_ = style;
}

// This is a flag, not a counter: the first SetBusy(false) ends the state even inside an outer busy
// section. Methods that may run nested therefore save and restore busy_ themselves. Ending it
// enables the tool buttons again, "Neu" and "Öffnen" among them, so ShowPlaceholderMode has to
// come after the loading steps.
void TfTextEditor::SetBusy(bool busy) {
  busy_ = busy;
  for (QWidget* w : findChildren<QToolButton*>()) w->setEnabled(!busy);
  if (!busy) UpdateEditButtons();
}

void TfTextEditor::UpdateEditButtons() {
  const bool selected = RichEdit1->textCursor().hasSelection();
  // Pasting is also barred in placeholder mode, where the line is chosen from the list and not
  // typed.
  const bool paste = RichEdit1->canPaste() && !RadioButton2->isChecked();
  const bool undo = RichEdit1->document()->isUndoAvailable();
  const struct {
    const char* button;
    const char* item;
    bool on;
  } commands[] = {{"btnCut", "Ausschneiden1", selected},
                  {"btnCopy", "Kopieren1", selected},
                  {"btnPaste", "Einfuegen1", paste},
                  {"btnUndo", nullptr, undo},
                  {nullptr, "Loeschen1", selected}};
  // Undo has no menu item and "Löschen" no button, hence the null names. Only the buttons respect
  // busy_; the menu items follow the state of the text alone.
  for (const auto& c : commands) {
    if (c.button) findChild<QToolButton*>(c.button)->setEnabled(c.on && !busy_);
    if (c.item) contextMenu_->findChild<QAction*>(c.item)->setEnabled(c.on);
  }
}

bool TfTextEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == cbFontSize) {
    // A size box left empty shows the size in effect again.
    if (event->type() == QEvent::FocusOut && cbFontSize->currentText().isEmpty())
      cbFontSize->setEditText(Q(lastFontSizeText_));
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The typed text is turned into the value first, so that leaving the box does not depend on
      // the key having reached it.
      if (auto* box = qobject_cast<QAbstractSpinBox*>(watched)) box->interpretText();
      RichEdit1->setFocus();
      // Swallows the key. Passed on, it would press the dialog's default button and close the
      // window.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// An index outside the list gives an empty string, so callers may ask beyond the last line.
std::string TfTextEditor::Line(int n) const {
  return n >= 0 && n < LineCount() ? lines_[static_cast<size_t>(n)] : std::string();
}

std::string TfTextEditor::Style(int n) const {
  return n >= 0 && n < StyleCount() ? styles_[static_cast<size_t>(n)] : std::string();
}

// Grows the list as needed and fills the gap with empty lines: SetLine(2, ...) on an empty list
// leaves three entries. SetStyle does the same for its own list, so the two can differ in length
// while they are being filled. Negative indexes are ignored.
void TfTextEditor::SetLine(int n, const std::string& text) {
  if (n < 0) return;
  if (static_cast<int>(lines_.size()) <= n) lines_.resize(static_cast<size_t>(n) + 1);
  lines_[static_cast<size_t>(n)] = text;
}

void TfTextEditor::SetStyle(int n, const std::string& text) {
  if (n < 0) return;
  if (static_cast<int>(styles_.size()) <= n) styles_.resize(static_cast<size_t>(n) + 1);
  styles_[static_cast<size_t>(n)] = text;
}

void TfTextEditor::clear() {
  // Saved and restored instead of calling SetBusy, so that a call within a busy section does not
  // end it.
  const bool kept = busy_;
  busy_ = true;
  RichEdit1->clear();
  busy_ = kept;
  lines_.clear();
  styles_.clear();
}

// ---------------------------------------------------------------------------
// Conversions

bool TfTextEditor::ApplyStylesToRichEdit() {
  // Turns lines_ and styles_ into formatted text: first the plain paragraphs, then the base format
  // over everything, then the style code of each run, last the text colour. Each step merges into
  // the one before, so a later step wins where both set the same property.
  SetBusy(true);
  RichEdit1->clear();
  QStringList paragraphs;
  // Each entry becomes one paragraph, and the loop below pairs paragraph k with style string k. An
  // entry with a line break of its own would shift the styles of the lines after it.
  for (const std::string& line : lines_) paragraphs << Q(line);
  RichEdit1->setPlainText(paragraphs.join('\n'));
  const QTextCharFormat base = StyleFormat();
  QTextCursor all(RichEdit1->document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(base);
  RichEdit1->setCurrentCharFormat(base);

  if (!lines_.empty()) {
    // Style strings line up with the paragraphs; the code of each run of
    // equal characters is applied at once.
    QTextBlock block = RichEdit1->document()->begin();
    // Lines without a style string count as code 0 throughout, as do characters beyond the end of
    // a shorter one.
    for (size_t k = 0; k < lines_.size() && block.isValid(); ++k, block = block.next()) {
      const std::u32string codes = ToCodePoints(k < styles_.size() ? styles_[k] : std::string());
      // The length of a block includes its paragraph separator, which has no style code.
      const int length = block.length() - 1;
      int start = 0;
      while (start < length) {
        auto codeAt = [&](int i) {
          return static_cast<size_t>(i) < codes.size()
                     ? DecodeStyleCodeChar(FromCodePoints(codes.substr(static_cast<size_t>(i), 1)))
                     : uint8_t{0};
        };
        const int code0 = codeAt(start);
        int end = start + 1;
        while (end < length && codeAt(end) == code0) ++end;
        QTextCursor run(RichEdit1->document());
        run.setPosition(block.position() + start);
        run.setPosition(block.position() + end, QTextCursor::KeepAnchor);
        // The code is taken apart from the top: 64 subscript, 32 superscript, 16 filled
        // background, then the bits 8 strike-out, 4 underline, 2 italic and 1 bold. Code 43 is
        // superscript with 11 left; 11 is below 16, so the background is white, and its bits 1, 2
        // and 8 make it bold, italic and struck out. SelectionCode is the reverse of this and has
        // to change along with it.
        int code = code0;
        QTextCharFormat f;
        f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        if (code >= 64) {
          f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
          code -= 64;
        } else if (code >= 32) {
          f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
          code -= 32;
        }
        if (code >= 16) {
          const bool silverText = run.charFormat().foreground().color() == kSilver;
          f.setBackground(silverText ? kRed : kSilver);
          code -= 16;
        } else {
          f.setBackground(Qt::white);
        }
        f.setFontWeight(code & 1 ? QFont::Bold : QFont::Normal);
        f.setFontItalic(code & 2);
        f.setFontUnderline(code & 4);
        f.setFontStrikeOut(code & 8);
        run.mergeCharFormat(f);
        start = end;
      }
    }
  }
  // The buttons show the style where the cursor stands; the offsets and the
  // background start up.
  const QTextCharFormat atCursor = RichEdit1->textCursor().charFormat();
  bold_->setChecked(atCursor.fontWeight() >= QFont::Bold);
  italic_->setChecked(atCursor.fontItalic());
  underline_->setChecked(atCursor.fontUnderline());
  strike_->setChecked(atCursor.fontStrikeOut());
  for (QToolButton* b : {super_, sub_, background_}) b->setChecked(false);
  QTextCharFormat whole;
  whole.setForeground(ToQColor(textFarbe_));
  // The size is zero until it has been worked out once, and then the font size is left alone.
  // During PrepareEditor, ApplyFontSize sets the final size afterwards.
  if (displaySize_ > 0) whole.setFontPointSize(displaySize_);
  QTextCursor all2(RichEdit1->document());
  all2.select(QTextCursor::Document);
  all2.mergeCharFormat(whole);
  SetBusy(false);
  connected_ = true;
  return connected_;
}

// Translates textStyle_ into a format: 1 bold, 2 italic, 4 underline, 8 strike-out, so 5 is bold
// and underlined. A value that is no whole number from 1 to 15 gives plain text. All four
// properties are set in either case, so merging the result also removes old styles.
QTextCharFormat TfTextEditor::StyleFormat() const {
  QTextCharFormat base;
  const int style = static_cast<int>(textStyle_);
  const bool styled = textStyle_ == static_cast<float>(style) && style >= 1 && style <= 15;
  base.setFontWeight(styled && (style & 1) ? QFont::Bold : QFont::Normal);
  base.setFontItalic(styled && (style & 2));
  base.setFontUnderline(styled && (style & 4));
  base.setFontStrikeOut(styled && (style & 8));
  return base;
}

// Packs a format into the code that ApplyStylesToRichEdit takes apart. Bold on a filled background
// in subscript is 1 + 16 + 64 = 81. Font, size and text colour have no place in it.
int TfTextEditor::SelectionCode(const QTextCharFormat& f) const {
  int code = 0;
  if (f.fontWeight() >= QFont::Bold) code += 1;
  if (f.fontItalic()) code += 2;
  if (f.fontUnderline()) code += 4;
  if (f.fontStrikeOut()) code += 8;
  if (f.hasProperty(QTextFormat::BackgroundBrush)) {
    // Both marker colours count, since silver text gets a red background. White, set where there
    // is no fill, adds nothing.
    const QColor bg = f.background().color();
    if (bg == kSilver || bg == kRed) code += 16;
  }
  if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) code += 32;
  if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) code += 64;
  return code;
}

bool TfTextEditor::ReadStylesFromRichEdit() {
  SetBusy(true);
  lines_.clear();
  styles_.clear();
  QTextDocument* doc = RichEdit1->document();
  // An empty document still has one block. Skipping it leaves lines_ empty, which PrepareShow
  // takes as a new text; one empty line would count as a text handed in.
  const bool empty = doc->isEmpty();
  for (QTextBlock block = doc->begin(); block.isValid() && !empty; block = block.next()) {
    // One entry per line as the control shows it: wrapped paragraphs give
    // several lines.
    const QString text = block.text();
    // The style code of each character, taken once for each run of equally
    // formatted characters (a cursor set on every character costs a look
    // through the whole paragraph each, which a long paragraph made slow).
    std::vector<uint8_t> codes(static_cast<size_t>(text.size()), 0);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const auto code = static_cast<uint8_t>(SelectionCode(fragment.charFormat()));
      // Fragment positions count from the start of the document, the codes from the start of the
      // paragraph. With the block at 10, a fragment at 13 of length 4 fills the codes 3 to 6.
      const int from = std::max(0, fragment.position() - block.position());
      const int to = std::min(static_cast<int>(text.size()),
                              fragment.position() - block.position() + fragment.length());
      for (int i = from; i < to; ++i) codes[static_cast<size_t>(i)] = code;
    }
    std::vector<std::pair<int, int>> spans;
    const QTextLayout* layout = block.layout();
    // With wrapping on, the breaks come from the layout as it stands, so the line width and the
    // font size decide where a paragraph is split. This has to run while the editor still has its
    // final settings.
    if (spbWordWrap->isChecked() && layout && layout->lineCount() > 1) {
      for (int l = 0; l < layout->lineCount(); ++l)
        spans.emplace_back(layout->lineAt(l).textStart(), layout->lineAt(l).textLength());
    } else {
      spans.emplace_back(0, static_cast<int>(text.size()));
    }
    // The same start and count cut the text and the codes. There is one code per UTF-16 unit,
    // which is also how ApplyStylesToRichEdit counts, so a character made of a surrogate pair
    // carries two.
    for (const auto& [from, count] : spans) {
      std::string styles;
      for (int i = from; i < from + count; ++i)
        styles += EncodeStyleCodeChar(codes[static_cast<size_t>(i)]);
      lines_.push_back(text.mid(from, count).toStdString());
      styles_.push_back(styles);
    }
  }
  // The result tells whether the control holds the lines, not whether the reading worked:
  // ApplyStylesToRichEdit leaves it true, this method false.
  connected_ = false;
  SetBusy(false);
  return connected_;
}

// ---------------------------------------------------------------------------
// Format buttons, sizes, wrapping and alignment

void TfTextEditor::ApplyFormatButtons() {
  // Merges the state of all format buttons into the selection, or into what is typed next when
  // nothing is selected. The unchecked buttons count too: a click on one button also applies the
  // others as they stand. Font, size and colour are not set and stay.
  QTextCharFormat f;
  f.setFontWeight(bold_->isChecked() ? QFont::Bold : QFont::Normal);
  f.setFontItalic(italic_->isChecked());
  f.setFontUnderline(underline_->isChecked());
  f.setFontStrikeOut(strike_->isChecked());
  const bool silverText = RichEdit1->textCursor().charFormat().foreground().color() == kSilver;
  f.setBackground(background_->isChecked() ? (silverText ? kRed : kSilver) : QColor(Qt::white));
  f.setVerticalAlignment(super_->isChecked()  ? QTextCharFormat::AlignSuperScript
                         : sub_->isChecked() ? QTextCharFormat::AlignSubScript
                                             : QTextCharFormat::AlignNormal);
  RichEdit1->mergeCurrentCharFormat(f);
  // The second colour is offered while a filled background, a gradient or a 3D effect is on.
  // UpdateEffectControls uses the same condition, and the two must stay alike.
  sekundaerfarbe_->setVisible(background_->isChecked() || !Radio("RadioButton12")->isChecked() ||
                              !Radio("RadioButton7")->isChecked());
}

void TfTextEditor::CharacterHeight(int pixels) {
  QTextCursor all(RichEdit1->document());
  all.select(QTextCursor::Document);
  QTextCharFormat f;
  // Small texts at a low zoom would round to nothing: 8 pixels at 5 % are 0.4. One pixel is the
  // least, which also holds for a zero or negative height.
  f.setProperty(QTextFormat::FontPixelSize, std::max(1, pixels));
  all.mergeCharFormat(f);
}

void TfTextEditor::ApplyFontSize() {
  textSizeFaktor_ = ScreenPixelsPerMm();
  const std::string text = cbFontSize->currentText().toStdString();
  if (text.empty()) return;
  double v = 0.0;
  if (!platform::TryStrToFloatAnySeparator(text, v)) {
    // No number: the last valid text comes back.
    const bool kept = busy_;
    busy_ = true;
    cbFontSize->setEditText(Q(lastFontSizeText_));
    busy_ = kept;
    platform::TryStrToFloatAnySeparator(lastFontSizeText_, v);
  } else if (v > 1000.0) {
    const bool kept = busy_;
    busy_ = true;
    cbFontSize->setEditText("1000");
    busy_ = kept;
    v = 1000.0;
    lastFontSizeText_ = "1000";
  } else {
    lastFontSizeText_ = text;
  }
  SetTextHoehe(static_cast<float>(v));
  // Height in millimetres times pixels per millimetre, times the font's correction: 3.5 mm at 4
  // pixels give 14 * 1.38 / 1.1 = 17.56, rounded to 18. displaySize_ stays without the zoom, which
  // is applied only in the pixel size passed on.
  displaySize_ = static_cast<int>(platform::Round(textHoehe_ * textSizeFaktor_ * 1.38 / 1.1));
  CharacterHeight(static_cast<int>(platform::Round(displaySize_ * gEditorZoomFactor)));
}

void TfTextEditor::ApplyZoom() {
  textSizeFaktor_ = ScreenPixelsPerMm();
  const int index = std::clamp(ComboBox2->currentIndex(), 0, 11);
  gEditorZoomIndex = index;
  // Set before the calls below, as CharacterHeight gets its value from the factor and ApplyWrap
  // reads it.
  gEditorZoomFactor = kZoomFactors[index];
  double v = 0.0;
  // When the size box holds no number, the height in effect is kept.
  if (platform::TryStrToFloatAnySeparator(cbFontSize->currentText().toStdString(), v))
    SetTextHoehe(static_cast<float>(v));
  displaySize_ = static_cast<int>(platform::Round(textHoehe_ * textSizeFaktor_));
  CharacterHeight(static_cast<int>(platform::Round(displaySize_ * gEditorZoomFactor)));
  ApplyWrap();
}

// Needs textSizeFaktor_, which ApplyFontSize and ApplyZoom set; one of them must have run before.
// Alignment and line width only have an effect in wrapped text, so their controls go away without
// it.
void TfTextEditor::ApplyWrap() {
  const bool wrap = spbWordWrap->isChecked();
  for (QToolButton* b : alignButtons_) b->setVisible(wrap);
  for (const char* name : {"SpinEdit3Label", "SpinEdit3", "SpinEdit3Unit"})
    if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(wrap);
  if (wrap) {
    // The width is fixed in pixels so that lines break alike whatever the window's size: 150 mm at
    // 4 pixels per millimetre and 50 % zoom are 300 pixels.
    RichEdit1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    RichEdit1->setLineWrapColumnOrWidth(static_cast<int>(
        platform::Round(SpinEdit3->value() * textSizeFaktor_ * gEditorZoomFactor)));
  } else {
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  }
}

void TfTextEditor::SetAlignment(int code) {
  const Qt::Alignment a[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  QTextCursor all(RichEdit1->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat f;
  f.setAlignment(a[std::clamp(code, 0, 2)]);
  all.mergeBlockFormat(f);
  alignment_ = std::clamp(code, 0, 2);
  // The three buttons act as one choice without being a group. A click on the checked button
  // unchecks it, and this loop checks it again.
  for (int k = 0; k < 3; ++k) alignButtons_[k]->setChecked(k == alignment_);
}

void TfTextEditor::TrimLines() {
  QTextDocument* doc = RichEdit1->document();
  if (doc->blockCount() <= maxLines_) return;
  SetBusy(true);
  // The surplus lines go, last first; the caption shows the index of each.
  for (int index = doc->blockCount() - 1; index >= maxLines_; --index) {
    setWindowTitle(QString::number(index));
    QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor c(doc);
    // The selection begins at the separator before the block, so that the line goes and not just
    // its text. A block at 20 with five characters has length 6, and 19 to 25 is removed. Working
    // from the last block keeps the numbers of those before it valid.
    c.setPosition(block.position() - 1);
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  SetBusy(false);
}

// ---------------------------------------------------------------------------
// Files

bool TfTextEditor::LoadFromFile(const std::string& fileName) {
  QFile file(Q(fileName));
  const auto refuse = [&fileName](const std::string& why) {
    platform::ShowMessage(platform::MsgType::Error,
                          "Die Datei " + fileName + " kann nicht gelesen werden" + why + ".");
    return false;
  };
  if (!file.exists() || !file.open(QIODevice::ReadOnly)) return refuse({});
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return refuse({});
  // The file is decoded into a document of its own, and the editor is touched only after that has
  // worked. A refused file leaves the present text in place.
  QTextDocument loaded;
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  std::string note;
  // An RTF file cut within its first bytes is still one, that ends too early.
  const bool cutRtf = !bytes.isEmpty() && QByteArray("{\\rtf").startsWith(bytes) &&
                      QFileInfo(file).suffix().compare("rtf", Qt::CaseInsensitive) == 0;
  // The test for a cut file asks the other way round whether the whole file is a beginning of the
  // RTF signature. It needs the suffix as well, since a text file may consist of a single brace.
  if (IsRtf(bytes) || cutRtf) {
    const RtfReadReport report = RtfToDocument(bytes, loaded);
    // The character count of a document includes the final paragraph separator, which is no
    // character of the file.
    note = RtfLoadNote(report, fileName, loaded.characterCount() - 1);
  } else {
    const std::optional<QString> text = DecodePlainText(bytes);
    if (!text) return refuse(", sie ist keine Textdatei");
    // Text that looks like HTML is read with its formats. This is Qt's estimate from the first
    // tag, so it does not depend on the file's suffix.
    if (Qt::mightBeRichText(*text))
      loaded.setHtml(*text);
    else
      loaded.setPlainText(*text);
  }
  QTextCursor pick(&loaded);
  if (loaded.blockCount() > maxLines_) {
    platform::ShowMessage(platform::MsgType::Warning,
                          "Achtung: Es werden nur bis zu " + std::to_string(maxLines_) +
                              " Zeilen unterstützt.");
    // Blocks are numbered from 0, so maxLines_ - 1 is the last one kept. The cursor's anchor is
    // still at the start, and the selection ends before that block's separator, so no empty line
    // follows it.
    const QTextBlock last = loaded.findBlockByNumber(maxLines_ - 1);
    pick.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
  } else {
    pick.select(QTextCursor::Document);
  }
  // The formatted text is carried over directly, so the clipboard stays the user's.
  const QTextDocumentFragment fragment = pick.selection();
  SetBusy(true);
  RichEdit1->clear();
  RichEdit1->textCursor().insertFragment(fragment);
  // A flow text holds no tabs; each becomes a blank, so that the words
  // on either side stay apart.
  QTextDocument* doc = RichEdit1->document();
  // The search goes on from behind the inserted blank, so each tab is met once.
  for (QTextCursor found = doc->find("\t"); !found.isNull(); found = doc->find("\t", found))
    found.insertText(" ");
  // The inserted paragraphs bring their own alignment, while the editor knows one for the whole
  // text; this puts them back to it.
  SetAlignment(alignment_);
  SetBusy(false);
  if (!note.empty()) platform::ShowMessage(platform::MsgType::Warning, note);
  return true;
}

bool TfTextEditor::SaveToFile(const std::string& fileName) const {
  // Only the suffix decides, in upper or lower case. Any other suffix, or none, writes plain
  // UTF-8, and the formats are not in that file.
  const bool rich = QFileInfo(Q(fileName)).suffix().toUpper() == "RTF";
  const QByteArray contents =
      rich ? DocumentToRtf(*RichEdit1->document()) : RichEdit1->toPlainText().toUtf8();
  return platform::WriteFileOrReport(fileName, std::string_view(contents.constData(), contents.size()));
}

// ---------------------------------------------------------------------------
// Placeholders and effects

void TfTextEditor::SetPlaceholderLine() {
  const int row = std::clamp(ComboBox1->currentIndex(), 0, kTitleBlockRows - 1);
  // The editor shows the meaning between dollar signs, while OkClick stores the variable's own
  // name from the same row. The two tables must keep the same order.
  const QString line = "$" + QString::fromUtf8(kTitleBlockMeanings[row]) + "$";
  const bool kept = busy_;
  busy_ = true;
  // The line is changed through a cursor because the control is read-only in placeholder mode.
  // Only the first paragraph is replaced.
  QTextCursor first(RichEdit1->document()->begin());
  first.select(QTextCursor::BlockUnderCursor);
  first.movePosition(QTextCursor::StartOfBlock);
  first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  first.insertText(line);
  busy_ = kept;
}

// Switches the controls only; text and radio buttons are left to the callers. In placeholder mode
// the text cannot be typed, replaced by a file or cleared by "Neu", and the option panel takes no
// room.
void TfTextEditor::ShowPlaceholderMode(bool placeholder) {
  ComboBox1->setVisible(placeholder);
  ComboBox1->setEnabled(placeholder);
  RichEdit1->setReadOnly(placeholder);
  newButton_->setEnabled(!placeholder);
  openButton_->setEnabled(!placeholder);
  optionPanel_->setFixedHeight(placeholder ? 0 : OptionPanelHeight());
  optionPanel_->setVisible(!placeholder);
}

// A change of mode by the user drops the text in either direction: the placeholder starts with its
// line, normal text starts empty.
void TfTextEditor::PlaceholderClick(bool placeholder) {
  ShowPlaceholderMode(placeholder);
  const bool kept = busy_;
  busy_ = true;
  RichEdit1->clear();
  busy_ = kept;
  if (placeholder) SetPlaceholderLine();
  UpdateEditButtons();
}

// The option panel's two rows as high as their controls need in the desktop's
// font: a fixed height cut the radio buttons of the gradient and 3D-effect
// groups down to nothing.
int TfTextEditor::OptionPanelHeight() const { return optionPanel_->layout()->sizeHint().height(); }

void TfTextEditor::UpdateEffectControls() {
  const bool no3D = Radio("RadioButton7")->isChecked();
  // A 3D effect and a gradient exclude each other: the effect wins.
  if (!no3D) Radio("RadioButton12")->setChecked(true);
  // Read only after the line above may have reset the gradient. So at most one of the two is on
  // here, and the group of the other is disabled until it is back at its "Ohne" or "ohne" button.
  const bool noGradient = Radio("RadioButton12")->isChecked();
  if (QWidget* g = findChild<QWidget*>("GroupBox1")) g->setEnabled(no3D);
  if (QWidget* g = findChild<QWidget*>("GroupBox2")) g->setEnabled(noGradient);
  gradientPanel_->setVisible(!noGradient);
  gradientBox_->update();
  swap_->setVisible(!no3D || !noGradient);
  sekundaerfarbe_->setVisible(!no3D || !noGradient || background_->isChecked());
  // A gradient leaves no room for a filled background, so the button goes away with it and returns
  // with "Ohne".
  background_->setVisible(noGradient || !no3D);
  for (const char* name : {"SpinEdit2Label", "SpinEdit2", "SpinEdit2Unit"})
    if (QWidget* w = findChild<QWidget*>(name)) w->setVisible(!no3D);
}

void TfTextEditor::ColourText(int32_t colour) {
  QTextCharFormat f;
  f.setForeground(ToQColor(colour));
  QTextCursor all(RichEdit1->document());
  all.select(QTextCursor::Document);
  all.mergeCharFormat(f);
  // What is typed next, also into an empty text, shows in the colour too.
  RichEdit1->mergeCurrentCharFormat(f);
}

void TfTextEditor::TextColoursChosen() {
  // The shared values are written before the main window is told, so that it finds the new
  // colours. reject takes them back if the editor is cancelled.
  gTextPrimaryColour = primary_;
  gTextSecondaryColour = secondary_;
  gradientBox_->update();
  Host().ColourPanelsChanged();
}

// Reads the radio buttons and the editor's own colours, so the preview follows a choice before
// "&OK" has stored it.
void TfTextEditor::PaintGradientPreview(QPainter& p, int width, int height) const {
  PaintGradientStrip(p, primary_, secondary_, !Radio("RadioButton15")->isChecked(),
                     Radio("RadioButton17")->isChecked(), width, height, Radio("RadioButton14")->isChecked());
}

// ---------------------------------------------------------------------------
// Showing and closing

void TfTextEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
}

// Has to be called before each showing, since showEvent does not do it. The order counts: the
// shared values come first, PrepareEditor then loads the text and sets the pixel scale, ApplyWrap
// needs that scale, and the placeholder mode follows at the end because loading enables the tool
// buttons again.
void TfTextEditor::PrepareShow() {
  keptColour_ = gCurrentColour;
  keptFillColour_ = gFillColour;
  keptTextColours_ = {gTextPrimaryColour, gTextSecondaryColour};
  primary_ = gTextPrimaryColour;
  secondary_ = gTextSecondaryColour;
  auto paint = [](QWidget* w, int32_t colour) {
    w->setStyleSheet(QString("background-color: %1").arg(ToQColor(colour).name()));
  };
  paint(primaerfarbe_, primary_);
  paint(sekundaerfarbe_, secondary_);
  SpinEdit1->setValue(gTextLineSpacing);
  SpinEdit2->setValue(gText3DDepth);
  // The gradient code is the direction plus 50 for "HLS 1" or 100 for
  // "HLS 2"; the shared code stays whole until "&OK" writes the new one.
  int direction = gTextGradient;
  if (direction > 100) {
    Radio("RadioButton17")->setChecked(true);
    direction -= 100;
  } else if (direction > 50) {
    Radio("RadioButton16")->setChecked(true);
    direction -= 50;
  } else {
    Radio("RadioButton15")->setChecked(true);
  }
  Radio(direction == 2   ? "RadioButton14"
        : direction == 1 ? "RadioButton13"
                         : "RadioButton12")
      ->setChecked(true);
  if (gText3DDirection <= 8) Radio(k3DButtons[gText3DDirection])->setChecked(true);
  UpdateEffectControls();

  PrepareEditor();
  spbWordWrap->setChecked(gFlowTextFormat != 4);
  ApplyWrap();

  // The mode the last use ended in, which a new text starts in.
  const bool placeholderBefore = RadioButton2->isChecked();
  const bool kept = busy_;
  busy_ = true;
  ComboBox1->clear();
  for (int row = 0; row < kTitleBlockRows; ++row)
    ComboBox1->addItem(QString::fromUtf8(kTitleBlockMeanings[row]));
  // A new text after a placeholder is that placeholder again. A text handed
  // in shows as a placeholder only when its first line names a variable of
  // the drawing; any other text opens as normal text and keeps its lines.
  int row = -1;
  if (lines_.empty()) {
    if (placeholderBefore) row = std::clamp(gPlaceholderIndex, 0, kTitleBlockRows - 1);
  } else {
    // Compared with the variable names, which is what OkClick stores, and not with the meanings
    // shown. The first match ends the search.
    for (int r = 0; r < kTitleBlockDrawingRows && row < 0; ++r)
      if (lines_[0] == kTitleBlockNames[r]) row = r;
  }
  // Set before SetPlaceholderLine, which takes its line from this index. Without a match the list
  // stands at its first entry, hidden with normal text.
  ComboBox1->setCurrentIndex(std::max(row, 0));
  busy_ = kept;
  (row >= 0 ? RadioButton2 : RadioButton1)->setChecked(true);
  ShowPlaceholderMode(row >= 0);
  if (row >= 0) SetPlaceholderLine();
  textFarbe_ = primary_;
  ColourText(gTextPrimaryColour);
  ApplyZoom();
  // Undo takes back the user's edits, not the formatting the text came with.
  RichEdit1->document()->clearUndoRedoStacks();
  UpdateEditButtons();
  RichEdit1->setFocus();
}

void TfTextEditor::PrepareEditor() {
  SetBusy(true);
  cbFontSize->clear();
  for (const char* item : {"1,8", "2,5", "3,5", "5", "7", "10", "14", "20"})
    cbFontSize->addItem(item);
  std::string size = platform::FloatToText(textHoehe_);
  cbFontSize->setEditText(Q(size));
  lastFontSizeText_ = size;
  SetAlignment(alignment_);
  cbFontName->clear();
  ApplyStylesToRichEdit();
  // ApplyStylesToRichEdit has ended the busy state. It must be on again before the font list is
  // filled, or the first name in the list would be applied to the text.
  SetBusy(true);
  const QStringList families = QFontDatabase::families();
  cbFontName->addItems(families);
  // The list shows each name in its own face.
  for (int i = 0; i < families.size(); ++i) cbFontName->setItemData(i, QFont(families[i], 8), Qt::FontRole);
  cbFontName->setCurrentIndex(cbFontName->findText(Q(textName_)));
  // A font that is not installed has no entry, and index -1 leaves the box empty. Showing its name
  // keeps it, so that OkClick stores the same font again.
  if (cbFontName->currentIndex() < 0) cbFontName->setEditText(Q(textName_));
  SetBusy(false);
  // Reads the size box filled above, once the busy state is over, and gives the whole text its
  // height.
  ApplyFontSize();
}

// Writes the results to the shared values, then takes the text into lines_ and styles_, and closes
// last. The placeholder's name has to replace the shown line before ReadStylesFromRichEdit, which
// reads whatever the control holds.
void TfTextEditor::OkClick() {
  if (RadioButton2->isChecked()) {
    // The placeholder is stored as the variable's own name.
    const int row = std::clamp(ComboBox1->currentIndex(), 0, kTitleBlockRows - 1);
    const bool kept = busy_;
    busy_ = true;
    QTextCursor first(RichEdit1->document()->begin());
    first.movePosition(QTextCursor::StartOfBlock);
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    first.insertText(QString::fromUtf8(kTitleBlockNames[row]));
    busy_ = kept;
  }
  gTextEditorCancelled = 0;
  gTextPrimaryColour = primary_;
  gTextSecondaryColour = secondary_;
  // The shared values are single bytes: larger spin values are held at 255.
  gText3DDepth = static_cast<uint8_t>(std::clamp(SpinEdit2->value(), 0, 255));
  gTextLineSpacing = static_cast<uint8_t>(std::clamp(SpinEdit1->value(), 0, 255));
  gText3DDirection = 0;
  for (int k = 1; k <= 8; ++k)
    if (Radio(k3DButtons[k])->isChecked()) gText3DDirection = static_cast<uint8_t>(k);
  // The reverse of PrepareShow: vertical with "HLS 2" is 2 + 100 = 102, the largest code, which
  // fits the byte. Without a gradient the code is 0 and the colour model is not kept in it.
  int gradient = Radio("RadioButton13")->isChecked() ? 1 : Radio("RadioButton14")->isChecked() ? 2 : 0;
  if (gradient != 0) {
    if (Radio("RadioButton16")->isChecked()) gradient += 50;
    if (Radio("RadioButton17")->isChecked()) gradient += 100;
  }
  gTextGradient = static_cast<uint8_t>(gradient);
  DefaultTextFontName = cbFontName->currentText().toStdString();
  DefaultTextHeightText = cbFontSize->currentText().toStdString();
  // An emptied font box does not wipe the font in use.
  textName_ = DefaultTextFontName.empty() ? textName_ : DefaultTextFontName;
  ReadStylesFromRichEdit();
  FinishClose();
  accept();
}

void TfTextEditor::CancelClick() { reject(); }

// "A&bbrechen", Escape and the title bar all cancel alike.
void TfTextEditor::reject() {
  gTextEditorCancelled = 1;
  gCurrentColour = keptColour_;
  gFillColour = keptFillColour_;
  // The colours chosen meanwhile are taken back, in the main window too.
  if (keptTextColours_ != std::pair{gTextPrimaryColour, gTextSecondaryColour}) {
    // Both colours return together, and only when one of them changed, so an unchanged cancel does
    // not disturb the main window.
    std::tie(gTextPrimaryColour, gTextSecondaryColour) = keptTextColours_;
    Host().ColourPanelsChanged();
  }
  // After cancelling, the caller finds no lines at all; gTextEditorCancelled tells this apart from
  // a text left empty with "&OK".
  lines_.clear();
  styles_.clear();
  FinishClose();
  QDialog::reject();
}

void TfTextEditor::FinishClose() {
  connected_ = false;
  // The row is kept for the next use: PrepareShow offers it again when a new text follows a
  // placeholder.
  gPlaceholderIndex = ComboBox1->currentIndex();
}
