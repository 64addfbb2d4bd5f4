#pragma once

#include "shell/window/sections/PlaceholderSection.h"

// The advanced section: projects, rules, containers and export.
class AdvancedController : public PlaceholderSection {
    Q_OBJECT
public:
    explicit AdvancedController(QWidget* parent = nullptr);

    void refresh();
};
