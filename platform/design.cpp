/*
 * Implements Backdrop's lazily made pixmaps, Row's constructors and chained setters, the events'
 * names, and Design's gathering of rows. A Design stores each part's rows as its function returned
 * them in parts_, and keeps in order_ pointers to every row sorted by creation number. Moving a
 * Design keeps the rows' addresses, so those pointers stay valid, which is why a design is moved
 * and never copied.
 */
#include "platform/design.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <set>

#include "platform/picture.h"

namespace platform {

const QPixmap& Backdrop::pixmap() const {
  // A picture-made backdrop converts its picture once, on the first call. A pixmap-made one
  // returns its own pixmap.
  if (picture_ && pixmap_.isNull()) pixmap_ = QPixmap(*picture_);
  return pixmap_;
}

const QPixmap& Backdrop::pixmap(qreal devicePixelRatio) const {
  // A ratio of 1 or less, or a backdrop without a resources picture, uses the plain pixmap.
  if (!picture_ || devicePixelRatio <= 1) return pixmap();
  if (sharper_.isNull()) sharper_ = picture_->pixmapFor(devicePixelRatio);
  return sharper_;
}

void drawBackdrop(QPainter& p, const Backdrop& b) {
  // The ratio comes from the device the engine paints on, else from the painter's device. With
  // neither, it is 1.
  const QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : p.device();
  const QPixmap& pixmap = b.pixmap(device ? device->devicePixelRatioF() : 1.0);
  // A ratio that is neither 1 nor 2 scales the pixmap: smoothly, not by repeating pixels.
  const bool smooth = p.testRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(0, 0, pixmap);
  // The caller's earlier hint is restored, so drawing leaves the painter as it was.
  p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

Row::Row(int number, Kind kind, std::string name, int left, int top, int width, int height,
         std::string text)
    : number(number),
      kind(kind),
      name(std::move(name)),
      left(left),
      top(top),
      width(width),
      height(height),
      text(std::move(text)) {}
// Delegates to the string form. The text defaults to "" for controls without a caption.
Row::Row(int number, Kind kind, const char* name, int left, int top, int width, int height,
         const char* text)
    : Row(number, kind, std::string(name), left, top, width, height, std::string(text)) {}
Row::Row(const Row&) = default;
Row::Row(Row&&) noexcept = default;
Row& Row::operator=(const Row&) = default;
Row& Row::operator=(Row&&) noexcept = default;
Row::~Row() = default;

// Every setter returns the row itself so calls chain, as in the header's example.
Row& Row::in(const char* name, int pageOfIt) {
  container = name;
  containerPage = pageOfIt;
  return *this;
}
Row& Row::help(const char* tag) {
  helpTag = tag;
  return *this;
}
Row& Row::backdrop(PictureSource p) {
  picture = std::move(p);
  return *this;
}
Row& Row::widths(std::string w) {
  columnWidths = std::move(w);
  return *this;
}
Row& Row::heading(std::vector<std::string> texts) {
  hasHeading = true;
  headings = std::move(texts);
  return *this;
}
Row& Row::action(Handler h) { return on(Event::Action, std::move(h)); }
// "Action" has two handler types. Which one the kind needs is checked only when the control binds
// it (fits, in control.cpp).
Row& Row::action(RowActionHandler h) { return on(Event::Action, std::move(h)); }
Row& Row::textChange(Handler h) { return on(Event::TextChange, std::move(h)); }
Row& Row::open(Handler h) { return on(Event::Open, std::move(h)); }
Row& Row::change(Handler h) { return on(Event::Change, std::move(h)); }
Row& Row::keyDown(KeyDownHandler h) { return on(Event::KeyDown, std::move(h)); }
Row& Row::mouseDown(MouseDownHandler h) { return on(Event::MouseDown, std::move(h)); }
Row& Row::cellTextChange(CellHandler h) { return on(Event::CellTextChange, std::move(h)); }
Row& Row::cellAction(CellHandler h) { return on(Event::CellAction, std::move(h)); }
Row& Row::cellClick(CellClickHandler h) { return on(Event::CellClick, std::move(h)); }
Row& Row::paint(PaintHandler h) { return on(Event::Paint, std::move(h)); }
Row& Row::cellBackgroundPaint(CellPaintHandler h) {
  return on(Event::CellBackgroundPaint, std::move(h));
}
Row& Row::on(Event e, AnyHandler h) {
  // Bindings are appended and kept in order, duplicates included. Control::handler then prefers
  // the last one.
  events.push_back(Binding{e, std::move(h)});
  return *this;
}

const char* eventName(Event e) {
  switch (e) {
    case Event::Action:
      return "Action";
    case Event::TextChange:
      return "TextChange";
    case Event::Open:
      return "Open";
    case Event::Change:
      return "Change";
    case Event::KeyDown:
      return "KeyDown";
    case Event::MouseDown:
      return "MouseDown";
    case Event::CellTextChange:
      return "CellTextChange";
    case Event::CellClick:
      return "CellClick";
    case Event::CellBackgroundPaint:
      return "CellBackgroundPaint";
    case Event::CellAction:
      return "CellAction";
    case Event::Paint:
      return "Paint";
  }
  // An Event value outside the enum gets "?".
  return "?";
}

Design::Design(const char* windowClass, std::vector<RowsFunction> parts) {
  parts_.reserve(parts.size());
  // Each part's function is called once. Its rows are stored before sort() takes their addresses.
  for (RowsFunction part : parts) parts_.push_back(part());
  sort();
  std::set<std::string> names;
  // Sorting puts equal creation numbers side by side, so comparing neighbours finds them: numbers
  // 3, 3, 7 fail at the second 3. Names are checked through a set.
  for (std::size_t i = 0; i < order_.size(); ++i) {
    if (i > 0 && order_[i]->number == order_[i - 1]->number)
      throw std::logic_error(std::string("design of ") + windowClass + ": creation number " +
                             std::to_string(order_[i]->number) + " used twice");
    if (!names.insert(order_[i]->name).second)
      throw std::logic_error(std::string("design of ") + windowClass + ": control name " +
                             order_[i]->name + " used twice");
  }
}

// This form checks neither numbers nor names for duplicates.
Design::Design(std::vector<Row> rows) {
  parts_.push_back(std::move(rows));
  sort();
}

void Design::sort() {
  std::size_t n = 0;
  for (const std::vector<Row>& part : parts_) n += part.size();
  order_.reserve(n);
  for (const std::vector<Row>& part : parts_)
    for (const Row& r : part) order_.push_back(&r);
  // A stable sort keeps rows with the same number in the order given: part by part, row by row.
  std::stable_sort(order_.begin(), order_.end(),
                   [](const Row* a, const Row* b) { return a->number < b->number; });
}

}  // namespace platform
