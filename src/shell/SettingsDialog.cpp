// The settings dialog: one widget per item of the core's table, in dialog units. A spin
// is a small scroll bar beside its field, showing and setting the field's number.
#include "shell/SettingsDialog.hpp"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "session/session.hpp"
#include "shell/DialogUnits.hpp"
#include "shell/QtText.hpp"
#include "shell/ShellHost.hpp"

namespace ks700::shell {

namespace {

QString Text(const DialogItem& item) {
  return QString::fromUtf16(item.text);
}

}  // namespace

SettingsDialog::SettingsDialog(Session& session, ShellHost& host, QWidget* parent)
    : QDialog(parent), m_session(session), m_host(host) {
  setWindowTitle(QString::fromUtf16(kSettingsDialogCaption));
  setFont(DialogUnits::DialogFont(font()));
  Build();
  Fill(FillSettingsDialog(m_session));
}

void SettingsDialog::Build() {
  DialogUnits du(font());
  setFixedSize(du.X(kSettingsDialogWidth), du.Y(kSettingsDialogHeight));
  for (const DialogItem& item : kSettingsDialogItems) {
    QRect place = du.Rect(item.x, item.y, item.width, item.height);
    QWidget* widget = nullptr;
    switch (item.kind) {
      case DialogControl::kText:
      case DialogControl::kCentredText:
      case DialogControl::kRightText: {
        auto* label = new QLabel(Text(item), this);
        Qt::Alignment align = item.kind == DialogControl::kCentredText ? Qt::AlignHCenter
                              : item.kind == DialogControl::kRightText ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        label->setAlignment(align | Qt::AlignTop);
        widget = label;
        break;
      }
      case DialogControl::kEdit:
      case DialogControl::kNumberEdit: {
        auto* edit = new QLineEdit(this);
        if (item.kind == DialogControl::kNumberEdit) edit->setAlignment(Qt::AlignRight);
        m_fields[item.id] = edit;
        widget = edit;
        break;
      }
      case DialogControl::kPushButton:
      case DialogControl::kDefaultButton: {
        auto* button = new QPushButton(Text(item), this);
        button->setDefault(item.kind == DialogControl::kDefaultButton);
        button->setAutoDefault(item.kind == DialogControl::kDefaultButton);
        if (item.id == settings_control::kOk)
          connect(button, &QPushButton::clicked, this, &SettingsDialog::accept);
        else if (item.id == settings_control::kCancel)
          connect(button, &QPushButton::clicked, this, &SettingsDialog::reject);
        else if (item.id == settings_control::kBrowseEditor)
          connect(button, &QPushButton::clicked, this, &SettingsDialog::ChooseEditor);
        else if (item.id == settings_control::kDefaultColours)
          connect(button, &QPushButton::clicked, this, &SettingsDialog::DefaultColours);
        widget = button;
        break;
      }
      case DialogControl::kCheckBox:
        m_ascii = new QCheckBox(Text(item), this);
        widget = m_ascii;
        break;
      case DialogControl::kRadioButton: {
        auto* radio = new QRadioButton(Text(item), this);
        (item.id == settings_control::kStartCommand ? m_command : m_basic) = radio;
        widget = radio;
        break;
      }
      case DialogControl::kGroupBox: {
        auto* group = new QGroupBox(Text(item), this);
        group->setGeometry(place);
        group->lower();  // the fields inside stay clickable
        continue;
      }
      case DialogControl::kSpin: {
        auto* spin = new QScrollBar(Qt::Vertical, this);
        // Up raises the number, as on a spin control.
        spin->setInvertedAppearance(true);
        spin->setInvertedControls(true);
        spin->setRange(item.low, item.high);
        QLineEdit* buddy = m_fields[item.buddy];
        bool wrapping = item.wrapping;
        int low = item.low, high = item.high;
        connect(spin, &QScrollBar::actionTriggered, this, [spin, wrapping, low, high](int action) {
          if (!wrapping) return;
          if (action == QAbstractSlider::SliderSingleStepAdd && spin->value() == high)
            spin->setSliderPosition(low);
          else if (action == QAbstractSlider::SliderSingleStepSub && spin->value() == low)
            spin->setSliderPosition(high);
        });
        connect(spin, &QScrollBar::valueChanged, buddy,
                [buddy](int value) { buddy->setText(QString::number(value)); });
        m_spins[item.id] = spin;
        widget = spin;
        break;
      }
    }
    widget->setGeometry(place);
  }
}

void SettingsDialog::Fill(const SettingsDialogFields& f) {
  using namespace settings_control;
  m_fields[kEditorPath]->setText(ToQString(f.editor_path));
  m_fields[kTickInterval]->setText(ToQString(f.tick_interval));
  m_fields[kFixedDecimals]->setText(ToQString(f.fixed_decimals));
  m_fields[kExponentDigits]->setText(ToQString(f.exponent_digits));
  m_fields[kFixedPointDigits]->setText(ToQString(f.fixed_point_digits));
  m_ascii->setChecked(f.ascii_mode);
  (f.command_start ? m_command : m_basic)->setChecked(true);
  m_fields[kScrollWait]->setText(ToQString(f.scroll_wait));
  m_fields[kInitialScrollWait]->setText(ToQString(f.initial_scroll_wait));
  m_fields[kTextColour]->setText(ToQString(f.text_colour));
  m_fields[kTextShadowColour]->setText(ToQString(f.text_shadow_colour));
  m_fields[kBackgroundColour]->setText(ToQString(f.background_colour));
  m_fields[kBeepVolume]->setText(ToQString(f.beep_volume));
  // Each spin starts at its own field's number, without writing the field back.
  for (auto& [id, spin] : m_spins) {
    const DialogItem* item = FindDialogItem(id);
    QLineEdit* buddy = m_fields[item->buddy];
    QSignalBlocker quiet(spin);
    spin->setValue(static_cast<int>(FieldNumber(ToU16(buddy->text()), true)));
  }
}

SettingsDialogFields SettingsDialog::Fields() const {
  using namespace settings_control;
  auto text = [this](int id) { return ToU16(m_fields.at(id)->text()); };
  SettingsDialogFields f;
  f.editor_path = text(kEditorPath);
  f.tick_interval = text(kTickInterval);
  f.initial_scroll_wait = text(kInitialScrollWait);
  f.scroll_wait = text(kScrollWait);
  f.ascii_mode = m_ascii->isChecked();
  f.text_colour = text(kTextColour);
  f.text_shadow_colour = text(kTextShadowColour);
  f.background_colour = text(kBackgroundColour);
  f.exponent_digits = text(kExponentDigits);
  f.fixed_decimals = text(kFixedDecimals);
  f.fixed_point_digits = text(kFixedPointDigits);
  f.command_start = m_command->isChecked();
  f.beep_volume = text(kBeepVolume);
  return f;
}

QLineEdit* SettingsDialog::Field(int id) const {
  auto it = m_fields.find(id);
  return it == m_fields.end() ? nullptr : it->second;
}

QRadioButton* SettingsDialog::Radio(int id) const {
  return id == settings_control::kStartCommand ? m_command : m_basic;
}

QScrollBar* SettingsDialog::Spin(int id) const {
  auto it = m_spins.find(id);
  return it == m_spins.end() ? nullptr : it->second;
}

// The messages of the checks come first, each in its box; the dialog ends with OK.
void SettingsDialog::accept() {
  m_messages = AcceptSettingsDialog(m_session, m_host, Fields());
  QDialog::accept();
}

void SettingsDialog::ChooseEditor() {
  QString chosen = QFileDialog::getOpenFileName(
      this, QString::fromUtf16(kEditorDialogTitle), m_fields[settings_control::kEditorPath]->text(),
      QString::fromUtf16(kEditorDialogFilter), nullptr, QFileDialog::DontUseNativeDialog);
  if (!chosen.isEmpty()) m_fields[settings_control::kEditorPath]->setText(chosen);
}

void SettingsDialog::DefaultColours() {
  SettingsDialogFields f = Fields();
  SetDefaultColourFields(f);
  m_fields[settings_control::kTextColour]->setText(ToQString(f.text_colour));
  m_fields[settings_control::kTextShadowColour]->setText(ToQString(f.text_shadow_colour));
  m_fields[settings_control::kBackgroundColour]->setText(ToQString(f.background_colour));
}

}  // namespace ks700::shell
