// Number fields with up and down buttons: an integer field and a decimal field. The user types a
// value or steps it by the increment within the range. A typed text that is no number of the
// range (outside it, "nan", letters, too many decimals) is refused with a beep: the field shows
// its last value again and nothing is reported as changed.
#pragma once

#include <QAbstractSpinBox>
#include <functional>

#include "core/settings/spin_value.h"

namespace tickwise::widgets {

class SpinField : public QAbstractSpinBox {
 public:
  // `decimals` 0 makes an integer field.
  explicit SpinField(int decimals, QWidget* parent = nullptr);

  void SetRange(double min, double max);
  void SetIncrement(double increment);
  void SetDecimals(int decimals);
  void SetSpinRange(const SpinRange& range);
  const SpinRange& Range() const { return range_; }
  // The most characters the user may type.
  void SetMaxChars(int count);
  // Shows `value` as it stands (also outside the range, as read from a file); reports nothing.
  void SetValue(double value);
  double Value() const { return value_; }
  // Takes the typed text now (as leaving the field would). False when it was refused.
  bool Commit();
  // Also takes each valid text while it is typed (texts that are not yet valid wait for the end
  // of the edit, where they are refused).
  void SetTakeWhileTyping(bool on) { take_while_typing_ = on; }

  // The user typed or stepped a new value.
  std::function<void(double)> on_changed;
  // The field lost the focus (a typed value has been taken or refused before).
  std::function<void()> on_left;
  // A typed text was refused (after the beep).
  std::function<void()> on_refused;

 protected:
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString Shown() const;
  char DecimalSeparator() const;

  SpinRange range_;
  double value_ = 0;
  bool take_while_typing_ = false;
};

class IntSpinField : public SpinField {
 public:
  explicit IntSpinField(QWidget* parent = nullptr) : SpinField(0, parent) {}
  int IntValue() const { return static_cast<int>(Value()); }
};

class DecimalSpinField : public SpinField {
 public:
  explicit DecimalSpinField(int decimals = 2, QWidget* parent = nullptr)
      : SpinField(decimals, parent) {}
};

}  // namespace tickwise::widgets
