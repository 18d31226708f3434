// The help page of the desktop program ks700: its call, keys, files and environment.
#include "program-pages.hpp"

namespace ks700::help {

namespace {

// Holds the whole page as compile-time tables that are linked by views instead of copies: entries
// feed sections, sections feed the page, and WindowPage hands that out. HelpText and ManPage then
// lay out the same data, so a wording changed here changes in both. The tables must stand in this
// order, since a span can refer just to an array already declared. Adjacent literals join with
// nothing between them, so a piece that ends inside a sentence carries its own trailing blank.
constexpr Entry kOptions[] = {
    {"LISTING",
     "the listing to open (a .bas or .txt file: UTF-8, or UTF-16 with its byte-order "
     "mark); without it, the listing the settings name"},
    {"--help", "prints this help"},
    {"--version", "prints the version"},
};

// With this section's width of 9 the texts start at column 11. "F11, Shift+F11" ends at column 16,
// past that, so HelpText puts its text on the next line; "Escape" ends at 8 and is padded by 3.
constexpr Entry kKeys[] = {
    {"Enter",
     "runs the line, answers INPUT, goes on after a PRINT wait or a stop; a click on "
     "the LCD does the same"},
    {"F8",
     "RUN the selected page (a click on the page line picks a page or the angle unit, a "
     "double click runs it)"},
    {"Escape", "STOP, and go on after a stop"},
    {"F9", "COMMAND-LINE (READY)"},
    {"F1, F2", "zoom out and in (1 to 12)"},
    {"F3, F4", "the exponent sign EX and pi"},
    {"F5", "capture the LCD as kssnap_NNN.bmp in the working folder"},
    {"F6", "Overdrive: 5 ms ticks"},
    {"F7", "reload the listing"},
    {"F12",
     "show or hide the editor pane: the listing highlighted, the check's findings "
     "underlined; Ctrl+R runs what it holds, Ctrl+S saves it, Esc gives the keys back"},
    {"Tab",
     "held, fast-forward: ticks back to back, the sound muted, the speed in the title; "
     "with the trace window open, one step"},
    {"F10",
     "back one statement with the trace window open (to before the step that ran LAST); "
     "closed, half a second of the device's time; held, it rewinds"},
    {"F11, Shift+F11",
     "save the machine into the quick slot, load it again (Debug > Quick slot picks 1 "
     "to 9)"},
};

constexpr Entry kExitStatus[] = {
    {"0", "the window was closed"},
    {"255", "another ks700 of the same user is running (one window runs per user)"},
};

// The terms are marked verbatim because MarkWord would leave a path that begins with '$' plain;
// MarkTerm sets the whole term bold instead.
constexpr Entry kFiles[] = {
    {"$XDG_CONFIG_HOME/ks700/KS700CE.ini",
     "the settings record (592 bytes), read at start and written at exit; "
     "~/.config/ks700/KS700CE.ini when XDG_CONFIG_HOME is unset"},
    {"KS700.val",
     "in the working folder, when present: the variables at start (225 records "
     "of 88 bytes)"},
    {"kssnap_NNN.bmp",
     "the LCD captures of F5, numbered 000 to 255, in the working folder; "
     "never overwritten"},
    {"ks700-NNN.gif",
     "the name View > Record GIF... suggests, the first free number in the working "
     "folder: the LCD as it changed, as an animated GIF"},
    {"$XDG_CONFIG_HOME/ks700/ks700-window.ini",
     "the window's own choices beside the settings record: whether the editor pane "
     "shows, and whether a listing changed on disk is read again"},
    {"$XDG_STATE_HOME/ks700/LISTING.slotN.ks7s",
     "the quick slots' save states, named by the listing; ~/.local/state/ks700 when "
     "XDG_STATE_HOME is unset"},
    {"$XDG_RUNTIME_DIR/ks700.lock", "the lock that keeps one window a user"},
    {"/usr/share/doc/ks700/examples/demo.bas",
     "the demo listing as the package installs it (make install puts it there under its "
     "prefix)"},
};

// These names are capitals and underscores, which IsPlaceholder would take for arguments and set
// in italics; verbatim keeps them bold. Width 16 is the least that holds a 15-column name, its
// two-space indent and one blank before the text at column 18.
constexpr Entry kEnvironment[] = {
    {"XDG_CONFIG_HOME", "where the settings are kept"},
    {"XDG_RUNTIME_DIR", "where the instance lock is"},
    {"DISPLAY, WAYLAND_DISPLAY", "the display the window opens on"},
    {"QT_QPA_PLATFORM", "Qt's platform plugin (xcb, wayland, offscreen)"},
};

// At width 4 both calls run past column 6, so each explanation goes on the line below its command.
constexpr Entry kExamples[] = {
    {"ks700 demo.bas", "opens the demo; F8 runs page 0"},
    {"ks700", "opens the listing of the last session"},
};

// Sections print in this order. Titles carry no colon, as HelpText adds it. "See also" has no
// entries, so its width of 0 is not used.
constexpr Section kSections[] = {
    {"Options", "Qt's own options, such as -platform or -display, are taken as Qt takes them.",
     kOptions, 12},
    {"Keys",
     "The keyboard is the device's keyboard, in ASCII mode or, chosen with ASCII-InputMode, "
     "in device mode (ks700-cli(1) lists both). The menus and the toolbar hold every "
     "command: Open-LIST, Config, ASCII-InputMode, Overdrive, Edit-LIST (starts xdg-open or "
     "the editor set in Config with the listing), Reload-LIST, RUN, COMMAND-LINE, STOP, "
     "TRACE, ErrInfo and About. A listing dropped on the window opens.",
     kKeys, 9},
    {"Exit status", "", kExitStatus, 5},
    {"Files", "", kFiles, 16, true},
    {"Environment", "", kEnvironment, 16, true},
    {"Examples", "", kExamples, 4, true},
    {"See also", "ks700-cli(1), to run a listing without a window and in a terminal.", {}, 0},
};

// The fields are set by position, so their order must follow Page. The '\n' in the synopsis
// separates two calls: the first gets "usage: ", the second seven blanks.
constexpr Page kPage = {
    "ks700",
    "simulator of a one-line pocket computer with a built-in BASIC",
    "ks700 [LISTING]\n"
    "ks700 --help | --version",
    "ks700 shows the pocket computer in a window: its one-line 12-column LCD, drawn from the "
    "device's characters and indicators, and a toolbar and menus with the simulator's "
    "commands. It opens a BASIC listing (pages P0 to P9 of numbered lines), runs the "
    "selected page one statement a timer tick (30 ms unless the settings say otherwise), "
    "sounds its beeps, and explains every error in the device's Japanese with an English "
    "gloss beside it. The trace windows show the position in the listing and the variables "
    "and run a program one statement at a time.",
    kSections,
};

}  // namespace

// The page and all it views have static storage, so the reference stays valid for the whole run
// and the caller frees nothing.
const Page& WindowPage() {
  return kPage;
}

}  // namespace ks700::help
