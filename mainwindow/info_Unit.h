// The about box "Info": the program's name, version and build date, its
// legal notice, and the switch of the update check. The program has no
// update site: the check contacts no server; its page handler only reads
// the version an update page states.
#pragma once
#include <QDialog>
#include <QPointer>
#include <string>

class QCheckBox;
class QLabel;
class QTextEdit;

class Tinfo : public QDialog {
 public:
  explicit Tinfo(QWidget* parent = nullptr);
  void FormShow();
  // "&OK" takes the switch over; closing otherwise does not.
  void Button1Click();
  void Button2Click();

  QLabel* version = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* subversion = nullptr;
  QLabel* Label5 = nullptr;
  QTextEdit* RichEdit1 = nullptr;
  QCheckBox* CheckBox1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
};

// The version number of the program: "7.04" times 1000.
inline constexpr int kProgramVersion = 7040;

// Registers the about box as the dialog created by the name "info".
void RegisterInfoDialog();

// The address the update check would load: the update page's address with
// "?timestamp=" and the time as "yyyymmddhhnnsszzz".
std::string UpdateRequestAddress(const std::string& page, int year, int month, int day, int hour,
                                 int minute, int second, int millisecond);
// Runs the update check once at start-up when the switch is on. There is no
// update site, so no request is made; the address is kept for the record.
void checkupdate();
inline std::string gLastUpdateRequest;
// The handler of a loaded update page: the version stated after the marker
// "A70" (0 when there is none or it is no number); above this program's
// version the user is asked whether to visit the support page.
int UpdatePageLoaded(const std::string& html);
