#pragma once

// Stores, once, Tuesday morning's tracked time from 05:00 (the day start) to 11:00 in the gallery's
// Model: the history the detailed history pages and their popover pages draw.
void storeMorning();
