// SingleInstance: one running window per user, held by a lock file in the user's runtime
// folder for as long as the object lives. A crashed holder's lock is taken over.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace ks700::shell {

class SingleInstance {
 public:
  // The lock file of the folder (the user's runtime folder when empty).
  explicit SingleInstance(const QString& folder = {});
  // True when this process holds the lock now.
  bool Acquire();
  QString LockPath() const { return m_path; }

  static QString AlreadyRunningText() { return QStringLiteral("DE-DAZ already exist."); }
  static QString AlreadyRunningCaption() { return QStringLiteral("KS700CE"); }

 private:
  QString m_path;
  std::unique_ptr<QLockFile> m_lock;
};

}  // namespace ks700::shell
