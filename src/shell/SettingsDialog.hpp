// SettingsDialog: the settings dialog's controls laid out from the core's table, filled
// from the session when it opens and handed back to the core's checks on OK.
#pragma once

#include <QDialog>
#include <map>

#include "session/settings-dialog.hpp"

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QScrollBar;

namespace ks700::shell {

class ShellHost;

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  SettingsDialog(Session& session, ShellHost& host, QWidget* parent = nullptr);

  // The edit field with this control id, or nullptr.
  QLineEdit* Field(int id) const;
  QCheckBox* AsciiBox() const { return m_ascii; }
  QRadioButton* Radio(int id) const;
  QScrollBar* Spin(int id) const;
  // The fields as they stand now.
  SettingsDialogFields Fields() const;
  // OK's messages, in order, as the last OK gave them.
  const std::vector<std::u16string>& Messages() const { return m_messages; }

  void accept() override;

 private:
  void Build();
  void Fill(const SettingsDialogFields& fields);
  void ChooseEditor();
  void DefaultColours();

  Session& m_session;
  ShellHost& m_host;
  std::map<int, QLineEdit*> m_fields;
  std::map<int, QScrollBar*> m_spins;
  QCheckBox* m_ascii = nullptr;
  QRadioButton* m_basic = nullptr;
  QRadioButton* m_command = nullptr;
  std::vector<std::u16string> m_messages;
};

}  // namespace ks700::shell
