#include "platform/x11clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
using Event = Reply<xcb_generic_event_t>;
using Outcome = ClipboardRead::Outcome;

// A property is read a slice at a time (in 32-bit units): a long value is never asked for whole.
constexpr uint32_t kSliceWords = 1 << 18;

// The atoms the read names.
enum Name : std::size_t {
  kClipboard,
  kUtf8,
  kIncr,
  kProperty,
  kTargets,
  kText,
  kPlainUtf8,
  kPlain,
  kNames
};

struct Atoms {
  std::array<xcb_atom_t, kNames> named{};
  xcb_atom_t operator[](Name n) const { return named[n]; }
};

// The atoms the read names, asked for together: one wait for the server, not one each.
std::optional<Atoms> internAtoms(xcb_connection_t* c) {
  static constexpr std::array<const char*, kNames> names{"CLIPBOARD",
                                                         "UTF8_STRING",
                                                         "INCR",
                                                         "QUORVANE_PASTE",
                                                         "TARGETS",
                                                         "TEXT",
                                                         "text/plain;charset=utf-8",
                                                         "text/plain"};
  std::array<xcb_intern_atom_cookie_t, kNames> cookies{};
  for (std::size_t i = 0; i < names.size(); ++i)
    cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
  Atoms atoms;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
    atoms.named[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  if (std::find(atoms.named.begin(), atoms.named.end(), xcb_atom_t{XCB_ATOM_NONE}) !=
      atoms.named.end())
    return std::nullopt;
  return atoms;
}

// One read of the clipboard: a window of its own that the owner writes the answers to, and the
// time left.
class Transfer {
 public:
  Transfer(xcb_connection_t* c, const Atoms& atoms, qint64 mostLines, Clock::time_point deadline)
      : c_(c),
        atoms_(atoms),
        held_(mostLines),
        deadline_(deadline),
        window_(xcb_generate_id(c)),
        textTargets_{XCB_ATOM_STRING, atoms[kText], atoms[kPlainUtf8], atoms[kPlain]} {}
  ~Transfer() {
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
  }
  ClipboardRead run();

 private:
  // What is read from the owner's answers: its text, or its list of targets.
  enum class Reading { Text, Targets };
  // What a property held: its type, and whether it had any bytes.
  struct Property {
    bool read = false;
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8_t format = 0;
    bool empty = true;
  };
  bool isLatin1(const Property& p) const {
    return p.type == XCB_ATOM_STRING || p.type == atoms_[kText];
  }
  bool isUtf8(const Property& p) const {
    return p.type == atoms_[kUtf8] || p.type == atoms_[kPlainUtf8] || p.type == atoms_[kPlain];
  }
  bool wanted(const Property& p) const {
    if (reading_ == Reading::Targets) return p.format == 32 && p.type == XCB_ATOM_ATOM;
    return p.format == 8 && (isUtf8(p) || isLatin1(p));
  }
  bool late() const { return Clock::now() >= deadline_; }
  template <class Wanted>
  Event next(Wanted wanted);
  Outcome ask(xcb_atom_t target, Reading reading);
  Property take();
  void keep(const Property& p, QByteArrayView value);
  Outcome incremental();
  ClipboardRead done(Outcome outcome);

  xcb_connection_t* c_;
  Atoms atoms_;
  HeldLines held_;
  Clock::time_point deadline_;
  xcb_window_t window_;
  // The other targets of text, in the order they are asked for where UTF8_STRING is not given
  // (Qt's read chooses in that order too), and the place of the first the owner lists.
  std::array<xcb_atom_t, 4> textTargets_;
  std::size_t offered_ = textTargets_.size();
  Reading reading_ = Reading::Text;
};

// The next event that `wanted` takes; none once the time is up or the connection is lost. The
// time is looked at before every event, queued or awaited: an owner that keeps sending never
// holds the read past it.
template <class Wanted>
Event Transfer::next(Wanted wanted) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (xcb_connection_has_error(c_) || left <= 0) return Event(nullptr, &std::free);
    if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      Event event(e, &std::free);
      if (wanted(*event)) return event;
      continue;
    }
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::min<decltype(left)>(left, 1000)));
  }
}

// A value's bytes, as the reading and the value's type say: text into the lines held, a list
// of targets searched for the text targets.
void Transfer::keep(const Property& p, QByteArrayView value) {
  if (reading_ == Reading::Targets) {
    for (qsizetype at = 0; at + 4 <= value.size(); at += 4) {
      xcb_atom_t a;
      std::memcpy(&a, value.data() + at, 4);
      for (std::size_t i = 0; i < offered_; ++i)
        if (a == textTargets_[i]) offered_ = i;
    }
  } else if (isLatin1(p)) {
    held_.appendLatin1(value);
  } else {
    held_.append(value);
  }
}

// The property's value, slice by slice, as `keep` takes it; it is deleted once read whole
// (which, in a long transfer, asks the owner for the next part).
Transfer::Property Transfer::take() {
  Property p;
  for (uint32_t offset = 0;; offset += kSliceWords) {
    Reply<xcb_get_property_reply_t> slice(
        xcb_get_property_reply(c_,
                               xcb_get_property(c_, 1, window_, atoms_[kProperty],
                                                XCB_GET_PROPERTY_TYPE_ANY, offset, kSliceWords),
                               nullptr),
        &std::free);
    if (!slice) return p;
    if (offset == 0) {
      p.type = slice->type;
      p.format = slice->format;
    }
    const QByteArrayView value(static_cast<const char*>(xcb_get_property_value(slice.get())),
                               xcb_get_property_value_length(slice.get()));
    p.empty = p.empty && value.isEmpty();
    if (wanted(p)) keep(p, value);
    if (slice->bytes_after == 0 || !wanted(p)) break;
    if (late()) return p;
  }
  p.read = true;
  return p;
}

// A long answer in parts, each a new value of the property, until an empty one: the first value
// only announces the size, which nothing is made from.
Outcome Transfer::incremental() {
  xcb_flush(c_);
  for (;;) {
    const Event part = next([this](const xcb_generic_event_t& e) {
      if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      return p.window == window_ && p.atom == atoms_[kProperty] &&
             p.state == XCB_PROPERTY_NEW_VALUE;
    });
    if (!part) return Outcome::TimedOut;
    const Property value = take();
    if (!value.read) return late() ? Outcome::TimedOut : Outcome::NoText;
    if (value.empty) return Outcome::Text;
    if (!wanted(value)) return Outcome::NoText;
    xcb_flush(c_);
  }
}

ClipboardRead Transfer::done(Outcome outcome) {
  ClipboardRead read;
  read.outcome = outcome;
  if (outcome == Outcome::Text) read.held = held_.take();
  return read;
}

// Asks the owner for the clipboard as `target` and reads the answer, in one part or in the parts
// of a long transfer: Text where it was read whole and is of the kind asked for.
Outcome Transfer::ask(xcb_atom_t target, Reading reading) {
  reading_ = reading;
  xcb_convert_selection(c_, window_, atoms_[kClipboard], target, atoms_[kProperty],
                        XCB_CURRENT_TIME);
  xcb_flush(c_);
  const Event answer = next([this](const xcb_generic_event_t& e) {
    return (e.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == window_;
  });
  if (!answer) return Outcome::TimedOut;
  if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_NONE)
    return Outcome::NoText;
  const Property first = take();
  if (first.type == atoms_[kIncr]) return incremental();
  if (!first.read) return late() ? Outcome::TimedOut : Outcome::NoText;
  return wanted(first) ? Outcome::Text : Outcome::NoText;
}

ClipboardRead Transfer::run() {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  if (!screen) return done(Outcome::Unread);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  const Outcome utf8 = ask(atoms_[kUtf8], Reading::Text);
  if (utf8 != Outcome::NoText) return done(utf8);
  // No UTF8_STRING: the other text the owner lists, as Qt's read would choose it, still within
  // the time, so that no read of Qt's, with a wait of its own, follows this one.
  held_.take();
  const Outcome targets = ask(atoms_[kTargets], Reading::Targets);
  if (targets != Outcome::Text) return done(targets);
  if (offered_ == textTargets_.size()) return done(Outcome::NoText);
  return done(ask(textTargets_[offered_], Reading::Text));
}

}  // namespace

ClipboardRead readClipboard(xcb_connection_t* c, qint64 mostLines, int budgetMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
  const std::optional<Atoms> atoms = internAtoms(c);
  if (!atoms) return {};  // unread: Qt is asked
  Transfer transfer(c, *atoms, mostLines, deadline);
  return transfer.run();
}

std::optional<HeldText> clipboardText(qint64 mostLines) {
#if QT_CONFIG(xcb)
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || QGuiApplication::clipboard()->ownsClipboard()) return std::nullopt;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(c, &xcb_disconnect);
  if (xcb_connection_has_error(c)) return std::nullopt;
  ClipboardRead read = readClipboard(c, mostLines);
  switch (read.outcome) {
    case ClipboardRead::Outcome::Text:
      return std::move(read.held);
    case ClipboardRead::Outcome::TimedOut:
      // As Qt's own read gives up: no text, and Qt is not asked to wait again.
    case ClipboardRead::Outcome::NoText:
      // Qt's read would find none either, after waits of its own.
      return HeldText{};
    case ClipboardRead::Outcome::Unread:
      break;
  }
#endif
  (void)mostLines;
  return std::nullopt;
}

}  // namespace platform::x11
