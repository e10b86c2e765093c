// The reusable widgets: the integer and decimal spin fields and the colour button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "gui/widgets/colour_button.h"
#include "gui/widgets/spin_field.h"

namespace tickwise::widgets {
namespace {

// Returns the one QApplication for the process, reusing any that already exists. argc and argv are
// static because QApplication keeps references to them for as long as it lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "tickwise_gui_tests";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
  // Never destroyed: Qt's own globals are gone by the time static objects are.
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// Records what a field reports.
struct Reports {
  // Replaces the field's three callbacks with lambdas that capture this, so a Reports must outlive
  // every event the field can still fire. Assigning a callback later overwrites the one set here.
  explicit Reports(SpinField& field) {
    field.on_changed = [this](double v) { changes.push_back(v); };
    field.on_left = [this] { ++left; };
    field.on_refused = [this] { ++refused; };
  }
  std::vector<double> changes;
  int left = 0;
  int refused = 0;
};

// Selecting all and erasing first makes the typed text replace the old contents. Return is sent to
// the field itself, not to the edit, so the field commits the text.
void Type(SpinField& field, const QString& text) {
  QLineEdit* edit = field.findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
  QTest::keyClick(&field, Qt::Key_Return);
}

class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // With the C locale, decimals are written and read with a point, so "2.5" and the expected
    // texts hold on any machine.
    QLocale::setDefault(QLocale::c());
  }
};

TEST_F(WidgetsTest, AnIntegerFieldRefusesTextsOutsideItsRangeWithoutStoringThem) {
  IntSpinField field;
  field.SetSpinRange({1, 3, 1, 0});
  field.SetValue(2);
  Reports reports(field);
  field.show();
  // Each of the seven texts is refused: above or below 1..3, not a number, a fraction, empty, or
  // negative. None reaches on_changed, and the shown text goes back to "2".
  for (const char* text : {"7", "0", "nan", "abc", "2.5", "", "-1"}) Type(field, text);
  EXPECT_EQ(reports.refused, 7);
  EXPECT_TRUE(reports.changes.empty());
  EXPECT_EQ(field.Value(), 2);
  EXPECT_EQ(field.text(), "2");
  Type(field, "3");
  EXPECT_EQ(reports.changes, std::vector<double>{3});
  EXPECT_EQ(field.IntValue(), 3);
}

TEST_F(WidgetsTest, ADecimalFieldTakesTypedValuesAndStepsByItsIncrement) {
  DecimalSpinField field(3);
  field.SetSpinRange({0, 100, 0.01, 3});
  field.SetValue(2.5);
  Reports reports(field);
  field.show();
  EXPECT_EQ(field.text(), "2.5");
  // Steps of 0.01 from the typed 2.75: Up gives 2.76, then Down twice gives 2.75 and 2.74. That is
  // four reports in all.
  Type(field, "2.75");
  QTest::keyClick(&field, Qt::Key_Up);
  QTest::keyClick(&field, Qt::Key_Down);
  QTest::keyClick(&field, Qt::Key_Down);
  ASSERT_EQ(reports.changes.size(), 4u);
  EXPECT_DOUBLE_EQ(reports.changes[0], 2.75);
  EXPECT_DOUBLE_EQ(reports.changes[1], 2.76);
  EXPECT_DOUBLE_EQ(reports.changes[3], 2.74);
  EXPECT_EQ(field.text(), "2.74");
  // The test expects each of these three texts to be refused, leaving 2.74 in place.
  Type(field, "1e2");
  Type(field, "100.5");
  Type(field, "0.0001");
  EXPECT_EQ(reports.refused, 3);
  EXPECT_DOUBLE_EQ(field.Value(), 2.74);
}

TEST_F(WidgetsTest, AFieldThatTakesValuesWhileTypedReportsEachValidOne) {
  IntSpinField field;
  field.SetSpinRange({3, 100, 1, 0});
  field.SetValue(13);
  field.SetTakeWhileTyping(true);
  Reports reports(field);
  field.show();
  QLineEdit* edit = field.findChild<QLineEdit*>();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  // "1" is below the minimum of 3, so nothing is reported while it is typed.
  QTest::keyClicks(edit, "1");  // not yet a value of 3..100: waits
  EXPECT_TRUE(reports.changes.empty());
  QTest::keyClicks(edit, "00");
  EXPECT_EQ(reports.changes, (std::vector<double>{10, 100}));
  // The first backspace leaves "10", which is valid and is reported at once. The second leaves
  // "1", which is not reported.
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(&field, Qt::Key_Return);  // "1" at the end of the edit: refused
  EXPECT_EQ(reports.changes, (std::vector<double>{10, 100, 10}));
  EXPECT_EQ(reports.refused, 1);
  EXPECT_EQ(field.Value(), 10);
  EXPECT_EQ(field.text(), "10");
}

TEST_F(WidgetsTest, StepsStopAtTheEndsOfTheRange) {
  IntSpinField field;
  field.SetSpinRange({3, 100, 1, 0});
  field.SetValue(99);
  Reports reports(field);
  field.show();
  // The first Up reaches the maximum of 100. The next two stay there and report nothing.
  for (int i = 0; i < 3; ++i) QTest::keyClick(&field, Qt::Key_Up);
  EXPECT_EQ(field.Value(), 100);
  EXPECT_EQ(reports.changes, std::vector<double>{100});
}

TEST_F(WidgetsTest, LeavingAFieldTakesWhatWasTypedThenReportsLeaving) {
  QWidget window;
  auto* field = new DecimalSpinField(2, &window);
  auto* other = new DecimalSpinField(2, &window);
  field->SetSpinRange({0, 999, 1, 2});
  Reports reports(*field);
  std::vector<std::string> order;
  // These assignments overwrite the Reports lambdas for changed and left, so reports now counts
  // only refusals.
  field->on_changed = [&](double) { order.push_back("changed"); };
  field->on_left = [&] { order.push_back("left"); };
  window.show();
  // The window is made active so that setFocus actually moves focus and the field sees itself
  // being left.
  QApplication::setActiveWindow(&window);
  field->setFocus();
  QTest::keyClicks(field->findChild<QLineEdit*>(), "21");
  other->setFocus();
  EXPECT_EQ(order, (std::vector<std::string>{"changed", "left"}));
  EXPECT_EQ(field->Value(), 21);
  EXPECT_EQ(field->text(), "21");
  // A refused text is shown no longer once the field is left.
  field->setFocus();
  QTest::keyClicks(field->findChild<QLineEdit*>(), "x");
  other->setFocus();
  EXPECT_EQ(field->text(), "21");
  EXPECT_EQ(reports.refused, 1);
}

TEST_F(WidgetsTest, TheColourButtonAsksForAColourAndReportsIt) {
  ColourButton button;
  button.SetColour(Qt::red);
  std::vector<QColor> changes;
  button.on_changed = [&](const QColor& c) { changes.push_back(c); };
  std::optional<QColor> answer = QColor(Qt::blue);
  // The chooser is static and shared by every button, so it is reset to nullptr before the test
  // ends. It receives the current colour, and returning no colour counts as a cancel.
  ColourButton::SetChooser([&](const QColor& current, QWidget*) {
    EXPECT_EQ(current, button.Colour());
    return answer;
  });
  button.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  answer.reset();  // cancelled: nothing changes
  QTest::mouseClick(&button, Qt::LeftButton);
  ColourButton::SetChooser(nullptr);
  EXPECT_EQ(changes, std::vector<QColor>{QColor(Qt::blue)});
  EXPECT_EQ(button.Colour(), QColor(Qt::blue));
}

}  // namespace
}  // namespace tickwise::widgets
