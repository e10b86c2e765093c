/*
 * Builds the settings editor dialog, a Qt view over SettingsEditorModel: a settings list, three
 * tab pages (chart type, indicator, colours) and the Save, Save As, factory and Done buttons. The
 * constructor builds the pages, connects the signals, opens the model for the chart title and then
 * shows everything. Edits in the widgets flow to the model. After a change that alters the page,
 * the Show methods read the model again and refill the widgets. While they refill, showing_ is set
 * so that the signals their own changes raise are not fed back to the model. Save As runs the
 * assignment dialog on the data folder of the current source and then refills the settings list.
 */
#include "gui/settings_editor_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common/texts.h"
#include "core/shell/app_state.h"
#include "gui/settings_assign_dialog.h"
#include "gui/widgets/colour_button.h"
#include "gui/widgets/spin_field.h"
#include "platform/qt_surface.h"

namespace tickwise {
namespace {

// Converts by pointer and length, so the view need not end in a null character.
QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The model keeps colours as 32-bit integers; the conversions go through the platform's Colour
// helpers.
QColor ToQt(std::int32_t colour) {
  return platform::ToQColor(static_cast<Colour>(colour));
}

std::int32_t FromQt(const QColor& colour) {
  return static_cast<std::int32_t>(platform::FromQRgb(colour.rgb()));
}

// The settings list: the Delete key removes the selected entry.
class SettingsCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  // When it is unset, Delete goes to the normal QComboBox handling.
  std::function<void()> on_delete;

 protected:
  // A handled Delete is accepted, so neither the combo nor the dialog sees it as well.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Delete && on_delete) {
      on_delete();
      event->accept();
      return;
    }
    QComboBox::keyPressEvent(event);
  }
};

// autoDefault is off, so pressing Enter in a field does not press the button.
QPushButton* Button(std::string_view text, std::string_view hint, const char* name,
                    QWidget* parent) {
  auto* button = new QPushButton(Q(text), parent);
  button->setToolTip(Q(hint));
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// The pixel size of the preview pixmap, which is also the fixed size of the label that shows it.
constexpr int kPreviewWidth = 260;
constexpr int kPreviewHeight = 150;

}  // namespace

// Connect runs before model_.Open and ShowAll so the handlers exist. ShowAll then fills every
// widget from the opened model with showing_ guarding the fills, so the first fill does not write
// back into the model.
SettingsEditorDialog::SettingsEditorDialog(QWidget* parent, AppState& app, IMessageSink& messages,
                                           const std::string& chart_title,
                                           const SettingsEditorSources& sources)
    : QDialog(parent),
      app_(app),
      messages_(messages),
      sources_(sources),
      model_(app.ProgramDir(), app.SettingsList, messages) {
  setWindowTitle(Q(texts::kEditorCaption));
  setObjectName("PlotEditor");

  lbl_params_ = new QLabel(Q(texts::kEditorSettingsFor), this);
  lbl_params_->setObjectName("lblParams");
  // This subclass lets the Delete key remove the selected settings entry through DeleteSelected.
  auto* combo = new SettingsCombo(this);
  combo->on_delete = [this] { DeleteSelected(); };
  cb_prms_ = combo;
  cb_prms_->setObjectName("cbPRMs");
  cb_prms_->setToolTip(Q(texts::kEditorSettingsListHint));
  cb_prms_->setMinimumWidth(200);
  lbl_params_->setBuddy(cb_prms_);

  cmd_save_ = Button(texts::kEditorSave, texts::kEditorSaveHint, "cmdSave", this);
  cmd_save_as_ = Button(texts::kEditorSaveAs, texts::kEditorSaveAsHint, "cmdSaveAs", this);
  cmd_restore_defaults_ =
      Button(texts::kEditorFactory, texts::kEditorFactoryHint, "CmdRestoreDefaults", this);
  cmd_done_ = Button(texts::kEditorDone, texts::kEditorDoneHint, "cmdDone", this);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("PageControl1");
  auto* chart_type_page = new QWidget;
  chart_type_page->setObjectName("tsOptions");
  auto* indicator_page = new QWidget;
  indicator_page->setObjectName("tsOscillators");
  auto* colours_page = new QWidget;
  colours_page->setObjectName("tsColors");
  BuildChartTypePage(chart_type_page);
  BuildIndicatorPage(indicator_page);
  BuildColoursPage(colours_page);
  tabs_->addTab(chart_type_page, Q(texts::kEditorTabChartType));
  tabs_->addTab(indicator_page, Q(texts::kEditorTabIndicator));
  tabs_->addTab(colours_page, Q(texts::kEditorTabColors));

  auto* header = new QHBoxLayout;
  header->addWidget(lbl_params_);
  header->addWidget(cb_prms_, 1);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* button : {cmd_save_, cmd_save_as_, cmd_restore_defaults_})
    buttons->addWidget(button);
  buttons->addStretch(1);
  buttons->addWidget(cmd_done_);
  auto* body = new QHBoxLayout;
  body->addWidget(tabs_, 1);
  body->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addLayout(header);
  top->addLayout(body, 1);

  Connect();
  model_.Open(chart_title);
  ShowAll();
  tabs_->setCurrentIndex(0);
}

void SettingsEditorDialog::BuildChartTypePage(QWidget* page) {
  auto* group = new QGroupBox(Q(texts::kEditorChartTypeGroup), page);
  group->setObjectName("rgChartType");
  rg_chart_type_ = new QButtonGroup(this);
  auto* column = new QVBoxLayout(group);
  // Each button's id is its position in kEditorChartTypes. ShowChartPage looks up the button by
  // model_.ChartType(), so that position must equal the model's chart type number.
  int id = 0;
  for (std::string_view text : texts::kEditorChartTypes) {
    auto* radio = new QRadioButton(Q(text), group);
    rg_chart_type_->addButton(radio, id++);
    column->addWidget(radio);
  }
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(group);
  layout->addStretch(1);
}

void SettingsEditorDialog::BuildIndicatorPage(QWidget* page) {
  auto* select = new QLabel(Q(texts::kEditorSelectIndicator), page);
  cb_osc_list_ = new QComboBox(page);
  cb_osc_list_->setObjectName("cbOscList");
  // Combo row i stands for indicator kind i + 1; the handler in Connect and ShowIndicatorPage both
  // keep that offset.
  for (const auto& text : SettingsEditorModel::IndicatorListTexts())
    cb_osc_list_->addItem(QString::fromStdString(text));
  cb_osc_list_->setMaxVisibleItems(30);

  auto* grid = new QGridLayout;
  lbl_num_vars_ = new QLabel(page);
  lbl_num_vars_->setObjectName("lblNumVars");
  ise_num_vars_ = new widgets::IntSpinField(page);
  ise_num_vars_->setObjectName("IseNumVars");
  ise_num_vars_->SetTakeWhileTyping(true);  // the rows follow the number as it is typed
  grid->addWidget(lbl_num_vars_, 0, 0);
  grid->addWidget(ise_num_vars_, 0, 1);
  // Parameter row i goes to grid row 1 + i and colour row i to grid row 4 + i, under the
  // line-count row at grid row 0.
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    lbl_var_[k] = new QLabel(page);
    lbl_var_[k]->setObjectName(QString("lblVar%1").arg(i));
    fse_var_[k] = new widgets::DecimalSpinField(2, page);
    fse_var_[k]->setObjectName(QString("FseVar%1").arg(i));
    fse_var_[k]->setMinimumWidth(90);
    lbl_clr_[k] = new QLabel(page);
    lbl_clr_[k]->setObjectName(QString("lblClr%1").arg(i));
    color_btn_[k] = new widgets::ColourButton(page);
    color_btn_[k]->setObjectName(QString("ColorBtn%1").arg(i));
    grid->addWidget(lbl_var_[k], 1 + i, 0);
    grid->addWidget(fse_var_[k], 1 + i, 1);
    grid->addWidget(lbl_clr_[k], 4 + i, 0);
    grid->addWidget(color_btn_[k], 4 + i, 1);
  }
  grid->setColumnStretch(2, 1);

  // The ids 0, 1 and 2 mean high, low and close. They are what PriceFieldClicked receives and what
  // page.price.checked selects.
  price_buttons_ = new QButtonGroup(this);
  price_buttons_->setExclusive(true);
  const std::array<std::string_view, 3> price_texts = {texts::kEditorUseHi, texts::kEditorUseLo,
                                                       texts::kEditorUseCls};
  const std::array<const char*, 3> price_names = {"rbUzHi", "rbUzLo", "rbUzCl"};
  auto* price_row = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    rb_uz_[k] = new QRadioButton(Q(price_texts[k]), page);
    rb_uz_[k]->setObjectName(price_names[k]);
    price_buttons_->addButton(rb_uz_[k], i);
    price_row->addWidget(rb_uz_[k]);
  }
  price_row->addStretch(1);
  ck_uz_relaxed_ = new QCheckBox(Q(texts::kEditorRelaxed), page);
  ck_uz_relaxed_->setObjectName("ckUzRelaxed");
  ck_uz_relaxed_->setToolTip(Q(texts::kEditorRelaxedHint));
  ck_do_recycle_ = new QCheckBox(Q(texts::kEditorRecycle), page);
  ck_do_recycle_->setObjectName("ckDoRecycle");
  ck_do_recycle_->setToolTip(Q(texts::kEditorRecycleHint));

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(select);
  layout->addWidget(cb_osc_list_);
  layout->addLayout(grid);
  layout->addLayout(price_row);
  layout->addWidget(ck_uz_relaxed_);
  layout->addWidget(ck_do_recycle_);
  layout->addStretch(1);
}

void SettingsEditorDialog::BuildColoursPage(QWidget* page) {
  auto* group = new QGroupBox(Q(texts::kEditorChartElementGroup), page);
  group->setObjectName("rgColors");
  rg_colors_ = new QButtonGroup(this);
  auto* column = new QVBoxLayout(group);
  int id = 0;
  for (std::string_view text : texts::kEditorChartElements) {
    auto* radio = new QRadioButton(Q(text), group);
    rg_colors_->addButton(radio, id++);
    column->addWidget(radio);
  }
  color_button1_ = new widgets::ColourButton(page);
  color_button1_->setObjectName("ColorButton1");
  color_button1_->setToolTip(Q(texts::kEditorSetColorHint));
  column->addWidget(color_button1_);
  column->addStretch(1);
  img_bmp_ = new QLabel(page);
  img_bmp_->setObjectName("imgBMP");
  img_bmp_->setFixedSize(kPreviewWidth, kPreviewHeight);
  img_bmp_->setFrameShape(QFrame::Box);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(group);
  layout->addWidget(img_bmp_, 0, Qt::AlignTop);
  layout->addStretch(1);
}

void SettingsEditorDialog::Connect() {
  // activated fires only for a pick by the user, not for setCurrentIndex in ShowSettingsList. A
  // pick loads that entry and refills every page.
  connect(cb_prms_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    model_.SelectSettings(index);
    ShowAll();
  });
  connect(cmd_save_, &QPushButton::clicked, this, [this] { SaveClicked(false); });
  connect(cmd_save_as_, &QPushButton::clicked, this, [this] { SaveClicked(true); });
  connect(cmd_restore_defaults_, &QPushButton::clicked, this, [this] { FactoryClicked(); });
  connect(cmd_done_, &QPushButton::clicked, this, &QDialog::accept);

  // idClicked, here and for the element group, fires only on a user click, not on setChecked, so
  // these handlers need no showing_ check.
  connect(rg_chart_type_, &QButtonGroup::idClicked, this,
          [this](int id) { model_.SetChartType(id); });

  // currentIndexChanged also fires when ShowIndicatorPage sets the index, so showing_ screens
  // those calls; -1 means no row. Row 0 becomes kind 1, and the page is redrawn because the kind
  // changes the rows.
  connect(cb_osc_list_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (showing_ || index < 0) return;
    model_.SelectKind(index + 1);
    ShowIndicatorPage();
  });
  // The number of lines changes which rows show, so the page is redrawn after the model takes it.
  ise_num_vars_->on_changed = [this](double value) {
    if (showing_) return;
    model_.NumLinesChanged(static_cast<int>(value));
    ShowIndicatorPage();
  };
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // A parameter value changes no layout, so the page is not redrawn.
    fse_var_[k]->on_changed = [this, i](double value) {
      if (!showing_) model_.ParamLeft(i, value);
    };
    color_btn_[k]->on_changed = [this, i](const QColor& colour) {
      if (showing_) return;
      model_.ColourLeft(i, FromQt(colour));
      ShowIndicatorPage();
    };
  }
  // idToggled fires for the button turning off as well as the one turning on; only the one turning
  // on reaches the model, so each pick arrives once.
  connect(price_buttons_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    if (!showing_ && on) model_.PriceFieldClicked(id);
  });
  connect(ck_uz_relaxed_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) model_.SetRelaxed(on);
  });
  connect(ck_do_recycle_, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) model_.SetRecycle(on);
  });

  connect(rg_colors_, &QButtonGroup::idClicked, this, [this](int id) {
    model_.SelectElement(static_cast<ChartElement>(id));
    ShowElementColour();
  });
  // The colour goes to the element the model has selected, and the preview is redrawn with it.
  color_button1_->on_changed = [this](const QColor& colour) {
    model_.SetElementColour(FromQt(colour));
    PaintPreview();
  };
}

// Rebuilds the combo from the model's names and selects the model's current entry.
void SettingsEditorDialog::ShowSettingsList() {
  showing_ = true;
  cb_prms_->clear();
  for (const auto& name : model_.SettingsNames()) cb_prms_->addItem(QString::fromStdString(name));
  cb_prms_->setCurrentIndex(model_.SelectedSettings());
  showing_ = false;
}

// Fills the settings list first, then the indicator page, then the chart page. ShowChartPage also
// shows the element colour and repaints the preview.
void SettingsEditorDialog::ShowAll() {
  ShowSettingsList();
  ShowIndicatorPage();
  ShowChartPage();
}

void SettingsEditorDialog::ShowChartPage() {
  showing_ = true;
  // button() gives null for an id with no button.
  if (QAbstractButton* button = rg_chart_type_->button(model_.ChartType())) {
    button->setChecked(true);
  } else {
    // A chart type outside the list (a damaged file): no button is on.
    rg_chart_type_->setExclusive(false);
    for (QAbstractButton* b : rg_chart_type_->buttons()) b->setChecked(false);
    rg_chart_type_->setExclusive(true);
  }
  showing_ = false;
  ShowElementColour();
}

// No showing_ guard: the element group uses idClicked, which setChecked does not raise.
void SettingsEditorDialog::ShowElementColour() {
  const ChartElement element = model_.SelectedElement();
  if (QAbstractButton* button = rg_colors_->button(static_cast<int>(element)))
    button->setChecked(true);
  color_button1_->SetColour(ToQt(model_.ElementColour(element)));
  PaintPreview();
}

void SettingsEditorDialog::ShowIndicatorPage() {
  showing_ = true;
  const IndicatorPageView page = model_.IndicatorPage();
  // Kind 1 is combo row 0.
  cb_osc_list_->setCurrentIndex(page.kind - 1);

  lbl_num_vars_->setVisible(page.lines.visible);
  ise_num_vars_->setVisible(page.lines.visible);
  lbl_num_vars_->setText(QString::fromStdString(page.lines.label));
  ise_num_vars_->SetSpinRange(page.lines.range);
  ise_num_vars_->SetMaxChars(page.lines.max_chars);
  ise_num_vars_->SetValue(page.lines.value);

  // Each of the three rows takes its label, visibility, enabled state, range and value from the
  // model's view, and the colour rows likewise.
  for (std::size_t i = 0; i < 3; ++i) {
    const ParamRowView& row = page.rows[i];
    lbl_var_[i]->setText(QString::fromStdString(row.label));
    lbl_var_[i]->setVisible(row.visible);
    fse_var_[i]->setVisible(row.visible);
    fse_var_[i]->setEnabled(row.enabled);
    lbl_var_[i]->setEnabled(row.enabled);
    fse_var_[i]->SetSpinRange(row.range);
    fse_var_[i]->SetValue(row.value);
    const ColourRowView& colour = page.colours[i];
    lbl_clr_[i]->setText(QString::fromStdString(colour.label));
    lbl_clr_[i]->setVisible(colour.visible);
    color_btn_[i]->setVisible(colour.visible);
    color_btn_[i]->SetColour(ToQt(colour.colour));
  }

  for (std::size_t i = 0; i < 3; ++i) {
    rb_uz_[i]->setVisible(page.price.visible);
    rb_uz_[i]->setEnabled(page.price.enabled);
  }
  // A checked value with no button, one outside 0 to 2, leaves no price button on, cleared the
  // same way as the chart types.
  if (QAbstractButton* button = price_buttons_->button(page.price.checked)) {
    button->setChecked(true);
  } else {
    price_buttons_->setExclusive(false);
    for (QAbstractButton* b : price_buttons_->buttons()) b->setChecked(false);
    price_buttons_->setExclusive(true);
  }
  ck_uz_relaxed_->setVisible(page.countdown.visible);
  ck_do_recycle_->setVisible(page.countdown.visible);
  ck_uz_relaxed_->setChecked(page.countdown.relaxed);
  ck_do_recycle_->setChecked(page.countdown.recycle);
  showing_ = false;
}

// Draws a sample chart in the model's colours for the background, the price bars and the scale, so
// a colour change can be seen at once.
void SettingsEditorDialog::PaintPreview() {
  QPixmap pixmap(kPreviewWidth, kPreviewHeight);
  pixmap.fill(ToQt(model_.ElementColour(ChartElement::Background)));
  QPainter painter(&pixmap);
  const QFont font = platform::QtFontFor(FontSpec{"Arial", 11});
  painter.setFont(font);
  const int scale_left = kPreviewWidth - 30;
  const int top = 10;
  const int bottom = kPreviewHeight - 10;
  // Maps prices 45 to 95 onto top 10 to bottom 140. For example, 45 gives 140, 95 gives 140 - 130
  // = 10, and 70 gives 140 - round(25 * 130 / 50) = 75.
  const auto y_of = [&](double price) {
    return bottom - static_cast<int>((price - 45) * (bottom - top) / 50.0 + 0.5);
  };
  painter.setPen(ToQt(model_.ElementColour(ChartElement::PriceBars)));
  const auto bars = PreviewBars(40);
  // With scale_left = 230 and 40 bars, the spacing is (230 - 12) / 40 = 5 by integer division, so
  // the bars stand at x = 8, 13, and so on up to 203.
  const int spacing = (scale_left - 12) / static_cast<int>(bars.size());
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const int x = 8 + static_cast<int>(i) * spacing;
    painter.drawLine(x, y_of(bars[i].high), x, y_of(bars[i].low));
    // The open tick points left and the close tick points right, each 2 pixels long.
    painter.drawLine(x - 2, y_of(bars[i].open), x, y_of(bars[i].open));
    painter.drawLine(x, y_of(bars[i].close), x + 2, y_of(bars[i].close));
  }
  painter.setPen(ToQt(model_.ElementColour(ChartElement::ScaleText)));
  painter.drawLine(scale_left, top, scale_left, bottom);
  for (int value : kPreviewScale) {
    const int y = y_of(value);
    painter.drawLine(scale_left, y, scale_left + 3, y);
    // Half the font's ascent is added to y, which centres each number on its tick.
    painter.drawText(scale_left + 6, y + painter.fontMetrics().ascent() / 2,
                     QString::number(value));
  }
  painter.end();
  img_bmp_->setPixmap(pixmap);
}

// Commits the number field and the three parameter fields before a save, so the save sees what
// they show.
void SettingsEditorDialog::CommitFields() {
  ise_num_vars_->Commit();
  for (auto* field : fse_var_) field->Commit();
}

// A plain Save goes straight to the model. Save for a symbol picks the data folder by the source's
// index, capped at 3, so a source value of 5 uses DataDirs[3].
void SettingsEditorDialog::SaveClicked(bool for_symbol) {
  CommitFields();
  if (!for_symbol) {
    model_.Save();
    return;
  }
  const auto dir =
      sources_.DataDirs[std::min<std::size_t>(static_cast<std::size_t>(app_.Source), 3)];
  // The model decides whether to run the assignment dialog through this callback. The callback's
  // result says whether an entry was added to app_.SettingsList.
  model_.SaveForSymbol([this, &dir] {
    return RunSettingsAssignDialog(this, app_.Source, app_.ProgramDir(), dir, app_.SettingsList,
                                   messages_);
  });
  // The list is refilled because the assignment may have added an entry.
  ShowSettingsList();
}

void SettingsEditorDialog::FactoryClicked() {
  model_.ResetDefaults();
  ShowAll();
  // processEvents handles the pending repaints at once, so the restored values appear before the
  // handler returns.
  QApplication::processEvents();
}

void SettingsEditorDialog::DeleteSelected() {
  // The pages are refilled only when the model reports that it removed an entry.
  if (model_.DeleteSelected()) ShowAll();
}

// The editor runs modally and its result is ignored; changes are kept only through the model's
// save calls.
void RunSettingsEditor(QWidget* parent, AppState& app, IMessageSink& messages,
                       const std::string& chart_title, const SettingsEditorSources& sources) {
  SettingsEditorDialog dialog(parent, app, messages, chart_title, sources);
  dialog.exec();
}

}  // namespace tickwise
