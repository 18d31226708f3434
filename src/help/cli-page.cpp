// The help page of ks700-cli: its commands, the options of run and play, the key-script
// tokens, the exit status, files, environment and examples.
#include "program-pages.hpp"

namespace ks700::help {

namespace {

// Builds the help text of the command-line program as constant data. Small tables pair a term with
// its explanation, kSections puts them under headings in page order, kPage adds name, synopsis and
// description, and CliPage hands out the whole by reference. Nothing here parses arguments, so a
// changed command or option has to be matched here by hand. This first table gives the commands;
// the options of run and play have their own tables below, and each command also has its form in
// kPage's synopsis.
constexpr Entry kCommands[] = {
    {"run",
     "loads LISTING, selects --page N (0 to 9, default 0) and runs it as the RUN "
     "command does; with --command it opens the command line instead (READY P0), with "
     "or without a listing. After every tick whose 12 LCD cells differ from the last "
     "ones printed it prints them as |............|. Ticks are virtual and run back to "
     "back. GLOAD looks for its sheet beside LISTING; its messages go to standard "
     "error."},
    {"play",
     "the device, live, in the terminal: real ticks at the tick interval, the LCD as "
     "5 x 7 dots with the eight indicators (with --text the cells as characters, as "
     "run --glyphs shows them, for small terminals), starting as the desktop program "
     "does, at the page line (READY with StartMode 1). A note rings the terminal bell "
     "when it starts; RAN# is seeded from the clock. The keys are listed under Keys of "
     "play. --example NAME opens one of the example programs instead of a LISTING."},
    {"check",
     "loads LISTING and reports its pages, lines and DATA items; it reads every "
     "statement as the interpreter does, without running it, and lists by page and "
     "line the words this BASIC does not know or that no statement takes, string "
     "constants left open at the line's end and escapes it cannot read, and statement "
     "shapes that run otherwise than they read: a string constant longer than its "
     "variable keeps (7 characters for A$ to Z$, 30 for $), a jump to a line or page "
     "that is not there, THEN before an assignment (a jump to the line the variable "
     "names), RND( ) with one argument, an item after a whole assignment (C=A MOD B "
     "sets C to A), FOR and NEXT without each other in a page, and lines after GOTO, "
     "END or RETURN that no jump names; each with what to write instead."},
    {"examples",
     "lists the example programs that come with ks700, each by its name and the "
     "description on its first line (a REM), and the folder they are in: the installed "
     "share/ks700/examples beside the program's bin folder, or the source tree's "
     "examples/ when it runs from a build."},
    {"sheet",
     "writes the built-in character sheet (512 x 480, 256 colours) as a BMP FILE, to "
     "repaint and load with GLOAD."},
    {"--help", "prints this help."},
    {"--version", "prints the version."},
};

// One row for each option of run, which also appears in kPage's synopsis, so a new option goes
// into both. Limits and defaults are plain text and follow no constant: the 2/100 s and the 1 to
// 12 of the GIF rows repeat kGifShortestDelay and kGifMaxScale. With 30 ms ticks a picture of one
// tick gets 3 hundredths and is kept; with 5 ms ticks it gets at most 1 and gives way. The
// animation plays once because GifWriter writes no looping extension. The default of 10000000
// ticks is 300000 s of device time at 30 ms.
constexpr Entry kRunOptions[] = {
    {"--page N", "the page to run, 0 to 9 (default 0)"},
    {"--command", "open the command line (READY) instead of running the page"},
    {"--keys SCRIPT", "keys to press, one each time the machine waits for one; see Key script"},
    {"--key-mode M", "device or ascii (default ascii); see Key modes"},
    {"--clipboard T", "the clipboard's text before the run"},
    {"--max-ticks N",
     "stop after N ticks (default 10000000; exit status 4, and a word on "
     "standard error)"},
    {"--seed N",
     "RAN#'s random sequence from seed N (0 to 4294967295); without it every run "
     "starts from the same fixed sequence"},
    {"--glyphs",
     "print the special characters 0x80 to 0x9F (and the yen sign, the up arrow) "
     "as Unicode look-alikes, one column each, so that a frame is 12 columns wide; "
     "by default they are escapes such as \\pi and \\ex"},
    {"--show-ticks", "start each frame line with T<tick> S<run state>"},
    {"--show-time",
     "print the device time the run took at the end (time: S s (N ticks)), each tick "
     "lasting the tick interval in force"},
    {"--detail",
     "print the error detail at the end as the error-detail dialog shows it: the place, "
     "the message with its report, the English, and the file's own line and column "
     "(from 1) with the spot marked under the line's text"},
    {"--detail=line",
     "print the error detail at the end on one line (detail:, each line end written "
     "\\n) and its English on the next (detail-en:), for scripts"},
    {"--vars", "print every assigned variable at the end"},
    {"--auto-enter", "when the keys run out, answer output waits with Enter"},
    {"--snap FILE",
     "at the end, write the LCD as a 392 x 88 BMP picture, as the desktop "
     "program's screen capture"},
    {"--wav FILE",
     "record what the run sounds as a WAV file (44100 Hz, 8-bit mono): each note "
     "from the tick it starts to the tick it stops, silence elsewhere, every "
     "tick lasting the tick interval; the run goes on until a sounding note ends"},
    {"--gif FILE",
     "record the LCD as it changed as an animated GIF: a frame for each change, "
     "shown for the ticks until the next one, each tick lasting the tick "
     "interval (30 ms unless the settings say otherwise), in the LCD colours of "
     "the settings; a picture shown for less than 2/100 s gives way to the next; "
     "the animation plays once and stays on the last picture"},
    {"--gif-scale N", "each LCD pixel as N x N pixels of the GIF, 1 to 12 (default 1: 392 x 88)"},
    {"--settings FILE",
     "read a settings record (the desktop program's KS700CE.ini) as at "
     "start, with its messages on standard error: the interval, the page and "
     "key mode (unless --page or --key-mode are given), SET E/F/G, the "
     "scrolling waits, the BEEP volume, the LCD colours, and the listing "
     "when no LISTING is given"},
    {"--var-file FILE",
     "read a variables file (KS700.val, 225 records of 88 bytes) into the "
     "variables before the run"},
    {"--trace",
     "the TRACE window open from the start: before each statement it lets run, "
     "print NEXT： with the statement (a black diamond at the scan position) and, "
     "indented, the fields of $ and A to Z that changed; at the end, under LAST： with "
     "the statement that ran last, what it changed; BREAK in a program opens and "
     "closes it too"},
    {"--state-out FILE",
     "at the end of the run (also at the tick limit) write the whole machine as a save "
     "state (docs/save-state.md): variables, stacks, display, editor, keys held, sound, "
     "RAN#, the tick count"},
    {"--state-in FILE",
     "go on from a saved state instead of RUN or the command line, with LISTING when "
     "given (it must be the text the state was saved with: exit status 1 when not) or "
     "the listing the state names; ticks, frames, held keys and a sounding note go on "
     "where they were, so that a run cut in two by --max-ticks N --state-out and "
     "--state-in prints, joined, what the whole run prints; --max-ticks counts the "
     "ticks of this run"},
    {"--break P0-30",
     "stop before the first statement of line 30 of page 0 as the STOP command does, "
     "printing BREAK：P0-30; \"P0-30 if A>5\" stops only when the expression is true, "
     "evaluated without effect on the run; repeatable; Enter or {continue} goes on"},
    {"--record FILE",
     "write the keys of the run as a key script, {wait N} keeping each on its tick: "
     "run LISTING --keys \"$(cat FILE)\" replays the run"},
    {"--no-compile",
     "a diagnostic switch: every statement is read and run by the plain "
     "interpreter, without the memoised scanner and the compiled statements; "
     "what the run shows does not change"},
};

// Play has its own rows even for options that run shares, because the effect can differ: --page
// here preselects a page at the page line, where run starts it. A change to a shared option such
// as --key-mode therefore needs both tables. The synopsis gives LISTING and --example NAME as
// alternatives, and --settings supplies a listing just when none is given.
constexpr Entry kPlayOptions[] = {
    {"--example NAME",
     "open the example program NAME (see examples) instead of a LISTING; an unknown name "
     "is refused with the list of names (exit status 1)"},
    {"--page N", "the page selected at the page line, 0 to 9"},
    {"--key-mode M", "device or ascii (default ascii); see Key modes"},
    {"--settings FILE",
     "read a settings record (KS700CE.ini: colours, interval, key mode, "
     "page, start mode) and open the listing it names when none is given; "
     "it is not written back"},
    {"--text",
     "the cells as characters instead of dots: 32 x 8 characters are enough, where "
     "the dots need 75 x 12"},
};

constexpr Entry kPlayKeys[] = {
    {"F8, Ctrl-R", "RUN the selected page (digits select it at the page line)"},
    {"Esc, Ctrl-S", "STOP, and go on after a stop"},
    {"F9, Ctrl-K", "COMMAND-LINE (READY): type an expression or a statement, then Enter"},
    {"F11, Ctrl-T", "open or close the trace view; Tab or Enter runs the next statement"},
    {"Tab",
     "fast-forward on or off (with the trace view closed): ticks back to back, the LCD "
     "drawn some 60 times a second, no bell, the title showing the speed as a multiple "
     "of the device's; waiting for a key the machine ticks at its own pace"},
    {"F12, Ctrl-E",
     "show or hide the error detail, in Japanese and English (the English "
     "first when both do not fit)"},
    {"PgUp, PgDn",
     "scroll the panel below the LCD when it does not fit; the arrows too "
     "while the error detail is open"},
    {"F7, Ctrl-L", "reload the listing (after editing it)"},
    {"Ctrl-O",
     "edit the listing in $VISUAL, else $EDITOR, else vi, the terminal handed over "
     "meanwhile; the listing is read again when the editor exits"},
    {"F6", "Overdrive (5 ms ticks)"},
    {"F5", "capture the LCD as kssnap_NNN.bmp in the working folder"},
    {"F3, F4", "the EX and pi keys"},
    {"Ctrl-\\",
     "back one statement with the trace view open (to before the step that ran LAST); "
     "closed, half a second of the device's time; held (the terminal's repeat), it "
     "rewinds"},
    {"Ctrl-^, Ctrl-_",
     "save the machine into the quick slot, load it again: "
     "$XDG_STATE_HOME/ks700/LISTING.slotN.ks7s (~/.local/state/ks700 without it)"},
    {"Ctrl-]",
     "the debug prompt: save and load FILE or a slot's digit, slot N, break [P0-30] "
     "[if A>5] (NEXT's line without one), clear [P0-30], continue, step, watch EXPR, "
     "unwatch [N], record [FILE] (the keys as a --keys script), back N"},
    {"F10, Ctrl-Q", "quit"},
};

// A brace opens a token, which is why a literal one has to be written doubled. For example
// {enter}2*3{enter} is five presses: Enter, 2, *, 3, Enter. A row may hold several tokens,
// explained in the same order and separated by semicolons or commas. {wait N}, {back N} and
// {continue} press no key but steer the run: {wait 10}X lets 10 ticks go by, 300 ms at a 30 ms
// interval, and puts X down whether or not the machine is waiting for a key.
constexpr Entry kKeyTokens[] = {
    {"CHARACTER",
     "a character presses the key that types it in ASCII mode (the same key in "
     "device mode)"},
    {"{enter}", "[Enter] runs the line, answers INPUT, goes on after a PRINT wait or a stop"},
    {"{stop}", "[Escape, Pause] STOP: stops a run; again, resumes it"},
    {"{run} {ready}", "[F8] RUN the selected page; [F9] COMMAND-LINE (READY)"},
    {"{home} {end}", "[Home] clears the line; [End] types the last answer"},
    {"{left} {right}", "[arrows] move the cursor"},
    {"{up} {down}", "[arrows] older and newer lines of the command line's history"},
    {"{del} {bs} {ins}",
     "[Delete] deletes under the cursor, [Backspace] before it, [Insert] "
     "inserts a blank"},
    {"{tab}", "[Tab] one step while the trace window is open"},
    {"{ex} {pi}", "[F3] the exponent sign EX; [F4] pi"},
    {"{copy} {paste}",
     "[Ctrl+C] [Ctrl+V] in ASCII mode, through the runner's own clipboard "
     "(--clipboard)"},
    {"{kp+} {kp-} {kp*} {kp/} {kp.}", "the keypad's keys"},
    {"{shift+X} {ctrl+X} {alt+X} {ctrl+shift+X}",
     "press key X (a letter, a character's key or a key name) with the modifiers held; in "
     "device mode {shift+a} types GOSUB"},
    {"{{", "types {"},
    {"{wait N}",
     "lets N ticks pass; the key after it goes down then, whatever the machine "
     "does, so that a program reading KEY$ gets it: {wait 10}X"},
    {"{back N}",
     "steps the machine back N ticks (the frame of that tick is printed) and the keys "
     "after it go on from there"},
    {"{continue}", "goes on from a breakpoint of --break"},
};

// The key-mode rows of both option tables and the CHARACTER row above rely on these two
// explanations. The same key gives different input in each mode: Shift+A types a in ascii, but the
// keyword GOSUB in device, so a key script has to be replayed in the mode it was written for. The
// 3 ticks a key counts as held in play are 90 ms at a 30 ms interval.
constexpr Entry kKeyModes[] = {
    {"ascii",
     "a key types the keyboard's character: A types A, Shift+A types a; the special "
     "characters cannot be typed"},
    {"device",
     "the keys act as the device's: Shift+letter types a keyword (Shift+L PRINT, "
     "Shift+H GOTO, Shift+J IF, Shift+K THEN, Shift+S FOR, Shift+G NEXT, Shift+M "
     "INPUT, Shift+B RUN, Shift+C END), Shift on the top row a symbol (Shift+Q !, "
     "Shift+W \"), Ctrl+letter the lower-case letter, Ctrl+Shift+letter a symbol or "
     "special character (Ctrl+Shift+A a circle), Alt+letter a function (Alt+A SIN, "
     "Alt+Z SQR, Alt+N RAN#). In play, an upper-case letter is the letter with SHIFT "
     "and other characters take the device key that types them; a key counts as "
     "held for 3 ticks and the terminal's repeat presses it again."},
};

// Scripts test these numbers, so a status keeps its meaning once given and a new case takes a new
// number. Statuses 0, 1 and 3 read differently for check or play, as their brackets say. The tick
// limit can end in 4 or 8: a program still looping on KEY$ with the keys used up counts as 8. The
// texts of --max-ticks, --state-in and --example quote statuses too and must agree. A GIF write
// that fails midway comes to light through the false that GifRecording::Finish returns, so that
// result matters as much as Open's.
constexpr Entry kExitStatus[] = {
    {"0", "done (check: nothing found)"},
    {"1",
     "the listing could not be loaded (play: could not be read); the message is on "
     "standard error"},
    {"2", "usage"},
    {"3",
     "an error is pending at the end; standard error says which, where, and its English "
     "(check: something found)"},
    {"4", "the tick limit ended the run"},
    {"5", "the --snap picture could not be written"},
    {"6", "the --wav file could not be written"},
    {"7", "the --gif file could not be written"},
    {"8",
     "the keys ran out while the program waits for one: for INPUT, the Enter after a "
     "PRINT wait or a STOP, the Enter of a line typed on the command line, or (at the "
     "tick limit) KEY$ in a loop; standard error says which and where"},
    {"9", "the --state-out or --record file could not be written"},
};

// The sizes describe fixed record layouts: 225 records of 88 bytes make a variables file of 19800
// bytes. Captures numbered 000 to 255 allow 256 pictures in one folder, as existing ones are not
// overwritten. The paths are those of an installed package, with the place make install uses given
// in brackets, so a change of install folders has to be carried into both. The quick slot's file
// is described with its keys in kPlayKeys instead.
constexpr Entry kFiles[] = {
    {"$XDG_CONFIG_HOME/ks700/KS700CE.ini",
     "the desktop program's settings record (592 bytes; ~/.config/ks700/ when XDG_CONFIG_HOME "
     "is unset), read by run and play with --settings"},
    {"KS700.val", "a variables file (225 records of 88 bytes), read with --var-file"},
    {"kssnap_NNN.bmp",
     "the LCD captures of play's F5, numbered 000 to 255, in the working "
     "folder; never overwritten"},
    {"/usr/share/ks700/examples/*.bas",
     "the example programs that examples lists and play --example opens (make install puts "
     "them in share/ks700/examples under its prefix)"},
    {"/usr/share/doc/ks700-cli/examples/demo.bas",
     "the demo listing as the package installs it (make install puts it in "
     "share/doc/ks700/examples under its prefix)"},
};

// These rows concern how play draws. Variables that choose a folder or an editor are explained
// where they take effect: XDG_CONFIG_HOME in kFiles, XDG_STATE_HOME, VISUAL and EDITOR in
// kPlayKeys. LC_ALL overrides LANG when both are set, so a UTF-8 LANG alone does not bring the
// special characters if LC_ALL names another character set.
constexpr Entry kEnvironment[] = {
    {"NO_COLOR", "when set, play draws without colours"},
    {"TERM", "the terminal play draws on"},
    {"LANG, LC_ALL",
     "play takes the terminal's character set from the locale: a UTF-8 one "
     "shows the LCD's special characters"},
};

// The first field is a shell command to be typed as printed, so it is escaped twice over. The
// doubled backslash leaves \n on the page, which the shell's printf turns into a line end, giving
// five.bas its two lines, [P0] and 10 PRINT 5. The quotes around a key script keep the shell from
// expanding the * in 2*3. Order matters, as the second example runs the file the first one makes.
// At --gif-scale 2 the 392 x 88 picture becomes 784 x 176.
constexpr Entry kExamples[] = {
    {"printf '[P0]\\n10 PRINT 5\\n' > five.bas", "a listing of one page that prints 5"},
    {"ks700-cli run five.bas --keys \"{enter}\"",
     "runs it: the LCD shows 5, then after Enter the page is done"},
    {"ks700-cli run --command --keys \"{enter}2*3{enter}\"",
     "the command line without a listing: the result 6"},
    {"ks700-cli run demo.bas --auto-enter --snap end.bmp",
     "the demo with every wait answered, its last picture in end.bmp"},
    {"ks700-cli run demo.bas --auto-enter --gif demo.gif --gif-scale 2",
     "the demo as an animated picture at twice the LCD's size"},
    {"ks700-cli play demo.bas", "the demo, live in the terminal"},
    {"ks700-cli play --example hurdle-race", "one of the example programs, live"},
    {"ks700-cli check demo.bas", "the words of the listing that this BASIC does not know"},
};

// The order here is the order of the page's sections. Other texts point to titles by name (see Key
// script, see Key modes, Keys of play), so renaming a section means changing those as well. The
// second field is an introduction, left empty where the rows speak for themselves. No row count is
// written, so a table can grow without a change here, but a new table stays off the page until it
// gets a line. The last three sections set a fifth field that the others leave at its default.
constexpr Section kSections[] = {
    {"Commands", "", kCommands, 11},
    {"Options of run", "", kRunOptions, 16},
    {"Options of play", "", kPlayOptions, 16},
    {"Keys of play", "", kPlayKeys, 13},
    {"Key script",
     "The SCRIPT of --keys, a key each time the machine waits for one. The key names may be "
     "written in any case ({Enter}); the desktop program's key is in brackets. The desktop "
     "program alone has F1 and F2 (zoom), F5 (screen capture), F6 (Overdrive, 5 ms ticks) and "
     "F7 (reload the listing).",
     kKeyTokens, 16},
    {"Key modes", "", kKeyModes, 8},
    {"Exit status", "", kExitStatus, 3},
    {"Files", "", kFiles, 16, true},
    {"Environment", "", kEnvironment, 13, true},
    {"Examples", "", kExamples, 4, true},
};

// The fields go by position: name, one-line summary, synopsis, description, sections. In the
// synopsis \n separates the six forms, one for each way to call the program, with none after the
// last. The pieces of a string are joined without anything between them, so each piece that ends
// between words needs its own trailing space, or two options would run together.
constexpr Page kPage = {
    "ks700-cli",
    "run BASIC listings of a one-line pocket computer without a window",
    "ks700-cli run [LISTING] [--page N] [--command] [--keys SCRIPT] [--max-ticks N] "
    "[--show-ticks] [--show-time] [--detail[=line]] [--vars] [--auto-enter] [--key-mode "
    "device|ascii] "
    "[--clipboard TEXT] [--snap FILE] [--wav FILE] [--gif FILE] [--gif-scale N] "
    "[--no-compile] [--seed N] [--glyphs] [--settings FILE] [--var-file FILE] [--trace] "
    "[--state-in FILE] [--state-out FILE] [--break P0-30[ if EXPR]]... [--record FILE]\n"
    "ks700-cli play [LISTING | --example NAME] [--page N] [--key-mode device|ascii] "
    "[--settings FILE] [--text]\n"
    "ks700-cli check LISTING\n"
    "ks700-cli examples\n"
    "ks700-cli sheet FILE\n"
    "ks700-cli --help | --version",
    "ks700-cli runs a BASIC listing of the pocket computer without a window: run prints what "
    "the LCD shows, frame by frame, and can write the last picture, the sound and the LCD as "
    "an animated picture; play is the "
    "device live in the terminal; check reads a listing for "
    "words this BASIC does not know and statements that run otherwise than they read; "
    "examples lists the example programs; sheet writes the built-in character sheet.",
    kSections,
};

}  // namespace

// The one way into this file's data, as everything above has internal linkage. The page and its
// tables are constants fixed at compile time with static storage, so the reference holds for the
// whole run, can be taken even during start-up, and gives each caller the same object without a
// copy.
const Page& CliPage() {
  return kPage;
}

}  // namespace ks700::help
