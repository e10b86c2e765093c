// TAChart: one chart as a top-level window. It holds its chart document, forwards its mouse,
// wheel, key, drop and arrow events to it and does what it answers, tells the main window (its
// host) of activation and Ctrl keys, and paints the document's bitmap with the feedback lines
// over it; every rule lives in the core.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/chartwin/chart_document.h"
#include "core/shell/main_state.h"
#include "core/shell/window_placement.h"

class QToolButton;

namespace tickwise::gui {

class ChartWindow;

// What a chart window tells the main window.
class ChartWindowHost {
 public:
  virtual ~ChartWindowHost() = default;
  virtual void ChartActivated(ChartWindow& chart) = 0;
  // A key pressed with Ctrl as the only modifier (Ctrl itself included).
  virtual void ChartCtrlKey(ChartWindow& chart, int key) = 0;
  // Called from the window's destructor unless the whole program is closing.
  virtual void ChartDestroyed(ChartId id) = 0;
  virtual int DefaultScrollStep() const = 0;
  virtual IMessageSink& Messages() = 0;
  // The step chosen in a chart's step pop-up, for charts activated later.
  virtual void SetDefaultScrollStep(int /*step*/) {}
  // The mode of the main window's mode buttons, read on every mouse and key event.
  virtual ChartMode Mode() const { return ChartMode::None; }
  // A one-figure drawing mode (pitchfork, Fibonacci) has drawn its figure: its button springs up.
  virtual void ReleaseModeButton() {}
};

// The private drag type of the indicator list: the list index as decimal text.
inline constexpr char kIndicatorMimeType[] = "application/x-tickwise-indicator";

class ChartWindow : public QWidget {
 public:
  ChartWindow(std::unique_ptr<ChartDocument> document, ChartWindowHost& host, ChartId id);
  // Deletes the data file with the document and tells the host.
  ~ChartWindow() override;

  ChartId Id() const { return id_; }
  // Sets the outer bounds: a hidden window renders at once, a visible one when the change ends.
  void SetBounds(const WindowRect& frame);
  // Draws the chart afresh at the client size and repaints.
  void RenderChart();
  // The host is closing: the destructor tells nobody.
  void Detach() { host_ = nullptr; }

  // What later work reads of the chart.
  std::string Title() const;
  Interval ChartInterval() const;
  // The document, for the interaction and navigation code that acts on it.
  ChartDocument& Document() { return *document_; }
  // The image last rendered (null when none), as painted.
  QImage RenderedImage() const;
  int RenderCount() const { return render_count_; }
  // The look of the next renders (the user's choice in the main window).
  void SetLook(ChartLook look) { look_ = look; }
  ChartLook Look() const { return look_; }

  QToolButton* BackArrow() const { return back_; }
  QToolButton* ForwardArrow() const { return forward_; }
  // The step pop-up while it is open (right button on an arrow), else null.
  QMenu* StepPopup() const { return step_popup_; }

  // Renders at this device pixel ratio instead of the screen's (tests; 0 follows the screen).
  void SetDevicePixelRatioOverride(double ratio) { ratio_override_ = ratio; }
  // The ratio the next render draws at.
  double RenderRatio() const;

  // Told after an indicator drop has been handled (list index and drop point).
  std::function<void(ChartWindow&, int list_index, QPoint at)> onIndicatorDropped;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PlaceArrows();
  void SizeChanged();
  RenderTarget Target();
  ChartMode Mode() const;
  // Does what the document answered; `overlay_only` when the bitmap cannot have changed, so
  // that only the strips of the feedback lines are painted again.
  void Apply(const ChartResponse& response, bool overlay_only = false);
  void ShowCaption();
  // Activation: the document's, then the host's (the chart becomes the selected one).
  void Activated();
  void ShowModeCursor();
  void ScrollWithArrow(QToolButton* arrow, bool back, bool to_end);
  void OpenStepPopup();

  std::unique_ptr<ChartDocument> document_;
  ChartWindowHost* host_;
  ChartId id_;
  QToolButton* back_;
  QToolButton* forward_;
  // A user's move or resize has ended when no further change came for a moment.
  QTimer user_move_end_;
  std::unique_ptr<IDrawSurface> reference_canvas_;
  int render_count_ = 0;
  double ratio_override_ = 0;
  // The feedback lines last painted: their strips are painted again when they change.
  QRegion overlay_painted_;
  // Where the left button went down, for telling a click from a drag.
  std::optional<QPoint> press_at_;
  int cursor_shown_ = -1;
  bool arrow_shift_ = false;
  bool activated_by_press_ = false;
  QPointer<QMenu> step_popup_;
  ChartLook look_ = ChartLook::Classic;
};

}  // namespace tickwise::gui
