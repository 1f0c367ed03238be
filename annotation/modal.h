// How the annotation windows are shown modally and how they ask for a
// number, so that tests can answer them without showing a window.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

// Shows a help topic; the main window installs it.
inline std::function<void(int)> gShowAnnotationHelp;

// Runs the dialog modally and gives its result (QDialog::Accepted or
// Rejected). The installed runner, when there is one, takes its place.
int RunModal(QDialog& dialog);
using ModalRunner = std::function<int(QDialog&)>;
void SetModalRunner(ModalRunner runner);

// A number input: caption, prompt, unit label, the proposed value and the
// accepted range. Gives the accepted value, or 0 when it was cancelled.
struct TNumberQuery {
  std::string caption;
  std::string prompt;
  std::string unit;
  double value = 0.0;
  double minimum = 0.0;
  double maximum = 0.0;
};
double AskNumber(const TNumberQuery& query);
using NumberAsker = std::function<double(const TNumberQuery&)>;
void SetNumberAsker(NumberAsker asker);
