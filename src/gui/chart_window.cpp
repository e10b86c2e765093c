#include "gui/chart_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include "core/chartwin/chart_interaction.h"
#include "core/common/texts.h"
#include "gui/chart_overlay.h"
#include "platform/cursors.h"
#include "platform/qt_locale.h"
#include "platform/qt_surface.h"

namespace tickwise::gui {
namespace {

constexpr int kUserMoveEndMs = 150;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, std::string_view hint) {
  auto* button = new QToolButton(parent);
  button->setArrowType(arrow);
  button->setAutoRaise(true);  // flat
  button->setFixedSize(kScrollArrowSize, kScrollArrowSize);
  button->setIconSize(QSize(6, 6));
  button->setFocusPolicy(Qt::NoFocus);
  button->setToolTip(Text(hint));
  button->setCursor(platform::CursorOf(platform::kFingerCursor));
  return button;
}

}  // namespace

// The document is read and changed only in this file (the event handlers forward to it and do
// what it answers), so that the rest of the program sees the chart through a few accessors.
std::string ChartWindow::Title() const {
  return document_->Title();
}

Interval ChartWindow::ChartInterval() const {
  return document_->ChartInterval();
}

QImage ChartWindow::RenderedImage() const {
  auto* image = dynamic_cast<platform::QtImageSurface*>(document_->Bitmap());
  return image ? image->Image() : QImage();
}

ChartWindow::ChartWindow(std::unique_ptr<ChartDocument> document, ChartWindowHost& host, ChartId id)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                           Qt::WindowContextHelpButtonHint | Qt::CustomizeWindowHint),
      document_(std::move(document)),
      host_(&host),
      id_(id) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the bitmap covers the window; nothing is erased
  setAcceptDrops(true);
  setFocusPolicy(Qt::StrongFocus);
  QFont font = platform::QtFontFor(kChartWindowFont);
  setFont(font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  palette.setColor(
      QPalette::Window,
      platform::ToQColor(static_cast<Colour>(document_->BackgroundColor()) & 0xFFFFFF));
  setPalette(palette);
  setWindowTitle(QString::fromStdString(document_->Title()));

  // The renderer measures texts on the window's canvas, which keeps the window's font.
  reference_canvas_ = std::make_unique<platform::QtImageSurface>(1, 1);
  reference_canvas_->SetFont(kChartWindowFont);

  setMouseTracking(true);  // the cursor follows the mode on every move

  back_ = MakeArrow(this, Qt::LeftArrow, texts::kHintScrollBack);
  forward_ = MakeArrow(this, Qt::RightArrow, texts::kHintScrollForward);
  // A button's click comes when the mouse button is released over it.
  connect(back_, &QToolButton::clicked, this,
          [this] { ScrollWithArrow(back_, true, arrow_shift_); });
  connect(forward_, &QToolButton::clicked, this,
          [this] { ScrollWithArrow(forward_, false, arrow_shift_); });
  back_->installEventFilter(this);
  forward_->installEventFilter(this);

  user_move_end_.setSingleShot(true);
  user_move_end_.setInterval(kUserMoveEndMs);
  connect(&user_move_end_, &QTimer::timeout, this, [this] { RenderChart(); });
}

ChartWindow::~ChartWindow() {
  document_.reset();  // deletes the data file
  if (host_) host_->ChartDestroyed(id_);
}

double ChartWindow::RenderRatio() const {
  return ratio_override_ > 0 ? ratio_override_ : devicePixelRatioF();
}

RenderTarget ChartWindow::Target() {
  RenderTarget target;
  target.canvas = reference_canvas_.get();
  target.client_width = width();
  target.client_height = height();
  // Laid out in logical pixels, drawn at the screen's device pixels.
  const double ratio = RenderRatio();
  target.make_bitmap = [ratio](int w, int h) {
    return std::make_unique<platform::QtImageSurface>(w, h, ratio);
  };
  const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
  if (on) {
    target.screen_width = on->geometry().width();
    target.screen_height = on->geometry().height();
  }
  target.locale = platform::SystemLocaleFormat();
  target.look = look_;
  return target;
}

void ChartWindow::RenderChart() {
  user_move_end_.stop();
  ++render_count_;
  document_->RenderChart(Target());
  overlay_painted_ = QRegion();
  ShowCaption();
  if (isVisible()) update();
}

void ChartWindow::SetBounds(const WindowRect& frame) {
  setGeometry(frame.left, frame.top, std::max(1, frame.width), std::max(1, frame.height));
  if (!isVisible()) SizeChanged();  // a hidden window gets its resize event only when shown
}

void ChartWindow::PlaceArrows() {
  const ScrollArrowPlaces places = PlaceScrollArrows(width(), height());
  back_->setGeometry(places.back.left, places.back.top, places.back.width, places.back.height);
  forward_->setGeometry(places.forward.left, places.forward.top, places.forward.width,
                        places.forward.height);
}

void ChartWindow::SizeChanged() {
  PlaceArrows();
  const bool odd_state = (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != 0;
  switch (RenderOnResize(isVisible(), odd_state)) {
    case ResizeRender::Now: {
      // The bounds set while hidden are rendered once, not again when the window is shown.
      const QImage shown = RenderedImage();
      if (shown.isNull() || shown.deviceIndependentSize().toSize() != size() ||
          shown.devicePixelRatio() != RenderRatio())
        RenderChart();
      break;
    }
    case ResizeRender::WhenUserMoveEnds:
      user_move_end_.start();
      break;
    case ResizeRender::None:
      break;
  }
}

void ChartWindow::resizeEvent(QResizeEvent*) {
  SizeChanged();
}

void ChartWindow::moveEvent(QMoveEvent*) {
  // Moving to a screen of another size changes the chart's fonts: render when the move ends.
  if (isVisible() && !RenderedImage().isNull()) user_move_end_.start();
}

void ChartWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const std::vector<FeedbackLine> lines = document_->Overlay();
  PaintChart(painter, RenderedImage(), event->region(), palette().color(QPalette::Window), lines);
  overlay_painted_ = OverlayRegion(lines);
}

ChartMode ChartWindow::Mode() const {
  return host_ ? host_->Mode() : ChartMode::None;
}

void ChartWindow::ShowCaption() {
  const QString caption = QString::fromStdString(document_->Caption());
  if (windowTitle() != caption) setWindowTitle(caption);
}

void ChartWindow::ShowModeCursor() {
  const int cursor = CursorOf(Mode());
  if (cursor == cursor_shown_) return;
  cursor_shown_ = cursor;
  setCursor(platform::CursorOf(cursor));
}

void ChartWindow::Apply(const ChartResponse& response, bool overlay_only) {
  if (response.render) {
    RenderChart();
  } else if (response.repaint) {
    if (overlay_only) {
      // Only the strips of the old and the new feedback lines change.
      update(overlay_painted_ + OverlayRegion(document_->Overlay()));
    } else {
      update();
    }
  }
  if (response.move_pointer)
    QCursor::setPos(mapToGlobal(QPoint(response.move_pointer->x, response.move_pointer->y)));
  if (response.release_mode && host_) host_->ReleaseModeButton();
  ShowCaption();
}

void ChartWindow::ScrollWithArrow(QToolButton* arrow, bool back, bool to_end) {
  const ChartResponse response =
      back ? document_->ScrollBack(to_end) : document_->ScrollForward(to_end);
  if (!response.render) return;
  // The arrow rests while its render runs.
  arrow->setEnabled(false);
  Apply(response);
  arrow->setEnabled(true);
}

void ChartWindow::OpenStepPopup() {
  if (step_popup_) step_popup_->close();
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  const auto checked = CheckedStepItem(document_->ScrollStep());
  for (std::size_t item = 0; item < kScrollSteps.size(); ++item) {
    QAction* action = menu->addAction(QString::fromUtf8(
        texts::kStepItems[item].data(), static_cast<qsizetype>(texts::kStepItems[item].size())));
    action->setCheckable(true);
    action->setChecked(checked && *checked == item);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, item] {
      std::int32_t shared = host_ ? host_->DefaultScrollStep() : document_->ScrollStep();
      document_->ChooseScrollStep(item, shared);
      if (host_) host_->SetDefaultScrollStep(shared);
    });
  }
  // Centred on the chart window.
  const ClientPoint centre = StepPopupCentre(width(), height());
  const QSize size = menu->sizeHint();
  menu->popup(mapToGlobal(QPoint(centre.x, centre.y)) -
              QPoint(size.width() / 2, size.height() / 2));
  step_popup_ = menu;
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
  // Shift at the release that clicks an arrow goes to the end of the series.
  if ((watched == back_ || watched == forward_) && event->type() == QEvent::MouseButtonRelease)
    arrow_shift_ = (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier) != 0;
  if ((watched == back_ || watched == forward_) && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    OpenStepPopup();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ChartWindow::Activated() {
  if (!host_) return;
  const ChartResponse response = document_->Activate(host_->DefaultScrollStep(), Mode());
  host_->ChartActivated(*this);
  Apply(response);
}

void ChartWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  if (!isActiveWindow()) {
    activated_by_press_ = false;
    return;
  }
  // A press that activated the window has run the activation already; running it again now
  // would cancel the drag or the clicks that press began.
  if (activated_by_press_) {
    activated_by_press_ = false;
    return;
  }
  Activated();
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
  auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Control) modifiers |= Qt::ControlModifier;
  if (host_ && modifiers == Qt::ControlModifier) {
    host_->ChartCtrlKey(*this, event->key());
    event->accept();
    return;
  }
  std::optional<ChartDocument::ArrowKey> arrow;
  switch (event->key()) {
    case Qt::Key_Left:
      arrow = ChartDocument::ArrowKey::Left;
      break;
    case Qt::Key_Right:
      arrow = ChartDocument::ArrowKey::Right;
      break;
    case Qt::Key_Up:
      arrow = ChartDocument::ArrowKey::Up;
      break;
    case Qt::Key_Down:
      arrow = ChartDocument::ArrowKey::Down;
      break;
    default:
      break;
  }
  if (arrow && Mode() == ChartMode::ReadValues) {
    Apply(document_->ReadValuesKey(Mode(), *arrow), true);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ChartWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The window is activated before the press acts, whenever the window system's activation
  // arrives (under X it may come after the press).
  if (!isActiveWindow() && !activated_by_press_) {
    Activated();
    activated_by_press_ = true;
    activateWindow();
  }
  const QPoint at = event->position().toPoint();
  press_at_ = at;
  Apply(document_->LeftButtonDown(Mode(), at.x(), at.y()), true);
}

void ChartWindow::mouseMoveEvent(QMouseEvent* event) {
  ShowModeCursor();
  const QPoint at = event->position().toPoint();
  const bool left_held = (event->buttons() & Qt::LeftButton) != 0;
  if (!left_held) return;
  Apply(document_->MouseMove(Mode(), at.x(), at.y(), true), true);
}

void ChartWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  const QPoint at = event->position().toPoint();
  const ChartMode mode = Mode();
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  Apply(document_->LeftButtonUp(mode, at.x(), at.y(), shift));
  // A click is a press and a release at (nearly) the same place.
  const bool click = press_at_ && rect().contains(at) &&
                     (at - *press_at_).manhattanLength() < QApplication::startDragDistance();
  press_at_.reset();
  if (click) Apply(document_->Click(mode));
}

void ChartWindow::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  // Wheel up goes to newer bars, wheel down to older ones; the arrows stay as they are.
  Apply(delta > 0 ? document_->ScrollForward() : document_->ScrollBack());
  event->accept();
}

void ChartWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasFormat(QString::fromLatin1(kIndicatorMimeType)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ChartWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasFormat(QString::fromLatin1(kIndicatorMimeType)))
    event->acceptProposedAction();
  else
    event->ignore();
}

void ChartWindow::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasFormat(QString::fromLatin1(kIndicatorMimeType))) {
    event->ignore();
    return;
  }
  const QByteArray data = event->mimeData()->data(QString::fromLatin1(kIndicatorMimeType));
  bool ok = false;
  const int index = QString::fromLatin1(data).toInt(&ok);
  if (!ok) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  const QPoint at = event->position().toPoint();
  Apply(document_->AddIndicator(index, at.x(), at.y(), height()));
  if (onIndicatorDropped) onIndicatorDropped(*this, index, at);
}

}  // namespace tickwise::gui
