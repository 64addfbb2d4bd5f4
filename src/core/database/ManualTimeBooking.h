#pragma once

// What became of manual time the user asked to book: stored, or why it was refused.
enum class ManualTimeBooking {
    booked,
    // The activity is not one of the user's manual activities.
    notManualActivity,
    // No time, or a length below one second.
    noLength,
    // The stretch ends after now.
    endsInFuture,
    // Recorded time already lies inside the stretch.
    overlapsHistory,
    // The database could not be read or written.
    storeFailed,
};
