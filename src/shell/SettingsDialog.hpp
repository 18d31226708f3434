// SettingsDialog: the settings dialog's controls built from the core's table in its
// order, laid out to fit their texts in the font in use, filled from the session when
// it opens and handed back to the core's checks on OK.
#pragma once

#include <QDialog>
#include <map>

#include "settings-dialog.hpp"

class QCheckBox;
class QFileDialog;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;

namespace ks700::shell {

class ShellHost;
class SpinControl;

class SettingsDialog : public QDialog {
  Q_OBJECT
 public:
  SettingsDialog(Session& session, ShellHost& host, QWidget* parent = nullptr);

  // The edit field with this control id, or nullptr.
  QLineEdit* Field(int id) const;
  // The widget of any control with an id, or nullptr.
  QWidget* Control(int id) const;
  QCheckBox* AsciiBox() const { return m_ascii; }
  SpinControl* Spin(int id) const;
  // The fields as they stand now.
  SettingsDialogFields Fields() const;
  // OK's messages, in order, as the last OK gave them.
  const std::vector<std::u16string>& Messages() const { return m_messages; }

  void accept() override;

  // The chooser of "参照 (ref.)": the executables (files with the execute bit) under the
  // table's filter name, starting at the current editor's path.
  static void PrepareEditorChooser(QFileDialog& dialog, const QString& current);

 private:
  void Build();
  void Arrange();
  QLabel* TextBefore(int id) const;
  QLabel* TextAfter(int id) const;
  QWidget* GroupBefore(int id) const;
  QLayout* NumberField(int edit, int spin);
  void Fill(const SettingsDialogFields& fields);
  void ChooseEditor();
  void DefaultColours();

  Session& m_session;
  ShellHost& m_host;
  std::map<int, QLineEdit*> m_fields;
  std::map<int, SpinControl*> m_spins;
  std::map<int, QWidget*> m_controls;  // by id
  std::vector<QWidget*> m_items;       // one per item of the table, in its order
  QCheckBox* m_ascii = nullptr;
  QRadioButton* m_basic = nullptr;
  QRadioButton* m_command = nullptr;
  std::vector<std::u16string> m_messages;
  SettingsDialogFields m_opened;  // what a field held at the opening: untouched, it is kept
};

}  // namespace ks700::shell
