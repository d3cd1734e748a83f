// The participant check of the controller's network: the list of participants built by asking
// the controller for one after the other, the check of each and the deletion of the list; and
// the wink display, by which the panel shows itself when the controller asks it to.
#pragma once

#include <cstdint>

#include "kernel/hsm.h"

extern const State BTC_AufbauTeilnehmerListe;
extern const State BTC_TeilnehmerCheckMenue;
extern const State BTC_Teilnehmercheck;
extern const State BTC_TeilnehmercheckFeedback;
extern const State BTC_FeedbackLoeschen;
extern const State BTC_FeedbackListeLeer;
extern const State BTC_TeilnehmerWink;

// The list holds every participant the controller names, up to this many.
inline constexpr uint8_t BTC_MAX_PARTICIPANTS = 33;

// At every panel start: the list, the saved position and the blink count are forgotten.
void BTC_Reset();
