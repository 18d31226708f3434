// A listing file as the editor pane reads and writes it: its text with line feeds
// only, and what it had on disk (UTF-8 or UTF-16LE with a byte-order mark, CR LF or LF
// line ends), so that a save writes it back the same way.
#pragma once

#include <QByteArray>
#include <QString>

namespace ks700::shell {

struct ListingFile {
  enum class Encoding { kUtf8, kUtf8WithMark, kUtf16LE };
  Encoding encoding = Encoding::kUtf8;
  bool crlf = false;
  QString text;  // lines end in '\n' alone

  // The bytes decoded: FF FE starts UTF-16LE, EF BB BF UTF-8 with its mark, else UTF-8.
  static ListingFile FromBytes(const QByteArray& bytes);
  QByteArray ToBytes() const;
  // The text with the file's own line ends, as the loader would read the file.
  QString TextAsOnDisk() const;

  // False with `error` set when the file cannot be read.
  static bool Read(const QString& path, ListingFile& file, QString& error);
  // Written to a new file beside it and renamed over the old one: a failed save leaves
  // the old file whole. False with `error` set.
  bool Write(const QString& path, QString& error) const;
};

}  // namespace ks700::shell
