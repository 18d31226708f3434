// The trace texts the player shows below the LCD: the statement that ran last and the
// one that runs next (with a mark at the scan position), $, A to Z and the statement
// context, kept as the TRACE window keeps them. Reads the machine only.
#pragma once

#include <array>
#include <string>

#include "machine/machine.hpp"

namespace ks700::cli::play {

class TraceTexts {
 public:
  TraceTexts() { Clear(); }
  // RUN and VAC: empty position texts, every variable "-------".
  void Clear();
  // Before each traced statement: the next text becomes the last one.
  void Refresh(const Machine& m);

  const std::string& Last() const { return last_; }
  const std::string& Next() const { return next_; }
  const std::string& Dollar() const { return dollar_; }
  const std::string& Variable(int slot) const { return variables_[slot]; }
  const std::string& Context() const { return context_; }

 private:
  std::string last_, next_, dollar_, context_;
  std::array<std::string, 26> variables_;
};

}  // namespace ks700::cli::play
