// The pictures of the main window's buttons and menu items.
//
// The images are line-art SVG files compiled into the program (resource
// prefix ":/icons/"). A button or item finds its image by its object name
// through one table; a name the table does not know gets a plain stand-in
// picture, and MissingCommandIcons names it, so that a command added later
// without a picture shows up in the tests.
#pragma once
#include <QIcon>
#include <QString>
#include <string>
#include <vector>

class QWidget;
class QAction;
class QAbstractButton;

// The image file (without ".svg") of a button or menu item; "" when the
// table has none for the name.
QString CommandIconName(const std::string& objectName);
// True when ":/icons/<name>.svg" is part of the program.
bool HasIconImage(const QString& iconName);
// The picture of an image name, drawn sharp at 16, 20 and 24 pixels and at
// twice that for screens with a scale factor of 2. A name without an image
// gives the stand-in picture.
QIcon IconImage(const QString& iconName);
// The picture of a button or menu item by its object name (the stand-in
// when the table has none).
QIcon CommandIcon(const std::string& objectName);

// Puts the pictures on every tool button and menu item of the window (and
// its context menus) and gives each a status-bar hint: a button its tool
// tip, a menu item its caption without the accelerator marks. Buttons whose
// caption is the value they set (the angle buttons of the rotate panel)
// keep their caption, and the menus of the menu bar keep showing their
// caption there (their pictures show in the help index). Safe to run again
// after more buttons were made.
void ApplyCommandIcons(QWidget& window);

// Marks the switched-on tool buttons of a bar or column (the snap column,
// the function groups, the option bars, the tool bar row): called on the
// bar before its buttons are made, so that they take the look as they come
// instead of every widget of the bar being styled again afterwards.
void ShowCheckedToolButtons(QWidget& bar);

// The object names of the window's buttons and menu items that are shown
// with the stand-in picture, because the table has no image for them.
std::vector<std::string> MissingCommandIcons(QWidget& window);

// True for a button that keeps its caption by design (see ApplyCommandIcons).
bool KeepsCaption(const QAbstractButton& button);
