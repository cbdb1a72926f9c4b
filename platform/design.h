// Design tables: one row per control of a window, in creation order.
//
// A window's rows may come from several files, each with a function returning its rows:
//
//   std::vector<platform::Row> combinatoricsRows() {
//     using platform::Kind;
//     return {
//       platform::Row(3, Kind::GroupBox, "GroupBox1", 32, 48, 300, 200, "Permutations").onPage(1),
//       platform::Row(215, Kind::EditField, "permutationn", 90, 80, 60, 22).onPage(1)
//           .textChange(permutationn_TextChange),
//     };
//   }
//
// The window's constructor names those functions (platform::Design): the main window at its
// one build, a window that opens many times once per run (platform::gatheredDesign). Its
// builder creates the widgets in creation order (window coordinates are translated into the
// parent's), each control applies its own row (the kind's applyKindDesign), THEN the handlers
// are bound (so the design raises none), then the controls' "Open" events run in creation
// order and last the window's own open event.
//
// A new design property: a field and its setter here, read by the applyKindDesign of the kinds
// it concerns; the window does not change.
#pragma once

#include "platform/kept.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "facts/colour.h"
#include "platform/kept.h"

class QPainter;
class QImage;

namespace platform {

class Window;
class ListBox;
struct Picture;
class EditField;

// An edit field class with its own "TextChange" (e.g. the probability result field). Its hook
// runs on every text change of a field of that class once the field's events are bound, before
// any handler bound to the field itself. tabStop is the class's design default. Rows refer to
// a class by address: it lives as long as the program.
struct EditClass {
  std::string name;
  std::function<void(EditField&)> hook;
  bool tabStop = true;
};

// The error raised when an operation needs an object and gets none (a control name that the
// window does not have, or a control of another kind than asked for).
class MissingObject : public std::runtime_error {
 public:
  explicit MissingObject(const std::string& what) : std::runtime_error(what) {}
};

enum class Kind {
  StaticText,
  EditField,
  PushButton,
  BevelButton,
  CheckBox,
  RadioButton,
  PopupMenu,
  ListBox,
  Canvas,
  GroupBox,
  RoundRectangle,
  TabPanel,
  PagePanel,
  ContextualMenu,
};

enum class Align { Default, Left, Center, Right };

enum class Event {
  Action,
  TextChange,
  Open,
  Change,
  KeyDown,
  MouseDown,
  CellTextChange,
  CellClick,
  CellBackgroundPaint,
  CellAction,
  Paint,
};

const char* eventName(Event e);

// Handlers receive the window whose control raised the event, then the event's arguments.
// "Action", "Change", "Open", "TextChange":
using Handler = std::function<void(Window&)>;
// "CellTextChange", "CellAction": the list that raises it, row, column. A handler run for every
// cell of a paste has its list at hand, without a look-up by name.
using CellHandler = std::function<void(Window&, ListBox& list, int row, int column)>;
// "CellClick": row, column, x, y inside the cell. True consumes the click.
using CellClickHandler = std::function<bool(Window&, int row, int column, int x, int y)>;
// "CellBackgroundPaint": a painter whose origin is the cell's top left, row, column, the cell's
// width and height. False lets the list draw the selection; the cell's text is drawn either way.
using CellPaintHandler =
    std::function<bool(Window&, QPainter&, int row, int column, int width, int height)>;
// "MouseDown": x, y in the control. True consumes the press.
using MouseDownHandler = std::function<bool(Window&, int x, int y)>;
// "Paint": a painter on the control.
using PaintHandler = std::function<void(Window&, QPainter&)>;
// "KeyDown": the key's text. True consumes the key.
using KeyDownHandler = std::function<bool(Window&, const QString& key)>;
// A contextual menu's "Action": the chosen row's text.
using RowActionHandler = std::function<void(Window&, const QString& rowText)>;

using AnyHandler = std::variant<Handler, CellHandler, CellClickHandler, CellPaintHandler,
                                MouseDownHandler, PaintHandler, KeyDownHandler, RowActionHandler>;

struct Binding {
  Event event;
  AnyHandler handler;
};

// A background picture as a canvas or a window draws it; the default is none. One made of a
// resources picture draws, on a device of pixel ratio above 1, from the picture's sharper
// rendering; one made of a pixmap draws that pixmap at every ratio.
class Backdrop {
 public:
  Backdrop() = default;
  Backdrop(QPixmap pixmap) : pixmap_(std::move(pixmap)) {}  // NOLINT: any pixmap is a backdrop
  explicit Backdrop(Picture* picture) : picture_(picture) {}

  bool isNull() const { return !picture_ && pixmap_.isNull(); }
  // The picture at its own resolution.
  const QPixmap& pixmap() const;
  // What to draw on a device of this pixel ratio, of the same logical size as pixmap(). The
  // sharper rendering is asked for once, at the first draw that calls for it, and kept (or,
  // missing, the picture itself), so that repainting reads no file.
  const QPixmap& pixmap(qreal devicePixelRatio) const;

 private:
  Picture* picture_ = nullptr;
  mutable QPixmap pixmap_;
  mutable QPixmap sharper_;
};

// Draws a background picture at the painter's origin, from the rendering that suits the pixel
// ratio of the device painted on (the screen, or an image of a given ratio).
void drawBackdrop(QPainter& p, const Backdrop& b);

// A picture for a canvas (or window) background, asked for when it is first wanted.
using PictureSource = std::function<Backdrop()>;

// Makes a picture source of any accessor: one returning a QPixmap, a QImage, or a pointer to
// either or to a resources picture (null meaning none).
template <class F>
PictureSource pictureOf(F accessor) {
  return [accessor]() -> Backdrop {
    auto&& p = accessor();
    using P = std::decay_t<decltype(p)>;
    if constexpr (std::is_pointer_v<P>) {
      if (!p) return Backdrop();
      using T = std::remove_cv_t<std::remove_pointer_t<P>>;
      if constexpr (std::is_same_v<T, Picture>)
        return Backdrop(p);
      else if constexpr (std::is_same_v<T, QImage>)
        return QPixmap::fromImage(*p);
      else
        return QPixmap(*p);
    } else if constexpr (std::is_same_v<P, QImage>) {
      return QPixmap::fromImage(p);
    } else {
      return QPixmap(p);
    }
  };
}

// One control's design. Left/Top are window coordinates whatever the parent is.
// Texts are UTF-8; multi-line texts separate lines with U+000D.
struct Row {
  Row(int number, Kind kind, std::string name, int left, int top, int width, int height,
      std::string text);
  Row(int number, Kind kind, const char* name, int left, int top, int width, int height,
      const char* text = "");
  // Out of line: a design table makes and copies hundreds of rows, and inline copies of all
  // these members would make each table's code many times larger.
  Row(const Row&);
  Row(Row&&) noexcept;
  Row& operator=(const Row&);
  Row& operator=(Row&&) noexcept;
  ~Row();

  int number;
  Kind kind;
  std::string name;
  int left, top, width, height;
  std::string text;  // caption, design text, or (tab panel) the tab names

  // Parent: the window itself, a page (1-8) of the window's tab panel, or a named container
  // (group box, rounded rectangle; a page panel or tab panel with its page counted from 1).
  int page = 0;
  std::string container;
  int containerPage = 0;

  bool visible = true;
  bool enabled = true;
  Align align = Align::Default;  // static text: right; others: left
  bool bold = false;
  int fontPixelSize = 0;  // the text's size in pixels, on any screen; 0: the system's size
  bool multiline = false;
  std::optional<facts::Rgb> textColor;
  std::optional<facts::Rgb> backColor;
  bool checked = false;         // check box, radio button
  int pageCount = 0;            // page panel
  std::optional<bool> tabStop;  // default: the kind's
  std::string helpTag;
  bool readOnly = false;             // edit field
  bool verticalScrollBar = false;    // multi-line edit field
  bool horizontalScrollBar = false;  // multi-line edit field
  bool focusRing = true;             // edit field, list box
  bool defaultButton = false;        // push button: Return presses it
  std::optional<facts::Rgb> fill;    // rounded rectangle
  std::optional<facts::Rgb> borderColor;
  int borderWidth = 1;
  PictureSource picture;     // canvas background
  int columnCount = 1;       // list box
  std::string columnWidths;  // list box, e.g. "50 107"
  bool hasHeading = false;
  std::vector<std::string> headings;
  const EditClass* editClass = nullptr;  // edit field class with its own text-change hook
  std::vector<Binding> events;           // bound in this order

  // Placement
  Row& onPage(int p) {
    page = p;
    return *this;
  }
  Row& in(const char* name, int pageOfIt = 0);
  // Properties
  Row& hidden() {
    visible = false;
    return *this;
  }
  Row& disabled() {
    enabled = false;
    return *this;
  }
  Row& alignLeft() {
    align = Align::Left;
    return *this;
  }
  Row& alignCenter() {
    align = Align::Center;
    return *this;
  }
  Row& makeBold() {
    bold = true;
    return *this;
  }
  Row& fontPixels(int pixels) {
    fontPixelSize = pixels;
    return *this;
  }
  Row& makeMultiline() {
    multiline = true;
    return *this;
  }
  Row& textColour(facts::Rgb c) {
    textColor = c;
    return *this;
  }
  Row& background(facts::Rgb c) {
    backColor = c;
    return *this;
  }
  Row& makeChecked() {
    checked = true;
    return *this;
  }
  Row& pages(int n) {
    pageCount = n;
    return *this;
  }
  Row& noTabStop() {
    tabStop = false;
    return *this;
  }
  Row& help(const char* tag);
  Row& makeReadOnly() {
    readOnly = true;
    return *this;
  }
  Row& scrollBars(bool vertical, bool horizontal) {
    verticalScrollBar = vertical;
    horizontalScrollBar = horizontal;
    return *this;
  }
  Row& noFocusRing() {
    focusRing = false;
    return *this;
  }
  Row& makeDefault() {
    defaultButton = true;
    return *this;
  }
  Row& fillColour(facts::Rgb c) {
    fill = c;
    return *this;
  }
  Row& borderColour(facts::Rgb c, int widthPx = 1) {
    borderColor = c;
    borderWidth = widthPx;
    return *this;
  }
  Row& backdrop(PictureSource p);
  template <class F>
  Row& backdropOf(F accessor) {
    picture = pictureOf(std::move(accessor));
    return *this;
  }
  Row& columns(int n) {
    columnCount = n;
    return *this;
  }
  Row& widths(std::string w);
  Row& heading(std::vector<std::string> texts);
  Row& cls(const EditClass& c) {
    editClass = &c;
    return *this;
  }

  // Events
  Row& action(Handler h);
  Row& action(RowActionHandler h);
  Row& textChange(Handler h);
  Row& open(Handler h);
  Row& change(Handler h);
  Row& keyDown(KeyDownHandler h);
  Row& mouseDown(MouseDownHandler h);
  Row& cellTextChange(CellHandler h);
  Row& cellAction(CellHandler h);
  Row& cellClick(CellClickHandler h);
  Row& cellBackgroundPaint(CellPaintHandler h);
  Row& paint(PaintHandler h);
  Row& on(Event e, AnyHandler h);
};

using RowsFunction = std::vector<Row> (*)();

// A window's design: the rows of every part as their functions made them (in the order the parts
// are named), and every row in creation order. Rows stay where their part put them: a design
// is moved, never copied.
class Design {
 public:
  Design() = default;
  // Throws std::logic_error when two rows share a creation number or a name.
  Design(const char* windowClass, std::vector<RowsFunction> parts);
  // One part's rows, as given (a test's window).
  explicit Design(std::vector<Row> rows);
  Design(Design&&) = default;
  Design& operator=(Design&&) = default;

  // Every row, by creation number (rows with the same number in the order given).
  const std::vector<const Row*>& rows() const { return order_; }

 private:
  void sort();
  std::vector<std::vector<Row>> parts_;
  std::vector<const Row*> order_;
};

// A window class's design, gathered at the first call of the run and kept: a window class
// built many times makes its rows once.
template <RowsFunction... RowFunctions>
const Design& gatheredDesign(const char* windowClass) {
  static const Kept<Design> design(windowClass, std::vector<RowsFunction>{RowFunctions...});
  return *design;
}

}  // namespace platform
