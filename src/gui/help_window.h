// The help window: the program's own HTML pages in a browser with back and forward.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace tickwise::gui {

class HelpWindow : public QWidget {
 public:
  // `folder` holds index.html and the other pages.
  explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);
  // Shows `page` of the folder (index.html, the contents, for context 0).
  void ShowPage(const QString& page = QStringLiteral("index.html"));
  QTextBrowser* Browser() const { return browser_; }

 private:
  QString folder_;
  QTextBrowser* browser_;
};

}  // namespace tickwise::gui
