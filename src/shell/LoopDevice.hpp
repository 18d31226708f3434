// LoopDevice: a read-only device that hands out the same samples over and over, so the
// audio sink plays a note's few periods as one endless tone.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace ks700::shell {

class LoopDevice : public QIODevice {
  Q_OBJECT
 public:
  explicit LoopDevice(QByteArray samples, QObject* parent = nullptr);

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray m_samples;
  qsizetype m_position = 0;
};

}  // namespace ks700::shell
