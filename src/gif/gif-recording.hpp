// A GIF file of the LCD as a front end runs the session: the timeline's frames written
// by giflib. The runner's --gif and the window's View menu record through this.
#pragma once

#include <string>

#include "frame-timeline.hpp"
#include "gif-writer.hpp"

namespace ks700::gif {

class GifRecording {
 public:
  // Every LCD pixel becomes scale x scale pixels (1 to kGifMaxScale); the recording
  // starts with the session's next ticks. False when the file cannot be written.
  bool Open(const std::string& path, int scale, const Session& session) {
    if (!writer_.Open(path, scale)) return false;
    timeline_.BeforeTicks(session);
    return true;
  }
  bool IsOpen() const { return writer_.IsOpen(); }

  // As FrameTimeline's; nothing while no file is open.
  void BeforeTicks(const Session& session) {
    if (IsOpen()) timeline_.BeforeTicks(session);
  }
  void AfterTicks(Session& session, const Changes& changes) {
    if (IsOpen()) timeline_.AfterTicks(session, changes);
  }
  void Changed(const Changes& changes) {
    if (IsOpen()) timeline_.Changed(changes);
  }

  // The last picture lasts to the end of the last tick; the file is closed. False when
  // a write failed or no file was open.
  bool Finish() {
    if (!IsOpen()) return false;
    timeline_.Finish();
    return writer_.Close();
  }

 private:
  GifWriter writer_;
  FrameTimeline timeline_{writer_};
};

}  // namespace ks700::gif
