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

struct Atoms {
  xcb_atom_t clipboard = XCB_ATOM_NONE, utf8 = XCB_ATOM_NONE, incr = XCB_ATOM_NONE,
             property = XCB_ATOM_NONE;
};

// The atoms the read names, asked for together: one wait for the server, not four.
std::optional<Atoms> internAtoms(xcb_connection_t* c) {
  static constexpr std::array<const char*, 4> names{"CLIPBOARD", "UTF8_STRING", "INCR",
                                                    "QUORVANE_PASTE"};
  std::array<xcb_intern_atom_cookie_t, 4> cookies{};
  for (std::size_t i = 0; i < names.size(); ++i)
    cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
  std::array<xcb_atom_t, 4> atoms{};
  for (std::size_t i = 0; i < names.size(); ++i) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
    atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }
  if (std::find(atoms.begin(), atoms.end(), xcb_atom_t{XCB_ATOM_NONE}) != atoms.end())
    return std::nullopt;
  return Atoms{atoms[0], atoms[1], atoms[2], atoms[3]};
}

// One read of the clipboard: a window of its own that the owner writes the text to, and the
// time left.
class Transfer {
 public:
  Transfer(xcb_connection_t* c, const Atoms& atoms, qint64 mostLines, Clock::time_point deadline)
      : c_(c), atoms_(atoms), held_(mostLines), deadline_(deadline), window_(xcb_generate_id(c)) {}
  ~Transfer() {
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
  }
  ClipboardRead run();

 private:
  // What a property held: its type, and whether it had any bytes.
  struct Property {
    bool read = false;
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8_t format = 0;
    bool empty = true;
  };
  bool isText(const Property& p) const {
    return p.format == 8 && (p.type == atoms_.utf8 || p.type == XCB_ATOM_STRING);
  }
  template <class Wanted>
  Event next(Wanted wanted);
  Property take();
  Outcome incremental();
  ClipboardRead done(Outcome outcome);

  xcb_connection_t* c_;
  Atoms atoms_;
  HeldLines held_;
  Clock::time_point deadline_;
  xcb_window_t window_;
};

// The next event that `wanted` takes; none once the time is up or the connection is lost.
template <class Wanted>
Event Transfer::next(Wanted wanted) {
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      Event event(e, &std::free);
      if (wanted(*event)) return event;
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
    if (xcb_connection_has_error(c_) || left <= 0) return Event(nullptr, &std::free);
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    ::poll(&fd, 1, static_cast<int>(std::min<decltype(left)>(left, 1000)));
  }
}

// The property's value, slice by slice, into the text as its type says; it is deleted once
// read whole (which, in a long transfer, asks the owner for the next part).
Transfer::Property Transfer::take() {
  Property p;
  for (uint32_t offset = 0;; offset += kSliceWords) {
    Reply<xcb_get_property_reply_t> slice(
        xcb_get_property_reply(c_,
                               xcb_get_property(c_, 1, window_, atoms_.property,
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
    if (isText(p)) {
      if (p.type == XCB_ATOM_STRING)
        held_.appendLatin1(value);
      else
        held_.append(value);
    }
    if (slice->bytes_after == 0 || !isText(p)) break;
    if (Clock::now() >= deadline_) return p;
  }
  p.read = true;
  return p;
}

// A long text in parts, each a new value of the property, until an empty one: the first value
// only announces the size, which nothing is made from.
Outcome Transfer::incremental() {
  xcb_flush(c_);
  for (;;) {
    const Event part = next([this](const xcb_generic_event_t& e) {
      if ((e.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
      const auto& p = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      return p.window == window_ && p.atom == atoms_.property && p.state == XCB_PROPERTY_NEW_VALUE;
    });
    if (!part) return Outcome::TimedOut;
    const Property value = take();
    if (!value.read) return Clock::now() >= deadline_ ? Outcome::TimedOut : Outcome::NotOffered;
    if (value.empty) return Outcome::Text;
    if (!isText(value)) return Outcome::NotOffered;
    xcb_flush(c_);
  }
}

ClipboardRead Transfer::done(Outcome outcome) {
  ClipboardRead read;
  read.outcome = outcome;
  if (outcome == Outcome::Text) read.held = held_.take();
  return read;
}

ClipboardRead Transfer::run() {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  if (!screen) return done(Outcome::NotOffered);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  xcb_convert_selection(c_, window_, atoms_.clipboard, atoms_.utf8, atoms_.property,
                        XCB_CURRENT_TIME);
  xcb_flush(c_);
  const Event answer = next([this](const xcb_generic_event_t& e) {
    return (e.response_type & 0x7f) == XCB_SELECTION_NOTIFY &&
           reinterpret_cast<const xcb_selection_notify_event_t&>(e).requestor == window_;
  });
  if (!answer) return done(Outcome::TimedOut);
  if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_NONE)
    return done(Outcome::NotOffered);
  const Property first = take();
  if (first.type == atoms_.incr) return done(incremental());
  if (!first.read) return done(Clock::now() >= deadline_ ? Outcome::TimedOut : Outcome::NotOffered);
  return done(isText(first) ? Outcome::Text : Outcome::NotOffered);
}

}  // namespace

ClipboardRead readClipboard(xcb_connection_t* c, qint64 mostLines, int budgetMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(budgetMs);
  const std::optional<Atoms> atoms = internAtoms(c);
  if (!atoms) return {};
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
      return HeldText{};
    case ClipboardRead::Outcome::NotOffered:
      break;
  }
#endif
  (void)mostLines;
  return std::nullopt;
}

}  // namespace platform::x11
