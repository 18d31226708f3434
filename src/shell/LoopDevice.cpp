// The endless sample loop behind a sounding note.
#include "LoopDevice.hpp"

#include <algorithm>
#include <cstring>

namespace ks700::shell {

LoopDevice::LoopDevice(QByteArray samples, QObject* parent)
    : QIODevice(parent), m_samples(std::move(samples)) {}

qint64 LoopDevice::bytesAvailable() const {
  // Always something to read while there are samples at all: the loop never ends.
  return m_samples.isEmpty() ? 0 : (m_samples.size() * 16 + QIODevice::bytesAvailable());
}

qint64 LoopDevice::readData(char* data, qint64 max_size) {
  if (m_samples.isEmpty()) return 0;
  qint64 done = 0;
  while (done < max_size) {
    qsizetype chunk = std::min<qint64>(max_size - done, m_samples.size() - m_position);
    std::memcpy(data + done, m_samples.constData() + m_position, static_cast<size_t>(chunk));
    done += chunk;
    m_position = (m_position + chunk) % m_samples.size();
  }
  return done;
}

}  // namespace ks700::shell
