// The X clipboard's text, read over a connection of the program's own: Qt's read hands the
// whole text over as characters, twice its bytes in new memory, which a paste of tens of
// megabytes waits for. The read is bounded in time whatever the clipboard's owner does, holds
// no more lines than asked for, and reads the text as its type says.
#pragma once

#include <optional>

#include "platform/pastetext.h"

struct xcb_connection_t;

namespace platform::x11 {

// How long a read may take in all, as long as Qt waits for an owner.
inline constexpr int kClipboardBudgetMs = 5000;

struct ClipboardRead {
  enum class Outcome {
    Text,      // `held` is the text
    NoText,    // no owner, or one that gives no text: nothing to paste
    TimedOut,  // the owner did not finish in time: no text
    Unread,    // the connection could not make the read: ask Qt
  };
  Outcome outcome = Outcome::Unread;
  HeldText held;
};

// Asks the CLIPBOARD's owner over `c` for its text as UTF8_STRING and reads the answer, in one
// part or in the parts of a long transfer, within `budgetMs` in all; where the owner refuses
// UTF8_STRING, asks for its TARGETS and then for the first of STRING, TEXT,
// text/plain;charset=utf-8 and text/plain that it lists, the text Qt's read would take. A reply
// of type UTF8_STRING or text/plain is read as UTF-8, STRING or TEXT as Latin-1 (and
// converted), any other type is not read. The text is held as HeldLines(mostLines) holds it;
// nothing is allocated from a size the owner announces. Memory running out throws
// std::bad_alloc, with the connection as it was.
ClipboardRead readClipboard(xcb_connection_t* c, qint64 mostLines,
                            int budgetMs = kClipboardBudgetMs);

// The clipboard's text as the list's paste takes it, read over a new connection to the X
// server: none where Qt is to be asked (not on X, the program's own copy, a connection that
// cannot make the read); an empty text where the owner offers none or did not finish in time,
// so that the paste never waits longer than the read.
std::optional<HeldText> clipboardText(qint64 mostLines);

}  // namespace platform::x11
