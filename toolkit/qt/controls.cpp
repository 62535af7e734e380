// Control operations of the toolkit contract.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QUrl>

#include "toolkit/qt/control_widgets.h"
#include "toolkit/qt/frame_window.h"
#include "toolkit/handler_guard.h"
#include "toolkit/qt/list_rows.h"
#include "toolkit/qt/picture.h"
#include "toolkit/posted_writes.h"
#include "toolkit/qt/registry.h"

namespace tk {

// Creates controls on toolkit windows and reads and changes them by id, translating between the
// toolkit's values and Qt's. The add functions pass a widget factory to add_control, which places,
// styles and registers the widget and connects its clicks to the window. Later changes mostly go
// through write, which acts at once on the UI thread and is queued from a worker, while getters
// use with_widget because they must hand back a result. Item, row and column numbers are 1-based
// at this interface and shifted by one for Qt, so 0 stands for no selection.
QColor to_qcolor(Argb c);
QWidget* create_web_view(QWidget* parent, const std::string& address);
void navigate_web_view(QWidget* view, const std::string& address);

namespace {

// The size is in pixels. Qt rejects a pixel size of zero or less, so such a style gets 12: size 0
// gives 12, size 15 stays 15.
QFont font_of(const Style& style) {
  QFont f(QString::fromStdString(style.font));
  f.setPixelSize(style.size > 0 ? style.size : 12);
  f.setBold(style.bold);
  return f;
}

// Press and release on the same control make one click, for the controls
// that are not buttons (buttons report through their clicked signal).
class ClickWatcher : public QObject {
 public:
  using QObject::QObject;
  // Remembers which widget took the left press and compares it on release. Dragging off the
  // control before letting go therefore cancels the click, as it does on a real button.
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(object);
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      pressed_ = widget;
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      bool inside = widget->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
      if (pressed_ == widget && inside) clicked(widget);
      // Cleared after a release inside or outside, so a press counts for one click at most. The
      // pointer is only compared, not followed, so it does no harm if the widget has gone.
      pressed_ = nullptr;
    }
    // The event is watched, not consumed: the widget still gets it and does its own work with it.
    return false;
  }

 private:
  void clicked(QWidget* widget) {
    ControlId id = widget->property("tk_control_id").toInt();
    ControlEntry* entry = find_control_entry(id);
    // Event filters see mouse events before a disabled widget drops them. The test must come
    // before the link is opened, since the one in report_click comes too late for that.
    if (!entry || !widget->isEnabled()) return;
    // Tests the kind as well as the target because web views also keep an address in link_target,
    // and a click on one must not open the browser.
    if (entry->kind == ControlKind::link && !entry->link_target.empty())
      QDesktopServices::openUrl(QUrl(QString::fromStdString(entry->link_target)));
    if (auto* window = qobject_cast<FrameWindow*>(widget->window())) window->report_click(widget);
  }
  QWidget* pressed_ = nullptr;
};

// One watcher serves the controls of all windows. It has no parent and is not deleted, so a click
// handler that closes its window does not take the watcher away while it is still running.
ClickWatcher* click_watcher() {
  static ClickWatcher* watcher = new ClickWatcher();
  return watcher;
}

// Places a new control widget on its window and gives it an id.
template <typename Make>
ControlId add_control(WindowId window, Rect r, ControlKind kind, const Style& style, Make make) {
  // The lambda captures by reference and its id is returned, so the work has to finish before
  // add_control does. An unknown window gives id 0 and creates nothing.
  return on_ui([&]() -> ControlId {
    FrameWindow* w = find_window(window);
    if (!w) return 0;
    // The factory must make the window the widget's parent: that gives the widget its owner and
    // makes the coordinates below relative to the window.
    QWidget* widget = make(w);
    widget->setGeometry(r.x, r.y, r.w, r.h);
    widget->setFont(font_of(style));
    // A colour of 0 means none was given and leaves the widget's default. name() yields #rrggbb,
    // so alpha is dropped here.
    if (style.color) widget->setStyleSheet(QString("color: %1;").arg(to_qcolor(style.color).name()));
    widget->show();
    // A new child goes on top of its siblings, so a control added during an animation would
    // otherwise show above the scaled picture.
    w->control_added(widget);
    ControlId id = register_control(window, widget, kind);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // The window is the connection's context object, so the connection ends with it and the
      // captured pointer is not used afterwards.
      QObject::connect(button, &QAbstractButton::clicked, w, [w, button] { w->report_click(button); });
    } else {
      widget->installEventFilter(click_watcher());
    }
    return id;
  });
}

// A write to a control of type W: done at once on the UI thread, posted from
// a worker. `f` is copied: the worker may be gone when it runs.
template <typename W, typename F>
void write(ControlId id, Property property, F f) {
  // The widget is looked up when the write runs, not when it is requested. If the control has gone
  // by then, or is not a W, the cast gives null and the write does nothing.
  auto apply = [id, f] {
    if (W* widget = qobject_cast<W*>(find_widget(id))) f(widget);
  };
  if (on_ui_thread()) {
    // Writes queued earlier by workers go first. Otherwise an older queued value would land after
    // this one and overwrite it.
    apply_posted_writes();
    apply();
  } else {
    post_write(id, property, std::move(apply));
  }
}

// Calls the control's change routine with the new index.
void report_change(QWidget* control, int index) {
  // Callers pass an index already made 1-based. A control outside a FrameWindow still gets its
  // routine run, under window id 0.
  ControlEntry* entry = find_control_entry(control->property("tk_control_id").toInt());
  if (!entry || !entry->on_change) return;
  auto* window = qobject_cast<FrameWindow*>(control->window());
  auto handler = entry->on_change;  // the routine may clear the list that holds it
  run_handler(window ? window->id : 0, [&] { handler(index); });
}

// The unchecked cast relies on add_list_view giving each tree view a ListRows model. Putting a
// sorting proxy or other model in between would break it.
ListRows* rows_of(QTreeView* list) { return static_cast<ListRows*>(list->model()); }

// Painted labels draw their own text and need a definite colour, so 0 becomes black here instead
// of a widget default.
QColor label_color(const Style& style) { return style.color ? to_qcolor(style.color) : QColor(Qt::black); }

}  // namespace

ControlId add_button(WindowId window, Rect r, const std::string& caption, const Style& style) {
  return add_control(window, r, ControlKind::button, style, [&](QWidget* parent) {
    auto* b = new QPushButton(QString::fromStdString(caption), parent);
    b->setCursor(Qt::PointingHandCursor);
    return b;
  });
}

ControlId add_group_box(WindowId window, Rect r, const std::string& caption, const Style& style) {
  return add_control(window, r, ControlKind::group_box, style, [&](QWidget* parent) {
    auto* g = new QGroupBox(QString::fromStdString(caption), parent);
    // The button group is a child of the box so that add_radio_button can find it from the box's
    // id, and so that it is deleted with the box.
    auto* group = new QButtonGroup(g);
    group->setExclusive(true);
    g->lower();  // drawn behind the controls placed over it
    return g;
  });
}

ControlId add_check_box(WindowId window, Rect r, const std::string& text, const Style& style) {
  return add_control(window, r, ControlKind::check_box, style,
                     [&](QWidget* parent) { return new CheckBox(QString::fromStdString(text), parent); });
}

ControlId add_radio_button(WindowId window, Rect r, const std::string& text, ControlId group, const Style& style) {
  return add_control(window, r, ControlKind::radio_button, style, [&](QWidget* parent) {
    auto* radio = new RadioButton(QString::fromStdString(text), parent);
    // Radio buttons are children of the window, not of their group box. Qt's automatic exclusion
    // works among siblings and would join those of separate boxes into one set, so the button
    // group does it instead.
    radio->setAutoExclusive(false);
    // If the id is not that of a group box, the radio button joins no group and nothing unchecks
    // it when another is chosen. The box must therefore be added before its buttons.
    if (auto* box = qobject_cast<QGroupBox*>(find_widget(group)))
      if (auto* buttons = box->findChild<QButtonGroup*>()) buttons->addButton(radio);
    return radio;
  });
}

ControlId add_image_toggle(WindowId window, Rect r, const Picture& picture) {
  // The picture is decoded inside the factory, which runs on the UI thread, because Qt allows
  // pixmaps only there.
  return add_control(window, r, ControlKind::image_toggle, Style{},
                     [&](QWidget* parent) { return new ImageToggle(parent, decode_picture(picture)); });
}

ControlId add_label(WindowId window, Rect r, const std::string& text, const Style& style, Align align, Effect effect) {
  return add_control(window, r, ControlKind::label, style, [&](QWidget* parent) {
    return new PaintedLabel(parent, QString::fromStdString(text), label_color(style), align, effect, false);
  });
}

ControlId add_link(WindowId window, Rect r, const std::string& text, const std::string& target, const Style& style) {
  ControlId id = add_control(window, r, ControlKind::link, style, [&](QWidget* parent) {
    return new PaintedLabel(parent, QString::fromStdString(text), label_color(style), Align::left, Effect::none, true);
  });
  // The target is stored in the control's entry, which exists only once add_control has registered
  // the widget.
  set_link_target(id, target);
  return id;
}

void set_link_target(ControlId link, const std::string& target) {
  // The widget itself is not used; asking for it just limits the write to a control that still
  // exists.
  write<QWidget>(link, Property::link_target, [link, target](QWidget*) {
    if (ControlEntry* entry = find_control_entry(link)) entry->link_target = target;
  });
}

ControlId add_edit(WindowId window, Rect r, const std::string& text, bool masked, const Style& style) {
  return add_control(window, r, ControlKind::edit, style, [&](QWidget* parent) {
    auto* edit = new EditBox(QString::fromStdString(text), parent);
    if (masked) edit->setEchoMode(QLineEdit::Password);
    return edit;
  });
}

ControlId add_drop_down(WindowId window, Rect r, const Style& style) {
  return add_control(window, r, ControlKind::drop_down, style, [&](QWidget* parent) {
    auto* combo = new QComboBox(parent);
    // The default menu-like rows ignore the list's style sheet and drew the
    // current entry white on white.
    combo->setItemDelegate(new QStyledItemDelegate(combo));
    // Only the player's own choices reach the change routine.
    QObject::connect(combo, &QComboBox::activated, combo, [combo](int index) { report_change(combo, index + 1); });
    return combo;
  });
}

ControlId add_progress_bar(WindowId window, Rect r, int minimum, int maximum) {
  return add_control(window, r, ControlKind::progress_bar, Style{}, [&](QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(minimum, maximum);
    // A fresh QProgressBar holds a value below its minimum, so without this position() would
    // report -1 for a bar of 0 to 100.
    bar->setValue(minimum);
    bar->setTextVisible(false);
    return bar;
  });
}

ControlId add_list_view(WindowId window, Rect r, const std::vector<Column>& columns, const Style& style) {
  return add_control(window, r, ControlKind::list_view, style, [&](QWidget* parent) {
    auto* list = new QTreeView(parent);
    list->setRootIsDecorated(false);
    // Every row is one line high: the view then places rows by arithmetic
    // instead of measuring each one's texts.
    list->setUniformRowHeights(true);
    QStringList titles;
    for (const Column& c : columns) titles << QString::fromStdString(c.title);
    // The model must be set before the widths and the connection below: it brings the columns that
    // take the widths, and setting it creates the selection model.
    list->setModel(new ListRows(list, titles));
    for (size_t i = 0; i < columns.size(); ++i) list->setColumnWidth(int(i), columns[i].width);
    // Unlike a drop-down's signal, this one also fires when code changes the current row, so
    // set_selected_index on a list can call the change routine. Losing the current row is not
    // reported.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentChanged, list,
                     [list](const QModelIndex& current) {
                       if (current.isValid()) report_change(list, current.row() + 1);
                     });
    return list;
  });
}

// A web view keeps the address it was last asked to show, as the test driver reports it.
ControlId add_web_view(WindowId window, Rect r, const std::string& address) {
  const ControlId id = add_control(window, r, ControlKind::web_view, Style{},
                                   [&](QWidget* parent) { return create_web_view(parent, address); });
  set_link_target(id, address);
  return id;
}

void set_enabled(ControlId c, bool enabled) {
  write<QWidget>(c, Property::enabled, [enabled](QWidget* w) { w->setEnabled(enabled); });
}
bool is_enabled(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) { return w->isEnabled(); });
}
void set_visible(ControlId c, bool visible) {
  write<QWidget>(c, Property::visible, [visible](QWidget* w) { w->setVisible(visible); });
}
// Qt counts a control as visible only when its window is shown too, so this is false before the
// window opens even though add_control has shown the control.
bool is_visible(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) { return w->isVisible(); });
}
void redraw(ControlId c) {
  // update() just marks the control as dirty. The painting comes later, with the window's next
  // frame, so repeated calls cost one repaint.
  write<QWidget>(c, Property::redraw, [](QWidget* w) { w->update(); });
}

Rect geometry(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) {
    QRect g = w->geometry();
    return Rect{g.x(), g.y(), g.width(), g.height()};
  });
}

// Check boxes, radio buttons and push buttons share the QAbstractButton case. A masked edit box
// returns its real text, not the dots. Kinds without text, such as lists and progress bars, give
// an empty string.
std::string text(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) -> std::string {
    if (auto* l = qobject_cast<PaintedLabel*>(w)) return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
    if (auto* d = qobject_cast<QComboBox*>(w)) return d->currentText().toStdString();
    return {};
  });
}

// Takes the same kinds as text() except drop-downs, whose shown text follows from the selected
// entry; on those this does nothing.
void set_text(ControlId c, const std::string& value) {
  write<QWidget>(c, Property::text, [value](QWidget* w) {
    QString t = QString::fromStdString(value);
    if (auto* l = qobject_cast<PaintedLabel*>(w))
      l->set_text(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->setText(t);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
      g->setTitle(t);
  });
}

bool is_checked(ControlId c) {
  return with_widget<QAbstractButton>(c, [](QAbstractButton* b) { return b->isChecked(); });
}

void set_checked(ControlId c, bool checked) {
  write<QAbstractButton>(c, Property::checked, [checked](QAbstractButton* b) {
    // Plain push buttons have no on state, so the request is dropped for them. For the others,
    // setChecked does not emit clicked, so the window's click handler is not called.
    if (!b->isCheckable()) return;
    if (auto* radio = qobject_cast<QRadioButton*>(b); radio && checked && b->group()) {
      for (QAbstractButton* other : b->group()->buttons())
        if (other != b) other->setChecked(false);
    }
    b->setChecked(checked);
  });
}

void add_item(ControlId c, const std::string& item) {
  write<QComboBox>(c, Property::ordered, [item](QComboBox* d) {
    // Adding to an empty list selects nothing until told to.
    d->addItem(QString::fromStdString(item));
    if (d->count() == 1) d->setCurrentIndex(-1);
  });
}

void clear_items(ControlId c) {
  write<QWidget>(c, Property::ordered, [](QWidget* w) {
    if (auto* d = qobject_cast<QComboBox*>(w))
      d->clear();
    else if (auto* l = qobject_cast<QTreeView*>(w))
      rows_of(l)->clear();
  });
}

int item_count(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) {
    if (auto* d = qobject_cast<QComboBox*>(w)) return d->count();
    if (auto* l = qobject_cast<QTreeView*>(w)) return rows_of(l)->rowCount();
    return 0;
  });
}

std::string item_text(ControlId c, int index) {
  // An index outside the list, including 0, which becomes -1, gives an empty string.
  return with_widget<QComboBox>(c, [&](QComboBox* d) { return d->itemText(index - 1).toStdString(); });
}

int selected_index(ControlId c) {
  return with_widget<QWidget>(c, [](QWidget* w) {
    // Qt's -1 for no current entry becomes 0, and the first entry becomes 1.
    if (auto* d = qobject_cast<QComboBox*>(w)) return d->currentIndex() + 1;
    if (auto* l = qobject_cast<QTreeView*>(w)) return l->currentIndex().isValid() ? l->currentIndex().row() + 1 : 0;
    return 0;
  });
}

void set_selected_index(ControlId c, int index) {
  write<QWidget>(c, Property::ordered, [index](QWidget* w) {
    if (auto* d = qobject_cast<QComboBox*>(w)) {
      // With three entries, 3 selects Qt's index 2, while 0 and 4 both become -1 and clear the
      // selection. The change routine is not called, as it listens to the player's choices only.
      d->setCurrentIndex(index >= 1 && index <= d->count() ? index - 1 : -1);
    } else if (auto* l = qobject_cast<QTreeView*>(w)) {
      l->setCurrentIndex(rows_of(l)->index(index - 1, 0));  // invalid outside the rows: no selection
    }
  });
}

// Replaces any earlier routine; an empty one switches reporting off. This uses on_ui, not write,
// so the handler can be moved from the reference and is in place on return.
void set_change_handler(ControlId c, std::function<void(int)> handler) {
  on_ui([&] {
    if (ControlEntry* entry = find_control_entry(c)) entry->on_change = std::move(handler);
  });
}

void set_range(ControlId c, int minimum, int maximum) {
  write<QProgressBar>(c, Property::ordered, [minimum, maximum](QProgressBar* b) { b->setRange(minimum, maximum); });
}

void set_position(ControlId c, int value) {
  // QProgressBar ignores a value outside its range instead of clamping it, so a new range has to
  // be set before a position that needs it.
  write<QProgressBar>(c, Property::position, [value](QProgressBar* b) { b->setValue(value); });
}

int position(ControlId c) {
  return with_widget<QProgressBar>(c, [](QProgressBar* b) { return b->value(); });
}

void set_busy(ControlId c, bool busy) {
  write<QProgressBar>(c, Property::ordered, [busy](QProgressBar* b) {
    if (busy) {
      // A range of 0 to 0 is how QProgressBar is told to show its busy animation. That overwrites
      // the real range, so it is first kept on the widget, with the minimum as x and the maximum
      // as y.
      b->setProperty("tk_range", QPoint(b->minimum(), b->maximum()));
      b->setRange(0, 0);
    } else if (b->maximum() == 0 && b->minimum() == 0) {
      QPoint r = b->property("tk_range").toPoint();
      // A saved 0 to 50 comes back as it was. A saved range with no width, such as 0 to 0, becomes
      // 0 to 100, as restoring it would keep the bar busy. Only the range returns: a position
      // above 0 was reset when the busy range was set.
      b->setRange(r.x(), r.y() > r.x() ? r.y() : 100);
    }
  });
}

int add_row(ControlId c, const std::vector<std::string>& cells) { return add_rows(c, {cells}); }

// Uses with_widget, not write, because the caller needs the new row count. After appending two
// rows to three it returns 5, which is also the 1-based number of the last row.
int add_rows(ControlId c, std::vector<std::vector<std::string>> rows) {
  return with_widget<QTreeView>(c, [&](QTreeView* l) {
    rows_of(l)->append(std::move(rows));
    return rows_of(l)->rowCount();
  });
}

std::string cell(ControlId c, int row, int column) {
  return with_widget<QTreeView>(c, [&](QTreeView* l) { return rows_of(l)->cell(row - 1, column - 1); });
}

void set_cell(ControlId c, int row, int column, const std::string& value) {
  write<QTreeView>(c, Property::ordered,
                   [row, column, value](QTreeView* l) { rows_of(l)->set_cell(row - 1, column - 1, value); });
}

void navigate(ControlId c, const std::string& address) {
  write<QWidget>(c, Property::ordered, [c, address](QWidget* w) {
    navigate_web_view(w, address);
    // Keeps the stored address in step with the page asked for, within the same write so that the
    // two change together.
    if (ControlEntry* entry = find_control_entry(c)) entry->link_target = address;
  });
}

}  // namespace tk
