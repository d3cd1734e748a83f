/*
 * Turns the text of a panel script into a list of ScriptStep records and builds the help that
 * describes the script language. SCRIPT_Parse feeds each line to parseLine, which removes the
 * comment and surrounding white space, splits the line into words and calls the parser found by
 * name in COMMANDS. That parser checks its arguments and appends one or more steps; tap and
 * hardkey expand into press, wait, release and a settling wait. Parsing stops at the first bad
 * line, and that line's number prefixes the error. SCRIPT_Help builds its text from the same
 * COMMANDS rows.
 */
#include "sim/host/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "sim/controller/bus_master.h"
#include "sim/hal/keys.h"

namespace {

// Maps a key's lowercase script name to its bit in the key pattern; parseKeys ORs together the
// bits of the named keys.
struct KeyName {
    const char* name;
    uint8_t pattern;
};

constexpr std::array<KeyName, 8> keyNames{{
    {"back", KEY_PATTERN_BACK},
    {"up", KEY_PATTERN_UP},
    {"left", KEY_PATTERN_LEFT},
    {"ok", KEY_PATTERN_OK},
    {"right", KEY_PATTERN_RIGHT},
    {"down", KEY_PATTERN_DOWN},
    {"help", KEY_PATTERN_HELP},
    {"menu", KEY_PATTERN_MENU},
}};

// Upper bound for wait and hold times; parseNumber refuses anything larger.
constexpr int64_t maxWaitMs = 100LL * 24 * 3600 * 1000; // 100 days
// A tap or hardkey holds its key this long when no time is given; afterwards every tap and hardkey
// waits settleMs more after the release.
constexpr int defaultHoldMs = 100;
constexpr int settleMs = 100;
constexpr int64_t lastLanguage = 18;
constexpr int64_t lastHardkey = HARDKEY_COUNT - 1;
// Ties HARDKEY_COUNT to the range written in the hardkey help text: if the count changes, the
// build fails until the help is changed too.
static_assert(lastHardkey == 33, "the help of 'hardkey' names the range");
constexpr int64_t lastMessage = 31; // five bits of the header

// Command, key and controller words are compared in lowercase, so 'OK', 'Ok' and 'ok' are the
// same; the unsigned char cast keeps tolower defined for bytes above 127.
std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The same white space the words are split at: a line of only a vertical tab or a form feed
// is blank, not a command without a name.
constexpr const char* SPACE = " \t\r\n\v\f";

// Returns the empty string for text that is all white space; it also removes the '\r' that
// std::getline leaves at the end of CRLF lines.
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(SPACE);
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(SPACE);
    return s.substr(first, last - first + 1);
}

// Decimal digits only, with no sign, and at most 15 of them, so std::stoll cannot overflow;
// leading zeros are accepted, so '007' is 7. Out of [low, high] the result is false, although out
// already holds the value.
bool parseNumber(const std::string& s, int64_t& out, int64_t low, int64_t high)
{
    if (s.empty() || s.size() > 15) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoll(s);
    return out >= low && out <= high;
}

bool parseKeys(const std::string& arg, ScriptStep& step, std::string& error)
{
    uint32_t pattern = 0;
    int count = 0;
    std::stringstream parts(arg);
    std::string part;
    // Each part between '+' signs names one key, ignoring case and surrounding blanks, so 'Up +
    // OK' gives two keys.
    while (std::getline(parts, part, '+')) {
        const std::string name = lower(trim(part));
        const auto key = std::find_if(keyNames.begin(), keyNames.end(),
                                      [&](const KeyName& k) { return name == k.name; });
        if (key == keyNames.end()) {
            error = "unknown key '" + trim(part) + "' (Back Up Left OK Right Down Help Menu)";
            return false;
        }
        pattern |= key->pattern;
        ++count;
    }
    // One key or two: 'up+down+ok' is refused even though each name is known.
    if (count == 0 || count > 2) {
        error = "give one key or two joined by '+'";
        return false;
    }
    // A key, or two keys the device has a combination hardkey for; other pairs are held as
    // a raw pattern (which the key scan ignores, as on the device).
    step.pattern = pattern;
    step.hardkey = KEY_HardkeyForPattern(pattern);
    return true;
}

// One line of a script, split for its command's parser.
struct Line {
    int number;
    std::vector<std::string> words; // words[0] is the command as written
    std::string rest;               // everything after the command word
    // Parsers run only when words holds at least the command word, so this subtraction does not
    // wrap around.
    size_t arguments() const { return words.size() - 1; }
};

// The returned reference points into script.steps and stays valid only until the next push_back,
// so callers fill it in at once.
ScriptStep& add(Script& script, ScriptStep::Op op, const Line& line)
{
    script.steps.push_back(ScriptStep{op, line.number});
    return script.steps.back();
}

void addWait(Script& script, const Line& line, int64_t ms)
{
    add(script, ScriptStep::Op::Wait, line).number = ms;
}

// Checks the count of words after the command word against the inclusive range [low, high].
bool arity(const Line& line, size_t low, size_t high, std::string& error)
{
    if (line.arguments() >= low && line.arguments() <= high) return true;
    error = "wrong number of arguments for '" + line.words[0] + "'";
    return false;
}

// A number in decimal, or in hexadecimal after 0x.
bool parseCode(const std::string& s, int64_t& out, int64_t low, int64_t high)
{
    // '0x' followed by hex digits; '0x' alone is only two characters and falls through to
    // parseNumber, which refuses the 'x'. '0x1F' and '31' both give 31.
    if (s.size() > 2 && (s[1] == 'x' || s[1] == 'X') && s[0] == '0') {
        const std::string digits = s.substr(2);
        // At most eight hex digits keep the value within 32 bits, far inside the range of stoll.
        if (digits.size() > 8) return false;
        for (char c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        out = std::stoll(digits, nullptr, 16);
        return out >= low && out <= high;
    }
    return parseNumber(s, out, low, high);
}

bool isHexByte(const std::string& w)
{
    return w.size() == 2 && std::isxdigit(static_cast<unsigned char>(w[0])) &&
           std::isxdigit(static_cast<unsigned char>(w[1]));
}

// Bytes of two hex digits from words[first] on; `..` (any byte) where `wildcards` allows it.
bool parseBytes(const Line& line, size_t first, std::vector<int>& out, bool wildcards,
                std::string& error)
{
    // At least one byte must follow; an empty list is an error, not an empty step.
    if (line.words.size() <= first) {
        error = "give at least one byte as two hex digits";
        return false;
    }
    for (size_t i = first; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        // The values are collected as ints so that a match list can hold ANY_BYTE next to the byte
        // values.
        if (wildcards && w == "..") {
            out.push_back(ScriptStep::ANY_BYTE);
        } else if (isHexByte(w)) {
            out.push_back(std::stoi(w, nullptr, 16));
        } else {
            error = "'" + w + "' is not a byte of two hex digits" +
                    (wildcards ? std::string(" or '..'") : std::string());
            return false;
        }
    }
    return true;
}

// Plain bytes without wildcards, narrowed to uint8_t; every value fits, because each word is
// exactly two hex digits.
bool parseHex(const Line& line, size_t first, std::vector<uint8_t>& bytes, std::string& error)
{
    std::vector<int> values;
    if (!parseBytes(line, first, values, false, error)) return false;
    bytes.assign(values.begin(), values.end());
    return true;
}

// The text argument: the rest of the line, or a quoted string with \" \\ \n escapes.
bool parseText(const std::string& rest, std::string& out, std::string& error)
{
    if (rest.empty()) {
        error = "give the text";
        return false;
    }
    // Unquoted text is the rest of the line as it stands, inner blanks included: 'expect-text Set
    // point' looks for 'Set point'.
    if (rest.front() != '"') {
        out = rest;
        return true;
    }
    out.clear();
    for (size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        // The closing quote must end the line apart from blanks; anything after it breaks out to
        // the malformed-text error.
        if (c == '"') {
            if (!trim(rest.substr(i + 1)).empty()) break;
            return true;
        }
        // A backslash followed by n becomes a newline, and any other escaped character is kept as
        // itself, so backslash-quote gives a quote. A backslash as the very last character is
        // kept, and the text then counts as unterminated.
        if (c == '\\' && i + 1 < rest.size()) {
            const char n = rest[++i];
            out += n == 'n' ? '\n' : n;
        } else {
            out += c;
        }
    }
    error = "unterminated or malformed quoted text";
    return false;
}

// A line without its comment: '#' at the start of the line, or after a blank outside quotes.
std::string withoutComment(const std::string& line)
{
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A quote toggles quoting unless a backslash precedes it, matching parseText's escapes, so
        // a '#' inside quoted text stays part of the text.
        if (c == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
        // A '#' directly after another character is kept: 'expect-log a#b' looks for 'a#b'.
        if (c == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

// ---- the commands' parsers ----

using Op = ScriptStep::Op;

bool clockCommand(const Line& line, Script& script, std::string& error)
{
    int64_t seconds = 0;
    // SCRIPT_ParseClock checks the whole rest of the line, so any extra word after the time makes
    // it fail.
    if (!SCRIPT_ParseClock(line.rest, seconds)) {
        error = "clock wants YYYY-MM-DD HH:MM:SS (1970..2099)";
        return false;
    }
    add(script, Op::Clock, line).number = seconds;
    return true;
}

bool waitCommand(const Line& line, Script& script, std::string& error)
{
    int64_t ms = 0;
    if (!arity(line, 1, 1, error)) return false;
    // Zero is accepted: 'wait 0' adds a step that advances no time.
    if (!parseNumber(line.words[1], ms, 0, maxWaitMs)) {
        error = "wait wants milliseconds";
        return false;
    }
    addWait(script, line, ms);
    return true;
}

bool pressCommand(const Line& line, Script& script, std::string& error)
{
    // The step is built locally and appended only after the keys parse, so a failed line adds no
    // step.
    ScriptStep step{Op::Press, line.number};
    if (!arity(line, 1, 1, error) || !parseKeys(line.words[1], step, error)) return false;
    script.steps.push_back(step);
    return true;
}

bool tapCommand(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{Op::Press, line.number};
    int64_t hold = defaultHoldMs;
    if (!arity(line, 1, 2, error) || !parseKeys(line.words[1], step, error)) return false;
    // The optional second argument replaces the default hold of 100 ms.
    if (line.arguments() == 2 && !parseNumber(line.words[2], hold, 0, maxWaitMs)) {
        error = "tap wants the hold time in milliseconds";
        return false;
    }
    // 'tap ok 250' becomes four steps: press OK, wait 250, release all keys, wait 100.
    script.steps.push_back(step);
    addWait(script, line, hold);
    add(script, Op::Release, line);
    addWait(script, line, settleMs);
    return true;
}

bool hardkeyCommand(const Line& line, Script& script, std::string& error)
{
    int64_t key = 0, hold = defaultHoldMs;
    if (!arity(line, 1, 2, error)) return false;
    if (!parseNumber(line.words[1], key, 0, lastHardkey)) {
        error = "hardkey wants a number 0.." + std::to_string(lastHardkey);
        return false;
    }
    if (line.arguments() == 2 && !parseNumber(line.words[2], hold, 0, maxWaitMs)) {
        error = "hardkey wants the hold time in milliseconds";
        return false;
    }
    // 'hardkey 5' becomes hardkey 5 down, wait 100, hardkey 5 up, wait 100; the up step names the
    // same key as the down step.
    add(script, Op::HardkeyDown, line).number = key;
    addWait(script, line, hold);
    add(script, Op::HardkeyUp, line).number = key;
    addWait(script, line, settleMs);
    return true;
}

// For commands without arguments: one step of type OP.
template <Op OP> bool bare(const Line& line, Script& script, std::string& error)
{
    if (!arity(line, 0, 0, error)) return false;
    add(script, OP, line);
    return true;
}

// Exactly one word, kept as the step's text, such as a state name or a file name.
template <Op OP> bool oneWord(const Line& line, Script& script, std::string& error)
{
    if (!arity(line, 1, 1, error)) return false;
    add(script, OP, line).text = line.words[1];
    return true;
}

// The rest of the line through parseText, so the text may contain blanks.
template <Op OP> bool text(const Line& line, Script& script, std::string& error)
{
    std::string t;
    if (!parseText(line.rest, t, error)) return false;
    add(script, OP, line).text = t;
    return true;
}

// Hex bytes from the first argument on, at least one of them.
template <Op OP> bool hexBytes(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{OP, line.number};
    if (!parseHex(line, 1, step.bytes, error)) return false;
    script.steps.push_back(step);
    return true;
}

bool languageCommand(const Line& line, Script& script, std::string& error)
{
    int64_t index = 0;
    if (!arity(line, 1, 1, error)) return false;
    if (!parseNumber(line.words[1], index, 0, lastLanguage)) {
        error = "language wants a language index 0.." + std::to_string(lastLanguage);
        return false;
    }
    add(script, Op::Language, line).number = index;
    return true;
}

bool busWriteCommand(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{Op::BusWrite, line.number};
    if (line.arguments() < 1) {
        error = "bus-write wants a block number 0..255 and the bytes";
        return false;
    }
    // The block number may be decimal or 0x-hex: 'bus-write 0x10 01' and 'bus-write 16 01' give
    // the same step.
    if (!parseCode(line.words[1], step.number, 0, 255)) {
        error = "bus-write wants a block number 0..255, not '" + line.words[1] + "'";
        return false;
    }
    // The bytes begin after the block number and at least one is required; their count is checked
    // against the block limit only after parsing.
    if (!parseHex(line, 2, step.bytes, error)) return false;
    if (step.bytes.size() > BUS_MAX_BLOCK_DATA) {
        error = "a block holds at most " + std::to_string(BUS_MAX_BLOCK_DATA) + " bytes";
        return false;
    }
    script.steps.push_back(step);
    return true;
}

bool answerCommand(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{Op::Answer, line.number};
    int64_t circuit = 0;
    // The message number and the circuit are required; the data bytes after them are optional.
    if (line.arguments() < 2) {
        error = "answer wants the message number 0..31, the circuit and the bytes";
        return false;
    }
    if (!parseCode(line.words[1], step.number, 0, lastMessage)) {
        error = "answer wants a message number 0..31, not '" + line.words[1] + "'";
        return false;
    }
    if (!parseCode(line.words[2], circuit, 0, 255)) {
        error = "answer wants a circuit byte 0..255, not '" + line.words[2] + "'";
        return false;
    }
    // The cast loses nothing, because the parse above bounds circuit to 0..255.
    step.circuit = static_cast<uint8_t>(circuit);
    // The data may be empty: a message of header and circuit byte only.
    if (line.arguments() > 2 && !parseHex(line, 3, step.bytes, error)) return false;
    if (step.bytes.size() > BUS_MAX_MESSAGE_DATA) {
        error = "a message holds at most " + std::to_string(BUS_MAX_MESSAGE_DATA) + " bytes";
        return false;
    }
    script.steps.push_back(step);
    return true;
}

bool busReadCommand(const Line& line, Script& script, std::string& error)
{
    if (!arity(line, 1, 1, error)) return false;
    int64_t command = 0;
    if (!parseCode(line.words[1], command, 0, 255)) {
        error = "bus-read wants a command byte 0..255, not '" + line.words[1] + "'";
        return false;
    }
    add(script, Op::BusRead, line).number = command;
    return true;
}

// Shared by expect-cmd and expect-no-cmd; the error message names the command as it was written.
bool commandCode(const Line& line, int64_t& code, std::string& error)
{
    if (line.arguments() < 1) {
        error = line.words[0] + " wants a command code 0..255";
        return false;
    }
    if (parseCode(line.words[1], code, 0, 255)) return true;
    error = line.words[0] + " wants a command code 0..255, not '" + line.words[1] + "'";
    return false;
}

bool expectCmdCommand(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{Op::ExpectCmd, line.number};
    if (!commandCode(line, step.number, error)) return false;
    // Optional match bytes, with '..' wildcards, may follow the code.
    if (line.arguments() > 1 && !parseBytes(line, 2, step.match, true, error)) return false;
    script.steps.push_back(step);
    return true;
}

bool expectEntryCommand(const Line& line, Script& script, std::string& error)
{
    ScriptStep step{Op::ExpectEntry, line.number};
    if (!parseBytes(line, 1, step.match, true, error)) return false;
    script.steps.push_back(step);
    return true;
}

bool expectNoCmdCommand(const Line& line, Script& script, std::string& error)
{
    int64_t code = 0;
    // The code is parsed before the arity is checked, so a missing or bad code reports the code
    // error rather than a wrong argument count.
    if (!commandCode(line, code, error) || !arity(line, 1, 1, error)) return false;
    add(script, Op::ExpectNoCmd, line).number = code;
    return true;
}

// controller on|off|fault CODE|maintenance|lockout|commissioning|wink|reset|silent|clear
bool controllerCommand(const Line& line, Script& script, std::string& error)
{
    struct Word {
        const char* name;
        ScriptController what;
    };
    constexpr Word WORDS[] = {
        {"on", ScriptController::On},           {"off", ScriptController::Off},
        {"fault", ScriptController::Fault},     {"maintenance", ScriptController::Maintenance},
        {"lockout", ScriptController::Lockout}, {"commissioning", ScriptController::Commissioning},
        {"wink", ScriptController::Wink},       {"reset", ScriptController::Reset},
        {"silent", ScriptController::Silent},   {"clear", ScriptController::Clear}};
    // The first argument picks the event, ignoring case; with no argument the word is empty and
    // matches no row.
    const std::string word = line.arguments() > 0 ? lower(line.words[1]) : "";
    const auto w = std::find_if(std::begin(WORDS), std::end(WORDS),
                                [&](const Word& x) { return word == x.name; });
    if (w == std::end(WORDS)) {
        error = "controller wants on, off, fault CODE, maintenance, lockout, commissioning, "
                "wink, reset, silent or clear";
        return false;
    }
    ScriptStep step{Op::Controller, line.number};
    // The ScriptController value travels in the step's number field.
    step.number = static_cast<int64_t>(w->what);
    // Every event except fault takes no further argument.
    if (w->what != ScriptController::Fault) {
        if (!arity(line, 1, 1, error)) return false;
        script.steps.push_back(step);
        return true;
    }
    // The code as the fault list shows it: two hex digits (or 0x and the digits).
    int64_t code = 0;
    // Read before the arity check, so words[2] is touched only when it exists; with any other
    // count the arity error is reported.
    const std::string c = line.arguments() == 2 ? line.words[2] : "";
    if (!arity(line, 2, 2, error)) return false;
    // '1F' and '0x1F' both give 31. The 0x form is bounded to 1..255, so '0x00' fails as a
    // malformed code, while '00' gets through to the no-fault check.
    if (isHexByte(c)) {
        code = std::stoi(c, nullptr, 16);
    } else if (!(c.size() > 2 && c[0] == '0' && (c[1] == 'x' || c[1] == 'X') &&
                 parseCode(c, code, 1, 255))) {
        error = "controller fault wants the fault code as two hex digits, not '" + c + "'";
        return false;
    }
    if (code == 0) {
        error = "fault code 00 is no fault";
        return false;
    }
    // The fault code travels as the step's single byte.
    step.bytes = {static_cast<uint8_t>(code)};
    script.steps.push_back(step);
    return true;
}

// One row of COMMANDS: the name matched in lowercase, the argument and help text used by
// SCRIPT_Help, and the parser called with the split line.
struct Command {
    const char* name;
    const char* arguments; // as the help shows them
    const char* help;      // '\n' continues on the next line of the help
    bool (*parse)(const Line& line, Script& script, std::string& error);
};

// Every script command: its parser and its help, in the order the help lists them.
constexpr std::array<Command, 33> COMMANDS{{
    {"clock", "YYYY-MM-DD HH:MM:SS",
     "host local time read at the next cold start\n(default 2026-01-05 10:00:00)", clockCommand},
    {"wait", "MS", "advance the time by MS milliseconds", waitCommand},
    {"press", "KEY[+KEY]",
     "hold key(s): Back Up Left OK Right Down Help Menu\n(two keys joined by '+' go down "
     "together)",
     pressCommand},
    {"release", "", "release all keys", bare<Op::Release>},
    {"tap", "KEY[+KEY] [MS]", "press, hold MS (default 100), release, then wait 100 ms",
     tapCommand},
    {"hardkey", "N [MS]", "press hardkey N (0..33) for MS (default 100), release, wait 100",
     hardkeyCommand},
    {"uart0", "HEX...", "bytes arriving on serial channel 0 (4800 baud pace)", hexBytes<Op::Uart0>},
    {"shot", "FILE.png", "the visible display as PNG, in the window's greys", oneWord<Op::Shot>},
    {"texts", "", "print the visible texts: @ text X0 Y0 X1 Y1 \"TEXT\"", bare<Op::Texts>},
    {"state", "", "print @ state NAME, the innermost user-interface state", bare<Op::State>},
    {"expect-state", "NAME", "fail unless the user interface is in state NAME",
     oneWord<Op::ExpectState>},
    {"expect-text", "TEXT", "fail unless some visible text contains TEXT", text<Op::ExpectText>},
    {"expect-log", "TEXT",
     "fail unless the debug log after the previous expect-log\nmatch contains TEXT",
     text<Op::ExpectLog>},
    {"expect-out", "TEXT",
     "the same over everything the runner prints (the debug log\nand the @ lines), with a "
     "match position of its own",
     text<Op::ExpectOut>},
    {"expect-tx", "HEX...",
     "fail unless the bytes sent on serial channel 0 after the\nprevious expect-tx match "
     "contain these bytes",
     hexBytes<Op::ExpectTx>},
    {"expect-shot", "FILE.png",
     "fail unless the visible display equals the golden image\n(PANELSIM_UPDATE_GOLDEN=1 "
     "writes it); on a difference\nFILE.actual.png and FILE.diff.png are written",
     oneWord<Op::ExpectShot>},
    {"language", "N",
     "the data pool's language setting (0 German .. 18 Turkish),\nas the language menu sets "
     "it; shown at the next redraw",
     languageCommand},
    {"bus-write", "BLOCK HEX...",
     "the controller writes block BLOCK (0..255) with these bytes:\nthe frame of length, "
     "block number, bytes and checksum",
     busWriteCommand},
    {"bus-write-raw", "HEX...", "the controller writes exactly these bytes (for bad frames)",
     hexBytes<Op::BusWriteRaw>},
    {"answer", "MSG CIRCUIT HEX...",
     "the controller answers the request standing in the request\nbuffer with message MSG "
     "(0..31): header = MSG and that request's\nsequence number, byte 1 = CIRCUIT, the bytes "
     "from byte 2,\nwritten through block 16 (the panel rejects it when no\nrequest is "
     "standing)",
     answerCommand},
    {"bus-read", "CMD",
     "the controller writes the command byte CMD (0..255; 0..63\nthe panel's request, 64 its "
     "identification) and reads:\nprints @ bus-read HEX... (length, bytes, checksum)",
     busReadCommand},
    {"expect-cmd", "NNN [HEX...]",
     "fail unless the panel queued a command with code NNN after\nthe previous "
     "expect-cmd/expect-entry match; with HEX, its\nbytes from byte 4 on begin with these "
     "('..' any byte)",
     expectCmdCommand},
    {"expect-entry", "HEX...",
     "the same for a whole queued entry from byte 0 ('..' any\nbyte); it shares the match "
     "position with expect-cmd",
     expectEntryCommand},
    {"expect-no-cmd", "NNN",
     "fail if the panel queued a command with code NNN after the\nprevious "
     "expect-cmd/expect-entry match",
     expectNoCmdCommand},
    // One parser for every controller line; the rows after the first only add to the help.
    {"controller", "on|off",
     "the controller emulator on the bus, or off (the inert bus,\nthe default): it answers "
     "every request and applies every\ncommand, and prints @ controller ... with what it did",
     controllerCommand},
    {"controller", "fault CODE",
     "it raises a fault with the code (two hex digits, as the\nfault list shows it)",
     controllerCommand},
    {"controller", "maintenance", "it reports maintenance due", controllerCommand},
    {"controller", "lockout", "its burner control unit locks out", controllerCommand},
    {"controller", "commissioning", "it requests commissioning", controllerCommand},
    {"controller", "wink", "it asks the panel to wink", controllerCommand},
    {"controller", "reset", "it asks the panel to restart", controllerCommand},
    {"controller", "silent", "it makes no more transfers (the panel's bus supervision\nnotices)",
     controllerCommand},
    {"controller", "clear", "every injected event ends, a silent controller talks again",
     controllerCommand},
}};

// Help text starts at column helpColumn + 2; a left column that reaches that width pushes the help
// onto the next line.
constexpr size_t helpColumn = 28;

bool parseLine(const std::string& raw, int number, Script& script, std::string& error)
{
    Line line{number, {}, {}};
    // The comment is removed before trimming, so a line holding only a comment counts as blank.
    const std::string text = trim(withoutComment(raw));
    if (text.empty()) return true;
    std::stringstream in(text);
    // Extraction splits at the same white space that trim removes, so text begins with words[0],
    // and rest can be cut off after its length.
    for (std::string w; in >> w;)
        line.words.push_back(w);
    line.rest = trim(text.substr(line.words[0].size()));
    const std::string name = lower(line.words[0]);
    // The first row with a matching name wins; the extra controller rows all name the same parser
    // anyway.
    for (const Command& c : COMMANDS)
        if (name == c.name) return c.parse(line, script, error);
    error = "unknown command '" + line.words[0] + "'";
    return false;
}

} // namespace

bool SCRIPT_ParseClock(const std::string& text, int64_t& seconds)
{
    int year, month, day, hour, minute, second;
    char tail = 0;
    // The trailing %c catches any character after the seconds, which makes sscanf return 7 and so
    // rejects the line; %4d and %2d cap the digits of each field.
    if (sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute,
               &second, &tail) != 6)
        return false;
    if (year < 1970 || year > 2099 || month < 1 || month > 12 || day < 1 || hour > 23 || hour < 0 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February gains a day in leap years, so day 29 passes only in a leap year.
    if (day > lengths[month - 1] + (month == 2 && leap)) return false;
    int64_t days = 0;
    // Days are counted from the start of 1970: for a time in March 1972, the count is 365 + 365
    // for 1970 and 1971, then 31 + 29 for January and February of the leap year, then day - 1.
    for (int y = 1970; y < year; ++y)
        days += ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 366 : 365;
    for (int m = 1; m < month; ++m)
        days += lengths[m - 1] + (m == 2 && leap);
    days += day - 1;
    seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return true;
}

bool SCRIPT_Parse(const std::string& source, Script& script, std::string& error)
{
    std::stringstream in(source);
    std::string line;
    int number = 0;
    // Lines are numbered from 1 and counted even when blank or comment-only, so an error's number
    // matches the line in the file.
    while (std::getline(in, line)) {
        ++number;
        std::string reason;
        // The first bad line ends parsing; the steps of the lines before it remain in script.
        if (!parseLine(line, number, script, reason)) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
    }
    return true;
}

std::string SCRIPT_Help()
{
    std::string help = "script commands, one a line; '#' starts a comment, blank lines are "
                       "ignored:\n";
    for (const Command& c : COMMANDS) {
        std::string left = "  " + std::string(c.name);
        // An empty arguments string adds no blank after the name.
        if (*c.arguments != '\0') left += std::string(" ") + c.arguments;
        const std::string indent(helpColumn + 2, ' ');
        // '  clock YYYY-MM-DD HH:MM:SS' is 27 characters long and gets 3 blanks to reach column
        // 30, where its help begins.
        help += left.size() < indent.size() ? left + std::string(indent.size() - left.size(), ' ')
                                            : left + "\n" + indent;
        // Each '\n' in a help string continues on a new line at the same indent.
        for (const char* p = c.help; *p != '\0'; ++p)
            help += *p == '\n' ? "\n" + indent : std::string(1, *p);
        help += '\n';
    }
    help += R"(  TEXT may be given in double quotes with \" \\ and \n escapes; numbers (BLOCK, MSG,
  CIRCUIT, CMD, NNN) in decimal or in hexadecimal after 0x.
after every bus-write, bus-write-raw, answer and bus-read the link service is posted, as the
bus driver posts it after a completed transfer: the panel acts on the transfer at its next
dispatch (within 100 ms; wait 100 before expecting what it did).
every byte the panel sends on serial channel 0 is printed as @ uart0-tx HEX.
every entry the panel puts into its transmit queue is printed at that moment as
@ cmd NNN HEX... (NNN the command code in byte 3, in decimal, then all 13 bytes of the entry,
or 30 of a long one); an entry dropped because the queue is full as @ cmd-dropped NNN HEX....
every message the panel receives is printed as @ rx MSG CIRCUIT accepted (or rejected).
)";
    return help;
}
