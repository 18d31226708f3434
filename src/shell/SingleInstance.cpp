// The per-user instance lock.
#include "SingleInstance.hpp"

#include <QDir>
#include <QStandardPaths>

namespace ks700::shell {

SingleInstance::SingleInstance(const QString& folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  m_path = QDir(dir).filePath(QStringLiteral("ks700.lock"));
  m_lock = std::make_unique<QLockFile>(m_path);
  m_lock->setStaleLockTime(0);  // only a dead holder frees the lock, never its age
}

bool SingleInstance::Acquire() {
  return m_lock->isLocked() || m_lock->tryLock(0);
}

}  // namespace ks700::shell
