/*
 * Puts a Qt face on the settings assignment dialog, with SettingsAssignModel holding the rules.
 * The constructor builds and lays out a folder tree, a file list, a second list and a read-only
 * field, then shows or hides the tree and the lists as the model's layout asks. Start opens the
 * model on the data folder, moves the tree to the model's folder and fills the lists; it must run
 * before exec. A folder change goes to the model and refills both lists. A pick in either list
 * goes to the field and the model, and OK closes the dialog only when the model's Ok agrees.
 */
#include "gui/settings_assign_dialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/common/texts.h"

namespace tickwise {
namespace {

// Converts by pointer and length, so the view need not end in a null character.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

SettingsAssignDialog::SettingsAssignDialog(QWidget* parent, SourceType source,
                                           const std::string& program_dir,
                                           const std::string& data_dir,
                                           TParamRecList& settings_list, IMessageSink& messages)
    : QDialog(parent), model_(source, program_dir, settings_list, messages), data_dir_(data_dir) {
  setWindowTitle(Q(texts::kAssignCaption));
  setObjectName("DlgPrms");

  lbl_source_type_ = new QLabel(Q(texts::kAssignNoSourceType), this);
  lbl_source_type_->setObjectName("lblSourceType");
  QFont bold = lbl_source_type_->font();
  bold.setBold(true);
  lbl_source_type_->setFont(bold);
  lbl_source_folder_ = new QLabel(Q(texts::kAssignPickFolder), this);
  lbl_source_folder_->setObjectName("lblSourceFolder");
  lbl_dir_ = new QLabel(this);
  lbl_dir_->setObjectName("lblDir");
  lbl_dir_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  folders_ = new QFileSystemModel(this);
  // The tree lists folders only, without "." and "..". A root path at the file system root makes
  // every folder reachable.
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath(QDir::rootPath());
  tree_ = new QTreeView(this);
  tree_->setObjectName("RzDirectoryTree1");
  tree_->setModel(folders_);
  // Every column but the name is hidden, so the tree shows folder names only.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setMinimumSize(220, 260);

  file_list_ = new QListWidget(this);
  file_list_->setObjectName("FileListBox1");
  list_box_ = new QListWidget(this);
  list_box_->setObjectName("ListBox1");
  edit_ = new QLineEdit(this);
  edit_->setObjectName("Edit1");
  edit_->setReadOnly(true);
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName("cmdOk");
  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName("cmdCancel");
  // Neither button becomes the default, so Enter in the dialog presses neither OK nor Cancel.
  ok_->setAutoDefault(false);
  cancel_->setAutoDefault(false);

  auto* left = new QVBoxLayout;
  left->addWidget(lbl_source_folder_);
  left->addWidget(tree_, 1);
  left->addWidget(lbl_dir_);
  auto* right = new QVBoxLayout;
  right->addWidget(file_list_, 1);
  right->addWidget(list_box_, 1);
  right->addWidget(edit_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  right->addLayout(buttons);
  auto* body = new QHBoxLayout;
  body->addLayout(left, 1);
  body->addLayout(right, 1);
  auto* top = new QVBoxLayout(this);
  top->addWidget(lbl_source_type_);
  top->addLayout(body, 1);

  // The model's layout for the source decides which parts show; the dialog sets it once, after
  // every widget exists.
  const AssignLayout& layout = model_.Layout();
  lbl_source_type_->setText(Q(layout.source_label));
  lbl_source_folder_->setVisible(layout.shows_tree);
  tree_->setVisible(layout.shows_tree);
  lbl_dir_->setVisible(layout.shows_tree);
  file_list_->setVisible(layout.shows_files);
  list_box_->setVisible(layout.shows_list);

  // Clicks and the arrow keys both change the current folder.
  connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // Start's setCurrentIndex also lands here; the comparison with the model's folder
            // skips a second refill for the folder the model already holds.
            const QString dir = folders_->filePath(index);
            if (!dir.isEmpty() && dir.toStdString() != model_.Directory()) ChangeDirectory(dir);
          });
  connect(file_list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Choose(item->text()); });
  // clear() in ShowLists changes the current text to empty; the check keeps that from reaching the
  // model as a pick.
  connect(file_list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) Choose(text);
  });
  connect(list_box_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Choose(item->text()); });
  connect(list_box_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    if (!text.isEmpty()) Choose(text);
  });
  connect(ok_, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 380);
}

// Returns false before anything is shown when the model cannot open. When the model's folder is
// not in the folder model, the index is invalid and the tree stays where it is, but the lists are
// still filled from the model.
bool SettingsAssignDialog::Start() {
  if (!model_.Open(data_dir_)) return false;
  if (model_.Layout().shows_tree) {
    const QString dir = QString::fromStdString(model_.Directory());
    const QModelIndex index = folders_->index(dir);
    if (index.isValid()) {
      tree_->setCurrentIndex(index);
      tree_->scrollTo(index);
      tree_->expand(index);
    }
  }
  ShowLists();
  return true;
}

// The model takes the folder first, so ShowLists shows its files and list entries for the new
// folder.
void SettingsAssignDialog::ChangeDirectory(const QString& dir) {
  model_.ChangeDirectory(dir.toStdString());
  ShowLists();
}

// Rebuilds both lists from scratch on each call. The label shows the folder the model holds, which
// may differ from the one asked for.
void SettingsAssignDialog::ShowLists() {
  lbl_dir_->setText(QString::fromStdString(model_.Directory()));
  file_list_->clear();
  for (const auto& file : model_.Files()) file_list_->addItem(QString::fromStdString(file));
  list_box_->clear();
  for (const auto& name : model_.ListItems()) list_box_->addItem(QString::fromStdString(name));
}

// The field is read-only, so a list pick is the only way it gets text.
void SettingsAssignDialog::Choose(const QString& text) {
  edit_->setText(text);
  model_.Choose(text.toStdString());
}

// When the model refuses, the dialog stays open and the focus goes to the field.
void SettingsAssignDialog::OkClicked() {
  if (model_.Ok()) {
    accept();
    return;
  }
  edit_->setFocus();
}

// The dialog lives on the stack for the call. A failed Start returns false without exec; otherwise
// the result is true only when the dialog was accepted.
bool RunSettingsAssignDialog(QWidget* parent, SourceType source, const std::string& program_dir,
                             const std::string& data_dir, TParamRecList& settings_list,
                             IMessageSink& messages) {
  SettingsAssignDialog dialog(parent, source, program_dir, data_dir, settings_list, messages);
  if (!dialog.Start()) return false;
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace tickwise
