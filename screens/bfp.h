// The holiday programme of the current heating circuit: a departure and a return day, shown,
// changed or deleted. The controller carries the programme out from the day after the
// departure to the return day.
#pragma once

#include <cstdint>

#include "kernel/hsm.h"

extern const State BFP_FerienProgramm;
extern const State BFP_FerienProgrammMenue;
extern const State BFP_AbreiseRueckreiseMenue;
extern const State BFP_EditVon;
extern const State BFP_EditBis;
extern const State BFP_FerienFeedback;
extern const State BFP_FerienLoeschen;
extern const State BFP_JaNeinFeedback;

// At every panel start: edit copies, list positions and the answer are forgotten.
void BFP_Reset();

// The edit copies as day numbers since 1970-01-01, and the rules that move them: the programme
// never starts before today, never lasts more than 365 days, and stays inside the calendar's
// days (2009-01-01 .. 2098-02-28), so that both days are whole 32-bit times on the wire.
struct BFP_Days {
    uint32_t today;
    uint32_t departure;
    uint32_t ret;
};
inline constexpr uint32_t BFP_FIRST_DAY = 14245; // 2009-01-01
inline constexpr uint32_t BFP_LAST_DAY = 46810;  // 2098-02-28
inline constexpr uint32_t BFP_LONGEST = 365;     // days from departure to return

// From the stored dates (seconds, 0 = no date): without a departure, today and tomorrow; a
// missing return, or one before the departure, is the day after the departure.
BFP_Days BFP_DaysFromStore(uint32_t today, uint32_t departureSeconds, uint32_t returnSeconds);
// Each returns whether a day moved.
bool BFP_DepartureUp(BFP_Days& d);
bool BFP_DepartureDown(BFP_Days& d);
bool BFP_ReturnUp(BFP_Days& d);
bool BFP_ReturnDown(BFP_Days& d);
// On the wire: the departure day at 23:59:59, the return day at 00:00:00.
inline constexpr uint32_t BFP_DepartureSeconds(uint32_t day) { return day * 86400u + 86399u; }
inline constexpr uint32_t BFP_ReturnSeconds(uint32_t day) { return day * 86400u; }
