// The settings dialog: one widget per item of the core's table, created in the table's
// order (which is the tab order) and placed by layouts, so every text fits whatever the
// font and the screen's scale. A spin is a pair of arrows beside its field.
#include "SettingsDialog.hpp"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <algorithm>

#include "Fonts.hpp"
#include "QtText.hpp"
#include "ShellHost.hpp"
#include "SpinControl.hpp"
#include "ks700/session.hpp"

namespace ks700::shell {

namespace {

QString Text(const DialogItem& item) {
  return QString::fromUtf16(item.text);
}

bool IsText(DialogControl kind) {
  return kind == DialogControl::kText || kind == DialogControl::kCentredText ||
         kind == DialogControl::kRightText;
}

// A group box at least as wide as its title. Some styles draw the title in bold, wider
// than the box's own size hint allows for.
void FitTitle(QGroupBox* group) {
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  option.rect = QRect(0, 0, 4096, 256);
  QRect label =
      group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
  QFont bold = group->font();
  bold.setBold(true);
  int title = std::max(label.width(), QFontMetrics(bold).horizontalAdvance(group->title() + ' '));
  group->setMinimumWidth(2 * label.left() + title);
}

// What a number field must show whole: its widest entry (a sign and four digits).
const QString kNumberSample = QStringLiteral("-0000");
const QString kColourSample = QStringLiteral("DDDDDD");
const QString kPathSample = QString(40, QLatin1Char('x'));

}  // namespace

SettingsDialog::SettingsDialog(Session& session, ShellHost& host, QWidget* parent)
    : QDialog(parent), m_session(session), m_host(host) {
  setWindowTitle(QString::fromUtf16(kSettingsDialogCaption));
  setFont(Fonts::Dialog(font()));
  Build();
  Arrange();
  m_opened = FillSettingsDialog(m_session);
  Fill(m_opened);
}

void SettingsDialog::Build() {
  for (const DialogItem& item : kSettingsDialogItems) {
    QWidget* widget = nullptr;
    switch (item.kind) {
      case DialogControl::kText:
      case DialogControl::kCentredText:
      case DialogControl::kRightText: {
        auto* label = new QLabel(Text(item), this);
        Qt::Alignment align = item.kind == DialogControl::kCentredText ? Qt::AlignHCenter
                              : item.kind == DialogControl::kRightText ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        label->setAlignment(align | Qt::AlignVCenter);
        widget = label;
        break;
      }
      case DialogControl::kEdit:
      case DialogControl::kNumberEdit: {
        auto* edit = new QLineEdit(this);
        if (item.kind == DialogControl::kNumberEdit) {
          edit->setAlignment(Qt::AlignRight);
          edit->setFixedWidth(Fonts::FieldWidth(*edit, kNumberSample));
        } else if (item.id != settings_control::kEditorPath) {
          edit->setFixedWidth(Fonts::FieldWidth(*edit, kColourSample));
        } else {
          edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(kPathSample));
        }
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
        FitTitle(group);
        widget = group;
        break;
      }
      case DialogControl::kSpin: {
        auto* spin =
            new SpinControl(item.low, item.high, item.wrapping, m_fields[item.buddy], this);
        m_spins[item.id] = spin;
        widget = spin;
        break;
      }
    }
    m_items.push_back(widget);
    if (item.id != 0) m_controls[item.id] = widget;
  }
}

// The nearest static text before the control with this id: its label.
QLabel* SettingsDialog::TextBefore(int id) const {
  for (std::size_t i = 0; i < std::size(kSettingsDialogItems); ++i) {
    if (kSettingsDialogItems[i].id != id) continue;
    for (std::size_t j = i; j-- > 0;)
      if (IsText(kSettingsDialogItems[j].kind)) return qobject_cast<QLabel*>(m_items[j]);
  }
  return nullptr;
}

// The static text right after the control with this id: its unit.
QLabel* SettingsDialog::TextAfter(int id) const {
  for (std::size_t i = 0; i + 1 < std::size(kSettingsDialogItems); ++i)
    if (kSettingsDialogItems[i].id == id && IsText(kSettingsDialogItems[i + 1].kind))
      return qobject_cast<QLabel*>(m_items[i + 1]);
  return nullptr;
}

// The group box that holds the control with this id.
QWidget* SettingsDialog::GroupBefore(int id) const {
  for (std::size_t i = 0; i < std::size(kSettingsDialogItems); ++i) {
    if (kSettingsDialogItems[i].id != id) continue;
    for (std::size_t j = i; j-- > 0;)
      if (kSettingsDialogItems[j].kind == DialogControl::kGroupBox) return m_items[j];
  }
  return nullptr;
}

// A number field with its arrows right beside it.
QLayout* SettingsDialog::NumberField(int edit, int spin) {
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addWidget(m_controls.at(edit));
  row->addWidget(m_controls.at(spin));
  return row;
}

// The table's arrangement: the editor across the top; the interval and the two waits
// with the SET group under them on the left, the key mode and the colours on the
// right; the start mode, the volume, OK and Cancel along the bottom.
void SettingsDialog::Arrange() {
  using namespace settings_control;
  auto* top = new QVBoxLayout(this);
  top->setSizeConstraint(QLayout::SetFixedSize);
  top->addWidget(TextBefore(kEditorPath));
  auto* editor = new QHBoxLayout;
  editor->addWidget(m_controls.at(kEditorPath), 1);
  editor->addWidget(m_controls.at(kBrowseEditor));
  top->addLayout(editor);

  auto* middle = new QHBoxLayout;
  top->addLayout(middle);
  auto* left = new QVBoxLayout;
  middle->addLayout(left);
  auto* waits = new QGridLayout;
  int row = 0;
  for (auto [edit, spin] : {std::pair{kTickInterval, kTickIntervalSpin},
                            std::pair{kInitialScrollWait, kInitialScrollWaitSpin},
                            std::pair{kScrollWait, kScrollWaitSpin}}) {
    waits->addWidget(TextBefore(edit), row, 0);
    waits->addLayout(NumberField(edit, spin), row, 1);
    waits->addWidget(TextAfter(spin), row, 2);
    ++row;
  }
  waits->setColumnStretch(2, 1);
  left->addLayout(waits);
  QWidget* decimals = GroupBefore(kExponentDigits);
  auto* sets = new QHBoxLayout(decimals);
  for (auto [edit, spin] : {std::pair{kExponentDigits, kExponentDigitsSpin},
                            std::pair{kFixedDecimals, kFixedDecimalsSpin},
                            std::pair{kFixedPointDigits, kFixedPointDigitsSpin}}) {
    sets->addWidget(TextBefore(edit));
    sets->addLayout(NumberField(edit, spin));
    sets->addSpacing(sets->spacing() * 2);
  }
  sets->addStretch(1);
  left->addWidget(decimals);
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  middle->addLayout(right);
  right->addWidget(m_ascii);
  right->addWidget(TextBefore(kDefaultColours));
  auto* colours = new QGridLayout;
  colours->addWidget(m_controls.at(kDefaultColours), 0, 0, Qt::AlignTop);
  row = 0;
  for (int edit : {kTextColour, kTextShadowColour, kBackgroundColour}) {
    colours->addWidget(TextBefore(edit), row, 1);
    colours->addWidget(m_controls.at(edit), row, 2);
    ++row;
  }
  colours->setColumnStretch(3, 1);
  right->addLayout(colours);
  right->addStretch(1);

  auto* bottom = new QHBoxLayout;
  top->addLayout(bottom);
  QWidget* start = GroupBefore(kStartBasic);
  auto* radios = new QHBoxLayout(start);
  radios->addWidget(m_basic);
  radios->addWidget(m_command);
  bottom->addWidget(start);
  bottom->addWidget(TextBefore(kBeepVolume));
  bottom->addLayout(NumberField(kBeepVolume, kBeepVolumeSpin));
  bottom->addStretch(1);
  bottom->addWidget(m_controls.at(kOk), 0, Qt::AlignBottom);
  bottom->addWidget(m_controls.at(kCancel), 0, Qt::AlignBottom);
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
    spin->SetValue(static_cast<int>(FieldNumber(ToU16(buddy->text()), true)));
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

QWidget* SettingsDialog::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

SpinControl* SettingsDialog::Spin(int id) const {
  auto it = m_spins.find(id);
  return it == m_spins.end() ? nullptr : it->second;
}

// The messages of the checks come first, each in its box; the dialog ends with OK.
void SettingsDialog::accept() {
  m_messages = AcceptSettingsDialog(m_session, m_host, Fields(), m_opened);
  QDialog::accept();
}

namespace {

// Directories, to walk through, and files the user may run. The name filter shows the
// table's text; on a system without .exe files the execute bit is what marks a program.
class ExecutableFiles : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    QFileInfo info = files->fileInfo(files->index(row, 0, parent));
    return info.isDir() || info.isExecutable();
  }
};

}  // namespace

void SettingsDialog::PrepareEditorChooser(QFileDialog& dialog, const QString& current) {
  dialog.setWindowTitle(QString::fromUtf16(kEditorDialogTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QString::fromUtf16(kEditorDialogFilter)});
  dialog.setProxyModel(new ExecutableFiles(&dialog));
  // The filter's pattern would hide every file without the extension: the proxy decides.
  auto* files = qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel());
  auto match_all = [files] {
    if (files != nullptr) files->setNameFilters({});
  };
  match_all();
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, match_all);
  // A bare program name ("xdg-open") starts where the search path finds it.
  QString path = current.isEmpty() || QFileInfo(current).isAbsolute()
                     ? current
                     : QStandardPaths::findExecutable(current);
  if (!path.isEmpty()) {
    dialog.setDirectory(QFileInfo(path).absolutePath());
    dialog.selectFile(path);
  }
}

void SettingsDialog::ChooseEditor() {
  QFileDialog dialog(this);
  PrepareEditorChooser(dialog, m_fields[settings_control::kEditorPath]->text());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QString chosen = dialog.selectedFiles().first();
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
