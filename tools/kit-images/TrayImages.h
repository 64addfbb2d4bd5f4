#pragma once

#include <QImage>

#include <functional>
#include <utility>
#include <vector>

// A picture's file name (without ".png") and the drawing that makes it.
using NamedImage = std::pair<const char*, std::function<QImage()>>;

// The tray item's pictograms and the parts of the window icon.
std::vector<NamedImage> trayImages();
