// Listing loader and program area: reads a listing file into the ten pages of line
// slots and answers the page and line look-ups of the jumps. The statement text stays
// in the ListingText; nothing here interprets it (engine::LoadProgram does the rest of a
// load: the DATA items and the run's reset).
#pragma once

#include <initializer_list>
#include <string_view>

#include "machine/machine.hpp"
#include "machine/messages.hpp"

namespace ks700::store {

// 1 on success, 0 on failure with the reason in the LoadMessage. Only parses: the
// memos into the old text must be gone before (engine::LoadProgram drops them).
int LoadListing(Machine& m, std::u16string_view file_name);
// Parses text already in memory (units after the byte-order mark).
int LoadListingText(Machine& m, std::u16string_view text);

// Text of page p's first line, or nullptr (error -14 when the page is not in use).
TextPos SelectPage(Machine& m, int page);
// SelectPage of a page in use, without the test: the page becomes the current one at its
// first line, which is also the ResumePoint.
inline TextPos EnterPage(Machine& m, int page) {
  m.engine.CurrentPage = page;
  m.engine.CurrentLine = 0;
  const LineSlot& first = m.store.Program.pages[page].slots[0];
  TextPos text =
      (m.store.Program.entries[page].line_count > 0 && first.used) ? first.text : nullptr;
  m.engine.ResumePoint = text;
  return text;
}
// Slot index in the current page of the first line labelled as "%d" writes n, or -1;
// constant time.
int FindLineNumber(const Machine& m, long long n);

// The LoadMessage written from a message of the catalogue, which is kept with its values
// for the English; msg::kNone empties it.
void SetLoadMessage(Machine& m, msg::Id id, std::initializer_list<FormatArg> args = {});
// The line of the ListingText that holds `at`, counted from 1 as a text editor does.
int FileLineAt(const Machine& m, TextPos at);
// Notes where a load is failing, before its error is raised.
void NoteLoadFailure(Machine& m, TextPos at, int page);

// Drops the listing and every position that points into it.
void ReleaseListing(Machine& m);

inline bool ListingLoaded(const Machine& m) {
  return m.store.listing_loaded;
}
inline const LineSlot& SlotOf(const Machine& m, int page, int line) {
  return m.store.Program.pages[page].slots[line];
}

}  // namespace ks700::store
