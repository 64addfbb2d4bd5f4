#pragma once

#include "shell/kit/CustomTableHeader.h"

// The journal's column headers: titles on the left, moved right past the outline's disclosure
// arrows in the time column and a little in the others.
class JournalOutlineHeaderCell : public CustomTableHeaderCell {
public:
    using CustomTableHeaderCell::CustomTableHeaderCell;

    int determineShift() const override
    {
        if (identifier() == QLatin1String("time"))
            return 22;
        if (identifier() == QLatin1String("activity") || identifier() == QLatin1String("project"))
            return 3;
        return 0;
    }
    Qt::Alignment determineAlignment() const override { return Qt::AlignLeft; }
};
