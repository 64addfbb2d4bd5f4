/*
 * Holds a header's moment together with its clock text, made once at construction.
 */
#include "timesheet/ChronoTableSectionViewModel.h"

#include "timesheet/ChronoTableRowViewModel.h"

ChronoTableSectionViewModel::ChronoTableSectionViewModel(qint64 timestamp)
    : m_timestamp(timestamp), m_timestampString(ChronoTableRowViewModel::clockString(timestamp, true))
{
}
