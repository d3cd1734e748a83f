/*
 * Keeps one flat table of switching times for both circuit sets, indexed by TP_Index, together
 * with the program and period the screens work on. Screens read a period's phases from its first
 * day, change them with TP_Propose and the step functions, and write them back to every day the
 * period's mask names. A reset first tells the registered sink, if there is one, and then writes
 * one default phase to the period's days. DAT_ClearTimePrograms rewrites everything without
 * telling anyone. All table access goes through DAT_GetSwitchingTime and DAT_SetSwitchingTime,
 * which drop indices outside the table.
 */
#include "data/timeprog.h"

#include "data/datapool.h"

namespace {

// Null until DAT_SetTimeProgramResetSink runs; resets before that change only the table.
DAT_TimeProgramResetSink resetSink = nullptr;

// Zero-initialised, so until DAT_ClearTimePrograms fills it every phase reads 0 to 0, which
// TP_Used counts as used.
std::array<uint8_t, TP_TABLE_SIZE> table{};
TimeProgramSelection selection{TimeProgram::Heating, TP_PERIOD_ALL_DAYS};

bool inTable(uint8_t set, TimeProgram program, uint8_t day, uint8_t phase)
{
    return set < TP_CIRCUIT_SETS && static_cast<uint8_t>(program) < TP_PROGRAMS && day < TP_DAYS &&
           phase < TP_PHASES;
}

// Reads through DAT_GetSwitchingTime, so out-of-range indices give unused phases instead of table
// bytes.
TimePhases readDay(uint8_t set, TimeProgram program, uint8_t day)
{
    TimePhases phases{};
    for (uint8_t k = 0; k < TP_PHASES; ++k)
        phases[k] = {DAT_GetSwitchingTime(set, program, day, k, PhaseEdge::On),
                     DAT_GetSwitchingTime(set, program, day, k, PhaseEdge::Off)};
    return phases;
}

void writeDays(uint8_t set, TimeProgram program, uint8_t days, const TimePhases& phases)
{
    for (uint8_t d = 0; d < TP_DAYS; ++d) {
        // Bit d of the mask selects day d: 0x60 writes days 5 and 6 only.
        if (!(days >> d & 1)) continue;
        for (uint8_t k = 0; k < TP_PHASES; ++k) {
            DAT_SetSwitchingTime(set, program, d, k, PhaseEdge::On, phases[k].on);
            DAT_SetSwitchingTime(set, program, d, k, PhaseEdge::Off, phases[k].off);
        }
    }
}

bool daysEqual(uint8_t set, TimeProgram program, uint8_t first, uint8_t last)
{
    // Every day from first+1 to last is compared with the first day; a range of one day is
    // uniform.
    const TimePhases reference = readDay(set, program, first);
    for (uint8_t d = first + 1; d <= last; ++d)
        if (readDay(set, program, d) != reference) return false;
    return true;
}

// Deletes a phase; its times are what the next step up brings back.
bool remove(TimePhase& p, TimePhase& proposal)
{
    // Always reports a change; the old times are kept in the proposal before the phase becomes
    // unused.
    proposal = p;
    p = TP_UNUSED_PHASE;
    return true;
}

bool take(TimePhase& p, const TimePhase& proposal)
{
    p = proposal;
    return true;
}

// A day of the basic setting: the given phase first, the others unused.
TimePhases onePhase(TimePhase first)
{
    TimePhases phases{};
    phases.fill(TP_UNUSED_PHASE);
    phases[0] = first;
    return phases;
}

constexpr uint8_t LAST_ON = TP_END_OF_DAY - 1; // 23:50: a phase lasts at least ten minutes

} // namespace

TimePhase TP_Propose(const TimePhases& phases, uint8_t phase, TimePhase defaultPhase)
{
    if (phase >= TP_PHASES) return defaultPhase;
    bool lower = false, upper = false;
    TimePhase proposal{0, TP_END_OF_DAY};
    // The downward search starts at the phase itself and skips unused offs and offs at 23:50 or
    // later, so the proposal starts one step after the nearest usable end at a lower index.
    for (int k = phase; k >= 0; --k)
        if (phases[k].off != TP_UNUSED && phases[k].off < LAST_ON) {
            proposal.on = static_cast<uint8_t>(phases[k].off + 1);
            lower = true;
            break;
        }
    // The upward search likewise skips on times of 0 and 1. Example: {36,60} below and {100,120}
    // above an unused phase give {61,99}; when only one side is found, the other edge stays at 0
    // or 144.
    for (int k = phase; k < TP_PHASES; ++k)
        if (phases[k].on != TP_UNUSED && phases[k].on > 1) {
            proposal.off = static_cast<uint8_t>(phases[k].on - 1);
            upper = true;
            break;
        }
    // With neither side found, or no room between them, as when an end at 80 and a start at 81
    // give {81,80}, the default phase is returned.
    if ((!lower && !upper) || proposal.on >= proposal.off) return defaultPhase;
    return proposal;
}

bool TP_OnUp(TimePhase& p, const TimePhase& proposal)
{
    if (!TP_Used(p)) return take(p, proposal);
    // On stops at LAST_ON so that off, pushed to on+1 below, never passes 144.
    if (p.on >= LAST_ON) return false;
    ++p.on;
    // Keeps at least one step between the edges: {50,51} becomes {51,52}.
    if (p.on >= p.off) p.off = static_cast<uint8_t>(p.on + 1);
    return true;
}

bool TP_OnDown(TimePhase& p, TimePhase& proposal)
{
    if (!TP_Used(p)) return false;
    // An on time at midnight cannot go lower, so the step deletes the phase.
    if (p.on == 0) return remove(p, proposal);
    --p.on;
    return true;
}

bool TP_OffUp(TimePhase& p, const TimePhase& proposal)
{
    if (!TP_Used(p)) return take(p, proposal);
    if (p.off >= TP_END_OF_DAY) return false;
    ++p.off;
    return true;
}

bool TP_OffDown(TimePhase& p, TimePhase& proposal)
{
    if (!TP_Used(p)) return false;
    // A phase one step long is deleted rather than emptied: {50,51} is removed with proposal
    // {50,51}, while {50,52} becomes {50,51}.
    if (p.off < 2 || p.off - p.on < 2) return remove(p, proposal);
    --p.off;
    return true;
}

uint8_t DAT_GetSwitchingTime(uint8_t set, TimeProgram program, uint8_t day, uint8_t phase,
                             PhaseEdge edge)
{
    return inTable(set, program, day, phase) ? table[TP_Index(set, program, day, phase, edge)]
                                             : TP_UNUSED;
}

void DAT_SetSwitchingTime(uint8_t set, TimeProgram program, uint8_t day, uint8_t phase,
                          PhaseEdge edge, uint8_t value)
{
    // Writes outside the table are silently ignored.
    if (inTable(set, program, day, phase)) table[TP_Index(set, program, day, phase, edge)] = value;
}

void DAT_SelectTimeProgram(TimeProgram program)
{
    if (static_cast<uint8_t>(program) < TP_PROGRAMS) selection.program = program;
}

TimeProgram DAT_GetSelectedTimeProgram() { return selection.program; }

void DAT_SelectTimePeriod(uint8_t periodCode)
{
    if (periodCode < TP_PERIOD_CODES) selection.period = periodCode;
}

uint8_t DAT_GetSelectedTimePeriod() { return selection.period; }
TimeProgramSelection DAT_GetTimeProgramSelection() { return selection; }

void DAT_SetTimeProgramSelection(const TimeProgramSelection& s)
{
    DAT_SelectTimeProgram(s.program);
    DAT_SelectTimePeriod(s.period);
}

// Circuit 2 uses set 1; every other circuit value, including none selected, uses set 0.
uint8_t DAT_SelectedTimeProgramSet() { return DAT_GetSelectedCircuit() == 2 ? 1 : 0; }

TimePhases DAT_ReadPeriodPhases()
{
    // The weekend period reads Saturday, day 5; Mo-Fr and Mo-So read Monday.
    return readDay(DAT_SelectedTimeProgramSet(), selection.program,
                   TP_PERIODS[selection.period].firstDay);
}

void DAT_WritePeriodPhases(const TimePhases& phases)
{
    writeDays(DAT_SelectedTimeProgramSet(), selection.program, TP_PERIODS[selection.period].days,
              phases);
}

bool DAT_TimeGroupUniform(uint8_t periodCode)
{
    const uint8_t set = DAT_SelectedTimeProgramSet();
    switch (periodCode) {
    case TP_PERIOD_ALL_DAYS: return daysEqual(set, selection.program, 0, 6);
    case TP_PERIOD_WORKDAYS: return daysEqual(set, selection.program, 0, 4);
    case TP_PERIOD_WEEKEND: return daysEqual(set, selection.program, 5, 6);
    // Single-day codes 1 to 7 are not groups and report false.
    default: return false;
    }
}

void DAT_SetTimeProgramResetSink(DAT_TimeProgramResetSink sink) { resetSink = sink; }

void DAT_ResetTimeProgram(uint8_t set, TimeProgram program, uint8_t periodCode,
                          TimePhase defaultPhase)
{
    // An invalid set or period returns before the sink is told or anything is written.
    if (set >= TP_CIRCUIT_SETS || periodCode >= TP_PERIOD_CODES) return;
    if (resetSink != nullptr)
        resetSink(static_cast<uint8_t>(set + 1), program, TP_PERIODS[periodCode].controllerCode);
    writeDays(set, program, TP_PERIODS[periodCode].days, onePhase(defaultPhase));
}

void DAT_ClearTimePrograms()
{
    // Each program gets its own entry of TP_DEFAULT_PHASES on all seven days, and the reset sink
    // is not called.
    for (uint8_t set = 0; set < TP_CIRCUIT_SETS; ++set)
        for (uint8_t program = 0; program < TP_PROGRAMS; ++program)
            writeDays(set, static_cast<TimeProgram>(program), TP_PERIODS[TP_PERIOD_ALL_DAYS].days,
                      onePhase(TP_DEFAULT_PHASES[program]));
}

void DAT_ResetSelectedTimeProgram(TimePhase defaultPhase)
{
    // Uses the current selection; its period came through DAT_SelectTimePeriod, so it is already
    // in range.
    DAT_ResetTimeProgram(DAT_SelectedTimeProgramSet(), selection.program, selection.period,
                         defaultPhase);
}
