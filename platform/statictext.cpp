/*
 * Shows a plain-text label fitted to its box. setText turns line breaks into '\n' and fits the
 * text at once when visible, else at the next show, and each resize fits it again. fitText keeps a
 * wrapped text shrunk or rounded by fitWrapped; when that fails and a word or the whole height
 * overflows, it switches to its own layout with a vertical scroll bar. paintEvent draws from the
 * ownLayout_, wrapped_ and scroll bar that fitText leaves.
 */
#include "platform/textfields.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

// ---------------------------------------------------------------------------------------------
// StaticText

StaticText::StaticText(Window* window, std::string name, QWidget* parent)
    : QLabel(parent), Control(window, Kind::StaticText, std::move(name)) {
  // A '<' in a design text is shown as it stands, never read as rich text.
  setTextFormat(Qt::PlainText);
}

// Font and word wrap are set before setText, because the fitting it may start measures with both.
void StaticText::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setWordWrap(row.multiline);
  setText(QString::fromStdString(row.text));
  setAlignment(horizontal(row.align, Align::Right) |
               (row.multiline ? Qt::AlignTop : Qt::AlignVCenter));
  // The disabled colour counts only for a text the design disables.
  if (const facts::Rgb colour = row.textColor.value_or(facts::kBlack);
      !paletteShows(this, QPalette::WindowText, colour, !row.enabled))
    setTextColour(colour);
  // Without auto fill the label would not paint its Window colour behind the text.
  if (row.backColor) {
    setAutoFillBackground(true);
    setPaletteColour(this, QPalette::Window, *row.backColor, true);
  }
}

// The pairs go first: replacing lone carriage returns first would turn each "\r\n" into two
// breaks, while this order makes "a\r\nb\rc" into "a\nb\nc".
void StaticText::setText(const QString& t) {
  raw_ = t;
  QString shown = t;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar(0x0D), QChar('\n'));
  QLabel::setText(shown);
  // A text out of sight (a page not in front, a window not yet shown) is fitted when it comes
  // into sight: measuring it costs its font's first use.
  if (isVisible())
    fitText();
  else
    fitPending_ = true;
}

void StaticText::showEvent(QShowEvent* e) {
  QLabel::showEvent(e);
  if (fitPending_) fitText();
}

// Returns the height of the text laid out at `width`, with the font's leading above each line,
// rounded up: leading 1 and two lines of 15.5 give 1 + 15.5 + 1 + 15.5 = 33. Only the horizontal
// part of the alignment is used.
int StaticText::layOut(QTextLayout& layout, int width) const {
  QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setText(QLabel::text());
  layout.setFont(font());
  layout.setTextOption(option);
  const int leading = fontMetrics().leading();
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    y += leading;
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  return static_cast<int>(std::ceil(y));
}

// Works only for a wrapped text in a box of some width; any other text ends with ownLayout_ false
// and the bar hidden.
void StaticText::fitText() {
  fitPending_ = false;
  const QRect box = contentsRect();
  bool own = false;
  int height = 0;  // of the text laid out over the whole width
  wrapped_ = {};
  if (wordWrap() && box.width() > 0) {
    const int m = margin();
    wrapped_ = fitWrapped(QLabel::text(), font(), box.adjusted(m, m, -m, -m).size());
  }
  // Own layout is needed when a word is wider than the box, since the label cannot break it, or
  // when the text is taller than the box.
  if (wordWrap() && box.width() > 0 && !wrapped_.fitted) {
    const QFontMetrics fm = fontMetrics();
    for (const QString& word : splitAt(QLabel::text(), [](QChar c) { return c.isSpace(); }))
      if (fm.horizontalAdvance(word) > box.width()) own = true;
    QTextLayout layout;
    height = layOut(layout, box.width());
    if (height > box.height()) own = true;
  }
  ownLayout_ = own;
  int overflow = 0;
  if (own) {
    if (!scroll_) {
      scroll_ = new QScrollBar(Qt::Vertical, this);
      scroll_->setFocusPolicy(Qt::NoFocus);
      connect(scroll_, &QScrollBar::valueChanged, this, [this] { update(); });
    }
    // The overflow is measured at the width left beside the bar, where the lines wrap narrower and
    // may grow taller. A word that is only too wide gives no overflow, so the bar stays hidden
    // while the own layout breaks the word.
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    QTextLayout layout;
    overflow = height > box.height() ? layOut(layout, box.width() - barWidth) - box.height() : 0;
    scroll_->setGeometry(box.right() + 1 - barWidth, box.top(), barWidth, box.height());
    scroll_->setRange(0, std::max(overflow, 0));
    scroll_->setPageStep(box.height());
    scroll_->setSingleStep(fontMetrics().lineSpacing());
    // Each fit starts back at the top of the text.
    scroll_->setValue(0);
  }
  if (scroll_) scroll_->setVisible(overflow > 0);
  update();
}

// A wrapped text shows fitWrapped's result only when it fitted; a single unwrapped line goes
// through fit_ within the width left inside the margins.
ShownText StaticText::shownText() const {
  const QString t = QLabel::text();
  if (wordWrap()) return wrapped_.fitted ? wrapped_ : ShownText{t, font(), false};
  if (t.contains(QChar('\n'))) return {t, font(), false};
  const int m = margin();
  return fit_(t, font(), contentsRect().width() - 2 * m);
}

void StaticText::paintEvent(QPaintEvent* e) {
  if (!ownLayout_) {
    const ShownText shown = shownText();
    if (!shown.fitted) {
      QLabel::paintEvent(e);
      return;
    }
    // As the label draws a text that fits, in the smaller font or rounded.
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    p.setFont(shown.font);
    style()->drawItemText(&p, contentsRect().adjusted(m, m, -m, -m),
                          QStyle::visualAlignment(layoutDirection(), alignment()) |
                              (wordWrap() ? Qt::TextWordWrap : 0),
                          palette(), isEnabled(), shown.text, foregroundRole());
    return;
  }
  // The own layout is rebuilt on each paint beside any visible bar, shifted up by the bar's value
  // and clipped to the box.
  const QRect box = contentsRect();
  const bool scrolls = scroll_ && scroll_->isVisible();
  QTextLayout layout;
  layOut(layout, box.width() - (scrolls ? scroll_->width() : 0));
  QPainter p(this);
  p.setClipRect(box);
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  layout.draw(&p, QPointF(box.left(), box.top() - (scrolls ? scroll_->value() : 0)));
}

void StaticText::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  fitText();
}

// The wheel scrolls the text only while the bar is shown.
void StaticText::wheelEvent(QWheelEvent* e) {
  if (scroll_ && scroll_->isVisible()) {
    QApplication::sendEvent(scroll_, e);
    return;
  }
  QLabel::wheelEvent(e);
}

facts::Rgb StaticText::textColour() const { return toRgb(palette().color(QPalette::WindowText)); }

void StaticText::setTextColour(facts::Rgb c) {
  setPaletteColour(this, QPalette::WindowText, c, true);
}

}  // namespace platform
