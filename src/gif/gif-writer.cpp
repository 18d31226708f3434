// The GIF file: giflib writes the frames, one colour table for the file from the first
// picture and one of its own for a frame whose colours it lacks.
#include "gif-writer.hpp"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <unordered_map>

namespace ks700::gif {

namespace {

constexpr int kLongestDelay = 65535;  // the frame's 16-bit delay field
constexpr int kPaletteMax = 256;

std::uint32_t PixelAt(const std::vector<std::uint8_t>& p, int x, int y) {
  const std::uint8_t* at = p.data() + y * LcdPicture::kStride + x * 3;
  return static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[1]) << 8 | at[0];
}

bool SamePixel(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x,
               int y) {
  std::size_t at = static_cast<std::size_t>(y) * LcdPicture::kStride + x * 3;
  return a[at] == b[at] && a[at + 1] == b[at + 1] && a[at + 2] == b[at + 2];
}

// The nearest colour of the table, for a picture of more colours than a table holds
// (the LCD's pixels all come from the sheet's table of 256, so this does not happen).
int Nearest(const std::vector<std::uint32_t>& table, std::uint32_t c) {
  int best = 0;
  long long best_distance = -1;
  for (std::size_t i = 0; i < table.size(); ++i) {
    long long d = 0;
    for (int shift : {0, 8, 16}) {
      long long diff = static_cast<long long>((table[i] >> shift) & 0xFF) - ((c >> shift) & 0xFF);
      d += diff * diff;
    }
    if (best_distance < 0 || d < best_distance) {
      best_distance = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

ColorMapObject* MakeMap(const std::vector<std::uint32_t>& colours) {
  int size = 2;
  while (size < static_cast<int>(colours.size())) size *= 2;
  ColorMapObject* map = GifMakeMapObject(size, nullptr);
  if (map == nullptr) return nullptr;
  for (int i = 0; i < size; ++i) {
    std::uint32_t c = i < static_cast<int>(colours.size()) ? colours[i] : 0;
    map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                      static_cast<GifByteType>(c)};
  }
  return map;
}

}  // namespace

GifWriter::~GifWriter() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

bool GifWriter::Open(const std::string& path, int scale) {
  // Opened here rather than by giflib, which would make the file readable by its owner only.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  int error = 0;
  gif_ = EGifOpenFileHandle(fd, &error);
  if (gif_ == nullptr) {
    ::close(fd);
    return false;
  }
  EGifSetGifVersion(gif_, true);
  scale_ = std::clamp(scale, 1, kGifMaxScale);
  return true;
}

void GifWriter::Put(bool ok) {
  if (!ok) failed_ = true;
}

bool GifWriter::Close() {
  if (gif_ == nullptr) return false;
  int error = 0;
  bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  return closed && !failed_;
}

// The rectangle that changed since the frames before (all of the first picture), for as
// long as the delay; past the longest delay a frame a pixel in size carries the rest.
void GifWriter::Frame(const std::vector<std::uint8_t>& picture, long long delay) {
  if (gif_ == nullptr || failed_) return;
  int left = 0, top = 0, right = LcdPicture::kWidth - 1, bottom = LcdPicture::kHeight - 1;
  if (!written_.empty()) {
    left = LcdPicture::kWidth;
    top = LcdPicture::kHeight;
    right = bottom = -1;
    for (int y = 0; y < LcdPicture::kHeight; ++y)
      for (int x = 0; x < LcdPicture::kWidth; ++x)
        if (!SamePixel(picture, written_, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right < 0) left = top = right = bottom = 0;  // the same picture again
  }
  int part = static_cast<int>(std::min<long long>(delay, kLongestDelay));
  WriteImage(picture, left, top, right - left + 1, bottom - top + 1, part);
  written_ = picture;
  for (long long rest = delay - part; rest > 0 && !failed_; rest -= part) {
    part = static_cast<int>(std::min<long long>(rest, kLongestDelay));
    WriteImage(picture, 0, 0, 1, 1, part);
  }
}

void GifWriter::WriteImage(const std::vector<std::uint8_t>& picture, int left, int top, int width,
                           int height, int delay) {
  // The rectangle's colours, in the order met.
  std::vector<std::uint32_t> colours;
  std::unordered_map<std::uint32_t, int> index;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) {
      std::uint32_t c = PixelAt(picture, x, y);
      if (index.count(c) == 0 && static_cast<int>(colours.size()) < kPaletteMax) {
        index[c] = static_cast<int>(colours.size());
        colours.push_back(c);
      }
    }
  bool first = written_.empty();
  if (first) {
    global_ = colours;
    ColorMapObject* map = MakeMap(global_);
    Put(map != nullptr && EGifPutScreenDesc(gif_, LcdPicture::kWidth * scale_,
                                            LcdPicture::kHeight * scale_, 8, 0, map) == GIF_OK);
    GifFreeMapObject(map);
  }
  // The file's table serves when it holds every colour; else the frame has its own.
  bool own = !first && std::any_of(colours.begin(), colours.end(), [&](std::uint32_t c) {
    return std::find(global_.begin(), global_.end(), c) == global_.end();
  });
  const std::vector<std::uint32_t>& table = own ? colours : global_;
  std::unordered_map<std::uint32_t, int> lookup;
  for (std::size_t i = 0; i < table.size(); ++i) lookup.emplace(table[i], static_cast<int>(i));

  GraphicsControlBlock gcb{};
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delay;
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&gcb, extension);
  Put(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_OK);

  ColorMapObject* map = own ? MakeMap(colours) : nullptr;
  if (own && map == nullptr) failed_ = true;
  Put(!failed_ && EGifPutImageDesc(gif_, left * scale_, top * scale_, width * scale_,
                                   height * scale_, false, map) == GIF_OK);
  if (map != nullptr) GifFreeMapObject(map);
  std::vector<GifPixelType> line(static_cast<std::size_t>(width * scale_));
  for (int y = top; y < top + height && !failed_; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = PixelAt(picture, left + x, y);
      auto found = lookup.find(c);
      int i = found != lookup.end() ? found->second : Nearest(table, c);
      std::fill_n(line.begin() + x * scale_, scale_, static_cast<GifPixelType>(i));
    }
    for (int r = 0; r < scale_ && !failed_; ++r)
      Put(EGifPutLine(gif_, line.data(), static_cast<int>(line.size())) == GIF_OK);
  }
}

}  // namespace ks700::gif
