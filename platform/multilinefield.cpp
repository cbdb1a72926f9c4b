/*
 * Implements the multiline edit field: a QPlainTextEdit that is also a Control and raises
 * "TextChange" on every text change. A design row sets its font, read-only state, scroll bars,
 * wrapping, alignment, colours and text. Text is shown with '\n' line ends and reported with CR
 * (0x0D). Long lines are cut for display, and the uncut text is kept and returned while the shown
 * text stays unchanged.
 */
#include "platform/textfields.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/clipboardmenu.h"
#include "platform/fieldcolours.h"
#include "platform/services.h"

namespace platform {

// ---------------------------------------------------------------------------------------------
// MultilineEditField

MultilineEditField::MultilineEditField(Window* window, std::string name, QWidget* parent)
    : QPlainTextEdit(parent), Control(window, Kind::EditField, std::move(name)) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // setPlainText emits this too, so setText raises "TextChange" whenever it changes the text.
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
  // With a horizontal scroll bar, lines are not wrapped, so long lines reach the bar.
  setLineWrapMode(row.horizontalScrollBar ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  // Alignment is set through the document's default option, so it also covers text set later.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(horizontal(row.align, Align::Left));
  document()->setDefaultTextOption(option);
  applyFieldColours(*this, row);
  setText(QString::fromStdString(row.text));
  if (!row.focusRing) setStyle(noFocusFrameStyle());
  setTabStop(this, row.tabStop.value_or(true));
}

void MultilineEditField::keyPressEvent(QKeyEvent* e) {
  // Paste, copy and cut go through the clipboard services rather than Qt's own. Paste inserts
  // plain text and is ignored when read-only. The event is accepted so that it goes no further.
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
  // An unchanged text is not set again, so it raises no "TextChange" and keeps the cursor and
  // scroll position.
  if (shown == text().replace(QChar(0x0D), QChar('\n'))) return;
  const QString cut = withLongLinesCut(shown);
  // The uncut text is kept only when cutting changed the length.
  uncut_ = cut.size() == shown.size() ? QString() : shown;
  shownCut_ = uncut_.isNull() ? QString() : cut;
  setPlainText(cut);  // the first lines in view, the cursor before the first character
}

facts::Rgb MultilineEditField::textColour() const { return toRgb(palette().color(QPalette::Text)); }
void MultilineEditField::setTextColour(facts::Rgb c) {
  // Colours live in the palette: Text for the characters, Base for the background.
  setPaletteColour(this, QPalette::Text, c, false);
}
facts::Rgb MultilineEditField::backColour() const { return toRgb(palette().color(QPalette::Base)); }
void MultilineEditField::setBackColour(facts::Rgb c) {
  setPaletteColour(this, QPalette::Base, c, false);
}

}  // namespace platform
