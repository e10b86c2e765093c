/*
 * Implements the indicator drop-down of the button bar, whose face also acts as a drag source. A
 * left press on the face is held back from QComboBox and remembered. Moving past the drag distance
 * starts a drag that carries the selected index. Releasing without moving opens the popup.
 * pressed_on_face_ links the three mouse handlers, so a press must come before its move or release
 * is handled here. SetEntries refills the list while keeping the selection where it can.
 */
#include "gui/indicator_list_box.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "core/shell/main_state.h"
#include "gui/chart_window.h"
#include "platform/cursors.h"

namespace tickwise::gui {

IndicatorListBox::IndicatorListBox(QWidget* parent) : QComboBox(parent) {
  setFixedWidth(160);
  setMaxVisibleItems(27);
  setCursor(platform::CursorOf(platform::kFingerCursor));
}

void IndicatorListBox::SetEntries(const std::vector<std::string>& texts) {
  // The kept index must be worked out before clear(), which empties Entries() and resets
  // currentIndex().
  const int keep = KeptIndicatorSelection(Entries(), currentIndex(), texts);
  clear();
  for (const std::string& text : texts) addItem(QString::fromStdString(text));
  // An empty list leaves nothing selected (-1).
  setCurrentIndex(texts.empty() ? -1 : keep);
}

std::vector<std::string> IndicatorListBox::Entries() const {
  std::vector<std::string> texts;
  for (int i = 0; i < count(); ++i) texts.push_back(itemText(i).toStdString());
  return texts;
}

QMimeData* IndicatorListBox::MakeDragData() const {
  auto* data = new QMimeData;
  // The payload is the index as decimal text: selected entry 3 is carried as "3".
  data->setData(QString::fromLatin1(kIndicatorMimeType), QByteArray::number(currentIndex()));
  return data;
}

void IndicatorListBox::mousePressEvent(QMouseEvent* event) {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const auto part = style()->hitTestComplexControl(QStyle::CC_ComboBox, &option,
                                                   event->position().toPoint(), this);
  // Presses on the arrow, with other buttons, or with nothing selected go to QComboBox, so the
  // arrow still opens the list.
  if (event->button() == Qt::LeftButton && part != QStyle::SC_ComboBoxArrow &&
      currentIndex() >= 0) {
    pressed_on_face_ = true;
    press_at_ = event->position().toPoint();
    event->accept();
    return;
  }
  QComboBox::mousePressEvent(event);
}

void IndicatorListBox::mouseMoveEvent(QMouseEvent* event) {
  // The distance is a Manhattan length: 3 pixels right and 2 down counts as 5, against the
  // platform's drag threshold.
  if (!pressed_on_face_ || (event->position().toPoint() - press_at_).manhattanLength() <
                               QApplication::startDragDistance()) {
    QComboBox::mouseMoveEvent(event);
    return;
  }
  // The flag is cleared before the drag runs, so the release that ends the drag does not open the
  // popup.
  pressed_on_face_ = false;
  auto* drag = new QDrag(this);
  drag->setMimeData(MakeDragData());
  const QPixmap picture = platform::CursorPicture(platform::kDragCursor);
  drag->setDragCursor(picture, Qt::CopyAction);
  drag->setDragCursor(picture, Qt::MoveAction);
  // The drag offers only a copy; the list keeps its entry.
  drag->exec(Qt::CopyAction);
}

void IndicatorListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (pressed_on_face_) {
    pressed_on_face_ = false;
    showPopup();  // a click without a drag opens the list
    event->accept();
    return;
  }
  QComboBox::mouseReleaseEvent(event);
}

}  // namespace tickwise::gui
