/*
 * A push button paints a swatch of its colour. On a click it asks for a new colour through a
 * chooser shared by every ColourButton, or through the Qt colour dialog when no chooser is set. A
 * picked colour is stored, repainted and reported through on_changed, while SetColour stores and
 * repaints silently; losing the focus calls on_left.
 */
#include "gui/widgets/colour_button.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tickwise::widgets {
namespace {

// One chooser for all buttons, empty until SetChooser; a replacement applies to every button.
ColourButton::Chooser& CurrentChooser() {
  static ColourButton::Chooser chooser;
  return chooser;
}

}  // namespace

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
  // Not auto-default, so Enter in a dialog does not press it.
  setAutoDefault(false);
  setMinimumSize(48, 22);
  connect(this, &QPushButton::clicked, this, [this] { Pick(); });
}

void ColourButton::SetChooser(Chooser chooser) {
  CurrentChooser() = std::move(chooser);
}

void ColourButton::SetColour(const QColor& colour) {
  colour_ = colour;
  update();
}

void ColourButton::Pick() {
  std::optional<QColor> picked;
  if (CurrentChooser()) {
    picked = CurrentChooser()(colour_, this);
  } else {
    const QColor chosen = QColorDialog::getColor(colour_, this);
    if (chosen.isValid()) picked = chosen;
  }
  // A cancel or an invalid colour leaves the colour as it was and reports nothing.
  if (!picked || !picked->isValid()) return;
  SetColour(*picked);
  if (on_changed) on_changed(colour_);
}

void ColourButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  if (on_left) on_left();
}

void ColourButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  // Inset 6 px at the sides and 5 px at top and bottom; a 48×22 button gives a 36×12 swatch.
  const QRect swatch = rect().adjusted(6, 5, -6, -5);
  painter.fillRect(swatch,
                   isEnabled() ? colour_ : palette().color(QPalette::Disabled, QPalette::Button));
  painter.setPen(palette().color(QPalette::WindowText));
  // The border is drawn one pixel smaller, so its right and bottom edges fall inside the swatch.
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

}  // namespace tickwise::widgets
