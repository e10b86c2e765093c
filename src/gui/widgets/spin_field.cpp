/*
 * A spin box that keeps its own double value and SpinRange and lets anything be typed. It judges
 * the whole text only when an edit ends, through ParseSpinText, and writes the value back with
 * FormatSpinValue. Commit is the one place that takes the text: Enter, leaving the field and each
 * arrow step all run it first. A refused text beeps, restores the shown value and calls
 * on_refused. SetValue and the range setters change the field without calling on_changed.
 */
#include "gui/widgets/spin_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace tickwise::widgets {

SpinField::SpinField(int decimals, QWidget* parent) : QAbstractSpinBox(parent) {
  // Starts at 0 to 99, in steps of 1.
  range_ = {0, 99, 1, decimals};
  setAccelerated(true);
  setKeyboardTracking(false);
  lineEdit()->setText(Shown());
  // Enter and leaving both end an edit; the text is taken (or refused) once per edit.
  connect(this, &QAbstractSpinBox::editingFinished, this, [this] { Commit(); });
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    // Typed text is taken at once only when this is enabled, and only when it parses to a
    // different value; text that does not parse waits for the end of the edit.
    if (!take_while_typing_) return;
    const auto value = ParseSpinText(text.toStdString(), range_, DecimalSeparator());
    if (!value || *value == value_) return;
    value_ = *value;
    if (on_changed) on_changed(value_);
  });
}

void SpinField::SetRange(double min, double max) {
  // Neither clamps the value nor rewrites the shown text.
  range_.min = min;
  range_.max = max;
}

void SpinField::SetIncrement(double increment) {
  range_.increment = increment;
}

void SpinField::SetDecimals(int decimals) {
  range_.decimals = decimals;
  lineEdit()->setText(Shown());
}

void SpinField::SetSpinRange(const SpinRange& range) {
  range_ = range;
  lineEdit()->setText(Shown());
}

void SpinField::SetMaxChars(int count) {
  // Zero or a negative count gives 32767, QLineEdit's default limit.
  lineEdit()->setMaxLength(count > 0 ? count : 32767);
}

void SpinField::SetValue(double value) {
  // Leave the text alone while the user is typing the value it already stands for.
  if (value == value_ && hasFocus()) return;
  value_ = value;
  lineEdit()->setText(Shown());
}

char SpinField::DecimalSeparator() const {
  const QString point = locale().decimalPoint();
  // A separator that is not a single ASCII character falls back to '.', so parsing and formatting
  // always get one byte.
  return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                        : '.';
}

QString SpinField::Shown() const {
  return QString::fromStdString(FormatSpinValue(value_, range_.decimals, DecimalSeparator()));
}

bool SpinField::Commit() {
  const QString text = lineEdit()->text();
  // Unchanged text counts as taken, with no parse and no on_changed, so leaving an untouched field
  // reports nothing.
  if (text == Shown()) return true;
  const auto value = ParseSpinText(text.toStdString(), range_, DecimalSeparator());
  if (!value) {
    QApplication::beep();
    lineEdit()->setText(Shown());
    if (on_refused) on_refused();
    return false;
  }
  value_ = *value;
  lineEdit()->setText(Shown());
  // Fires even when the number is unchanged: with 1 decimal, typing "5" over "5.0" shows "5.0"
  // again and reports 5.
  if (on_changed) on_changed(value_);
  return true;
}

void SpinField::stepBy(int steps) {
  // Typed text is taken first; a refused text stops the step.
  if (!Commit()) return;
  const double next = StepSpinValue(value_, steps, range_);
  // A step that does not move the value, as at a limit, reports nothing.
  if (next == value_) return;
  value_ = next;
  lineEdit()->setText(Shown());
  if (on_changed) on_changed(value_);
}

QAbstractSpinBox::StepEnabled SpinField::stepEnabled() const {
  if (isReadOnly()) return StepNone;
  StepEnabled enabled = StepNone;
  // Each arrow is enabled while the value is below the maximum or above the minimum.
  if (value_ < range_.max) enabled |= StepUpEnabled;
  if (value_ > range_.min) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State SpinField::validate(QString&, int&) const {
  // Anything may be typed; the whole text is judged when the edit ends.
  return QValidator::Acceptable;
}

void SpinField::fixup(QString&) const {}

void SpinField::focusOutEvent(QFocusEvent* event) {
  QAbstractSpinBox::focusOutEvent(event);  // ends the edit (editingFinished)
  // Runs after the base handling has ended the edit, so any typed value is already taken.
  if (on_left) on_left();
}

void SpinField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Take the value here and keep Enter from pressing a dialog button.
    Commit();
    // Selects the text so that the next typing replaces it.
    lineEdit()->selectAll();
    event->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace tickwise::widgets
