#include "gui/data_pick_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/common/texts.h"
#include "core/data/tc2005_server.h"

namespace tickwise {

namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PathText(const std::string& path) {
  return QString::fromLocal8Bit(path.data(), static_cast<qsizetype>(path.size()));
}

// The symbol field: read-only, and a drag source for the favourites when it holds a name.
class SymbolEdit final : public QLineEdit {
 public:
  explicit SymbolEdit(DataPickDialog* dialog) : dialog_(dialog) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) press_ = event->position().toPoint();
    QLineEdit::mousePressEvent(event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if ((event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - press_).manhattanLength() >=
            QApplication::startDragDistance()) {
      dialog_->StartEdit1Drag();
      return;
    }
    QLineEdit::mouseMoveEvent(event);
  }

 private:
  DataPickDialog* dialog_;
  QPoint press_;
};

// The favourites: a drop target for the symbol field; the Delete key removes the selected
// items; leaving the list deselects them.
class FavoritesList final : public QListWidget {
 public:
  explicit FavoritesList(DataPickDialog* dialog) : dialog_(dialog) {
    setAcceptDrops(true);
    setDropIndicatorShown(false);
  }

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override { Consider(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { Consider(event); }
  void dropEvent(QDropEvent* event) override {
    if (!Wanted(event)) return event->ignore();
    event->acceptProposedAction();
    dialog_->DropOnFavorites();
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete) {
      dialog_->DeleteFavorites();
      return;
    }
    QListWidget::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QListWidget::focusOutEvent(event);
    // Only a move of the focus to another control of the dialog leaves the list.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
      dialog_->LeaveFavorites();
  }

 private:
  bool Wanted(const QDropEvent* event) const {
    return event->mimeData()->hasFormat(kEdit1MimeType) &&
           dialog_->Model().Source() != SourceType::Tc2005Server;
  }
  void Consider(QDragMoveEvent* event) {
    if (Wanted(event)) {
      event->acceptProposedAction();
    } else {
      event->ignore();
    }
  }

  DataPickDialog* dialog_;
};

void SetItems(QListWidget* list, std::vector<std::string>& shown,
              const std::vector<std::string>& items, bool paths) {
  if (shown == items && list->count() == static_cast<int>(items.size())) return;
  shown = items;
  list->clear();
  for (const auto& item : items) list->addItem(paths ? PathText(item) : Text(item));
}

}  // namespace

DataPickDialog::DataPickDialog(QWidget* parent, const DataPickStart& start,
                               TParamRecList& favorites, IMessageSink& messages,
                               Tc2005Connector connect_server)
    : QDialog(parent), messages_(messages) {
  // The model first: a server that cannot be reached stops the dialog before it is built.
  model_ = std::make_unique<DataPickModel>(start, favorites, messages, std::move(connect_server));
  BuildControls();
  Connect();
  Refresh();
  ShowFolder();
}

DataPickDialog::~DataPickDialog() = default;

void DataPickDialog::BuildControls() {
  setObjectName("DlgData");
  setWindowTitle(Text(texts::kDataPickCaption));
  setSizeGripEnabled(true);

  cbFileType_ = new QComboBox;
  cbFileType_->setObjectName("cbFileType");
  for (const auto name : texts::kSourceTypeNames) cbFileType_->addItem(Text(name));
  auto* typeLabel = new QLabel(Text(texts::kSourceTypeCaption));
  typeLabel->setBuddy(cbFileType_);

  folderGroup_ = new QGroupBox(Text(texts::kFolderCaption));
  lblDir_ = new QLabel;
  lblDir_->setObjectName("lblDir");
  lblDir_->setWordWrap(true);
  lblDir_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folders_ = new QFileSystemModel(this);
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setReadOnly(true);
  folders_->setRootPath(QStringLiteral("/"));
  RzDirectoryTree1_ = new QTreeView;
  RzDirectoryTree1_->setObjectName("RzDirectoryTree1");
  RzDirectoryTree1_->setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column)
    RzDirectoryTree1_->hideColumn(column);
  RzDirectoryTree1_->header()->hide();
  RzDirectoryTree1_->setMinimumSize(220, 260);
  auto* folderLayout = new QVBoxLayout(folderGroup_);
  folderLayout->addWidget(lblDir_);
  folderLayout->addWidget(RzDirectoryTree1_, 1);

  lblPick_ = new QLabel;
  lblPick_->setObjectName("lblPick");
  FileListBox1_ = new QListWidget;
  FileListBox1_->setObjectName("FileListBox1");
  ListBox1_ = new QListWidget;
  ListBox1_->setObjectName("ListBox1");
  for (QListWidget* list : {FileListBox1_, ListBox1_}) list->setMinimumSize(190, 220);
  lblSorts_ = new QLabel(Text(texts::kSortOrderCaption));
  cmboSorts_ = new QComboBox;
  cmboSorts_->setObjectName("cmboSorts");
  lblSorts_->setBuddy(cmboSorts_);
  Edit1_ = new SymbolEdit(this);
  Edit1_->setObjectName("Edit1");
  Edit1_->setReadOnly(true);
  Edit1_->setMinimumWidth(Edit1_->fontMetrics().averageCharWidth() * 24 + 12);

  favoritesGroup_ = new QGroupBox(Text(texts::kFavoritesCaption));
  favoritesGroup_->setObjectName("gbFavorites");
  lbFavorites_ = new FavoritesList(this);
  lbFavorites_->setObjectName("lbFavorites");
  lbFavorites_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbFavorites_->setMinimumSize(170, 180);
  ckUseFavList_ = new QCheckBox(Text(texts::kUseFavList));
  ckUseFavList_->setObjectName("ckUseFavList");
  auto* favoritesLayout = new QVBoxLayout(favoritesGroup_);
  favoritesLayout->addWidget(lbFavorites_, 1);
  favoritesLayout->addWidget(ckUseFavList_);

  relStrengthGroup_ = new QGroupBox(Text(texts::kRelStrengthCaption));
  relStrengthGroup_->setObjectName("gbRelStrength");
  cmdF1_ = new QPushButton(Text(texts::kFile1));
  cmdF1_->setObjectName("cmdF1");
  cmdF2_ = new QPushButton(Text(texts::kFile2));
  cmdF2_->setObjectName("cmdF2");
  lblFile1_ = new QLabel;
  lblFile1_->setObjectName("lblFile1");
  lblFile2_ = new QLabel;
  lblFile2_->setObjectName("lblFile2");
  auto* ratioLayout = new QGridLayout(relStrengthGroup_);
  ratioLayout->addWidget(cmdF1_, 0, 0);
  ratioLayout->addWidget(lblFile1_, 0, 1);
  ratioLayout->addWidget(cmdF2_, 1, 0);
  ratioLayout->addWidget(lblFile2_, 1, 1);
  ratioLayout->setColumnStretch(1, 1);
  ratioLayout->setRowStretch(2, 1);

  rgPeriod_ = new QGroupBox(Text(texts::kIntervalCaption));
  rgPeriod_->setObjectName("rgPeriod");
  periodButtons_ = new QButtonGroup(this);
  auto* periodLayout = new QVBoxLayout(rgPeriod_);
  int id = 0;
  for (const auto name : texts::kIntervalNames) {
    auto* button = new QRadioButton(Text(name));
    periodButtons_->addButton(button, id++);
    periodLayout->addWidget(button);
  }
  rgChartOpt_ = new QGroupBox(Text(texts::kChartOptionCaption));
  rgChartOpt_->setObjectName("rgChartOpt");
  chartOptButtons_ = new QButtonGroup(this);
  auto* optionLayout = new QVBoxLayout(rgChartOpt_);
  id = 0;
  for (const auto name : texts::kChartOptionNames) {
    auto* button = new QRadioButton(Text(name));
    chartOptButtons_->addButton(button, id++);
    optionLayout->addWidget(button);
  }

  cmdOk_ = new QPushButton(QStringLiteral("OK"));
  cmdOk_->setObjectName("cmdOk");
  cmdOk_->setDefault(true);
  cmdCancel_ = new QPushButton(QStringLiteral("Cancel"));
  cmdCancel_->setObjectName("cmdCancel");

  auto* left = new QVBoxLayout;
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(typeLabel);
  typeRow->addWidget(cbFileType_, 1);
  left->addLayout(typeRow);
  left->addWidget(folderGroup_, 1);

  auto* middle = new QVBoxLayout;
  middle->addWidget(lblPick_);
  middle->addWidget(FileListBox1_, 1);
  middle->addWidget(ListBox1_, 1);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(lblSorts_);
  sortRow->addWidget(cmboSorts_, 1);
  middle->addLayout(sortRow);
  middle->addWidget(Edit1_);

  auto* right = new QVBoxLayout;
  right->addWidget(favoritesGroup_, 1);
  right->addWidget(relStrengthGroup_, 1);
  auto* choices = new QHBoxLayout;
  choices->addWidget(rgPeriod_);
  choices->addWidget(rgChartOpt_, 1);
  right->addLayout(choices);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOk_);
  buttons->addWidget(cmdCancel_);
  right->addLayout(buttons);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 3);
  layout->addLayout(middle, 3);
  layout->addLayout(right, 4);
}

template <typename Action>
void DataPickDialog::Guarded(Action action) {
  try {
    action();
  } catch (const std::exception& error) {
    messages_.ShowMessage(error.what());
  }
  Refresh();
}

void DataPickDialog::Connect() {
  connect(cbFileType_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!refreshing_) SourceTypeChosen(index);
  });
  connect(RzDirectoryTree1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!refreshing_) FolderChosen();
  });
  // The tree fills its folders in the background: the current folder is scrolled into view once
  // its parent has been read.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
    if (path != pending_scroll_) return;
    pending_scroll_.clear();
    // The model sorts the new rows a moment later; scroll after that.
    QTimer::singleShot(100, this, [this] {
      RzDirectoryTree1_->scrollTo(RzDirectoryTree1_->currentIndex(),
                                  QAbstractItemView::PositionAtCenter);
    });
  });
  connect(FileListBox1_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!refreshing_ && row >= 0) Guarded([&] { model_->SelectFile(row); });
  });
  connect(ListBox1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = ListBox1_->row(item);
    Guarded([&] { model_->ClickList(row); });
  });
  connect(ListBox1_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Moving through the lists with the keys picks as a click does.
    if (!refreshing_ && row >= 0 && row != model_->ListIndex() &&
        QApplication::mouseButtons() == Qt::NoButton)
      Guarded([&] { model_->ClickList(row); });
  });
  connect(cmboSorts_, &QComboBox::activated, this,
          [this](int index) { Guarded([&] { model_->SetSortIndex(index); }); });
  connect(lbFavorites_, &QListWidget::itemSelectionChanged, this, [this] {
    if (refreshing_) return;
    std::vector<int> rows;
    for (const QListWidgetItem* item : lbFavorites_->selectedItems())
      rows.push_back(lbFavorites_->row(item));
    model_->SetSelectedFavorites(std::move(rows));
  });
  connect(lbFavorites_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = lbFavorites_->row(item);
    Guarded([&] { model_->ClickFavorite(row); });
  });
  connect(lbFavorites_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Walking the server's symbols with the keys picks them as clicks do.
    if (!refreshing_ && row >= 0 && model_->Source() == SourceType::Tc2005Server &&
        QApplication::mouseButtons() == Qt::NoButton)
      Guarded([&] { model_->ClickFavorite(row); });
  });
  connect(ckUseFavList_, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) model_->SetUseFavList(on);
  });
  connect(periodButtons_, &QButtonGroup::idClicked, this,
          [this](int id) { model_->SetInterval(static_cast<Interval>(id)); });
  connect(chartOptButtons_, &QButtonGroup::idClicked, this,
          [this](int id) { Guarded([&] { model_->SetChartOption(id); }); });
  connect(cmdF1_, &QPushButton::clicked, this, [this] { RatioClicked(1); });
  connect(cmdF2_, &QPushButton::clicked, this, [this] { RatioClicked(2); });
  connect(cmdOk_, &QPushButton::clicked, this, [this] { OkClicked(); });
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void DataPickDialog::SourceTypeChosen(int index) {
  const SourceType before = model_->Source();
  try {
    model_->SetSourceType(static_cast<SourceType>(index));
  } catch (const std::exception& error) {
    // The server cannot be reached: the dialog stays with the type it had.
    messages_.ShowMessage(error.what());
    refreshing_ = true;
    cbFileType_->setCurrentIndex(static_cast<int>(before));
    refreshing_ = false;
  }
  Refresh();
  ShowFolder();
}

void DataPickDialog::FolderChosen() {
  const QModelIndex current = RzDirectoryTree1_->currentIndex();
  if (!current.isValid()) return;
  const QByteArray path = QFile::encodeName(folders_->filePath(current));
  Guarded([&] { model_->SetDirectory(path.toStdString()); });
  lblDir_->setText(PathText(model_->Directory()));
}

void DataPickDialog::ShowFolder() {
  const QString path = PathText(model_->Directory());
  lblDir_->setText(path);
  const QModelIndex index = folders_->index(path);
  if (!index.isValid()) return;
  refreshing_ = true;
  RzDirectoryTree1_->setCurrentIndex(index);
  RzDirectoryTree1_->expand(index);
  RzDirectoryTree1_->scrollTo(index, QAbstractItemView::PositionAtCenter);
  pending_scroll_ = folders_->filePath(index.parent());
  refreshing_ = false;
}

void DataPickDialog::OkClicked() {
  bool closes = false;
  try {
    closes = model_->Ok();
  } catch (const std::exception& error) {
    messages_.ShowMessage(error.what());
  }
  if (closes) {
    accept();
    return;
  }
  Refresh();
  Refused();
}

void DataPickDialog::RatioClicked(int tag) {
  if (!model_->SetRatioFile(tag)) Refused();
  Refresh();
}

void DataPickDialog::Refused() {
  Edit1_->setFocus(Qt::OtherFocusReason);
}

void DataPickDialog::DropOnFavorites() {
  if (model_->DropEdit1OnFavorites() == DataPickModel::AddResult::Refused) Refused();
  Refresh();
}

void DataPickDialog::DeleteFavorites() {
  Guarded([&] { model_->DeleteSelectedFavorites(); });
}

void DataPickDialog::LeaveFavorites() {
  Guarded([&] { model_->LeaveFavorites(); });
}

void DataPickDialog::StartEdit1Drag() {
  if (!model_->CanDragEdit1()) return;
  auto* data = new QMimeData;
  data->setData(kEdit1MimeType, QByteArray::fromStdString(model_->Edit1()));
  data->setText(Text(model_->Edit1()));
  auto* drag = new QDrag(Edit1_);
  drag->setMimeData(data);
  drag->exec(Qt::CopyAction);
}

void DataPickDialog::Refresh() {
  refreshing_ = true;
  const DataPickModel& m = *model_;
  const bool server = m.Source() == SourceType::Tc2005Server;
  setWindowTitle(Text(m.Caption()));
  cbFileType_->setCurrentIndex(static_cast<int>(m.Source()));
  folderGroup_->setEnabled(m.UsesFolder());
  lblPick_->setText(Text(m.PickLabel()));

  const bool files = m.ShownList() == DataPickModel::PickList::Files;
  FileListBox1_->setVisible(files);
  ListBox1_->setVisible(!files);
  SetItems(FileListBox1_, shown_files_, m.Files(), true);
  if (files) {
    const auto& names = m.Files();
    const auto at = std::find(names.begin(), names.end(), m.Edit1());
    FileListBox1_->setCurrentRow(at == names.end() ? -1 : static_cast<int>(at - names.begin()));
  }
  SetItems(ListBox1_, shown_list_, m.ListItems(), false);
  if (ListBox1_->currentRow() != m.ListIndex()) ListBox1_->setCurrentRow(m.ListIndex());

  lblSorts_->setVisible(server);
  cmboSorts_->setVisible(server);
  if (shown_sorts_ != m.Sorts()) {
    shown_sorts_ = m.Sorts();
    cmboSorts_->clear();
    for (const auto& sort : m.Sorts()) cmboSorts_->addItem(Text(sort));
  }
  cmboSorts_->setCurrentIndex(m.SortIndex());

  Edit1_->setText(files ? PathText(m.Edit1()) : Text(m.Edit1()));
  Edit1_->setToolTip(Edit1_->text());

  SetItems(lbFavorites_, shown_favorites_, m.FavoriteItems(), false);
  lbFavorites_->clearSelection();
  for (const int row : m.SelectedFavorites()) {
    if (QListWidgetItem* item = lbFavorites_->item(row)) item->setSelected(true);
  }
  if (!m.SelectedFavorites().empty())
    lbFavorites_->setCurrentRow(m.SelectedFavorites().front(), QItemSelectionModel::NoUpdate);
  ckUseFavList_->setChecked(m.UseFavList());

  favoritesGroup_->setVisible(m.FavoritesGroupShown());
  relStrengthGroup_->setVisible(m.RelStrengthGroupShown());
  lblFile1_->setText(Text(m.RatioLabel1()));
  lblFile2_->setText(Text(m.RatioLabel2()));
  if (QAbstractButton* b = periodButtons_->button(static_cast<int>(m.ChartInterval())))
    b->setChecked(true);
  if (QAbstractButton* b = chartOptButtons_->button(m.ChartOption())) b->setChecked(true);
  refreshing_ = false;
}

namespace {

std::optional<DataPickResult> RunWith(QWidget* parent, const DataPickStart& start,
                                      TParamRecList& favorites, IMessageSink& messages,
                                      Tc2005Connector connect_server) {
  std::unique_ptr<DataPickDialog> dialog;
  try {
    dialog = std::make_unique<DataPickDialog>(parent, start, favorites, messages,
                                              std::move(connect_server));
  } catch (const std::exception& error) {
    // "Can't connect to TC2005 Server." reaches the caller as its message.
    messages.ShowMessage(error.what());
    return std::nullopt;
  }
  if (dialog->exec() != QDialog::Accepted) return std::nullopt;
  return dialog->Result();
}

}  // namespace

std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList& favorites, IMessageSink& messages,
                                                ITc2005Server* server) {
  return RunWith(parent, start, favorites, messages, [server]() -> ITc2005Server* {
    try {
      return server != nullptr && server->IsConnected() ? server : nullptr;
    } catch (const std::exception&) {
      return nullptr;
    }
  });
}

std::optional<DataPickResult> RunDataPickDialog(QWidget* parent, const DataPickStart& start,
                                                TParamRecList& favorites, IMessageSink& messages,
                                                TcServerConnection& connection) {
  return RunWith(parent, start, favorites, messages, [&connection]() -> ITc2005Server* {
    return connection.Connect() ? connection.Server() : nullptr;
  });
}

}  // namespace tickwise
