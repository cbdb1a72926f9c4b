#include "platform/textfields.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/services.h"

namespace platform {

namespace {

// A text field's design colours (black on white unless the design says otherwise), each only
// where the field does not already show it.
template <class Field>
void applyFieldColours(Field& f, const Row& row) {
  if (const facts::Rgb c = row.textColor.value_or(facts::kBlack); !paletteShows(&f, QPalette::Text, c, false))
    f.setTextColour(c);
  if (const facts::Rgb c = row.backColor.value_or(facts::kWhite); !paletteShows(&f, QPalette::Base, c, false))
    f.setBackColour(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// EditField

EditField::EditField(Window* window, std::string name, QWidget* parent)
    : QLineEdit(parent), Control(window, Kind::EditField, std::move(name)) {
  // The line edit's own limit (32767 characters) stays: a longer paste keeps its start.
  connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

bool EditField::accepts(Event e) const { return Control::accepts(e) || e == Event::TextChange; }

void EditField::applyKindDesign(const Row& row) {
  setReadOnly(row.readOnly);
  applyFont(this, designFont(row));
  setAlignment(horizontal(row.align, Align::Left) | Qt::AlignVCenter);
  applyFieldColours(*this, row);
  setText(QString::fromStdString(row.text));
  if (!row.focusRing) setStyle(noFocusFrameStyle());
  if (row.editClass) setEditClass(row.editClass);
  // A row's own tab stop comes before its class's.
  setTabStop(this, row.tabStop.value_or(row.editClass ? row.editClass->tabStop : true));
}

void EditField::onTextChanged() {
  if (!armed()) return;
  if (editClass_ && editClass_->hook) editClass_->hook(*this);
  raiseEvent(Event::TextChange);
}

facts::Rgb EditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }
void EditField::setTextColour(facts::Rgb c) { setPaletteColour(this, QPalette::Text, c, false); }
facts::Rgb EditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }
void EditField::setBackColour(facts::Rgb c) { setPaletteColour(this, QPalette::Base, c, false); }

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
  // As the program wrote it (not edited since) or as the user left it (the focus elsewhere),
  // with the cursor or the selection where a write leaves them: the user's click or arrow key
  // makes it an ordinary field again, and so does typing while the focus is in it.
  const bool plain = echoMode() == Normal && inputMask().isEmpty();
  const bool untouched = !isModified() || !hasFocus();
  const bool asLeft =
      hasSelectedText() ? selectionLength() == t.size() : !hasFocus() || cursorPosition() == 0;
  if (!plain || !untouched || !asLeft || t.isEmpty()) return {t, font(), false};
  return fit_(t, font(), textRoom());
}

// Drawn as the line edit draws a text that fits, in the smaller font or rounded.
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

namespace {

template <class TextBox>
void copyBoxSelection(TextBox& text, bool cut) {
  QTextCursor selection = text.textCursor();
  if (!selection.hasSelection()) return;
  setClipboardText(selection.selection().toPlainText());
  if (cut && !text.isReadOnly()) selection.removeSelectedText();
}

}  // namespace

void copySelection(QPlainTextEdit& text, bool cut) { copyBoxSelection(text, cut); }

void copySelection(QTextEdit& text, bool cut) { copyBoxSelection(text, cut); }

void copySelection(QLineEdit& line, bool cut) {
  // A password is never copied, and a read-only field is not cut, as the line edit has it.
  if (!line.hasSelectedText() || line.echoMode() != QLineEdit::Normal) return;
  if (cut && line.isReadOnly()) return;
  setClipboardText(line.selectedText());
  if (cut) line.del();
}

namespace {

// An item of a line edit's standard menu: by its name where Qt gives one, else by its caption
// (without the shortcut that follows a tab), as the line edit translates it.
bool isStandardItem(const QAction& a, const char* name, const char* caption) {
  if (a.objectName() == QLatin1String(name)) return true;
  return a.text().section(QChar('\t'), 0, 0) == QCoreApplication::translate("QLineEdit", caption);
}

}  // namespace

void routeClipboardItems(QMenu& menu, QLineEdit& line, std::function<void()> paste) {
  for (QAction* a : menu.actions()) {
    std::function<void()> act;
    if (isStandardItem(*a, "edit-paste", "&Paste")) {
      act = paste;
      a->setEnabled(!line.isReadOnly() && !clipboardText().isEmpty());
    } else if (isStandardItem(*a, "edit-copy", "&Copy")) {
      act = [&line] { copySelection(line, false); };
    } else if (isStandardItem(*a, "edit-cut", "Cu&t")) {
      act = [&line] { copySelection(line, true); };
    }
    if (!act) continue;
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, &line, act);
  }
}

namespace {

// Ends the line edit's current undo step, so that a paste is a step of its own and not joined
// to the typing around it: a move of the cursor ends a step.
void endUndoStep(QLineEdit& line) {
  if (line.hasSelectedText()) return;  // replacing a selection starts a step of its own
  const int at = line.cursorPosition();
  const int aside = at > 0 ? at - 1 : at + 1;
  if (aside > line.text().size()) return;  // an empty field: no step to end
  line.setCursorPosition(aside);
  line.setCursorPosition(at);
}

}  // namespace

void EditField::pasteClipboard() {
  const QString pasted = clipboardText();
  if (isReadOnly() || pasteInOneStep(pasted)) return;
  if (pasted.isEmpty() && !hasSelectedText()) return;
  endUndoStep(*this);
  insert(pasted);
  endUndoStep(*this);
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
    if (e->matches(QKeySequence::Paste)) {
      pasteClipboard();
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
  if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
    copySelection(*this, e->matches(QKeySequence::Cut));
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void EditField::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Left for another control, not for a menu or another window: the text is read from its
  // start, sign and point in view. Coming back to the window, the user finds the cursor where
  // it was.
  if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
    setCursorPosition(0);
}

void EditField::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu();
  if (!menu) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Paste, Undo and Redo go the field's own way, a large paste included.
  routeClipboardItems(*menu, *this, [this] { pasteClipboard(); });
  for (QAction* a : menu->actions()) {
    std::function<void()> act;
    if (isStandardItem(*a, "edit-undo", "&Undo")) {
      act = [this] { undoEdit(); };
      a->setEnabled(!isReadOnly() && (isUndoAvailable() || undoPaste_));
    } else if (isStandardItem(*a, "edit-redo", "&Redo")) {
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

void MultilineEditField::applyKindDesign(const Row& row) {
  applyFont(this, designFont(row));
  setReadOnly(row.readOnly);
  // A read-only text passes Tab on; an editable one takes it as text.
  setTabChangesFocus(row.readOnly);
  setVerticalScrollBarPolicy(row.verticalScrollBar ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(row.horizontalScrollBar ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
  setLineWrapMode(row.horizontalScrollBar ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(horizontal(row.align, Align::Left));
  document()->setDefaultTextOption(option);
  applyFieldColours(*this, row);
  setText(QString::fromStdString(row.text));
  if (!row.focusRing) setStyle(noFocusFrameStyle());
  setTabStop(this, row.tabStop.value_or(true));
}

void MultilineEditField::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) insertPlainText(clipboardText());
  } else if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut)) {
    copySelection(*this, e->matches(QKeySequence::Cut));
  } else {
    QPlainTextEdit::keyPressEvent(e);
    return;
  }
  e->accept();
}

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

facts::Rgb MultilineEditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }
void MultilineEditField::setTextColour(facts::Rgb c) {
  setPaletteColour(this, QPalette::Text, c, false);
}
facts::Rgb MultilineEditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }
void MultilineEditField::setBackColour(facts::Rgb c) {
  setPaletteColour(this, QPalette::Base, c, false);
}

// ---------------------------------------------------------------------------------------------
// StaticText

StaticText::StaticText(Window* window, std::string name, QWidget* parent)
    : QLabel(parent), Control(window, Kind::StaticText, std::move(name)) {
  setTextFormat(Qt::PlainText);
}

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
  if (row.backColor) {
    setAutoFillBackground(true);
    setPaletteColour(this, QPalette::Window, *row.backColor, true);
  }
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

namespace {

// Whether a text breaks into lines at its blanks within a box, in a font: as a label draws it.
bool fitsAsWords(const QString& text, const QFont& font, QSize box) {
  const QRect drawn =
      QFontMetrics(font).boundingRect(QRect(QPoint(0, 0), box), Qt::TextWordWrap, text);
  return drawn.width() <= box.width() && drawn.height() <= box.height();
}

// How a text of several lines holding numbers (a verdict) that does not fit its box as words is
// drawn: in a smaller size down to kSmallestNumberPixels, and past that with its numbers rounded
// to fewer digits, in exponent form where a spreadsheet would use it, as fitNumbers draws one
// line; its words stay whole. Not fitted (it scrolls) when even that does not fit.
ShownText fitWrapped(const QString& text, const QFont& font, QSize box) {
  const ShownText asItIs{text, font, false};
  if (text.size() > kLongestLaidOutText || fitsAsWords(text, font, box) ||
      std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
    return asItIs;
  QFont smaller = font;
  const int size = QFontInfo(font).pixelSize();
  for (int px = size - 1; px >= kSmallestNumberPixels; --px) {
    smaller.setPixelSize(px);
    if (fitsAsWords(text, smaller, box)) return {text, smaller, true};
  }
  smaller.setPixelSize(std::min(size, kSmallestNumberPixels));
  // Rounded to fit the room of the box's lines as one line, the widest room whose rounding
  // breaks into the box found by halving; a room too small leaves no digit of each number.
  const auto rounded = [&](int room) -> std::optional<QString> {
    QString t = fitNumbers(text, smaller, room, Room::Label).text;
    if (t.contains(QChar(0x2026)) || !fitsAsWords(t, smaller, box)) return std::nullopt;
    return t;
  };
  int fits = 0,
      fails = std::max(1, box.height() / QFontMetrics(smaller).lineSpacing()) * box.width() + 1;
  std::optional<QString> best;
  while (fails - fits > 1) {
    const int room = fits + (fails - fits) / 2;
    if (auto t = rounded(room)) {
      best = std::move(t);
      fits = room;
    } else {
      fails = room;
    }
  }
  return best ? ShownText{*best, smaller, true} : asItIs;
}

}  // namespace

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

facts::Rgb StaticText::textColour() const { return toRgb(palette().color(QPalette::WindowText)); }

void StaticText::setTextColour(facts::Rgb c) {
  setPaletteColour(this, QPalette::WindowText, c, true);
}

}  // namespace platform
