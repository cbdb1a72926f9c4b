#include "platform/controls.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QStyleOptionTabWidgetFrame>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextLayout>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <stdexcept>

#include "platform/services.h"
#include "platform/window.h"

namespace platform {

QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }
Rgb toRgb(const QColor& c) { return Rgb{c.red(), c.green(), c.blue()}; }

QString fromDesignText(const std::string& utf8) {
  QString s = QString::fromStdString(utf8);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

// ---------------------------------------------------------------------------------------------
// Numbers too wide for their box

namespace {

// The pixels a text needs: its advance, and for a line edit the cursor's pixel after it.
int needs(const QString& text, const QFont& font, Room counted) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();
  const int advance = qRound(line.naturalTextWidth());
  return counted == Room::Label ? advance : advance + 1;
}

const QRegularExpression& numberPattern() {
  static const QRegularExpression number(
      QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
  return number;
}

// The text with its longest number cut ("…") so that it needs at most `room`: the number keeps
// its first digits and its exponent; without an exponent, its whole part and the first of its
// decimals, or its first and last digits. When even the shortest cut is too wide, the middle of
// the whole text goes.
QString cutToFit(const QString& text, const QFont& font, int room, Room counted) {
  qsizetype start = -1, length = 0;
  for (auto it = numberPattern().globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (m.capturedLength() > length) {
      start = m.capturedStart();
      length = m.capturedLength();
    }
  }
  const QChar ellipsis(0x2026);
  // The longest of cut(lo) … cut(hi) that fits (the longer the cut text, the wider), if any.
  auto longest = [&](qsizetype lo, qsizetype hi,
                     const std::function<QString(qsizetype)>& cut) -> std::optional<QString> {
    if (lo > hi || needs(cut(lo), font, counted) > room) return std::nullopt;
    while (lo < hi) {
      const qsizetype mid = (lo + hi + 1) / 2;
      if (needs(cut(mid), font, counted) <= room)
        lo = mid;
      else
        hi = mid - 1;
    }
    return cut(lo);
  };
  if (start >= 0) {
    const QStringView number = QStringView(text).mid(start, length);
    const qsizetype first = (number[0] == QChar('-') || number[0] == QChar('+')) ? 2 : 1;
    qsizetype mantissa = 0;
    while (mantissa < length && number[mantissa].toLower() != QChar('e')) ++mantissa;
    const qsizetype point = number.indexOf(QChar('.'));
    std::optional<QString> shown;
    // `keep` characters of the number stay, besides its exponent or after its cut.
    if (mantissa < length)
      shown = longest(first, mantissa - 1, [&](qsizetype keep) {
        return text.left(start + keep) + ellipsis + text.mid(start + mantissa);
      });
    else if (point >= 0)
      shown = longest(point + 1, length - 1, [&](qsizetype keep) {
        return text.left(start + keep) + ellipsis + text.mid(start + length);
      });
    if (!shown)
      shown = longest(first, length - 1, [&](qsizetype keep) {
        return text.left(start + (keep + 1) / 2) + ellipsis + text.mid(start + length - keep / 2);
      });
    if (shown) return *shown;
  }
  const int slack = needs(QString(), font, counted);
  return QFontMetrics(font).elidedText(text, Qt::ElideMiddle, std::max(0, room - slack));
}

}  // namespace

bool holdsNumbers(const QString& text) {
  static const QRegularExpression digit(QStringLiteral("\\d"));
  // Two letters or more make a word, unless they name a function: "sin(".
  static const QRegularExpression word(QStringLiteral("\\p{L}{2,}(?![\\p{L}(])"));
  return text.contains(digit) && !text.contains(word);
}

ShownText fitNumbers(const QString& text, const QFont& font, int room, Room counted) {
  const int need = needs(text, font, counted);
  if (need <= room) return {text, font, false};
  const int size = QFontInfo(font).pixelSize();
  QFont smaller = font;
  // The width shrinks about as the size: the first size tried is the one that should fit.
  const int guess =
      static_cast<int>(static_cast<long long>(size) * std::max(room, 0) / std::max(need, 1)) + 2;
  for (int px = std::min(size - 1, guess); px >= kSmallestNumberPixels; --px) {
    smaller.setPixelSize(px);
    if (needs(text, smaller, counted) <= room) return {text, smaller, true};
  }
  smaller.setPixelSize(std::min(size, kSmallestNumberPixels));
  return {cutToFit(text, smaller, room, counted), smaller, true};
}

const ShownText& NumberFit::operator()(const QString& text, const QFont& font, int room) {
  if (room != room_ || text != text_ || font != font_) {
    text_ = text;
    font_ = font;
    room_ = room;
    shown_ =
        holdsNumbers(text) ? fitNumbers(text, font, room, counted_) : ShownText{text, font, false};
  }
  return shown_;
}

namespace {

// The parts of a text between runs of separators, empty parts left out. A plain scan: the
// pattern engine would be loaded and compiled at start only for this.
QStringList splitAt(const QString& text, bool (*separator)(QChar)) {
  QStringList parts;
  qsizetype from = -1;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size() || separator(text[i]);
    if (!end && from < 0) from = i;
    if (end && from >= 0) {
      parts << text.mid(from, i - from);
      from = -1;
    }
  }
  return parts;
}

// Captions show '&' as itself, not as a mnemonic marker.
QString captionText(const QString& c) {
  QString s = c;
  s.replace(QChar('&'), QStringLiteral("&&"));
  s.replace(QChar(0x0D), QChar('\n'));
  return s;
}

bool fits(const Binding& b, Kind kind) {
  switch (b.event) {
    case Event::Action:
      return kind == Kind::ContextualMenu ? std::holds_alternative<RowActionHandler>(b.handler)
                                          : std::holds_alternative<Handler>(b.handler);
    case Event::TextChange:
    case Event::Open:
    case Event::Change:
      return std::holds_alternative<Handler>(b.handler);
    case Event::KeyDown:
      return std::holds_alternative<KeyDownHandler>(b.handler);
    case Event::MouseDown:
      return std::holds_alternative<MouseDownHandler>(b.handler);
    case Event::CellTextChange:
    case Event::CellAction:
      return std::holds_alternative<CellHandler>(b.handler);
    case Event::CellClick:
      return std::holds_alternative<CellClickHandler>(b.handler);
    case Event::CellBackgroundPaint:
      return std::holds_alternative<CellPaintHandler>(b.handler);
    case Event::Paint:
      return std::holds_alternative<PaintHandler>(b.handler);
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Control

Control::Control(Window* window, Kind kind, std::string name)
    : window_(window), kind_(kind), name_(std::move(name)) {}

bool Control::accepts(Event e) const { return e == Event::Open || e == Event::KeyDown; }

void Control::bind(const Binding& b) {
  if (!accepts(b.event) || !fits(b, kind_))
    throw std::logic_error("control " + name_ + " cannot take the event " + eventName(b.event));
  bindings_.push_back(b);
}

bool Control::bound(Event e) const {
  return std::any_of(bindings_.begin(), bindings_.end(),
                     [e](const Binding& b) { return b.event == e; });
}

void Control::raiseEvent(Event e) {
  if (!armed_) return;
  if (auto* h = handler<Handler>(e)) (*h)(*window_);
}

void Control::raiseOpen() { raiseEvent(Event::Open); }

bool Control::raiseKeyDown(const QString& key) {
  if (!armed_) return false;
  if (auto* h = handler<KeyDownHandler>(Event::KeyDown)) return (*h)(*window_, key);
  return false;
}

// ---------------------------------------------------------------------------------------------
// EditField

EditField::EditField(Window* window, std::string name, QWidget* parent)
    : QLineEdit(parent), Control(window, Kind::EditField, std::move(name)) {
  // The line edit's own limit (32767 characters) stays: a longer paste keeps its start.
  connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

bool EditField::accepts(Event e) const { return Control::accepts(e) || e == Event::TextChange; }

void EditField::onTextChanged() {
  if (!armed()) return;
  if (editClass_ && editClass_->hook) editClass_->hook(*this);
  raiseEvent(Event::TextChange);
}

Rgb EditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }

// Design colours go into the enabled states of the palette; a disabled field is drawn with
// the style's own greyed text and background.
void EditField::setTextColour(Rgb c) {
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Text, toQColor(c));
  p.setColor(QPalette::Inactive, QPalette::Text, toQColor(c));
  setPalette(p);
}

Rgb EditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }

void EditField::setBackColour(Rgb c) {
  // The enabled states only: a disabled field keeps the style's greyed background.
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Base, toQColor(c));
  p.setColor(QPalette::Inactive, QPalette::Base, toQColor(c));
  setPalette(p);
}

void EditField::setText(const QString& t) {
  if (t == text()) return;
  // The user's own edits mark the field modified; a write from code clears the mark.
  const bool typing = hasFocus() && isModified();
  const int cursor = cursorPosition();
  undoPaste_.reset();
  redoPaste_.reset();
  QLineEdit::setText(t);
  // Qt leaves the cursor at the end, which scrolls a long text to its tail.
  setCursorPosition(typing ? std::min(cursor, static_cast<int>(t.size())) : 0);
}

namespace {

// Qt's line edit keeps its text this far from the sides of its contents.
constexpr int kLineEditMargin = 2;

QRect lineEditContents(const QLineEdit& field, const QStyleOptionFrame& panel) {
  return field.style()
      ->subElementRect(QStyle::SE_LineEditContents, &panel, &field)
      .marginsRemoved(field.textMargins());
}

// A paste of more characters than this, inserted and replaced together, is made in one write
// (see pasteInOneStep); a smaller one goes the line edit's own way.
constexpr qsizetype kLargestRecordedPaste = 1000;

}  // namespace

int EditField::textRoom() const {
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  return lineEditContents(*this, panel).width() - 2 * kLineEditMargin;
}

ShownText EditField::shownText() const {
  const QString t = text();
  // As the program wrote it: not edited since, and the cursor or the selection where a write
  // leaves them (the user's click or arrow key makes it an ordinary field again).
  const bool written = !isModified() && echoMode() == Normal && inputMask().isEmpty();
  const bool asLeft =
      hasSelectedText() ? selectionLength() == t.size() : !hasFocus() || cursorPosition() == 0;
  if (!written || !asLeft || t.isEmpty()) return {t, font(), false};
  return fit_(t, font(), textRoom());
}

// Drawn as the line edit draws a text that fits, in the smaller font or with the cut.
void EditField::paintEvent(QPaintEvent* e) {
  const ShownText shown = shownText();
  if (!shown.fitted) {
    QLineEdit::paintEvent(e);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  const QRect r = lineEditContents(*this, panel);
  p.setClipRect(r);

  QTextLayout layout(shown.text, shown.font);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  option.setTextDirection(layoutDirection());
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  layout.endLayout();

  const QFontMetrics fm(shown.font);
  const int height = std::max(fm.boundingRect(shown.text).height(), fm.height());
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  int top = r.y() + (r.height() - height + 1) / 2;
  if (align & Qt::AlignTop) top = r.y() + 1;
  if (align & Qt::AlignBottom) top = r.y() + r.height() - height - 1;
  const int width = r.width() - 2 * kLineEditMargin;
  const int used = qRound(line.naturalTextWidth()) + 1;
  int scroll = 0;
  if (align & Qt::AlignRight)
    scroll = used - width + 1;
  else if (align & Qt::AlignHCenter)
    scroll = (used - width) / 2;
  const QPoint at(r.x() + kLineEditMargin - scroll, top);

  const QPalette pal = palette();
  QList<QTextLayout::FormatRange> selections;
  if (hasSelectedText()) {  // all of it, or the field would be drawn as it is
    QTextLayout::FormatRange all;
    all.start = 0;
    all.length = static_cast<int>(shown.text.size());
    all.format.setBackground(pal.brush(QPalette::Highlight));
    all.format.setForeground(pal.brush(QPalette::HighlightedText));
    selections << all;
  }
  p.setPen(pal.text().color());
  layout.draw(&p, at, selections, r);
  if (hasFocus() && !isReadOnly())
    layout.drawCursor(&p, at, cursorPosition() == 0 ? 0 : static_cast<int>(shown.text.size()),
                      style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

void EditField::replaceAsUser(const QString& t, int cursor) {
  {
    // One write, with the signals of a user's edit after it.
    QSignalBlocker block(this);
    QLineEdit::setText(t);
    setCursorPosition(cursor);
  }
  setModified(true);
  emit textEdited(t);
  emit textChanged(t);
}

bool EditField::pasteInOneStep(const QString& pasted) {
  if (isReadOnly() || !inputMask().isEmpty()) return false;
  const QString now = text();
  const int from = hasSelectedText() ? selectionStart() : cursorPosition();
  const int replaced = hasSelectedText() ? selectionLength() : 0;
  // Kept from its start, as the line edit keeps it.
  const QString inserted =
      pasted.left(std::max<qsizetype>(0, maxLength() - (now.size() - replaced)));
  if (inserted.size() + replaced <= kLargestRecordedPaste) return false;
  QString next = now;
  next.replace(from, replaced, inserted);
  int cursor = static_cast<int>(from + inserted.size());
  if (const QValidator* v = validator(); v && v->validate(next, cursor) == QValidator::Invalid) {
    emit inputRejected();
    return true;
  }
  undoPaste_ = PasteStep{now, next, cursorPosition(), cursor};
  redoPaste_.reset();
  replaceAsUser(next, cursor);
  return true;
}

void EditField::pasteClipboard() {
  if (!pasteInOneStep(QGuiApplication::clipboard()->text())) paste();
}

void EditField::undoEdit() { pasteStep(true); }
void EditField::redoEdit() { pasteStep(false); }

void EditField::pasteStep(bool back) {
  std::optional<PasteStep>& from = back ? undoPaste_ : redoPaste_;
  std::optional<PasteStep>& to = back ? redoPaste_ : undoPaste_;
  // The line edit's own steps first: those typed after the paste.
  const bool own = back ? isUndoAvailable() : isRedoAvailable();
  if (own || !from || text() != (back ? from->after : from->before)) {
    back ? undo() : redo();
    return;
  }
  to = std::move(from);
  from.reset();
  replaceAsUser(back ? to->before : to->after, back ? to->cursorBefore : to->cursorAfter);
}

void EditField::keyPressEvent(QKeyEvent* e) {
  if (!isReadOnly()) {
    if (e->matches(QKeySequence::Paste) && pasteInOneStep(QGuiApplication::clipboard()->text())) {
      e->accept();
      return;
    }
    if (e->matches(QKeySequence::Undo)) {
      undoEdit();
      e->accept();
      return;
    }
    if (e->matches(QKeySequence::Redo)) {
      redoEdit();
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void EditField::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Paste, Undo and Redo go the field's own way, a large paste included.
  for (QAction* a : menu->actions()) {
    std::function<void()> act;
    if (a->objectName() == QLatin1String("edit-paste"))
      act = [this] { pasteClipboard(); };
    else if (a->objectName() == QLatin1String("edit-undo")) {
      act = [this] { undoEdit(); };
      a->setEnabled(!isReadOnly() && (isUndoAvailable() || undoPaste_));
    } else if (a->objectName() == QLatin1String("edit-redo")) {
      act = [this] { redoEdit(); };
      a->setEnabled(!isReadOnly() && (isRedoAvailable() || redoPaste_));
    }
    if (!act) continue;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(a, &QAction::triggered, this, act);
  }
  menu->popup(e->globalPos());
}

void EditField::setMask(const std::string& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  const int cursor = cursorPosition();
  if (!mask.empty() && mask.find_first_not_of('#') == std::string::npos) {
    // Every keystroke is checked whole: a non-digit, or a digit past the last position, is
    // refused and the field stays as it was.
    const QString digits = QStringLiteral("[0-9]{0,%1}").arg(mask.size());
    setInputMask(QString());
    setValidator(new QRegularExpressionValidator(QRegularExpression(digits), this));
    QString kept;
    for (QChar ch : text())
      if (ch >= QChar('0') && ch <= QChar('9') && kept.size() < static_cast<qsizetype>(mask.size()))
        kept += ch;
    if (kept != text()) {
      QLineEdit::setText(kept);
      setCursorPosition(static_cast<int>(kept.size()));
    }
    return;
  }
  QString qt;
  // '#' admits one digit and may stay empty: Qt's '0'.
  for (char ch : mask) qt += (ch == '#') ? QChar('0') : QChar(ch);
  setValidator(nullptr);
  setInputMask(qt);
  setCursorPosition(cursor);
}

// ---------------------------------------------------------------------------------------------
// MultilineEditField

MultilineEditField::MultilineEditField(Window* window, std::string name, QWidget* parent)
    : QPlainTextEdit(parent), Control(window, Kind::EditField, std::move(name)) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { raiseEvent(Event::TextChange); });
}

bool MultilineEditField::accepts(Event e) const {
  return Control::accepts(e) || e == Event::TextChange;
}

namespace {

// Laying out one line costs more than its length allows once it runs to hundreds of thousands
// of characters without a break (seconds for 256 KiB). Longer lines are shown as lines of at
// most this many characters, cut after a blank where there is one.
constexpr qsizetype kLongestShownLine = 2000;

QString withLongLinesCut(const QString& text) {
  QString out;
  qsizetype lineStart = 0;
  qsizetype i = 0;
  bool cut = false;
  out.reserve(text.size() + text.size() / kLongestShownLine + 1);
  while (i < text.size()) {
    const qsizetype end = text.indexOf(QChar('\n'), i);
    const qsizetype lineEnd = end < 0 ? text.size() : end;
    lineStart = i;
    while (lineEnd - lineStart > kLongestShownLine) {
      qsizetype at = lineStart + kLongestShownLine;
      for (qsizetype j = at; j > lineStart + kLongestShownLine / 2; --j)
        if (text[j - 1].isSpace()) {
          at = j;
          break;
        }
      out += QStringView(text).mid(lineStart, at - lineStart);
      out += QChar('\n');
      cut = true;
      lineStart = at;
    }
    out += QStringView(text).mid(lineStart, lineEnd - lineStart);
    if (end < 0) break;
    out += QChar('\n');
    i = end + 1;
  }
  return cut ? out : text;
}

}  // namespace

QString MultilineEditField::text() const {
  // The text as it was set while it is shown unchanged, without the cuts of its long lines.
  QString t = !uncut_.isNull() && toPlainText() == shownCut_ ? uncut_ : toPlainText();
  t.replace(QChar('\n'), QChar(0x0D));
  return t;
}

void MultilineEditField::setText(const QString& t) {
  const QString shown = fromDesignText(t.toStdString());
  if (shown == text().replace(QChar(0x0D), QChar('\n'))) return;
  const QString cut = withLongLinesCut(shown);
  uncut_ = cut.size() == shown.size() ? QString() : shown;
  shownCut_ = uncut_.isNull() ? QString() : cut;
  setPlainText(cut);  // the first lines in view, the cursor before the first character
}

Rgb MultilineEditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }

void MultilineEditField::setTextColour(Rgb c) {
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Text, toQColor(c));
  p.setColor(QPalette::Inactive, QPalette::Text, toQColor(c));
  setPalette(p);
}

Rgb MultilineEditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }

void MultilineEditField::setBackColour(Rgb c) {
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Base, toQColor(c));
  p.setColor(QPalette::Inactive, QPalette::Base, toQColor(c));
  setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// StaticText

StaticText::StaticText(Window* window, std::string name, QWidget* parent)
    : QLabel(parent), Control(window, Kind::StaticText, std::move(name)) {
  setTextFormat(Qt::PlainText);
}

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

void StaticText::fitText() {
  fitPending_ = false;
  const QRect box = contentsRect();
  bool own = false;
  int height = 0;  // of the text laid out over the whole width
  if (wordWrap() && box.width() > 0) {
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
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    QTextLayout layout;
    overflow = height > box.height() ? layOut(layout, box.width() - barWidth) - box.height() : 0;
    scroll_->setGeometry(box.right() + 1 - barWidth, box.top(), barWidth, box.height());
    scroll_->setRange(0, std::max(overflow, 0));
    scroll_->setPageStep(box.height());
    scroll_->setSingleStep(fontMetrics().lineSpacing());
    scroll_->setValue(0);
  }
  if (scroll_) scroll_->setVisible(overflow > 0);
  update();
}

ShownText StaticText::shownText() const {
  const QString t = QLabel::text();
  if (wordWrap() || t.contains(QChar('\n'))) return {t, font(), false};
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
    // As the label draws a text that fits, in the smaller font or with the cut.
    QPainter p(this);
    drawFrame(&p);
    const int m = margin();
    p.setFont(shown.font);
    style()->drawItemText(&p, contentsRect().adjusted(m, m, -m, -m),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown.text, foregroundRole());
    return;
  }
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

void StaticText::wheelEvent(QWheelEvent* e) {
  if (scroll_ && scroll_->isVisible()) {
    QApplication::sendEvent(scroll_, e);
    return;
  }
  QLabel::wheelEvent(e);
}

Rgb StaticText::textColour() const { return toRgb(palette().color(QPalette::WindowText)); }

void StaticText::setTextColour(Rgb c) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, toQColor(c));
  setPalette(p);
}

// ---------------------------------------------------------------------------------------------
// Buttons

PushButton::PushButton(Window* window, std::string name, QWidget* parent, Kind kind)
    : QPushButton(parent), Control(window, kind, std::move(name)) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool PushButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void PushButton::setCaption(const QString& c) {
  caption_ = c;
  QPushButton::setText(captionText(c));
}

BevelButton::BevelButton(Window* window, std::string name, QWidget* parent)
    : PushButton(window, std::move(name), parent, Kind::BevelButton) {
  setFocusPolicy(Qt::NoFocus);
}

CheckBox::CheckBox(Window* window, std::string name, QWidget* parent)
    : QCheckBox(parent), Control(window, Kind::CheckBox, std::move(name)) {
  connect(this, &QCheckBox::toggled, this, [this] { raiseEvent(Event::Action); });
}

bool CheckBox::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void CheckBox::setCaption(const QString& c) {
  caption_ = c;
  QCheckBox::setText(captionText(c));
}

RadioButton::RadioButton(Window* window, std::string name, QWidget* parent)
    : QRadioButton(parent), Control(window, Kind::RadioButton, std::move(name)) {
  setAutoExclusive(false);
  connect(this, &QRadioButton::clicked, this, [this] { raiseEvent(Event::Action); });
}

bool RadioButton::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void RadioButton::nextCheckState() { setChecked(true); }

void RadioButton::setCaption(const QString& c) {
  caption_ = c;
  QRadioButton::setText(captionText(c));
}

// ---------------------------------------------------------------------------------------------
// PopupMenu

PopupMenu::PopupMenu(Window* window, std::string name, QWidget* parent)
    : QComboBox(parent), Control(window, Kind::PopupMenu, std::move(name)) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { raiseEvent(Event::Change); });
}

bool PopupMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void PopupMenu::addRow(const QString& text) {
  // Qt selects row 0 when the first row arrives; adding a row leaves the selection alone.
  QSignalBlocker block(this);
  int before = currentIndex();
  addItem(text);
  if (currentIndex() != before) setCurrentIndex(before);
}

void PopupMenu::deleteAllRows() {
  int before = currentIndex();
  {
    QSignalBlocker block(this);
    clear();
  }
  if (before != -1) raiseEvent(Event::Change);
}

void PopupMenu::setListIndex(int index) {
  if (index < -1 || index >= count())
    throw std::out_of_range("popup menu " + name() + ": no row " + std::to_string(index));
  setCurrentIndex(index);
}

// ---------------------------------------------------------------------------------------------
// ListBox

// The cells of a list, column by column. A cell holds its text, or a number and the function
// that makes the text when the cell is painted or read.
class ListModel : public QAbstractTableModel {
 public:
  explicit ListModel(QObject* parent) : QAbstractTableModel(parent) { columns_.resize(1); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : rows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
  }

  QString text(int row, int column) const {
    const Cell& c = at(row, column);
    return c.make ? c.make(c.value) : c.text;
  }
  // One cell, with the change reported (an open editor on it shows the new text).
  void setText(int row, int column, const QString& t) {
    Cell& c = at(row, column);
    c.text = t;
    c.make = nullptr;
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
  }
  void setTexts(int column, const std::vector<QString>& texts, int firstRow) {
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      c.text = texts[i];
      c.make = nullptr;
    }
    written(column, firstRow, static_cast<int>(texts.size()));
  }
  void setValues(int column, const std::vector<double>& values, ListBox::CellText make,
                 int firstRow) {
    auto& cells = columns_[static_cast<std::size_t>(column)].cells;
    for (std::size_t i = 0; i < values.size(); ++i) {
      Cell& c = cells[static_cast<std::size_t>(firstRow) + i];
      if (!c.text.isNull()) c.text = QString();
      c.value = values[i];
      c.make = make;
    }
    written(column, firstRow, static_cast<int>(values.size()));
  }
  // Texts the user pasted: each cell becomes editable; one change for the whole block.
  struct Fill {
    int row, column;
    QString text;
  };
  void fill(const std::vector<Fill>& cells) {
    if (cells.empty()) return;
    int top = rows_, bottom = -1, left = columnCount(), right = -1;
    for (const Fill& f : cells) {
      Cell& c = at(f.row, f.column);
      c.text = f.text;
      c.make = nullptr;
      c.editable = true;
      top = std::min(top, f.row);
      bottom = std::max(bottom, f.row);
      left = std::min(left, f.column);
      right = std::max(right, f.column);
    }
    emit dataChanged(index(top, left), index(bottom, right), {Qt::DisplayRole, Qt::EditRole});
  }
  bool editable(int row, int column) const { return at(row, column).editable; }
  void setEditable(int row, int column, bool on) { at(row, column).editable = on; }

  QString heading(int column) const { return columns_[static_cast<std::size_t>(column)].heading; }
  void setHeading(int column, const QString& t) {
    columns_[static_cast<std::size_t>(column)].heading = t;
    emit headerDataChanged(Qt::Horizontal, column, column);
  }

  void setColumnCount(int n) {
    const int now = columnCount();
    if (n > now) {
      beginInsertColumns(QModelIndex(), now, n - 1);
      columns_.resize(static_cast<std::size_t>(n));
      for (int c = now; c < n; ++c)
        columns_[static_cast<std::size_t>(c)].cells.resize(static_cast<std::size_t>(rows_));
      endInsertColumns();
    } else if (n < now) {
      beginRemoveColumns(QModelIndex(), n, now - 1);
      columns_.resize(static_cast<std::size_t>(n));
      endRemoveColumns();
    }
  }
  void appendRows(const std::vector<QString>& column0Texts) {
    const int n = static_cast<int>(column0Texts.size());
    beginInsertRows(QModelIndex(), rows_, rows_ + n - 1);
    for (Column& col : columns_) col.cells.resize(static_cast<std::size_t>(rows_ + n));
    for (int r = 0; r < n; ++r)
      columns_[0].cells[static_cast<std::size_t>(rows_ + r)].text =
          column0Texts[static_cast<std::size_t>(r)];
    rows_ += n;
    endInsertRows();
  }
  void removeAllRows() {
    if (rows_ == 0) return;
    beginRemoveRows(QModelIndex(), 0, rows_ - 1);
    for (Column& col : columns_) col.cells.clear();
    rows_ = 0;
    endRemoveRows();
  }

  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return text(i.row(), i.column());
  }
  bool setData(const QModelIndex& i, const QVariant& v, int role) override {
    if (!i.isValid() || role != Qt::EditRole) return false;
    setText(i.row(), i.column(), v.toString());
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(i.row(), i.column())) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return heading(section);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
  }

 private:
  struct Cell {
    QString text;
    double value = 0.0;
    ListBox::CellText make = nullptr;
    bool editable = false;
  };
  struct Column {
    QString heading;
    std::vector<Cell> cells;
  };
  Cell& at(int row, int column) {
    return columns_[static_cast<std::size_t>(column)].cells[static_cast<std::size_t>(row)];
  }
  const Cell& at(int row, int column) const {
    return columns_[static_cast<std::size_t>(column)].cells[static_cast<std::size_t>(row)];
  }
  // One change for a run of cells: the view repaints what of it is in view.
  void written(int column, int firstRow, int count) {
    if (count > 0)
      emit dataChanged(index(firstRow, column), index(firstRow + count - 1, column),
                       {Qt::DisplayRole, Qt::EditRole});
  }

  std::vector<Column> columns_;
  int rows_ = 0;
};

namespace {

double luminance(const QColor& c) {
  auto channel = [](double v) {
    v /= 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A translucent colour as it shows over an opaque one.
QColor over(const QColor& top, const QColor& under) {
  const double a = top.alphaF();
  auto mix = [a](int t, int u) { return static_cast<int>(std::lround(t * a + u * (1.0 - a))); };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                mix(top.blue(), under.blue()));
}

// Paints cells through the list's "CellBackgroundPaint" and edits them with a line editor whose
// keystrokes are the user's edits ("CellTextChange"); Return or Enter ends the edit
// ("CellAction").
class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(ListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->setClipRect(r);
    p->translate(r.topLeft());
    bool handled =
        list_->paintCellBackground(*p, index.row(), index.column(), r.width(), r.height());
    p->restore();
    QColor textColour = option.palette.color(QPalette::Text);
    if (!handled) {
      const bool painted = list_->bound(Event::CellBackgroundPaint);
      if (!painted) p->fillRect(r, option.palette.color(QPalette::Base));
      if (selected) {
        // The row's own colours show through a painted row's highlight. The text takes the
        // palette's text colour that reads best on the highlight as it shows.
        QColor hl = option.palette.color(QPalette::Highlight);
        if (painted) hl.setAlpha(110);
        p->fillRect(r, hl);
        const QColor shown = over(hl, option.palette.color(QPalette::Base));
        const QColor light = option.palette.color(QPalette::HighlightedText);
        if (contrast(light, shown) > contrast(textColour, shown)) textColour = light;
      }
    }
    p->save();
    p->setPen(textColour);
    p->setFont(option.font);
    QRect textRect = r.adjusted(3, 0, -3, 0);
    QString t = index.data(Qt::DisplayRole).toString();
    // A text wider than its cell shows its start; a number shows whole.
    if (holdsNumbers(t)) {
      const ShownText shown = fitNumbers(t, option.font, textRect.width(), Room::Label);
      p->setFont(shown.font);
      t = shown.text;
    } else {
      t = option.fontMetrics.elidedText(t, Qt::ElideRight, textRect.width());
    }
    p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, t);
    p->restore();
    // The current cell of a list with the focus, where typing goes.
    if (option.state & QStyle::State_HasFocus) {
      p->save();
      p->setPen(QPen(option.palette.color(QPalette::Highlight).darker(150), 2));
      p->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
      p->restore();
    }
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    const int row = index.row(), column = index.column();
    e->setProperty("cellRow", row);
    e->setProperty("cellColumn", column);
    // What Escape gives the cell back.
    e->setProperty("cellBefore", index.data(Qt::EditRole).toString());
    connect(e, &QLineEdit::textEdited, list_, [this, row, column](const QString& t) {
      // Lines or tabs that came in by another way than the Paste key (the Edit menu, the
      // mouse's selection paste, a drop) fill cells as a paste does.
      if (t.contains(QChar('\n')) || t.contains(QChar('\r')) || t.contains(QChar('\t')))
        list_->fillCells(row, column, t);
      else
        list_->userEditedCell(row, column, t);
    });
    return e;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    QString t = index.data(Qt::EditRole).toString();
    if (e->text() != t) e->setText(t);  // the user's own keystrokes come back unchanged
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    auto* e = static_cast<QLineEdit*>(editor);
    if (model->data(index, Qt::EditRole).toString() != e->text())
      model->setData(index, e->text(), Qt::EditRole);
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override {
    auto* editor = qobject_cast<QLineEdit*>(obj);
    if (editor && ev->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(ev);
      const int row = obj->property("cellRow").toInt(),
                column = obj->property("cellColumn").toInt();
      if (k->matches(QKeySequence::Paste)) {
        list_->pasteIntoEditor(*editor, row, column, platform::clipboardText());
        return true;
      }
      const bool plain = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
          // The cell already holds the typed text. The editor closes now, not a moment later as
          // Qt would have it: the "CellAction" handler, or any write before the events run, may
          // empty the list, and a late close would then look for an editor that has gone.
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->userFinishedCell(row, column);
          list_->moveToNextRow(row, column);
          return true;
        case Qt::Key_Escape: {
          const QString before = obj->property("cellBefore").toString();
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->cancelCellEdit(row, column, before);
          return true;
        }
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
          if (!plain) break;
          emit commitData(editor);
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          list_->leaveList(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
          return true;
        default:
          break;
      }
    }
    return QStyledItemDelegate::eventFilter(obj, ev);
  }

 private:
  ListBox* list_;
};

}  // namespace

ListBox::ListBox(Window* window, std::string name, QWidget* parent)
    : QTableView(parent),
      Control(window, Kind::ListBox, std::move(name)),
      model_(new ListModel(this)) {
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  verticalHeader()->hide();
  horizontalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsClickable(false);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A press on the heading row counts as a press in the list.
  horizontalHeader()->viewport()->installEventFilter(this);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setShowGrid(false);
  setAlternatingRowColors(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTabKeyNavigation(false);
}

bool ListBox::accepts(Event e) const {
  switch (e) {
    case Event::MouseDown:
    case Event::CellClick:
    case Event::CellTextChange:
    case Event::CellAction:
    case Event::CellBackgroundPaint:
      return true;
    default:
      return Control::accepts(e);
  }
}

void ListBox::bind(const Binding& b) {
  Control::bind(b);
  if (b.event == Event::CellBackgroundPaint) viewport()->update();
}

int ListBox::columnCount() const { return model_->columnCount(); }

int ListBox::rowCount() const { return model_->rowCount(); }

void ListBox::setColumnCount(int n) {
  model_->setColumnCount(std::max(n, 1));
  applyWidths();
}

void ListBox::setColumnWidths(const QString& widths) {
  widths_ = widths;
  applyWidths();
}

// Also runs when the vertical scroll bar comes or goes (the viewport's size changes).
void ListBox::resizeEvent(QResizeEvent* e) {
  QTableView::resizeEvent(e);
  applyWidths();
}

void ListBox::updateGeometries() {
  QTableView::updateGeometries();
  // Nothing to scroll sideways: the first columns, with the row labels, are always in view.
  horizontalScrollBar()->setRange(0, 0);
}

void ListBox::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
  horizontalScrollBar()->setValue(0);
}

void ListBox::applyWidths() {
  const int n = columnCount();
  // The width in view: without the vertical scroll bar while it shows.
  int total = contentsRect().width();
  if (verticalScrollBar()->isVisibleTo(this)) total -= verticalScrollBar()->width();
  total = std::max(0, total);
  const QStringList parts =
      splitAt(widths_, [](QChar c) { return c == QChar(' ') || c == QChar(','); });
  std::vector<int> w(n, -1);
  int used = 0, stars = 0;
  for (int c = 0; c < n; ++c) {
    if (c >= parts.size() || parts[c] == "*") {
      ++stars;
      continue;
    }
    const QString& p = parts[c];
    if (p.endsWith('%'))
      w[c] = total * p.chopped(1).toInt() / 100;
    else
      w[c] = p.toInt();
    used += w[c];
  }
  const int rest = std::max(0, total - used);
  for (int c = 0; c < n; ++c)
    if (w[c] < 0) w[c] = stars > 0 ? rest / stars : 0;
  // The list never scrolls sideways, so a last column reaching past the width in view (the
  // vertical scroll bar showing) gives up what would hide under the bar.
  if (n >= 2 && used > total) {
    const int before = std::accumulate(w.begin(), w.end() - 1, 0);
    if (before < total) w[n - 1] = std::min(w[n - 1], total - before);
  }
  for (int c = 0; c < n; ++c)
    if (horizontalHeader()->sectionSize(c) != w[c]) horizontalHeader()->resizeSection(c, w[c]);
}

bool ListBox::hasHeading() const { return !horizontalHeader()->isHidden(); }

void ListBox::setHasHeading(bool on) { horizontalHeader()->setVisible(on); }

QString ListBox::heading(int column) const {
  if (column < 0 || column >= columnCount()) return QString();
  return model_->heading(column);
}

void ListBox::setHeading(int column, const QString& text) {
  if (column >= columnCount()) setColumnCount(column + 1);
  model_->setHeading(column, text);
}

void ListBox::checkCell(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
    throw std::out_of_range("list " + name() + ": no cell " + std::to_string(row) + ", " +
                            std::to_string(column));
}

void ListBox::addRow(const QString& firstCell) { model_->appendRows({firstCell}); }

void ListBox::addRows(const std::vector<QString>& column0Texts) {
  if (column0Texts.empty()) return;
  model_->appendRows(column0Texts);
}

void ListBox::closeCellEditor() {
  // Closed before its row goes: a focus change or a pending close would otherwise reach an
  // editor the list no longer has.
  if (QWidget* editor = indexWidget(currentIndex()))
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ListBox::deleteAllRows() {
  closeCellEditor();
  model_->removeAllRows();
}

int ListBox::selectedRow() const {
  const auto rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ListBox::setSelectedRow(int row) {
  if (row < 0)
    clearSelection();
  else
    selectRow(row);
}

QString ListBox::cell(int row, int column) const {
  checkCell(row, column);
  return model_->text(row, column);
}

void ListBox::setCell(int row, int column, const QString& text) {
  checkCell(row, column);
  model_->setText(row, column, text);
}

void ListBox::setColumnCells(int column, const std::vector<QString>& texts, int firstRow) {
  if (texts.empty()) return;
  checkCell(firstRow, column);
  checkCell(firstRow + static_cast<int>(texts.size()) - 1, column);
  model_->setTexts(column, texts, firstRow);
}

void ListBox::setColumnValues(int column, const std::vector<double>& values, CellText text,
                              int firstRow) {
  if (values.empty()) return;
  checkCell(firstRow, column);
  checkCell(firstRow + static_cast<int>(values.size()) - 1, column);
  model_->setValues(column, values, text, firstRow);
}

bool ListBox::cellEditable(int row, int column) const {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
  return model_->editable(row, column);
}

void ListBox::setCellEditable(int row, int column, bool editable) {
  checkCell(row, column);
  model_->setEditable(row, column, editable);
}

void ListBox::editCell(int row, int column) {
  setCellEditable(row, column, true);
  const QModelIndex index = model_->index(row, column);
  selectRow(row);
  setCurrentIndex(index);
  edit(index);
}

bool ListBox::editing() const { return state() == QAbstractItemView::EditingState; }

namespace {

// A paste's text without one line break at its end: a copied column ends in one.
QStringView withoutTrailingBreak(QStringView t) {
  if (t.endsWith(u"\r\n")) return t.chopped(2);
  if (t.endsWith(u'\n') || t.endsWith(u'\r')) return t.chopped(1);
  return t;
}

bool fillsCells(QStringView t) {
  return t.contains(u'\n') || t.contains(u'\r') || t.contains(u'\t');
}

// Calls f(line) for each line of a text; "\r\n", "\n" and "\r" end a line.
template <class F>
void forEachLine(QStringView t, F f) {
  qsizetype pos = 0;
  for (;;) {
    qsizetype end = pos;
    while (end < t.size() && t[end] != u'\n' && t[end] != u'\r') ++end;
    f(t.mid(pos, end - pos));
    if (end >= t.size()) return;
    pos = end + (t[end] == u'\r' && end + 1 < t.size() && t[end + 1] == u'\n' ? 2 : 1);
  }
}

int lineCount(QStringView t) {
  int n = 0;
  forEachLine(t, [&n](QStringView) { ++n; });
  return n;
}

// What the user is told of a paste that did not all fit.
QString leftOutMessage(int lines, int linesLeft, int valuesLeft) {
  QStringList says;
  if (linesLeft > 0 && linesLeft == lines)
    says << QStringLiteral(
                "None of the %1 pasted lines fit: the list has no rows. Create rows "
                "first, then paste again.")
                .arg(lines);
  else if (linesLeft == 1)
    says << QStringLiteral(
                "The last of the %1 pasted lines did not fit: the list has no more "
                "rows. Create more rows first, then paste that line again.")
                .arg(lines);
  else if (linesLeft > 1)
    says << QStringLiteral(
                "The last %1 of the %2 pasted lines did not fit: the list has no "
                "more rows. Create more rows first, then paste those lines again.")
                .arg(linesLeft)
                .arg(lines);
  if (valuesLeft == 1)
    says << QStringLiteral("1 value after a tab had no column left to go to and was not pasted.");
  else if (valuesLeft > 1)
    says << QStringLiteral(
                "%1 values after a tab had no column left to go to and were not "
                "pasted.")
                .arg(valuesLeft);
  return says.join(QChar(' '));
}

}  // namespace

void ListBox::setEntryColumns(std::vector<int> columns) {
  std::sort(columns.begin(), columns.end());
  entryColumns_ = std::move(columns);
}

int ListBox::firstEntryColumn() const {
  for (int c : entryColumns_)
    if (c >= 0 && c < columnCount()) return c;
  return 0;
}

QLineEdit* ListBox::openEditor() const {
  return qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
}

bool ListBox::openCurrentCell() {
  if (editing()) return openEditor() != nullptr;
  const QModelIndex cur = currentIndex();
  if (!cur.isValid()) return false;
  if (armed())
    if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
      const QRect r = visualRect(cur);
      (*h)(owner(), cur.row(), cur.column(), r.width() / 2, r.height() / 2);
      return editing() && openEditor() != nullptr;
    }
  if (cellEditable(cur.row(), cur.column())) editCell(cur.row(), cur.column());
  return editing() && openEditor() != nullptr;
}

void ListBox::pasteText(const QString& text) {
  if (text.isEmpty()) return;
  if (rowCount() == 0) {
    const int lines = lineCount(withoutTrailingBreak(text));
    messageBox(leftOutMessage(lines, lines, 0));
    return;
  }
  if (!currentIndex().isValid())
    selectionModel()->setCurrentIndex(model_->index(0, firstEntryColumn()),
                                      QItemSelectionModel::NoUpdate);
  if (!openCurrentCell()) return;
  const QModelIndex cur = currentIndex();
  pasteIntoEditor(*openEditor(), cur.row(), cur.column(), text);
}

void ListBox::pasteIntoEditor(QLineEdit& editor, int row, int column, const QString& text) {
  const QStringView t = withoutTrailingBreak(text);
  if (!fillsCells(t)) {
    editor.insert(t.toString());
    return;
  }
  QString whole = editor.text();
  const int at = editor.hasSelectedText() ? editor.selectionStart() : editor.cursorPosition();
  whole.replace(at, editor.hasSelectedText() ? editor.selectionLength() : 0, t.toString());
  fillCells(row, column, whole);
}

void ListBox::fillCells(int row, int column, const QString& text) {
  checkCell(row, column);
  if (QWidget* editor = indexWidget(model_->index(row, column)))
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  closeCellEditor();
  std::vector<int> columns{column};
  for (int c = column + 1; c < columnCount(); ++c)
    if (entryColumns_.empty() || std::binary_search(entryColumns_.begin(), entryColumns_.end(), c))
      columns.push_back(c);

  std::vector<ListModel::Fill> cells;
  int lines = 0, linesLeft = 0, valuesLeft = 0;
  const int rows = rowCount();
  forEachLine(withoutTrailingBreak(text), [&](QStringView line) {
    const int r = row + lines++;
    if (r >= rows) {
      ++linesLeft;
      return;
    }
    std::size_t field = 0;
    for (QStringView value : line.split(u'\t')) {
      if (field < columns.size())
        cells.push_back({r, columns[field], value.toString()});
      else
        ++valuesLeft;
      ++field;
    }
  });
  model_->fill(cells);

  // Every cell is in before the first event, so each event sees the whole paste.
  struct Following {
    bool& flag;
    ~Following() { flag = false; }
  } following{editsFollow_};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ListModel::Fill& f = cells[i];
    if (f.row >= rowCount()) break;  // a handler took the rows away
    editsFollow_ = i + 1 < cells.size();
    selectionModel()->select(model_->index(f.row, f.column),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    raiseCellTextChange(f.row, f.column);
  }
  editsFollow_ = false;
  if (!cells.empty() && cells.back().row < rowCount())
    setCurrentIndex(model_->index(cells.back().row, cells.back().column));
  if (linesLeft > 0 || valuesLeft > 0) messageBox(leftOutMessage(lines, linesLeft, valuesLeft));
}

void ListBox::cancelCellEdit(int row, int column, const QString& before) {
  if (row >= rowCount() || column >= columnCount()) return;
  if (model_->text(row, column) != before) userEditedCell(row, column, before);
}

void ListBox::moveToNextRow(int row, int column) {
  if (row + 1 < rowCount() && column < columnCount())
    setCurrentIndex(model_->index(row + 1, column));
}

void ListBox::leaveList(bool forward) { focusNextPrevChild(forward); }

bool ListBox::event(QEvent* e) {
  // The Paste key is the list's own while it has the focus, not the menu's shortcut.
  if (e->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(e)->matches(QKeySequence::Paste)) {
    e->accept();
    return true;
  }
  return QTableView::event(e);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste)) {
    pasteText(clipboardText());
    return;
  }
  const QModelIndex cur = currentIndex();
  if (cur.isValid() && !editing()) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      moveToNextRow(cur.row(), cur.column());
      return;
    }
    const QString typed = e->text();
    const bool character =
        !typed.isEmpty() && typed.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (character) {
      if (openCurrentCell()) QCoreApplication::sendEvent(openEditor(), e);
      return;
    }
  }
  QTableView::keyPressEvent(e);
}

void ListBox::focusInEvent(QFocusEvent* e) {
  // Coming in by the keyboard, the first value cell is the current one.
  if (!currentIndex().isValid() && rowCount() > 0 && e->reason() != Qt::MouseFocusReason)
    selectionModel()->setCurrentIndex(model_->index(0, firstEntryColumn()),
                                      QItemSelectionModel::NoUpdate);
  QTableView::focusInEvent(e);
}

bool ListBox::paintCellBackground(QPainter& p, int row, int column, int width, int height) {
  if (!armed()) return false;
  if (auto* h = handler<CellPaintHandler>(Event::CellBackgroundPaint))
    return (*h)(owner(), p, row, column, width, height);
  return false;
}

void ListBox::userEditedCell(int row, int column, const QString& text) {
  if (row >= rowCount() || column >= columnCount()) return;
  model_->setText(row, column, text);
  raiseCellTextChange(row, column);
}

void ListBox::raiseCellTextChange(int row, int column) {
  if (!armed()) return;
  if (auto* h = handler<CellHandler>(Event::CellTextChange)) (*h)(owner(), row, column);
}

void ListBox::userFinishedCell(int row, int column) {
  if (!armed() || row >= rowCount()) return;
  if (auto* h = handler<CellHandler>(Event::CellAction)) (*h)(owner(), row, column);
}

bool ListBox::raiseMouseDown(const QPoint& inList) {
  if (!armed()) return false;
  if (auto* h = handler<MouseDownHandler>(Event::MouseDown))
    return (*h)(owner(), inList.x(), inList.y());
  return false;
}

bool ListBox::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && watched == horizontalHeader()->viewport()) {
    const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
    if (raiseMouseDown(horizontalHeader()->viewport()->mapTo(this, at))) return true;
  }
  return QTableView::eventFilter(watched, e);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
  const QPoint inViewport = e->position().toPoint();
  if (raiseMouseDown(viewport()->mapTo(this, inViewport))) return;
  QTableView::mousePressEvent(e);
  const QModelIndex index = indexAt(inViewport);
  if (!index.isValid() || !armed()) return;
  if (auto* h = handler<CellClickHandler>(Event::CellClick)) {
    const QRect r = visualRect(index);
    (*h)(owner(), index.row(), index.column(), inViewport.x() - r.x(), inViewport.y() - r.y());
  }
}

// ---------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::Canvas, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

bool Canvas::accepts(Event e) const {
  return Control::accepts(e) || e == Event::Paint || e == Event::MouseDown;
}

const QPixmap& Canvas::backdrop() const {
  if (pending_) {
    const PictureSource source = std::move(pending_);
    pending_ = nullptr;
    backdrop_ = source();
  }
  return backdrop_;
}

void Canvas::setBackdrop(const QPixmap& p) {
  pending_ = nullptr;
  backdrop_ = p;
  update();
}

void Canvas::setBackdrop(PictureSource source) {
  backdrop_ = QPixmap();
  pending_ = std::move(source);
  update();
}

void Canvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));  // erases the background
  if (!backdrop().isNull()) p.drawPixmap(0, 0, backdrop_);
  if (!armed()) return;
  if (auto* h = handler<PaintHandler>(Event::Paint)) (*h)(owner(), p);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  if (armed())
    if (auto* h = handler<MouseDownHandler>(Event::MouseDown)) {
      const QPoint at = e->position().toPoint();
      if ((*h)(owner(), at.x(), at.y())) return;
    }
  QWidget::mousePressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// Boxes

GroupBox::GroupBox(Window* window, std::string name, QWidget* parent)
    : QGroupBox(parent), Control(window, Kind::GroupBox, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

RoundRectangle::RoundRectangle(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::RoundRectangle, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

void RoundRectangle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal half = borderWidth_ / 2.0;
  QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
  p.setBrush(toQColor(fill_));
  if (borderWidth_ > 0)
    p.setPen(QPen(toQColor(border_), borderWidth_));
  else
    p.setPen(Qt::NoPen);
  p.drawRoundedRect(r, cornerW_ / 2.0, cornerH_ / 2.0);
}

// ---------------------------------------------------------------------------------------------
// TabPanel

TabPanel::TabPanel(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::TabPanel, std::move(name)), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  bar_->setUsesScrollButtons(false);
  bar_->setFocusPolicy(Qt::TabFocus);
  setFocusProxy(bar_);
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    showPage(i);
    raiseEvent(Event::Change);
  });
}

bool TabPanel::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void TabPanel::setTabs(const QStringList& names) {
  QSignalBlocker block(bar_);
  while (bar_->count() > 0) bar_->removeTab(0);
  for (QWidget* p : pages_) delete p;
  pages_.clear();
  for (const QString& n : names) {
    bar_->addTab(n);
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    pages_.push_back(page);
  }
  bar_->setCurrentIndex(names.isEmpty() ? -1 : 0);
  layoutPages();
  showPage(bar_->currentIndex());
}

void TabPanel::setTabFont(const QFont& f) {
  bar_->setFont(f);
  layoutPages();
}

int TabPanel::count() const { return bar_->count(); }
QString TabPanel::tabText(int index) const { return bar_->tabText(index); }
int TabPanel::value() const { return bar_->currentIndex(); }

void TabPanel::setValue(int v) {
  if (v < 0 || v >= count())
    throw std::out_of_range("tab panel " + name() + ": no page " + std::to_string(v));
  bar_->setCurrentIndex(v);
}

QWidget* TabPanel::page(int index) const {
  if (index < 0 || index >= static_cast<int>(pages_.size()))
    throw MissingObject("tab panel " + name() + ": no page " + std::to_string(index + 1));
  return pages_[index];
}

void TabPanel::showPage(int index) {
  for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == index);
}

void TabPanel::layoutPages() {
  const int barH = bar_->sizeHint().height();
  bar_->setGeometry(0, 0, std::min(width(), bar_->sizeHint().width()), barH);
  for (QWidget* p : pages_) p->setGeometry(0, barH, width(), std::max(0, height() - barH));
  update();
}

void TabPanel::resizeEvent(QResizeEvent*) { layoutPages(); }

void TabPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionTabWidgetFrame opt;
  opt.initFrom(this);
  const int barH = bar_->sizeHint().height();
  const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
  opt.rect = QRect(0, barH - overlap, width(), height() - barH + overlap);
  opt.shape = QTabBar::RoundedNorth;
  opt.tabBarSize = bar_->sizeHint();
  opt.tabBarRect = bar_->geometry();
  opt.selectedTabRect = bar_->tabRect(bar_->currentIndex());
  opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
}

// ---------------------------------------------------------------------------------------------
// PagePanel

PagePanel::PagePanel(Window* window, std::string name, QWidget* parent)
    : QWidget(parent), Control(window, Kind::PagePanel, std::move(name)) {
  setFocusPolicy(Qt::NoFocus);
}

bool PagePanel::accepts(Event e) const { return Control::accepts(e) || e == Event::Change; }

void PagePanel::setPageCount(int n) {
  while (static_cast<int>(pages_.size()) > n) {
    delete pages_.back();
    pages_.pop_back();
  }
  while (static_cast<int>(pages_.size()) < n) {
    auto* page = new QWidget(this);
    page->setObjectName(QString::fromStdString(name()) + "_page" +
                        QString::number(pages_.size() + 1));
    page->setGeometry(rect());
    pages_.push_back(page);
  }
  if (value_ >= n) value_ = 0;
  for (int i = 0; i < n; ++i) pages_[i]->setVisible(i == value_);
}

void PagePanel::setValue(int v) {
  if (v < 0 || v >= pageCount())
    throw std::out_of_range("page panel " + name() + ": no page " + std::to_string(v));
  if (v == value_) return;
  value_ = v;
  for (int i = 0; i < pageCount(); ++i) pages_[i]->setVisible(i == value_);
  raiseEvent(Event::Change);
}

QWidget* PagePanel::page(int index) const {
  if (index < 0 || index >= pageCount())
    throw MissingObject("page panel " + name() + ": no page " + std::to_string(index + 1));
  return pages_[index];
}

void PagePanel::resizeEvent(QResizeEvent*) {
  for (QWidget* p : pages_) p->setGeometry(rect());
}

// ---------------------------------------------------------------------------------------------
// ContextualMenu

ContextualMenu::ContextualMenu(Window* window, std::string name, QWidget* parent)
    : QMenu(parent), Control(window, Kind::ContextualMenu, std::move(name)) {}

bool ContextualMenu::accepts(Event e) const { return Control::accepts(e) || e == Event::Action; }

void ContextualMenu::addRow(const QString& text) { addAction(text); }

void ContextualMenu::addSeparatorRow() { addSeparator(); }

QStringList ContextualMenu::rowTexts() const {
  QStringList out;
  for (QAction* a : actions()) out << (a->isSeparator() ? QString() : a->text());
  return out;
}

void ContextualMenu::popupAt(const QPoint& globalPos) {
  QAction* chosen = exec(globalPos);
  if (chosen && !chosen->isSeparator()) choose(chosen->text());
}

void ContextualMenu::choose(const QString& rowText) {
  if (!armed()) return;
  if (auto* h = handler<RowActionHandler>(Event::Action)) (*h)(owner(), rowText);
}

}  // namespace platform
