// The text controls: single- and multi-line edit fields and static texts.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <functional>
#include <optional>
#include <string>

#include "platform/clipboardmenu.h"
#include "platform/control.h"
#include "platform/textfit.h"

class QContextMenuEvent;
class QMenu;
class QScrollBar;
class QTextLayout;

namespace platform {

class EditField : public QLineEdit, public Control {
  Q_OBJECT
 public:
  EditField(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // A text written from code shows from its first character, so a long result shows its sign
  // and leading digits (and a number too wide for the field is drawn whole, see shownText); a
  // field the user is typing in keeps the user's cursor, until the focus leaves it: then it too
  // shows its start. Writing the text the field already
  // holds changes nothing, the cursor included.
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }
  std::string textUtf8() const { return text().toStdString(); }

  facts::Rgb textColour() const;
  void setTextColour(facts::Rgb c);
  facts::Rgb backColour() const;
  void setBackColour(facts::Rgb c);

  // A field's mask: '#' an optional digit; other characters as Qt's input mask takes them.
  // A mask of '#' alone admits digits only, at most one per '#', with ordinary insert editing
  // (no placeholder positions); text already in the field keeps its digits.
  // Setting the mask it already has changes nothing (the cursor stays where it is).
  void setMask(const std::string& mask);
  const std::string& mask() const { return mask_; }

  // The edit field class ("" for a plain field) whose hook handles this field's text changes.
  void setEditClass(const EditClass* cls) { editClass_ = cls; }
  std::string editClass() const { return editClass_ ? editClass_->name : std::string(); }

  // What the field draws. A text holding numbers that the user has not edited, too wide for the
  // field, is drawn whole (fitNumbers) while the field is not focused, or is focused with its
  // cursor at the start or all of it selected; anything else as an ordinary line edit draws it.
  ShownText shownText() const;

  // Paste, Undo and Redo as the keyboard, the field's menu and the Edit menu give them: the
  // clipboard's text (clipboardText(), services.h) over the selection, kept from its start up
  // to the field's limit; a paste is one undo step, however large.
  void pasteClipboard();
  void undoEdit();
  void redoEdit();

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void onTextChanged();
  int textRoom() const;
  // A paste of many characters (inserted and replaced) is made in one write that Undo takes
  // back in one step: the line edit's own undo keeps a record per character, tens of megabytes
  // for a large paste, never given back. Returns false, doing nothing, for a paste the line
  // edit's own way takes (a small one, or into a field with an input mask).
  bool pasteInOneStep(const QString& pasted);
  // Undo (back) or Redo, a large paste's step once the line edit has none of its own left.
  void pasteStep(bool back);
  void replaceAsUser(const QString& t, int cursor);
  std::string mask_;
  const EditClass* editClass_ = nullptr;
  mutable NumberFit fit_{Room::LineEdit};
  // A large paste and what it replaced, while Undo or Redo may still take it back or again.
  struct PasteStep {
    QString before, after;
    int cursorBefore = 0, cursorAfter = 0;
  };
  std::optional<PasteStep> undoPaste_, redoPaste_;
};

// A multi-line edit field (its design says so), of the edit field kind: lines separated by
// U+000D as the design writes them, shown as lines. Writes raise "TextChange" as a single-line
// field's do. Window::edit() is for single-line fields; this one is reached with textArea().
class MultilineEditField : public QPlainTextEdit, public Control {
  Q_OBJECT
  // The text as the design writes it, with U+000D line breaks.
  Q_PROPERTY(QString designText READ text)
 public:
  MultilineEditField(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  QString text() const;
  std::string textUtf8() const { return text().toStdString(); }
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }

  facts::Rgb textColour() const;
  void setTextColour(facts::Rgb c);
  facts::Rgb backColour() const;
  void setBackColour(facts::Rgb c);

 protected:
  bool accepts(Event e) const override;
  void applyKindDesign(const Row& row) override;
  // Paste through the clipboard service, as a single-line field's.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // A text set with lines too long to lay out at once is shown with those lines cut; while it is
  // shown unchanged, text() gives it as it was set.
  QString uncut_;
  QString shownCut_;
};

class StaticText : public QLabel, public Control {
  Q_OBJECT
 public:
  StaticText(Window* window, std::string name, QWidget* parent);
  QWidget* widget() override { return this; }

  // The text as it was set (a design's U+000D line breaks kept); shown with '\n' breaks.
  QString text() const { return raw_; }
  std::string textUtf8() const { return raw_.toStdString(); }
  void setText(const QString& t);
  void setText(const std::string& utf8) { setText(QString::fromStdString(utf8)); }
  void setText(const char* utf8) { setText(QString::fromUtf8(utf8)); }

  facts::Rgb textColour() const;
  void setTextColour(facts::Rgb c);

  // What the text draws: a one-line text holding numbers too wide for the box whole
  // (fitNumbers); a multi-line text holding numbers with more lines than the box holds smaller,
  // or past the smallest size with its numbers rounded, its words whole; anything else as it
  // is. text() stays the whole text.
  ShownText shownText() const;

 protected:
  void applyKindDesign(const Row& row) override;
  // A multi-line text that does not fit its box as words (a word wider than the box, or more
  // lines than it holds) and cannot be fitted (see shownText) breaks inside such words and
  // scrolls, so all of it can be read. A text holding numbers too wide for its box is drawn
  // whole (see shownText).
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  void fitText();
  int layOut(QTextLayout& layout, int width) const;
  mutable NumberFit fit_{Room::Label};
  ShownText wrapped_;  // a multi-line text as fitted to its box
  QString raw_;
  bool ownLayout_ = false;
  bool fitPending_ = false;
  QScrollBar* scroll_ = nullptr;
};

}  // namespace platform
