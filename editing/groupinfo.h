// The group information dialog: the name of one group, the position of its
// extents and their width and height. OK renames, scales and moves the group
// as one undo step; wall groups show the name "Wand", which cannot change.
#pragma once
#include <QDialog>
#include <cstdint>

#include "editing/objectinfo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TGruppeninformation : public QDialog {
 public:
  TGruppeninformation();

  QLineEdit *x1, *y1, *breite, *hoehe, *Name;
  QLabel *Label6, *Label7, *Label8, *Label9;
  QCheckBox* CheckBox1;
  QPushButton* Button1;
  int32_t InfoObject = 0;

  void FillFields();
  void FormShow();
  void breiteExit();
  void hoeheExit();
  void NameChange();
  void BitBtn1Click();
  void BitBtn2Click();

 private:
  void DeriveHeight();
  void DeriveWidth();
  // What the fields showed when the dialog opened: a field the user left
  // alone gives back the exact value, so that renaming the group or typing
  // only one of its measures moves or stretches nothing by the rounding.
  TShownPoint shownCorner_;
  TShownValue shownWidth_, shownHeight_;
  bool changed_ = false;
  bool sizeChanged_ = false;
  bool heightLast_ = false;
  bool updating_ = false;
};
