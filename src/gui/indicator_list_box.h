// The indicator list of the main window: a drop-down list whose face is a drag source. Dragging
// the face carries the selected entry's index to a chart; a click without a drag opens the list.
#pragma once

#include <QComboBox>

namespace tickwise::gui {

class IndicatorListBox : public QComboBox {
 public:
  explicit IndicatorListBox(QWidget* parent = nullptr);
  // Replaces the entries, keeping the selected text when it is still there (else the first).
  void SetEntries(const std::vector<std::string>& texts);
  std::vector<std::string> Entries() const;
  // The data a drag of the selected entry carries.
  QMimeData* MakeDragData() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPoint press_at_;
  bool pressed_on_face_ = false;
};

}  // namespace tickwise::gui
