// Listing files for the editor pane: decoding, encoding, the save through a rename.
#include "ListingFile.hpp"

#include <QFile>
#include <QSaveFile>

namespace ks700::shell {

// The byte-order mark alone decides the encoding. Without one the bytes are read as UTF-8 and
// f.encoding keeps its default.
ListingFile ListingFile::FromBytes(const QByteArray& bytes) {
  ListingFile f;
  QString text;
  if (bytes.startsWith("\xFF\xFE")) {
    f.encoding = Encoding::kUtf16LE;
    // An odd byte at the end is dropped: 7 bytes give (7 - 2) / 2 = 2 units.
    qsizetype units = (bytes.size() - 2) / 2;
    text.resize(units);
    for (qsizetype i = 0; i < units; ++i) {
      // The casts to unsigned stop bytes above 0x7F from being sign-extended; 0x42 then 0x30 gives
      // 0x3042.
      auto lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
      auto hi = static_cast<unsigned char>(bytes[3 + 2 * i]);
      text[i] = QChar(static_cast<char16_t>(lo | hi << 8));
    }
  } else if (bytes.startsWith("\xEF\xBB\xBF")) {
    f.encoding = Encoding::kUtf8WithMark;
    text = QString::fromUtf8(bytes.mid(3));
  } else {
    text = QString::fromUtf8(bytes);
  }
  // This must be noted before the replacement below removes the evidence. A single CRLF marks the
  // whole file, so a file with mixed line ends is saved with CRLF throughout.
  f.crlf = text.contains(QStringLiteral("\r\n"));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  f.text = text;
  return f;
}

// Expects text to hold bare LF line ends; a CRLF already in it would come out as CR CR LF.
QString ListingFile::TextAsOnDisk() const {
  if (!crlf) return text;
  QString out = text;
  out.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return out;
}

// Reverses FromBytes, putting back the mark and the line ends that it took off.
QByteArray ListingFile::ToBytes() const {
  QString disk = TextAsOnDisk();
  switch (encoding) {
    case Encoding::kUtf16LE: {
      QByteArray out("\xFF\xFE", 2);
      out.reserve(2 + disk.size() * 2);
      for (QChar c : disk) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
      }
      return out;
    }
    case Encoding::kUtf8WithMark: return QByteArray("\xEF\xBB\xBF") + disk.toUtf8();
    case Encoding::kUtf8: break;
  }
  return disk.toUtf8();
}

// When the file cannot be opened, error is set and the caller's file stays as it was.
bool ListingFile::Read(const QString& path, ListingFile& file, QString& error) {
  QFile in(path);
  if (!in.open(QIODevice::ReadOnly)) {
    error = in.errorString();
    return false;
  }
  file = FromBytes(in.readAll());
  return true;
}

bool ListingFile::Write(const QString& path, QString& error) const {
  QSaveFile out(path);
  QByteArray bytes = ToBytes();
  // QSaveFile writes to a temporary file and commit renames it over the target, so a failed open,
  // a short write or a failed commit leaves the old listing in place.
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    error = out.errorString();
    return false;
  }
  return true;
}

}  // namespace ks700::shell
