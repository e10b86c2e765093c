// A button that shows a colour and lets the user pick another in the colour dialog.
#pragma once

#include <QColor>
#include <QPushButton>
#include <functional>
#include <optional>

namespace tickwise::widgets {

class ColourButton : public QPushButton {
 public:
  explicit ColourButton(QWidget* parent = nullptr);

  // Shows `colour`; reports nothing.
  void SetColour(const QColor& colour);
  QColor Colour() const { return colour_; }

  // The user picked a new colour in the colour dialog.
  std::function<void(const QColor&)> on_changed;
  // The button lost the focus.
  std::function<void()> on_left;

  // How a click asks for a colour: the colour dialog, unless replaced (tests answer without a
  // dialog). Answers nullopt when the user cancels.
  using Chooser = std::function<std::optional<QColor>(const QColor& current, QWidget* parent)>;
  static void SetChooser(Chooser chooser);

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Pick();
  QColor colour_ = Qt::black;
};

}  // namespace tickwise::widgets
