// A texture folder for tests: "Texturen/" of the program folder, holding one
// picture file per name in a plain colour, with the catalogue read from it.
#pragma once
#include <QColor>
#include <QImage>
#include <QString>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "render/texturendialog.h"
#include "state/drawing.h"
#include "state/folders.h"

struct TTestTexture {
  const char* file;
  int width, height;
  Qt::GlobalColor colour;
};

inline void MakeTextureFolder(std::initializer_list<TTestTexture> textures) {
  gTexturePictures.clear();
  gTextureFolder = gProgramFolder + "Texturen/";
  std::filesystem::create_directories(gTextureFolder);
  for (const TTestTexture& t : textures) {
    QImage picture(t.width, t.height, QImage::Format_RGB32);
    picture.fill(t.colour);
    picture.save(QString::fromStdString(gTextureFolder + t.file));
  }
  RefreshTextureCatalogue();
}
