// A multi-line field given a line far too long to lay out at once (a 256 KiB description
// without line breaks): it shows without a freeze, wrapped, and its text stays as it was set.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/textfields.h"
#include "test_platform_window.h"
#include "thread_time.h"

using platform::Kind;
using platform::Row;

namespace {

TEST(LongLines, ALineOfAQuarterMebibyteShowsAtOnceAndKeepsItsText) {
  struct Case {
    const char* what;
    QString text;
  };
  QString words;
  while (words.size() < 256 * 1024) words += QStringLiteral("lorem ipsum dolor sit amet ");
  const std::vector<Case> cases = {
      {"no blank at all", QString(256 * 1024, QChar('x'))},
      {"words without a line break", words},
      {"a long line between short ones",
       QStringLiteral("Version 2\r\r") + QString(300000, 'y') + QStringLiteral("\rlast")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = buildWindow({Row(1, Kind::EditField, "t", 10, 10, 300, 120)
                              .makeMultiline()
                              .makeReadOnly()
                              .scrollBars(true, false)});
    platform::MultilineEditField& t = w->textArea("t");
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));

    const double started = guitest::threadCpuMs();
    t.setText(c.text);
    t.repaint();
    QCoreApplication::processEvents();
    t.resize(280, 120);  // laid out again at the new width
    t.repaint();
    QCoreApplication::processEvents();
    // Seconds of work before; a few milliseconds now. The thread's own processor time, so that
    // a busy machine does not decide.
    EXPECT_LT(guitest::threadCpuMs() - started, 250.0) << "ms to show and relayout";

    EXPECT_EQ(t.text(), c.text) << "the text is the one set, without the cuts of the display";
    EXPECT_EQ(t.property("designText").toString(), c.text);
    // Wrapped to the field's width, not one line running off to the right.
    EXPECT_EQ(t.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(t.verticalScrollBar()->maximum(), 100);
    // The same text again changes nothing; another one replaces it.
    t.setText(c.text);
    EXPECT_EQ(t.text(), c.text);
    t.setText(QStringLiteral("short\rtext"));
    EXPECT_EQ(t.text(), QStringLiteral("short\rtext"));
    EXPECT_EQ(t.toPlainText(), QStringLiteral("short\ntext"));
  }
}

TEST(LongLines, AnEditedLongTextIsWhatTheUserSees) {
  auto w = buildWindow({Row(1, Kind::EditField, "t", 10, 10, 300, 120).makeMultiline()});
  platform::MultilineEditField& t = w->textArea("t");
  const QString text(5000, QChar('z'));
  t.setText(text);
  QTextCursor end = t.textCursor();
  end.movePosition(QTextCursor::End);
  t.setTextCursor(end);
  t.setFocus();
  QTest::keyClicks(&t, "!");
  const QString got = t.text();
  EXPECT_TRUE(got.endsWith(QStringLiteral("z!")));
  EXPECT_EQ(got.count(QChar('z')), 5000) << "no character lost or added";
}

}  // namespace
