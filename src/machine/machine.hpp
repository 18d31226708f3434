// Machine: the one aggregate that holds all interpreter state, one sub-record per
// subsystem. Operations are free functions over it; nothing lives in globals, so a test
// can make a fresh machine. Positions into statement text are plain pointers into the
// ListingText, the CommandBuffer or the EditLine; they are cleared whenever the text
// they point into goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ks700/settings.hpp"
#include "ks700/values.hpp"
#include "machine/host.hpp"
#include "machine/limits.hpp"
#include "machine/messages.hpp"

namespace ks700 {

using TextPos = const char16_t*;  // position in statement text, nullptr when none

// ---- token codes (numbers users see in messages) -------------------------------------
namespace token {
inline constexpr int kEndOfLine = -1;
inline constexpr int kEndOfStatement = -2;
inline constexpr int kNumber = 1;
inline constexpr int kNumericVariable = 3;
inline constexpr int kStringVariable = 5;
inline constexpr int kStringConstant = 6;
inline constexpr int kMinusSign = 10, kPlusSign = 11, kTimesSign = 12, kDivideSign = 13;
inline constexpr int kMod = 14, kAmpersand = 15, kBar = 16, kCaret = 17, kTilde = 18;
inline constexpr int kPi = 19;
inline constexpr int kEqualSign = 256;
inline constexpr int kSin = 257, kCos = 258, kTan = 259, kAsn = 260, kAcs = 261, kAtn = 262;
inline constexpr int kSqr = 263, kExp = 264, kLn = 265, kLog = 266, kInt = 267, kFrac = 268;
inline constexpr int kAbs = 269, kCsr = 270, kKey = 271, kLen = 272, kMid = 273, kVal = 274;
inline constexpr int kRnd = 277, kRan = 278, kEx = 279, kNotEqual = 280, kGreaterEqual = 281;
inline constexpr int kLessEqual = 282, kEqualEqual = 283, kSgn = 284, kEm = 286;
inline constexpr int kStr = 287, kDeg = 288, kDms = 289, kHex = 290;
inline constexpr int kHypSin = 291, kHypCos = 292, kHypTan = 293, kHypAsn = 294;
inline constexpr int kHypAcs = 295, kHypAtn = 296;
inline constexpr int kRec = 297, kPol = 298, kFact = 299, kNpr = 300, kNcr = 301;
inline constexpr int kEox = 302, kEoy = 303, kCur = 304;
inline constexpr int kBreakA = 510, kBreak = 511;
inline constexpr int kInput = 515, kPrint = 516, kGoto = 517, kFor = 518, kNext = 519;
inline constexpr int kIf = 520, kThen = 521, kGosub = 522, kReturn = 523, kStop = 524;
inline constexpr int kEnd = 525, kRun = 526, kList = 527, kListA = 528, kMode = 529;
inline constexpr int kSet = 530, kVac = 531, kClear = 532, kClearA = 533, kDefm = 534;
inline constexpr int kSave = 535, kSaveA = 536, kLoad = 537, kLoadA = 538, kPut = 539;
inline constexpr int kGet = 540, kVer = 541, kTo = 542, kStep = 543, kRem = 544;
inline constexpr int kBeep = 545, kCommand = 546, kBeepWait = 547, kBeeps = 548;
inline constexpr int kPass = 549, kLet = 550, kOn = 551, kData = 552, kRead = 553;
inline constexpr int kRestore = 554, kDim = 555, kReadHash = 556, kRestoreHash = 557;
inline constexpr int kWriteHash = 558, kGload = 559;
inline constexpr int kLastToken = 559;
}  // namespace token

// ---- error codes ---------------------------------------------------------------------
namespace error {
inline constexpr int kLoad = -5;           // ERR2 alone
inline constexpr int kInputValue = -7;     // ERR2 alone, does not halt
inline constexpr int kSyntax = -11;        // ERR2
inline constexpr int kMath = -12;          // ERR3
inline constexpr int kLineNotFound = -13;  // ERR4
inline constexpr int kRange = -14;         // ERR5
inline constexpr int kVariable = -15;      // ERR6
inline constexpr int kNesting = -16;       // ERR7
// Codes with a display text that nothing raises.
inline constexpr int kUnraised1 = -10, kUnraised8 = -17, kUnraised9 = -18, kUnraised10 = -19;
}  // namespace error

// ---- run states and statement contexts -----------------------------------------------
// The run states: namespace run, in ks700/values.hpp.

namespace context {
inline constexpr int kNone = 0, kIf = 3, kJump = 4, kPrint = 7, kFor = 8, kInput = 9;
inline constexpr int kPrintScroll = 10, kInputPrompt = 11, kInputError = 14;
inline constexpr int kInputAgain = 15, kBackToCommand = 16, kResultShown = 17;
}  // namespace context

namespace item {
inline constexpr int kNone = 0, kNumber = 1, kNumericVariable = 3, kStringVariable = 5;
inline constexpr int kStringConstant = 6, kCsr = 270;
// What a skipped line or a decided IF leaves: the end it reached.
inline constexpr int kEndOfLine = token::kEndOfLine, kEndOfStatement = token::kEndOfStatement;
}  // namespace item

// What a VariableSlot holds (its type and type_copy, as the variables file carries them).
namespace slot_type {
inline constexpr int kUnassigned = -1, kNumber = 0, kString = 1;
}  // namespace slot_type

// ---- program store -------------------------------------------------------------------
struct LineSlot {
  std::int32_t used = 0;
  char16_t label[kLabelUnits] = {};
  TextPos text = nullptr;  // the TAB or blank that ends the label
};

struct Page {
  LineSlot slots[kLineSlotsPerPage];
};

struct PageEntry {
  std::int32_t used = 0;
  TextPos start = nullptr;
  std::int32_t line_count = 0;
};

// Jumps turn their number into text with "%d", so only labels written without leading
// zeros can be reached; this index maps such a label's value to its first slot.
struct LineIndex {
  static constexpr int kBuckets = 1024;  // twice the slots, power of two
  std::int32_t key[kBuckets];            // label value, -1 when empty
  std::int16_t slot[kBuckets];
};

struct ProgramArea {
  Page pages[kPageCount];
  PageEntry entries[kPageCount];
};

// A keyword that a later one pushed out of its bucket, told apart by its text.
struct DisplacedKeyword {
  std::int32_t bucket = -1;
  const char16_t* name = nullptr;  // upper case, as the keyword table writes it
  std::int32_t code = 0;
};

struct StoreState {
  std::int32_t KeywordTable[kKeywordBuckets] = {};
  DisplacedKeyword DisplacedKeywords[kDisplacedKeywords];
  std::vector<char16_t> ListingText;  // empty when no listing is loaded
  bool listing_loaded = false;
  ProgramArea Program;
  LineIndex line_index[kPageCount];
  char16_t LoadMessage[kLoadMessageUnits] = {};
  MessageRecord LoadMessageRecord;  // what LoadMessage was written from, for its English
  // Where the last load failed, for the English and the runner (the messages keep the
  // device's own count): the file's line from 1, 0 when the failure has no place, and
  // the page it was in, -1 outside any.
  std::int32_t load_failure_line = 0;
  std::int32_t load_failure_page = -1;
};

// ---- values and variables ------------------------------------------------------------
// Binding layout: the variables file holds these records as they stand.
struct VariableSlot {
  char16_t name[kSlotNameUnits];
  std::int32_t type;       // slot_type::
  std::int32_t type_copy;  // written along with type, carried by the variables file
  double number;
  char16_t text[kSlotTextUnits];
};
static_assert(sizeof(VariableSlot) == 88);
static_assert(offsetof(VariableSlot, type) == 8);
static_assert(offsetof(VariableSlot, type_copy) == 12);
static_assert(offsetof(VariableSlot, number) == 16);
static_assert(offsetof(VariableSlot, text) == 24);

struct Item {
  char16_t text[kItemTextUnits];
  double number;
  VariableSlot* slot;
  std::int32_t type;
  std::int32_t computed;
};

// ---- engine --------------------------------------------------------------------------
struct GosubEntry {
  std::int32_t page = 0;
  std::int32_t line = 0;
  TextPos return_pos = nullptr;
};

struct ForEntry {
  VariableSlot* counter = nullptr;
  double step = 0;
  double limit = 0;
  std::int32_t line = 0;
  std::int32_t page = 0;
  TextPos continue_pos = nullptr;
};

// The message of the ErrorDetail and the values of its report, as they were written.
struct ErrorDetailRecord {
  MessageRecord message;
  bool has_report = false;
  std::int32_t page = 0;
  std::int32_t line = 0;
  char16_t label[kLabelUnits] = {};
  char16_t source[kReportSourceUnits + 1] = {};
};

struct EngineState {
  std::int32_t RunState = run::kPageSelect;
  std::int32_t PreviousState = 0;
  std::int32_t BaseState = 0;
  std::int32_t StateAfterScroll = 0;
  std::int32_t StatementContext = 0;
  std::int32_t CurrentPage = 0;
  std::int32_t CurrentLine = 0;
  std::int32_t SelectedPage = 0;
  TextPos ResumePoint = nullptr;
  std::int32_t ResumeToken = 0;
  std::int32_t ResumeContext = 0;
  std::int32_t StopReturnState = 0;
  std::int32_t WaitCounter = 0;
  std::int32_t TraceRefreshPending = 0;
  bool TraceOn = false;  // the trace window is open; kept by the host
  std::int32_t Mode7Flag = 0;

  std::int32_t ErrorCode = 0;
  char16_t ErrorDetail[kErrorDetailUnits] = {};
  ErrorDetailRecord DetailRecord;  // what ErrorDetail was written from, for its English

  GosubEntry GosubStack[kGosubEntries];
  std::int32_t GosubDepth = 0;
  ForEntry ForStack[kForEntries];
  std::int32_t ForDepth = 0;

  // What a STOP during a scrolling output interrupted, so that the resume goes on with
  // the same line at the same column.
  char16_t stopped_display[kOutputColumns] = {};
  std::int32_t stopped_column = 0;
  bool stopped_while_scrolling = false;

  // Scan position the command-line step restores after running a typed line.
  TextPos command_restore_pos = nullptr;  // nullptr: the scan position saved before it
  // A typed line runs on the command line one statement a tick, as a program does:
  // where its next statement starts (nullptr when none is under way), and the scan
  // position from before it, which the ticks in between and its end restore.
  TextPos typed_line_pos = nullptr;
  TextPos typed_line_saved_pos = nullptr;
};

struct EvalState {
  Item CurrentItem = {};
  Item SavedItem = {};
  VariableSlot Variables[kVariableSlots] = {};

  TextPos ScanCursor = nullptr;
  std::int32_t CurrentToken = 0;
  std::int32_t PreviousToken = 0;
  TextPos TokenStart = nullptr;
  char16_t WordBuffer[kWordBufferUnits] = {};
  // A replayed item leaves its word here instead: the WordBuffer is written from this
  // listing position when something reads it (eval::MaterialiseWord).
  TextPos word_source = nullptr;
  std::int32_t ValueProduced = 0;

  char16_t DisplayBuffer[kDisplayUnits] = {};
  std::int32_t DisplayColumn = 0;
  char16_t FormattedText[kFormattedTextUnits] = {};
  TextPos PendingText = nullptr;
  std::int32_t SavedContext = 0;
  std::int32_t ClearBeforePrint = 0;

  // Reading without effect: the load-time DATA scan and the skipped statements.
  bool scan_only = false;
  // On the command line, the CurrentItem before and after the last reading: the item a
  // typed line drops after a complete value must not stand for that value.
  Item item_before_read = {};
  Item item_after_read = {};
};

// ---- built-in functions, data, sound -------------------------------------------------
struct DataRecord {
  std::int32_t kind = 0;  // 2 page mark, 1 line mark, 0 item, -1 end mark
  std::int32_t number = 0;
  char16_t text[kDataItemUnits] = {};
};

namespace data {
inline constexpr int kItem = 0, kLineMark = 1, kPageMark = 2, kEndMark = -1;
}

struct BuiltinState {
  DataRecord DataTable[kDataRecords];
  std::int32_t DataPointer = 0;
  std::int32_t SoundTicks = 0;
  std::int32_t BeepWait = 0;
  std::vector<std::uint8_t> SoundImage;  // the WAV image of the last note
  // The generator behind RAN#: reseeded from random_seed at every listing load. The
  // runner keeps the seed fixed so that runs repeat; the interactive front ends have the
  // session take a new one from the clock before each load.
  std::uint32_t random_seed = 1;
  std::uint32_t random_state = 1;
};

// ---- keys and line editing -----------------------------------------------------------
struct EditRecord {
  char16_t text[kEditLineUnits + 1];  // a 128-character line keeps its 0 after it
  double number;
  VariableSlot* slot;
  std::int32_t type;
  std::int32_t computed;
};

struct InputState {
  char16_t KeyText[kKeyTextUnits] = {};
  std::uint32_t HeldKey = 0;
  std::int32_t EnterPressed = 0;
  std::int32_t KeyBusy = 0;
  std::int32_t StepRequest = 0;
  std::int32_t CtrlDown = 0, ShiftDown = 0, AltDown = 0;
  std::int32_t AsciiMode = 1;

  EditRecord Edit = {};  // its text is the EditLine
  std::int32_t CursorVisible = 0;
  std::int32_t BlinkCounter = 0;
  std::int32_t BlinkPeriod = 13;
  char16_t History[kHistoryLines][kHistoryUnits] = {};
  std::int32_t HistoryPos = -1;
  char16_t CommandBuffer[kCommandBufferUnits] = {};
  // An INPUT answer is evaluated here, not in the CommandBuffer, so that a typed line
  // that holds the INPUT keeps its remaining statements.
  char16_t AnswerBuffer[kCommandBufferUnits] = {};
  double LastAnswer = 0;
  char16_t LastKeyText[kKeyTextUnits] = {};
};

// The settings read by several subsystems: Settings, in ks700/settings.hpp.

// ---- fast paths over the listing text ------------------------------------------------
// The listing text never changes while it is loaded, so what NextItem does at a position
// of it, and the shape of a statement that starts there, can be kept and replayed.
// Both tables belong to the loaded text and go with it. Offsets count from the start of
// the ListingText.
struct ScanMemo {
  std::uint32_t start = 0;  // the TokenStart the item leaves
  std::uint32_t next = 0;   // the ScanCursor the item leaves
  std::int32_t token = 0;
  std::uint8_t kind = 0;     // memo::kUnknown until the position is first read
  std::uint8_t slot = 0;     // variable slot of a variable item, the letter of a subscript
  std::uint16_t length = 0;  // units of a string constant's text (kSubscript: see there)
  double number = 0;
};

namespace memo {
inline constexpr std::uint8_t kUnknown = 0, kOther = 1, kEnd = 2, kToken = 3, kKeyword = 4;
inline constexpr std::uint8_t kNumber = 5, kHex = 6, kNumericVariable = 7;
inline constexpr std::uint8_t kStringVariable = 8, kDollar = 9, kStringConstant = 10;
// A subscripted variable, kept up to its '(': `next` is that position, `slot` the letter,
// `length` 1 for a string; the subscript is evaluated at every reading.
inline constexpr std::uint8_t kSubscript = 11;
}  // namespace memo

namespace operand {
inline constexpr std::uint8_t kConstant = 0, kVariable = 1, kText = 2, kTextVariable = 3;
inline constexpr std::uint8_t kDollar = 4, kElement = 5, kFunction = 6;
// A bracket or a '+' sign, a '-' sign, a '^' chain: computed from an expression.
inline constexpr std::uint8_t kBracket = 7, kNegate = 8, kPower = 9;
// MID$ of $ (a text), LEN of a text (a number).
inline constexpr std::uint8_t kMid = 10, kLen = 11;
}  // namespace operand

// One primary of a compiled statement: a number or string constant, a plain variable, '$',
// a subscripted numeric variable (an element) or a numeric function of one primary.
struct FastOperand {
  double number = 0;            // the constant
  std::int16_t slot = -1;       // the variable's slot, an element's letter, a function's token;
                                // -1 for a constant
  std::uint8_t kind = 0;        // operand::
  std::uint8_t op = 0;          // operator after it in its expression; 0 ends the expression
  std::uint8_t next = 0;        // the operand after that operator
  std::uint8_t expression = 0;  // an element's subscript, a function's argument
  std::uint8_t checked = 0;     // its value passes the magnitude test when read
  std::uint8_t text = 0;        // a string constant's text in the statement's strings
  std::uint8_t second = 0;      // MID's count expression; 0 for none
  std::uint8_t length = 0;      // a string constant's units
  std::uint8_t argument_tested = 0;  // a function's argument passed the magnitude test
};

inline constexpr int kFastOperands = 16;
inline constexpr int kFastExpressions = 12;  // three of the statement, then subscripts
inline constexpr int kFastElements = 9;      // elements, functions, brackets, signs, powers
inline constexpr int kFastStringUnits = 64;

// What a statement leaves in an item. kKeep leaves a field as it was; a number or a
// text comes from an operand (0 and up) or from an expression's result (kResult +
// expression), a number also from the CurrentItem as it was (kEntry). A slot is a
// variable's, or the one an element's subscript finds (kElement + element).
struct FastItemPlan {
  static constexpr std::int16_t kKeep = -100, kEntry = -3, kNull = -1, kResult = kFastOperands;
  static constexpr std::int16_t kElement = 1000;
  std::int16_t slot = kKeep;
  std::int16_t type = kKeep;
  std::int16_t computed = kKeep;
  std::int16_t number = kKeep;
  std::int16_t text = kKeep;
};

// How a compiled statement ends: the items, tokens and positions the normal path leaves.
struct FastOutcome {
  // First what a run of compiled ticks reads.
  std::int32_t token = 0;  // CurrentToken
  std::uint32_t next = 0;  // ScanCursor, when the statement does not jump
  std::uint16_t sets = 0;  // end_sets:: the fields it writes, for the rebuild
  // Every numeric field of both items is set, no text, and nothing kept: the common end.
  bool plain = false;
  // Both items' slots known when compiled (a variable's, none, or kept): a run keeps only
  // the numbers, taken from these values, and the rebuild takes the slots from here.
  bool slots_known = false;
  std::uint8_t number_from[2] = {};  // a value the item's number is; any when it is kept
  VariableSlot* known_slot[2] = {};
  FastItemPlan current, saved;
  std::int32_t previous = 0;        // PreviousToken; kEntryToken: the CurrentToken at entry
  std::uint32_t start = 0;          // TokenStart
  std::uint32_t word = 0;           // offset + 1 of the last word's source, 0 for none
  std::int32_t context = 0;         // StatementContext
  std::int32_t value_produced = 0;  // ValueProduced; -1 leaves it

  static constexpr std::int32_t kEntryToken = -1000;
};

struct FastStatement;
struct Machine;
// A shape's runner in a run of compiled ticks: false when the statement takes the
// normal path this time, having changed nothing.
using FastRunner = bool (*)(Machine&, FastStatement&);

// The number a PRINT step showed last, with the settings it was formatted under, and its
// text: the same number under the same settings shows the same text.
struct FastShownNumber {
  static constexpr int kUnits = 13;  // what fits on the line, and its 0
  double number = 0;
  std::int32_t settings = -1;  // -1: none yet
  std::uint8_t length = 0;
  char16_t text[kUnits] = {};
};

// V = a, V = a op b over plain variables and constants with a plain end: each operand
// read straight from its slot (a constant from here), the end's numbers from the reads.
struct FastShortAssign {
  static constexpr int kReads = 5;        // the target, then a, b (and c, d)
  const VariableSlot* slot[kReads] = {};  // nullptr: the constant (never the target)
  double constant[kReads - 1] = {};       // a's, b's, c's and d's
  bool checked[kReads] = {};
  std::uint8_t end_from[2] = {};  // each item's number: a read, or kReads for the result
  // A statement with one subscripted variable: each item's slot, or the one its subscript
  // finds (end_element).
  VariableSlot* end_slot[2] = {};
  bool end_element[2] = {};
};

// V$ = a text or a join of texts (constants, string variables, $), IF a text against a
// text and ';', V$ = MID$(...) or V = a sum with LEN of a text: the texts the items take
// at each end and the ones it stores, compares or counts, found once; the variables read
// must hold strings.
struct FastShortText {
  static constexpr int kTexts = 4;
  // Each end's CurrentItem's and SavedItem's; nullptr keeps the item's.
  const char16_t* item_text[2][2] = {};
  std::uint8_t item_units[2][2] = {};  // units taken: a slot's buffer, or a constant's
  const VariableSlot* checked[kTexts] = {};
  std::uint8_t checked_count = 0;
  // The texts stored, joined (none: the constant's image), or the two compared; LEN's
  // argument (none: a constant, whose length is kept with the reads).
  const char16_t* source[kTexts] = {};
  std::uint8_t source_count = 0;
  // V$ = MID$(...): the part each run takes, where the items that take it find it.
  char16_t part[kSlotTextUnits] = {};
};

// A numeric variable a statement reads: its slot, where the value goes (and where a
// second reading of it goes, `index` for none), and whether it takes the magnitude test.
struct FastRead {
  const VariableSlot* slot = nullptr;
  std::uint8_t index = 0;
  bool checked = false;
  std::uint8_t also = 0;
};
inline constexpr int kFastReads = 4;

// A statement compiled from the listing text: its operands and expressions, and the ends
// it can have.
struct FastStatement {
  // What a run of compiled ticks reads comes first, the usual end within two cache lines
  // of the start: a listing of thousands of statements runs out of the first level cache.
  // The runner; nullptr for an empty statement that ends its line, which the run runs
  // without a call.
  FastRunner run = nullptr;
  // The statement that ran after this one in a run of compiled ticks, and the position it
  // starts at: the next run from there finds it without the look-up by offset.
  const char16_t* follow_pos = nullptr;
  FastStatement* follow = nullptr;
  // A statement that ends its line: the line it was last run on and the text of the line
  // after it, so that the next tick starts there without the line table.
  const char16_t* next_line_text = nullptr;
  std::int32_t line_page = -1, line_index = -1;
  std::uint8_t kind = 0;  // fast:: shape
  // The variables read, straight from their slots (a second reading copies the first);
  // read_count > kFastReads: the operands' list instead.
  std::uint8_t read_count = 0xFF;
  // A jump to a lone constant finds the same line on the same page every time.
  bool constant_target = false;
  std::uint8_t operand_count = 0;
  std::int32_t relation = 0;       // IF's comparison token
  VariableSlot* target = nullptr;  // a plain assignment's, NEXT's counter
  // The last line a constant jump found, and its text.
  std::int32_t target_page = -1, target_line = -1;
  const char16_t* target_text = nullptr;
  FastShortAssign short_assign;
  FastOutcome outcome[2];  // [0] the usual end; IF: [0] holds, [1] does not
  FastRead reads[kFastReads];
  std::uint8_t first[kFastExpressions] = {};  // each expression's first operand
  FastOperand operands[kFastOperands];
  // The operands' values (the constants from the compiler, the numeric variables as each
  // run reads them; `variables` lists which operands those are), then the expressions'.
  double values[kFastOperands + kFastExpressions] = {};
  std::uint8_t variables[kFastOperands] = {};
  std::uint8_t variable_count = 0;
  // A variable read again in the statement has the value of its first reading.
  std::uint8_t copy_to[kFastOperands] = {}, copy_from[kFastOperands] = {};
  std::uint8_t copy_count = 0;
  // Subscripted variables and functions: their operands, and the slots the subscripts
  // found this run.
  std::uint8_t elements[kFastElements] = {};
  std::uint8_t element_count = 0;
  std::int16_t element_slot[kFastElements] = {};
  bool only_subscripted = false;  // every element a subscripted variable
  bool only_functions = false;    // every element a function or brackets
  // Statements over strings: which expressions join texts, where a comparison finds its
  // two texts, what an assignment stores and how much of it, and whether '$' is read.
  bool text[kFastExpressions] = {};
  std::int16_t compare_left = 0, compare_right = 0;
  std::int16_t store_text = 0;
  std::int16_t store_chars = 0;
  bool reads_dollar = false;
  // Texts are loaded and the items take them: a statement over strings, or one whose
  // items keep a text (LEN's argument) or the CurrentItem's number as it was.
  bool text_runner = false;
  std::uint8_t mid_count = 0;  // MID$ operands, each with its own result
  bool has_step = false;       // FOR: expression 2 is the STEP
  bool page_jump = false;      // GOTO # or GOSUB #: expression 0 is the page
  std::uint8_t string_units = 0;
  char16_t strings[kFastStringUnits] = {};  // the string constants, each with its 0
  // ON ends in more ways than two: its ends lie in the FastPathState's pool, `more_count`
  // of them from `more`.
  std::uint32_t more = 0;
  std::uint8_t more_count = 0;
  // ON: GOSUB rather than GOTO, and each target's operand, in the list's order.
  bool on_gosub = false;
  std::uint8_t target_count = 0;
  std::uint8_t targets[kFastOperands] = {};
  // The slot each constant target found on the target_page, -2 before the first look-up.
  std::int16_t target_lines[kFastOperands] = {};
  // PRINT: one step of it, the statement's first or the next one after a ';': up to two
  // CSR columns (expressions 0 and 1), then at most one number shown (expression 2); how
  // the step ends, and the token and context it records for a resume after a wait.
  std::uint8_t print_columns = 0;
  bool print_shows = false;
  bool print_text = false;       // one text shown instead, with the texts loaded
  bool print_continues = false;  // the step of a statement already under way
  std::uint8_t print_end = 0;
  std::int32_t resume_token = 0, resume_context = 0;
  // The step after a ';' on the next tick, compiled at the first run that reaches it.
  bool next_step_tried = false;
  FastStatement* next_step = nullptr;
  FastShownNumber shown;
  // A statement over strings: the operands whose texts a run loads, in order.
  std::uint8_t text_operands[kFastOperands] = {};
  std::uint8_t text_operand_count = 0;
  std::uint8_t join_mask = 0;   // the expressions whose joined texts a run builds
  bool store_join = false;      // an assignment joins its text into the slot itself
  bool store_constant = false;  // an assignment stores a string constant: store_image
  char16_t store_image[kSlotTextUnits] = {};
  // The value that holds the CurrentItem's number as the statement found it, for the
  // items that take it; 0 for none.
  std::uint8_t entry_value = 0;
  FastShortText short_text;
  // The statement that followed before `follow` in a run, and where: a statement whose
  // ends alternate finds both.
  const char16_t* other_follow_pos = nullptr;
  FastStatement* other_follow = nullptr;
};

namespace end_sets {
// The items' fields (CurrentItem, then SavedItem), the word and ValueProduced.
inline constexpr std::uint16_t kCurrentSlot = 1, kCurrentType = 2, kCurrentComputed = 4;
inline constexpr std::uint16_t kCurrentNumber = 8, kSavedSlot = 16, kSavedType = 32;
inline constexpr std::uint16_t kSavedComputed = 64, kSavedNumber = 128, kWord = 256;
inline constexpr std::uint16_t kValueProduced = 512, kAll = 1023;
}  // namespace end_sets

namespace fast {
inline constexpr std::uint8_t kAssign = 2, kNext = 3;
inline constexpr std::uint8_t kIfThen = 4, kIfSemicolon = 5, kGoto = 6, kGosub = 7;
inline constexpr std::uint8_t kReturn = 8, kEmpty = 9, kFor = 10;
inline constexpr std::uint8_t kOn = 11, kEnd = 12, kPrint = 13;
}  // namespace fast

// A compiled statement's end whose items are not written yet: the end, and each item's
// number and slot as the statement's run left them (CurrentItem, then SavedItem).
struct FastPendingEnd {
  const FastOutcome* outcome = nullptr;
  double number[2] = {};
  VariableSlot* slot[2] = {};
};

struct FastPathState {
  const char16_t* text = nullptr;    // the ListingText the tables were built for
  std::uint32_t size = 0;            // its units
  bool unavailable = false;          // too large, or no memory: the normal path only
  std::unique_ptr<ScanMemo[]> scan;  // one per unit of the text
  std::unique_ptr<std::uint16_t[]> statement_index;  // one per unit: record + 1, 0 none
  std::unique_ptr<FastStatement[]> statements;
  std::uint32_t statement_capacity = 0;
  std::uint32_t statement_count = 0;
  // Inside a run of compiled ticks: the ends whose items, tokens and positions are not
  // written yet (compiled::SettleEvaluatorState), oldest first. Empty outside the run.
  static constexpr int kPendingEnds = 128;
  FastPendingEnd pending[kPendingEnds] = {};
  std::uint8_t pending_count = 0;
  std::uint16_t pending_sets = 0;  // end_sets:: the fields the kept ends write, together
  std::int32_t end_token = 0;      // the CurrentToken the last compiled statement ended with
  // The further ends of ON and PRINT statements, allocated with the first of them and
  // dropped with the tables.
  std::unique_ptr<FastOutcome[]> more_outcomes;
  std::uint32_t more_capacity = 0;
  std::uint32_t more_used = 0;
  // The next step of the PRINT the last compiled step left under way, and where it starts:
  // a position that only that step's statement leaves with a PRINT under way.
  FastStatement* print_step = nullptr;
  TextPos print_step_pos = nullptr;
};

struct Machine {
  explicit Machine(Host& h);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host* host;
  Settings settings;
  StoreState store;
  EngineState engine;
  EvalState eval;
  BuiltinState builtins;
  InputState input;
  // The compiled statements, with the scanner's memo they are built on (one switch, the
  // session's SetCompiledStatements); off, every statement takes the normal path (the
  // tests compare both).
  bool compiled_statements = true;
  FastPathState fast;
};

}  // namespace ks700
