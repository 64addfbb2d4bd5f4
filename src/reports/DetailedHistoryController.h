#pragma once

#include "reports/DetailedHistoryViewModel.h"
#include "shell/base/PlaceholderScreen.h"
#include "shell/base/ScreenServices.h"

// The detailed history screen. Not built yet: it shows its title, keeps its view model and says
// when it was asked to bring itself up to date.
class DetailedHistoryController : public PlaceholderScreenOf<DetailedHistoryViewModel> {
    Q_OBJECT
public:
    explicit DetailedHistoryController(const ScreenServices& services, QWidget* parent = nullptr);
};
