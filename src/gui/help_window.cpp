/*
 * Builds the help viewer: a top-level window holding a QTextBrowser with back, forward and
 * contents buttons above it. The buttons drive the browser's own history, and the browser's
 * history signals enable and disable them. Pages are found by joining a page name to the folder
 * given at construction.
 */
#include "gui/help_window.h"

#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/common/texts.h"

namespace tickwise::gui {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), browser_(new QTextBrowser(this)) {
  setWindowTitle(Text(texts::kHelpWindowTitle));
  // Relative links in the pages resolve against the help folder.
  browser_->setSearchPaths({folder_});
  // Links leaving the help open in the system's browser, not in this window.
  browser_->setOpenExternalLinks(true);
  auto* back = new QToolButton(this);
  back->setArrowType(Qt::LeftArrow);
  back->setToolTip(Text(texts::kHelpBack));
  auto* forward = new QToolButton(this);
  forward->setArrowType(Qt::RightArrow);
  forward->setToolTip(Text(texts::kHelpForward));
  auto* home = new QToolButton(this);
  home->setText(Text(texts::kHelpContents));
  connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(home, &QToolButton::clicked, this, [this] { ShowPage(); });
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
  // Both arrows start disabled because the browser has no history until the first page has been
  // shown.
  back->setEnabled(false);
  forward->setEnabled(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(back);
  bar->addWidget(forward);
  bar->addWidget(home);
  bar->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(browser_);
  resize(760, 640);
}

void HelpWindow::ShowPage(const QString& page) {
  browser_->setSource(QUrl::fromLocalFile(folder_ + QLatin1Char('/') + page));
}

}  // namespace tickwise::gui
