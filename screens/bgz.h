// The counter reset of the diagnosis ("Daten zurücksetzen"): the operating counters and
// balances with their values, each reset at the controller after its question, or all at once.
// The expert information's data reset (BEID_) offers a part of them with the same items.
#pragma once

#include <cstdint>

#include "display/text.h"
#include "gfx/gfx.h"
#include "kernel/hsm.h"

// Opened from the diagnosis menu (UI_Open, reason 3); Back goes back there with reason 4.
extern const State BGZ_GrundstellungZaehlerMenue;
extern const State BGZ_LoeschenDialog;
extern const State BGZ_Feedback;

// What can be reset: one counter, or all that apply (the service level's "Alle Daten" and the
// end user's, which leaves the damped outside temperature and most solar counters alone).
enum class BGZ_Item : uint8_t {
    OutsideTempDamped,
    Burner, // the hours of a single-stage burner
    BurnerStage1,
    BurnerStage2,
    BurnerStarts,
    FuelConsumption,
    SolarPumpHours,
    SolarEnergy,
    SolarPumpStarts,
    SolarStagnation,
    NightCirculation,
    DiffTempMonitor,
    All,
    AllEndUser,
    Count
};

TextId BGZ_ItemText(BGZ_Item item);
TextId BGZ_ItemQuestion(BGZ_Item item);
bool BGZ_ItemShown(BGZ_Item item);
// The value with its unit right-aligned in the line; nothing for the "all" items.
void BGZ_DrawItemValue(BGZ_Item item, const GFX_Rect& r);
// Each counter is set to 0 at the panel first, then its command is queued.
void BGZ_ResetItem(BGZ_Item item);

// At every panel start: position, item and the way back are forgotten.
void BGZ_Reset();
