// How a number too wide for its box is drawn once the smallest size does not hold it: rounded to
// as many significant digits as the box holds, in exponent form where a spreadsheet would use
// it, in a result field, a one-line text and a list cell alike. Each box is made just wide
// enough for the expected text, and its picture is compared with that of a plain Qt box holding
// the expected text.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontInfo>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "in_view.h"
#include "platform/controls.h"
#include "test_platform_window.h"
#include "thread_time.h"

namespace {

using platform::Kind;
using platform::Row;

QFont smallest(QFont f) {
  f.setPixelSize(platform::kSmallestNumberPixels);
  return f;
}

// The advance of a line of text, as Qt lays it out.
int lineWidth(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  return qRound(line.naturalTextWidth());
}

// A line edit's frame, as the style draws it.
struct FramedLineEdit : QLineEdit {
  using QLineEdit::initStyleOption;
};

// The width of a line edit like `field` that just holds `text` in `font`: Qt keeps 2 pixels
// between the text and each side of the contents, and one more for the cursor after the text.
int fieldWidthFor(const QLineEdit& field, const QString& text, const QFont& font) {
  FramedLineEdit probe;
  probe.setStyle(field.style());
  probe.resize(200, field.height());
  QStyleOptionFrame panel;
  probe.initStyleOption(&panel);
  const int frame =
      200 - probe.style()->subElementRect(QStyle::SE_LineEditContents, &panel, &probe).width();
  return frame + 2 * 2 + lineWidth(text, font) + 1;
}

const QString k300Digits = QStringLiteral("-98456788") + QString(292, QChar('0')) + ".000";

struct Case {
  QString text;
  // What it shows in boxes that just hold each of these, in the smallest size.
  std::vector<QString> shown;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // A "#.000" pattern's text of 2.4197530644e15: rounded, never cut.
      {"2419753064400005.000",
       {"2.4197530644e+15", "2.419753064e+15", "2.41975306e+15", "2.4197531e+15", "2.42e+15",
        "2e+15"}},
      {"-2419753064399995.000", {"-2.4197530644e+15", "-2.41975306e+15", "-2e+15"}},
      {k300Digits, {"-9.8456788e+299", "-9.85e+299", "-1e+300"}},
      // Small numbers: with a point while it is the shorter, in exponent form below 1e-4.
      {"-0.000123456789012", {"-0.00012345679", "-0.0001235", "-0.0001"}},
      {"0.0000123456789", {"1.2345679e-05", "1.2e-05"}},
      // A number that keeps a point form shorter than the exponent form with fewer digits.
      {"123456789015.920", {"123456789015.92", "123456789016", "1.23457e+11"}},
      // Rounding up carries into the exponent.
      {"99999999999999999999", {"1e+20"}},
      {"9.9999999999999e+999", {"1e+1000"}},
      // Far past a double's range and a box's width, rounded all the same.
      {QStringLiteral("123456789") + QString(5000, QChar('9')), {"1.234568e+5008", "1.2e+5008"}},
      // Two numbers: both show their size, with the same count of digits; the short one stays.
      {"-2419753064399995.000 , 2419753064400005.000",
       {"-2.4197530644e+15 , 2.4197530644e+15", "-2.42e+15 , 2.42e+15"}},
      {"123456789012345678 x 98765432109 =",
       {"1.2345678901e+17 x 98765432109 =", "1.2346e+17 x 9.8765e+10 ="}},
  };
  return all;
}

// A result field, written by the program and not focused.
TEST(NumberFit, AFieldDrawsAWideNumberRoundedToTheDigitsThatFit) {
  auto w = buildWindow({Row(1, Kind::EditField, "f", 10, 10, 80, 22),
                        Row(2, Kind::EditField, "other", 10, 60, 80, 22)},
                       600, 200);
  platform::EditField& f = w->edit("f");
  w->edit("other").setFocus();
  const QFont small = smallest(f.font());
  for (const Case& c : cases())
    for (const QString& shown : c.shown) {
      SCOPED_TRACE((c.text.left(40) + " as " + shown).toStdString());
      f.resize(fieldWidthFor(f, shown, small), f.height());
      f.setText(c.text);
      EXPECT_EQ(f.shownText().text, shown);
      EXPECT_EQ(QFontInfo(f.shownText().font).pixelSize(), platform::kSmallestNumberPixels);
      EXPECT_TRUE(inview::drawnAs(f, shown, small));
      EXPECT_EQ(f.text(), c.text) << "the text itself is kept";
      f.clear();
    }
}

TEST(NumberFit, AOneLineTextDrawsAWideNumberRoundedToTheDigitsThatFit) {
  auto w = buildWindow({Row(1, Kind::StaticText, "t", 10, 10, 80, 20).alignLeft()}, 600, 200);
  platform::StaticText& t = w->label("t");
  const QFont small = smallest(t.font());
  for (const Case& c : cases())
    for (const QString& shown : c.shown) {
      SCOPED_TRACE((c.text.left(40) + " as " + shown).toStdString());
      t.resize(lineWidth(shown, small), t.height());
      t.setText(c.text);
      EXPECT_EQ(t.shownText().text, shown);
      EXPECT_TRUE(inview::drawnAs(t, shown, small));
      EXPECT_EQ(t.text(), c.text);
    }
}

// A list whose font is the smallest size: a wide number's cell looks as a cell holding the
// rounded text, which fits and is drawn as it is.
void expectListCellsDrawnRounded(const std::vector<Case>& all) {
  auto w = buildWindow({Row(1, Kind::ListBox, "list", 10, 10, 580, 120).columns(3)}, 600, 200);
  platform::ListBox& l = w->list("list");
  const QFont small = smallest(l.font());
  l.setFont(small);
  l.addRows({"", "", ""});
  l.setSelectedRow(-1);
  for (const Case& c : all)
    for (const QString& shown : c.shown) {
      SCOPED_TRACE((c.text.left(40) + " as " + shown).toStdString());
      // The cell keeps its text 3 pixels from each side.
      l.setColumnWidths(QStringLiteral("20 %1").arg(lineWidth(shown, small) + 6));
      l.setCell(0, 1, c.text);
      l.setCell(2, 1, shown);
      QApplication::processEvents();
      const QImage shot = l.viewport()->grab().toImage();
      const QRect wide = l.visualRect(l.model()->index(0, 1));
      const QRect rounded = l.visualRect(l.model()->index(2, 1));
      EXPECT_EQ(shot.copy(wide), shot.copy(rounded));
      EXPECT_EQ(l.cell(0, 1), c.text) << "the cell keeps its whole text";
    }
}

TEST(NumberFit, AListCellDrawsAWideNumberRoundedToTheDigitsThatFit) {
  expectListCellsDrawnRounded(cases());
}

QString repeated(const char* pattern, qsizetype length) {
  QString out;
  while (out.size() < length) out += QLatin1String(pattern);
  out.truncate(length);
  return out;
}

// Numbers as long as a cell holds (32,767 characters), pasted or typed: each shows its sign, its
// first digits rounded (a run of nines carries into the digit before it, or into the exponent)
// and its size, wherever its point or exponent stands.
const std::vector<Case>& longCases() {
  static const std::vector<Case> all = {
      {QString(32767, QChar('9')), {"1e+32767"}},
      {"-1" + QString(32765, QChar('9')), {"-2e+32765"}},
      {"123456789" + repeated("0123456789", 32758),
       {"1.2345679e+32766", "1.235e+32766", "1e+32766"}},
      {"+5" + QString(32765, QChar('0')), {"5e+32765"}},
      {"31415926535." + repeated("1415926535", 32755),
       {"31415926535.142", "31415926535", "3.14159e+10", "3e+10"}},
      {"-0." + QString(32000, QChar('0')) + "12345" + repeated("6789", 760),
       {"-1.2345679e-32001", "-1.2346e-32001", "-1e-32001"}},
      {"1.2349" + QString(32000, QChar('9')) + "e-40000",
       {"1.235e-40000", "1.23e-40000", "1e-40000"}},
      {"9.9999" + QString(20000, QChar('9')) + "4e+12", {"10000000000000", "1e+13"}},
      {"8" + QString(32000, QChar('4')) + "5e+99", {"8.4444444e+32100", "8e+32100"}},
      {QString(32000, QChar('0')) + "1234", {"1234"}},
      {"-" + repeated("7", 16383) + " , " + repeated("7", 16379),
       {"-7.78e+16382 , 7.78e+16378", "-8e+16382 , 8e+16378"}},
  };
  return all;
}

// Counted as a label and as a line edit counts, at the smallest size and at the usual one
// (where the text is first tried whole, then in smaller sizes).
TEST(NumberFit, ALongNumberShowsItsSignFirstDigitsAndSize) {
  const QFont usual = QApplication::font();
  const QFont small = smallest(usual);
  for (const Case& c : longCases())
    for (const QString& shown : c.shown)
      for (const QFont& font : {small, usual}) {
        SCOPED_TRACE((c.text.left(40) + " as " + shown).toStdString());
        const int room = lineWidth(shown, small);
        const platform::ShownText label =
            platform::fitNumbers(c.text, font, room, platform::Room::Label);
        EXPECT_EQ(label.text, shown);
        EXPECT_EQ(QFontInfo(label.font).pixelSize(), platform::kSmallestNumberPixels);
        EXPECT_TRUE(label.fitted);
        EXPECT_EQ(platform::fitNumbers(c.text, font, room + 1, platform::Room::LineEdit).text,
                  shown);
      }
}

TEST(NumberFit, AListCellDrawsALongNumberRoundedToTheDigitsThatFit) {
  expectListCellsDrawnRounded(longCases());
}

// Fitting a number as long as a cell holds costs about what fitting one of 40 digits does, and
// so does cutting a text of words as long: only their start is laid out, never the whole
// (laying out 32,767 characters takes milliseconds, 30 to 100 times a fit). Each pair is timed
// in turns, by the thread's processor time, and each side judged by its fastest run: a busy
// machine slows both sides alike and decides neither.
TEST(NumberFit, ALongTextFitsAboutAsQuicklyAsAShortOne) {
  const QFont font = QApplication::font();
  // The fastest of 25 runs of each, short and long in turns; in nanoseconds.
  auto fastest = [](auto shortFit, auto longFit) {
    auto timed = [](auto& fit) {
      const double started = guitest::threadCpuMs();
      fit();
      return (guitest::threadCpuMs() - started) * 1e6;
    };
    double bestShort = std::numeric_limits<double>::max(), bestLong = bestShort;
    for (int run = 0; run < 25; ++run) {
      bestShort = std::min(bestShort, timed(shortFit));
      bestLong = std::min(bestLong, timed(longFit));
    }
    return std::pair{bestShort, bestLong};
  };
  const int most = platform::ListBox::kCellCharacters;
  const QString shortNumber = "-" + repeated("123456789", 40),
                longNumber = "-" + repeated("123456789", most - 1);
  for (const QString& number : {shortNumber, longNumber})
    EXPECT_TRUE(platform::fitNumbers(number, font, 100, platform::Room::Label)
                    .text.endsWith(QStringLiteral("e+%1").arg(number.size() - 2)));
  const auto [shortFit, longFit] =
      fastest([&] { platform::fitNumbers(shortNumber, font, 100, platform::Room::Label); },
              [&] { platform::fitNumbers(longNumber, font, 100, platform::Room::Label); });
  EXPECT_LT(longFit, 10 * shortFit) << longFit << " ns against " << shortFit << " ns";
  const QString shortWords = repeated("Sum from ", 41), longWords = repeated("Sum from ", most);
  const auto [shortCut, longCut] = fastest([&] { platform::shownStart(shortWords, font, 100); },
                                           [&] { platform::shownStart(longWords, font, 100); });
  EXPECT_LT(longCut, 10 * shortCut) << longCut << " ns against " << shortCut << " ns";
}

// A text of words wider than its box shows its start as Qt cuts the whole text, however long.
TEST(NumberFit, ALongTextOfWordsShowsItsStartAsTheWholeWouldBeCut) {
  const int most = platform::ListBox::kCellCharacters;
  const QString texts[] = {
      QString(most, QChar('a')),
      repeated("Sum from 3 to 7 ", most),
      repeated("n1 and n2, ", 5000),
      QStringLiteral("Xi") + QString(most - 2, QChar('W')),
      QString(400, QChar('i')) + QString(most - 400, QChar('m')),
  };
  const QFont usual = QApplication::font();
  for (const QFont& font : {usual, smallest(usual)}) {
    const QFontMetrics fm(font);
    for (const QString& text : texts)
      for (const int room : {-3, 0, 5, 40, 85, 200, 640, 3000}) {
        SCOPED_TRACE((text.left(20) + QStringLiteral(" in %1").arg(room)).toStdString());
        EXPECT_EQ(platform::shownStart(text, font, room),
                  fm.elidedText(text, Qt::ElideRight, room));
      }
  }
}

// A text of numbers too short to round is cut in its middle, as a text of words would be.
TEST(NumberFit, ManyShortNumbersAreCutInTheMiddle) {
  const QString sum = QStringLiteral("1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 =");
  const QFont small = smallest(QApplication::font());
  const platform::ShownText shown = platform::fitNumbers(
      sum, QApplication::font(), lineWidth(sum, small) / 2, platform::Room::Label);
  EXPECT_TRUE(shown.fitted);
  EXPECT_TRUE(shown.text.startsWith("1 + 2")) << shown.text.toStdString();
  EXPECT_TRUE(shown.text.endsWith("9 =")) << shown.text.toStdString();
  EXPECT_TRUE(shown.text.contains(QChar(0x2026))) << shown.text.toStdString();
}

}  // namespace

// Which texts count as numbers to fit: digits with no word among them; a function name followed
// by its bracket is no word.
TEST(NumberFit, TextsOfNumbersAndTextsOfWords) {
  struct Case {
    const char* text;
    bool numbers;
  };
  const Case cases[] = {
      {"123456789.000", true},
      {"-2.4e+15 , 2.4e+15", true},
      {"√(-0.0) = nan", false},
      {"sin(30) = 0.5", true},
      {"1e+14 x 99999999999 =", true},
      {"x 2", true},
      {"", false},
      {"inf", false},
      {"z = 1.96", true},
      {"Sum from 3", false},
      {"n1 and n2", false},
      {"abc(", false},
      {"2 sin", false},
      {"ab(1) cd", false},
      {"Xi² 4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::holdsNumbers(QString::fromUtf8(c.text)), c.numbers);
  }
}
