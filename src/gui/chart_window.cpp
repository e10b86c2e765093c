#include "gui/chart_window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include "core/common/texts.h"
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

// The document is read and changed only here and in RenderChart/paintEvent below, so that the
// rest of the program sees the chart through this window's few accessors.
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
  palette.setColor(QPalette::Window,
                   platform::ToQColor(static_cast<Colour>(document_->BackgroundColor()) & 0xFFFFFF));
  setPalette(palette);
  setWindowTitle(QString::fromStdString(document_->Title()));

  // The renderer measures texts on the window's canvas, which keeps the window's font.
  reference_canvas_ = std::make_unique<platform::QtImageSurface>(1, 1);
  reference_canvas_->SetFont(kChartWindowFont);

  back_ = MakeArrow(this, Qt::LeftArrow, texts::kHintScrollBack);
  forward_ = MakeArrow(this, Qt::RightArrow, texts::kHintScrollForward);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (onScrollBack) onScrollBack(*this);
  });
  connect(forward_, &QToolButton::clicked, this, [this] {
    if (onScrollForward) onScrollForward(*this);
  });

  user_move_end_.setSingleShot(true);
  user_move_end_.setInterval(kUserMoveEndMs);
  connect(&user_move_end_, &QTimer::timeout, this, [this] { RenderChart(); });
}

ChartWindow::~ChartWindow() {
  document_.reset();  // deletes the data file
  if (host_) host_->ChartDestroyed(id_);
}

RenderTarget ChartWindow::Target() {
  RenderTarget target;
  target.canvas = reference_canvas_.get();
  target.client_width = width();
  target.client_height = height();
  target.make_bitmap = [](int w, int h) {
    return std::make_unique<platform::QtImageSurface>(w, h);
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
      if (shown.isNull() || shown.size() != size()) RenderChart();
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
  const QImage image = RenderedImage();
  if (!image.isNull()) painter.drawImage(0, 0, image);
  // Between a resize and its render the window may be larger than its bitmap; the uncovered
  // part shows the chart's background instead of whatever was there.
  const QRegion uncovered = QRegion(event->rect()) - QRegion(QRect(QPoint(0, 0), image.size()));
  for (const QRect& r : uncovered) painter.fillRect(r, palette().color(QPalette::Window));
}

void ChartWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && host_) {
    document_->Activate(host_->DefaultScrollStep(), ChartMode::None);
    host_->ChartActivated(*this);
  }
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
  auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_Control) modifiers |= Qt::ControlModifier;
  if (host_ && modifiers == Qt::ControlModifier) {
    host_->ChartCtrlKey(*this, event->key());
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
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
  const QByteArray data = event->mimeData()->data(QString::fromLatin1(kIndicatorMimeType));
  bool ok = false;
  const int index = QString::fromLatin1(data).toInt(&ok);
  if (!ok) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  if (onIndicatorDropped) onIndicatorDropped(*this, index, event->position().toPoint());
}

}  // namespace tickwise::gui
