// How a text too wide for its box is drawn: numbers whole, in a smaller size or rounded to
// fewer digits; lines too long to lay out cut into shorter ones.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace platform {

// A text holding numbers (a result, an expression such as "123 x 3 =" or "sin(30) = ") that is
// too wide for its box is drawn whole: in a smaller size of its font down to
// kSmallestNumberPixels, and past that with its long numbers rounded to as many significant
// digits as fit, in exponent form where a spreadsheet would use it ("2.4197530644e+15"), never
// cut so that their size is lost. Words are not: they show their start.
inline constexpr int kSmallestNumberPixels = 9;
struct ShownText {
  QString text;
  QFont font;
  bool fitted = false;  // drawn smaller or rounded
};
// Whether a text holds numbers and no words: digits, signs, operators, single letters and
// function names before "(".
bool holdsNumbers(const QString& text);
// How a text holding numbers is drawn in `room` pixels: counted as a line edit counts its text
// (with its font's overhangs and the cursor), or as a label or a list cell does (its advance).
enum class Room { LineEdit, Label };
ShownText fitNumbers(const QString& text, const QFont& font, int room, Room counted);

// A text of words too wide for its box shows its start, cut with "…" (as QFontMetrics::elidedText
// cuts it at its right), laid out only as far as can show.
QString shownStart(const QString& text, const QFont& font, int room);

// The last fit asked for, kept while its text, font and room stay the same (boxes repaint
// often, for a blinking cursor among others). A text holding no numbers is shown as it is.
class NumberFit {
 public:
  explicit NumberFit(Room counted) : counted_(counted) {}
  const ShownText& operator()(const QString& text, const QFont& font, int room);

 private:
  Room counted_;
  QString text_;
  QFont font_;
  int room_ = -1;
  ShownText shown_;
};

// The most characters laid out in one piece: a longer line is cut into shorter ones to be shown,
// and a longer text of several lines is not fitted to its box (it scrolls). Laying out one line
// costs more than its length allows once it runs to hundreds of thousands of characters without
// a break (seconds for 256 KiB), and measuring a long text at every size more than reading it by
// scrolling.
inline constexpr qsizetype kLongestLaidOutText = 2000;

// The text with its lines longer than kLongestLaidOutText cut into shorter ones, after a blank
// where there is one; the text itself when no line is that long.
QString withLongLinesCut(const QString& text);

// How a text of several lines holding numbers (a verdict) that does not fit its box as words is
// drawn: in a smaller size down to kSmallestNumberPixels, and past that with its numbers rounded
// to fewer digits, in exponent form where a spreadsheet would use it, as fitNumbers draws one
// line; its words stay whole. Not fitted (it scrolls) when even that does not fit.
ShownText fitWrapped(const QString& text, const QFont& font, QSize box);

}  // namespace platform
