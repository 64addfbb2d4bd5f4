#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

// A picture's file name (without ".png") and the drawing that makes it.
using NamedImage = std::pair<QString, std::function<QImage()>>;

// The body of every image generator: checks that the one argument names an output folder (made when
// missing), draws each picture and writes it there as "<name>.png". Returns the process exit code.
// The caller has made the QGuiApplication the drawings need.
int writeImages(int argc, char** argv, const char* programName, const std::vector<NamedImage>& images);
