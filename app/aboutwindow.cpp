// The About window: the About picture behind a read-only text with the version and the release
// history, and two buttons to Quorvane's website and support.
#include "app/aboutwindow.h"
#include "app/addresses.h"
#include "facts/colour.h"
#include "platform/resourcefiles.h"
#include "platform/services.h"

#include <QUrl>

namespace {

forms::aboutwindow& self(platform::Window& w) { return static_cast<forms::aboutwindow&>(w); }

// Lines separated by carriage returns, none after the last. The quotations sit far below the
// history: they are found by scrolling.
QString aboutText() {
  QStringList lines = {
      // The build's version (CMake's project version), the one number of the program.
      QStringLiteral("Version " QUORVANE_VERSION),
      QString(),
      QStringLiteral("Quorvane - A tool to do Statistics."),
      QString(),
      QStringLiteral("1/15/2009 (v1.2)"),
      QString(),
      QStringLiteral("\u2022 Utility Update"),
      QString(),
      QStringLiteral("9/15/2008 (v1.1)"),
      QString(),
      QStringLiteral("\u2022 Recompiled for improved performance & responsiveness"),
      QString(),
      QStringLiteral("2/5/2008 (v1.0)"),
      QString(),
      QStringLiteral("\u2022 Initial Release"),
  };
  for (int i = 0; i < 29; ++i) lines << QString();
  lines << QStringLiteral(
               "\"There are three kinds of lies: lies, damned lies, and statistics.\" ~ Mark Twain")
        << QString()
        << QStringLiteral(
               "\"God made the integers, all else is the work of man.\" ~ Leopold Kronecker")
        << QString()
        << QStringLiteral(
               "\"Probability theory is nothing but common sense reduced to calculation.\" ~ "
               "Pierre-Simon Laplace");
  return lines.join(QChar(0x0D));
}

std::vector<platform::Row> aboutwindowRows() {
  using platform::Kind;
  using platform::Row;
  return {
      Row(0, Kind::EditField, "EditField1", 20, 237, 605, 150, aboutText().toStdString())
          .makeMultiline()
          .makeReadOnly()
          .scrollBars(true, false)
          .noFocusRing()
          .textColour(facts::Rgb{51, 51, 51})
          .background(facts::Rgb{204, 204, 204})
          .fontPixels(10)
          .alignLeft(),
      Row(1, Kind::PushButton, "PushButton1", 27, 399, 159, 20, "Mail Support")
          .action([](platform::Window& w) { self(w).PushButton1_Action(); }),
      Row(2, Kind::PushButton, "PushButton2", 451, 399, 174, 20, "Visit the Website")
          .action([](platform::Window& w) { self(w).PushButton2_Action(); }),
  };
}

}  // namespace

namespace forms {

aboutwindow::aboutwindow()
    : Form("aboutwindow", platform::gatheredDesign<aboutwindowRows>,
           {.title = QStringLiteral("About"), .width = 645, .height = 439},
           platform::CloseWindow::Hides) {}

void aboutwindow::Layout() {
  // The picture comes first, before the window's own design.
  setBackdrop(platform::pictureNamed("aboutbox")());
  applyDesign(design());
}

void aboutwindow::PushButton1_Action() {
  platform::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromLatin1(kSupportMail)));
}

void aboutwindow::PushButton2_Action() {
  platform::openUrl(QUrl(QString::fromLatin1(kWebsiteHomePage)));
}

}  // namespace forms

forms::aboutwindow* aboutwindow() { return forms::aboutwindow::instance(); }
