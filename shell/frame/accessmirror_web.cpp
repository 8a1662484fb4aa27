// The screen readers' copy of the windows in a browser page. Qt for WebAssembly tells the page
// nothing of its accessible objects: the reader would hear a canvas. This file switches Qt's
// accessibility on, takes every event Qt raises for a reader, and keeps a tree of hidden
// elements beside the canvas in step with the accessible objects, read generically from the
// application's interface down (role, name, description, value, numbers, states, place):
//
// - each object is an element with the ARIA role its Qt role stands for, placed over the canvas
//   where the object is drawn (the page's scale included) but drawn nowhere: the copy has
//   opacity 0 and lets the mouse and fingers through to the canvas;
// - objects that are not shown (state invisible, or nothing of them on the window) are left out;
// - a notice (role Notification or AlertMessage, or any object the program raises an Alert for)
//   is a live region, spoken again each time the program shows or alerts it, also with the
//   same text as before: its text is emptied for one frame and set again the next;
// - the keyboard's focus stays on the canvas, where Qt's browser platform listens for keys, so
//   every key reaches the stand as before; the canvas names the copy of the focused object as
//   its active descendant, which the reader speaks as the focus;
// - a reader's click on a copy (its "activate") runs the object's press action, and a reader
//   that moves the focus to a copy moves Qt's focus there, the page's focus going back to the
//   canvas.
//
// Events are gathered and the copy is brought up to date at most once an animation frame;
// only what differs from the copy is written to the page.
#include <emscripten/bind.h>
#include <emscripten/html5.h>
#include <emscripten/val.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/frame/accessmirror.h"

namespace {

using emscripten::val;

// What a copy shows of an object: the attributes its element carries.
struct Shown {
    std::string role;  // the ARIA role, empty for a plain text or a generic element
    std::string label;
    std::string description;
    std::string text;  // the element's own text (a label's, a field's, a notice's)
    std::string valueText;
    bool numbers = false;
    double now = 0, minimum = 0, maximum = 0;
    int x = 0, y = 0, width = 0, height = 0;  // CSS pixels, from the parent copy's corner
    bool disabled = false, selected = false, checked = false, mixed = false;
    bool readOnly = false, multiLine = false, focusable = false, modal = false;
    bool live = false;

    bool operator==(const Shown&) const = default;
};

// One object's copy in the page.
struct Copy {
    val element = val::undefined();
    std::string id;
    Shown shown;
    std::string parent;  // the key of the parent's copy, empty for the top
    // How to find the object again: the nearest object of its own and the child indices from
    // its interface down (virtual children, such as the items of a list, have no object).
    QPointer<QObject> object;
    std::vector<int> path;
    std::vector<std::string> children;
    unsigned seen = 0;
};

// An object as the walk finds it, before it is compared with its copy.
struct Found {
    std::string key;
    std::string parent;
    Shown shown;
    QPointer<QObject> object;
    std::vector<int> path;
    bool focused = false;
};

std::string Utf8(const QString& s) {
    return s.toStdString();
}

// The ARIA role of a Qt role; empty for text and for parts with no meaning of their own.
std::string AriaRole(QAccessible::Role role, bool hasChildren) {
    switch (role) {
        case QAccessible::Window:
            return "region";
        case QAccessible::Dialog:
            return "dialog";
        case QAccessible::AlertMessage:
            return hasChildren ? "alertdialog" : "alert";
        case QAccessible::Notification:
            return "alert";
        case QAccessible::Pane:
        case QAccessible::Grouping:
        case QAccessible::Client:
        case QAccessible::Form:
        case QAccessible::Section:
        case QAccessible::ToolBar:
        case QAccessible::PropertyPage:
            return "group";
        case QAccessible::PushButton:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonMenu:
            return "button";
        case QAccessible::CheckBox:
            return "checkbox";
        case QAccessible::RadioButton:
            return "radio";
        case QAccessible::Slider:
        case QAccessible::Dial:
            return "slider";
        case QAccessible::SpinBox:
            return "spinbutton";
        case QAccessible::ScrollBar:
            return "scrollbar";
        case QAccessible::ProgressBar:
            return "progressbar";
        case QAccessible::EditableText:
            return "textbox";
        case QAccessible::ComboBox:
            return "combobox";
        case QAccessible::List:
            return "listbox";
        case QAccessible::ListItem:
            return "option";
        case QAccessible::PageTabList:
            return "tablist";
        case QAccessible::PageTab:
            return "tab";
        case QAccessible::MenuBar:
            return "menubar";
        case QAccessible::PopupMenu:
            return "menu";
        case QAccessible::MenuItem:
            return "menuitem";
        case QAccessible::Link:
            return "link";
        case QAccessible::Graphic:
            return "img";
        case QAccessible::Separator:
            return "separator";
        case QAccessible::Table:
            return "grid";
        case QAccessible::Cell:
            return "gridcell";
        case QAccessible::Row:
            return "row";
        case QAccessible::ColumnHeader:
            return "columnheader";
        case QAccessible::RowHeader:
            return "rowheader";
        case QAccessible::Tree:
            return "tree";
        case QAccessible::TreeItem:
            return "treeitem";
        case QAccessible::Heading:
            return "heading";
        case QAccessible::Paragraph:
            return "paragraph";
        default:
            return {};
    }
}

// Roles whose element carries a value as numbers and as aria-valuetext.
bool HoldsValue(const std::string& role) {
    return role == "slider" || role == "spinbutton" || role == "scrollbar" || role == "progressbar";
}

// Roles whose element says its text itself rather than through a label.
bool SaysOwnText(QAccessible::Role role) {
    return role == QAccessible::StaticText || role == QAccessible::Notification ||
           role == QAccessible::AlertMessage || role == QAccessible::EditableText;
}

class Mirror {
public:
    static Mirror& Get() {
        static Mirror mirror;
        return mirror;
    }

    void Start();
    void Event(QAccessibleEvent* event);
    void Sync();
    void Act(const std::string& id, bool focus);
    void Schedule();

private:
    void Walk(QAccessibleInterface* iface, const std::string& key, const std::string& parent,
              const QRect& parentRect, QObject* owner, std::vector<int> path, int depth);
    void Apply(const Found& f);
    void Write(Copy& copy, const Shown& shown);
    void PlaceContainer();
    QAccessibleInterface* Resolve(const Copy& copy) const;
    std::string KeyOf(QAccessibleInterface* iface) const;

    val document_ = val::undefined();
    val canvas_ = val::undefined();
    val container_ = val::undefined();
    bool started_ = false;
    bool scheduled_ = false;
    unsigned generation_ = 0;
    int nextId_ = 0;
    std::unordered_map<std::string, Copy> copies_;
    std::unordered_map<std::string, std::string> keyOfId_;
    std::vector<Found> found_;
    std::string rootKey_;
    std::string focusedId_;
    std::string canvasLabel_;
    // Notices to speak again: emptied this frame, their text set again the next.
    std::set<std::string> toAnnounce_;
    std::set<std::string> emptied_;
    // Where the walk's coordinates land on the page.
    QPointF origin_;
    double scale_ = 1.0;
    double containerRect_[4] = {-1, -1, -1, -1};
    // The cost of keeping the copy in step, for the benchmarks.
    unsigned syncs_ = 0;
    double totalMs_ = 0, lastMs_ = 0, maxMs_ = 0;
    unsigned writes_ = 0;
};

void UpdateHandler(QAccessibleEvent* event) {
    Mirror::Get().Event(event);
}

EM_BOOL OnFrame(double, void*) {
    Mirror::Get().Sync();
    return EM_FALSE;
}

// The page's events on the copies: a click (a reader's activation) and a focus (a reader's
// move of the focus to a copy).
void OnCopyClick(val event) {
    const val target = event["target"];
    if (target["id"].isString()) Mirror::Get().Act(target["id"].as<std::string>(), false);
}

// The page scrolled or resized: the copy follows the canvas.
void OnPageMoved(val) {
    Mirror::Get().Schedule();
}

void OnCopyFocus(val event) {
    const val target = event["target"];
    if (target["id"].isString()) Mirror::Get().Act(target["id"].as<std::string>(), true);
}

EMSCRIPTEN_BINDINGS(lab_access_mirror) {
    emscripten::function("labMirrorClick", &OnCopyClick);
    emscripten::function("labMirrorFocus", &OnCopyFocus);
    emscripten::function("labMirrorMoved", &OnPageMoved);
}

void Mirror::Start() {
    if (started_) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    document_ = val::global("document");
    canvas_ = document_.call<val>("getElementById", val(Utf8(screen->name())));
    if (canvas_.isNull() || canvas_.isUndefined()) return;
    started_ = true;

    container_ = document_.call<val>("createElement", val("div"));
    container_.set("id", "lab-access-mirror");
    val style = container_["style"];
    // Fixed to the viewport, the copy never adds to what the page can scroll, which would move
    // the window under a pointer between a look and a click.
    style.set("position", "fixed");
    style.set("opacity", "0");
    style.set("pointerEvents", "none");
    style.set("overflow", "hidden");
    style.set("userSelect", "none");
    style.set("whiteSpace", "nowrap");
    style.set("fontSize", "12px");
    style.set("left", "0px");
    style.set("top", "0px");
    style.set("width", "0px");
    style.set("height", "0px");
    canvas_["parentNode"].call<void>("insertBefore", container_, canvas_["nextSibling"]);
    container_.call<void>("addEventListener", val("click"), val::module_property("labMirrorClick"));
    container_.call<void>("addEventListener", val("focusin"), val::module_property("labMirrorFocus"));
    for (const char* moved : {"scroll", "resize"})
        val::global("window").call<void>("addEventListener", val(moved),
                                         val::module_property("labMirrorMoved"));
    // The canvas takes every key and passes it to the stand: to a reader it is an application.
    canvas_.call<void>("setAttribute", val("role"), val("application"));

    // Qt raises its events for readers only while its platform's accessibility is active, and
    // hands them to the update handler only then.
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration())
        if (QPlatformAccessibility* accessibility = platform->accessibility())
            accessibility->setActive(true);
    QAccessible::installUpdateHandler(UpdateHandler);
    Schedule();
}

void Mirror::Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    emscripten_request_animation_frame(OnFrame, nullptr);
}

// The key an object's copy is known by: its own object's address, or for a virtual child the
// parent's key and its index there.
std::string Mirror::KeyOf(QAccessibleInterface* iface) const {
    if (!iface) return {};
    QObject* object = iface->object();
    if (object && QAccessible::queryAccessibleInterface(object) == iface)
        return "o" + std::to_string(reinterpret_cast<std::uintptr_t>(object));
    QAccessibleInterface* parent = iface->parent();
    if (!parent) return {};
    const std::string parentKey = KeyOf(parent);
    return parentKey.empty() ? std::string() : parentKey + "/" + std::to_string(parent->indexOfChild(iface));
}

void Mirror::Event(QAccessibleEvent* event) {
    if (!started_) return;
    const QAccessible::Event type = event->type();
    if (type == QAccessible::ObjectShow || type == QAccessible::Alert) {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (iface && iface->isValid()) {
            std::string key = KeyOf(iface);
            const QAccessible::Role role = iface->role();
            // A show announces only a notice; an alert makes any object one.
            if (!key.empty() && (type == QAccessible::Alert || role == QAccessible::Notification ||
                                 role == QAccessible::AlertMessage))
                toAnnounce_.insert(std::move(key));
        }
    }
    Schedule();
}

QAccessibleInterface* Mirror::Resolve(const Copy& copy) const {
    if (!copy.object) return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(copy.object);
    for (int index : copy.path) {
        if (!iface) return nullptr;
        iface = iface->child(index);
    }
    return iface && iface->isValid() ? iface : nullptr;
}

void Mirror::Walk(QAccessibleInterface* iface, const std::string& key, const std::string& parent,
                  const QRect& parentRect, QObject* owner, std::vector<int> path, int depth) {
    // A tree deeper than any window has would be a cycle.
    if (!iface || !iface->isValid() || depth > 64) return;
    const QAccessible::State state = iface->state();
    const QRect rect = iface->rect();
    const bool top = parent == rootKey_;
    if (state.invisible || rect.isEmpty()) return;
    if (!top && !rect.intersects(parentRect)) return;

    const QAccessible::Role role = iface->role();
    const int count = iface->childCount();
    Found f;
    f.key = key;
    f.parent = parent;
    f.object = owner;
    f.path = path;
    f.focused = state.focused;
    Shown& s = f.shown;
    s.role = AriaRole(role, count > 0);
    const QString name = iface->text(QAccessible::Name);
    const QString value = iface->text(QAccessible::Value);
    s.description = Utf8(iface->text(QAccessible::Description));
    s.disabled = state.disabled;
    s.selected = state.selected;
    s.checked = state.checked;
    s.mixed = state.checkStateMixed;
    s.readOnly = state.readOnly;
    s.multiLine = state.multiLine;
    s.focusable = state.focusable;
    s.modal = state.modal;
    s.live = role == QAccessible::Notification || role == QAccessible::AlertMessage;
    if (auto it = copies_.find(key); it != copies_.end() && it->second.shown.live) s.live = true;
    if (toAnnounce_.count(key)) s.live = true;
    if (s.live && count == 0) s.role = "alert";

    if (HoldsValue(s.role)) {
        s.label = Utf8(name);
        s.valueText = Utf8(value);
        if (QAccessibleValueInterface* numbers = iface->valueInterface()) {
            bool okNow = false, okMin = false, okMax = false;
            s.now = numbers->currentValue().toDouble(&okNow);
            s.minimum = numbers->minimumValue().toDouble(&okMin);
            s.maximum = numbers->maximumValue().toDouble(&okMax);
            s.numbers = okNow && okMin && okMax;
        }
    } else if (count == 0 && (SaysOwnText(role) || s.live)) {
        // A label says its text; a field its contents, named by its label; a notice its text.
        if (role == QAccessible::EditableText) {
            s.label = Utf8(name);
            s.text = Utf8(value);
        } else {
            s.text = Utf8(name.isEmpty() ? value : name);
        }
    } else {
        // Elsewhere a value (an item's, a picture's) follows the name.
        QString said = name;
        if (!value.isEmpty() && value != name)
            said = said.isEmpty() ? value : said + QStringLiteral(", ") + value;
        s.label = Utf8(said);
    }

    // Places are read in the window's coordinates and written in the page's, from the parent.
    const double x0 = top ? origin_.x() : parentRect.x();
    const double y0 = top ? origin_.y() : parentRect.y();
    s.x = static_cast<int>(std::lround((rect.x() - x0) * scale_));
    s.y = static_cast<int>(std::lround((rect.y() - y0) * scale_));
    s.width = static_cast<int>(std::lround(rect.width() * scale_));
    s.height = static_cast<int>(std::lround(rect.height() * scale_));

    const std::size_t at = found_.size();
    found_.push_back(std::move(f));
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) continue;
        QObject* object = child->object();
        if (object && QAccessible::queryAccessibleInterface(object) == child) {
            Walk(child, "o" + std::to_string(reinterpret_cast<std::uintptr_t>(object)), key, rect,
                 object, {}, depth + 1);
        } else {
            std::vector<int> childPath = path;
            childPath.push_back(i);
            Walk(child, key + "/" + std::to_string(i), key, rect, owner, std::move(childPath),
                 depth + 1);
        }
    }
    // A part with nothing to say and nothing shown in it is left out.
    Found& me = found_[at];
    const bool empty = me.shown.role.empty() && me.shown.label.empty() && me.shown.text.empty() &&
                       !me.focused;
    if (empty && found_.size() == at + 1 && !me.shown.live) found_.pop_back();
}

void Mirror::PlaceContainer() {
    // The canvas's box in the viewport; Qt's screen is the canvas.
    const val box = canvas_.call<val>("getBoundingClientRect");
    const double rect[4] = {box["left"].as<double>(), box["top"].as<double>(),
                            box["width"].as<double>(), box["height"].as<double>()};
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->geometry() : QRect();
    origin_ = geometry.topLeft();
    scale_ = geometry.width() > 0 ? rect[2] / geometry.width() : 1.0;
    if (std::equal(rect, rect + 4, containerRect_)) return;
    std::copy(rect, rect + 4, containerRect_);
    val style = container_["style"];
    style.set("left", std::to_string(rect[0]) + "px");
    style.set("top", std::to_string(rect[1]) + "px");
    style.set("width", std::to_string(rect[2]) + "px");
    style.set("height", std::to_string(rect[3]) + "px");
}

void SetOrRemove(val& element, const char* name, const std::string& value) {
    if (value.empty())
        element.call<void>("removeAttribute", val(name));
    else
        element.call<void>("setAttribute", val(name), val(value));
}

void SetFlag(val& element, const char* name, bool on, const char* whenOn = "true") {
    SetOrRemove(element, name, on ? std::string(whenOn) : std::string());
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// Writes what differs between the copy and what it must show.
void Mirror::Write(Copy& copy, const Shown& s) {
    const Shown& was = copy.shown;
    val& e = copy.element;
    const bool fresh = copy.seen == 0;
    ++writes_;
    if (fresh || s.role != was.role) SetOrRemove(e, "role", s.role);
    if (fresh || s.label != was.label) SetOrRemove(e, "aria-label", s.label);
    if (fresh || s.description != was.description) SetOrRemove(e, "aria-description", s.description);
    if (fresh || s.valueText != was.valueText) SetOrRemove(e, "aria-valuetext", s.valueText);
    if (fresh || s.numbers != was.numbers || s.now != was.now || s.minimum != was.minimum ||
        s.maximum != was.maximum) {
        SetOrRemove(e, "aria-valuenow", s.numbers ? Number(s.now) : std::string());
        SetOrRemove(e, "aria-valuemin", s.numbers ? Number(s.minimum) : std::string());
        SetOrRemove(e, "aria-valuemax", s.numbers ? Number(s.maximum) : std::string());
    }
    if (fresh || s.disabled != was.disabled) SetFlag(e, "aria-disabled", s.disabled);
    if (fresh || s.role != was.role || s.selected != was.selected)
        SetOrRemove(e, "aria-selected",
                    s.role == "option" || s.role == "tab" || s.role == "gridcell" ||
                            s.role == "treeitem"
                        ? std::string(s.selected ? "true" : "false")
                        : std::string());
    if (fresh || s.role != was.role || s.checked != was.checked || s.mixed != was.mixed)
        SetOrRemove(e, "aria-checked",
                    s.role == "checkbox" || s.role == "radio"
                        ? std::string(s.mixed ? "mixed" : s.checked ? "true" : "false")
                        : std::string());
    if (fresh || s.readOnly != was.readOnly) SetFlag(e, "aria-readonly", s.readOnly && s.role == "textbox");
    if (fresh || s.multiLine != was.multiLine) SetFlag(e, "aria-multiline", s.multiLine && s.role == "textbox");
    if (fresh || s.modal != was.modal) SetFlag(e, "aria-modal", s.modal);
    // A copy the reader may move its focus to; the page's focus returns to the canvas at once.
    if (fresh || s.focusable != was.focusable) SetOrRemove(e, "tabindex", s.focusable ? "-1" : "");
    if (fresh || s.live != was.live) SetOrRemove(e, "aria-live", s.live ? "assertive" : "");
    if (fresh || s.x != was.x || s.y != was.y || s.width != was.width || s.height != was.height) {
        val style = e["style"];
        style.set("left", std::to_string(s.x) + "px");
        style.set("top", std::to_string(s.y) + "px");
        style.set("width", std::to_string(s.width) + "px");
        style.set("height", std::to_string(s.height) + "px");
    }
    copy.shown = s;
}

void Mirror::Apply(const Found& f) {
    auto [it, made] = copies_.try_emplace(f.key);
    Copy& copy = it->second;
    if (made) {
        copy.element = document_.call<val>("createElement", val("div"));
        copy.id = "lab-a11y-" + std::to_string(++nextId_);
        copy.element.set("id", copy.id);
        copy.element["style"].set("position", "absolute");
        copy.element["style"].set("overflow", "hidden");
        keyOfId_[copy.id] = f.key;
    }
    copy.object = f.object;
    copy.path = f.path;
    copy.parent = f.parent;
    copy.children.clear();
    // A notice to speak again, or one that has just appeared, is emptied this frame and says
    // its text the next, so that the reader hears it even when the text is the same.
    const std::string& text = f.shown.text;
    const std::string oldText = made ? std::string() : copy.shown.text;
    const bool announce = f.shown.live && (toAnnounce_.count(f.key) || (made && !text.empty()));
    const bool wasEmptied = emptied_.count(f.key) > 0;
    Write(copy, f.shown);
    // Only leaves carry a text of their own (a container's children say theirs).
    if (announce && !wasEmptied) {
        copy.element.set("textContent", std::string());
        emptied_.insert(f.key);
    } else if (wasEmptied || text != oldText) {
        copy.element.set("textContent", text);
        emptied_.erase(f.key);
    }
    copy.seen = generation_;
}

void Mirror::Sync() {
    scheduled_ = false;
    const double start = emscripten_get_now();
    ++generation_;
    PlaceContainer();

    found_.clear();
    rootKey_ = "app";
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    std::string activeWindowName;
    if (app) {
        const int count = app->childCount();
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* window = app->child(i);
            if (!window) continue;
            QObject* object = window->object();
            const std::string key =
                object ? "o" + std::to_string(reinterpret_cast<std::uintptr_t>(object))
                       : "w" + std::to_string(i);
            Walk(window, key, rootKey_, QRect(), object, {}, 0);
            if (window->state().active) activeWindowName = Utf8(window->text(QAccessible::Name));
        }
    }

    // Announcements asked for this frame that were emptied wait for the next; the rest are done.
    std::string focused;
    for (const Found& f : found_) {
        Apply(f);
        if (f.focused) focused = f.key;
    }
    // Children in the order found, each under its parent's copy.
    for (const Found& f : found_)
        if (f.parent != rootKey_) copies_[f.parent].children.push_back(f.key);
    std::vector<std::string> tops;
    for (const Found& f : found_)
        if (f.parent == rootKey_) tops.push_back(f.key);
    const auto order = [this](val parent, const std::vector<std::string>& keys) {
        val node = parent["firstElementChild"];
        for (const std::string& key : keys) {
            val element = copies_[key].element;
            if (!node.isNull() && node.strictlyEquals(element)) {
                node = node["nextElementSibling"];
                continue;
            }
            parent.call<void>("insertBefore", element, node);
        }
    };
    order(container_, tops);
    for (auto& [key, copy] : copies_)
        if (copy.seen == generation_ && !copy.children.empty()) order(copy.element, copy.children);
    // Copies of objects gone or hidden leave the page.
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.seen != generation_) {
            it->second.element.call<void>("remove");
            keyOfId_.erase(it->second.id);
            emptied_.erase(it->first);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    // Each announcement asked for is now under way (emptied) or done.
    for (auto it = toAnnounce_.begin(); it != toAnnounce_.end();)
        it = emptied_.count(*it) || !copies_.count(*it) ? toAnnounce_.erase(it) : std::next(it);
    // The emptied notices say their text again in the next frame.
    if (!emptied_.empty() || !toAnnounce_.empty()) Schedule();

    const std::string focusedId = focused.empty() ? std::string() : copies_[focused].id;
    if (focusedId != focusedId_) {
        focusedId_ = focusedId;
        SetOrRemove(canvas_, "aria-activedescendant", focusedId);
    }
    if (activeWindowName != canvasLabel_) {
        canvasLabel_ = activeWindowName;
        SetOrRemove(canvas_, "aria-label", activeWindowName);
    }

    const double ms = emscripten_get_now() - start;
    ++syncs_;
    lastMs_ = ms;
    totalMs_ += ms;
    maxMs_ = std::max(maxMs_, ms);
    val stats = val::object();
    stats.set("syncs", syncs_);
    stats.set("lastMs", lastMs_);
    stats.set("totalMs", totalMs_);
    stats.set("maxMs", maxMs_);
    stats.set("objects", static_cast<unsigned>(found_.size()));
    stats.set("writes", writes_);
    container_.set("labStats", stats);
}

void Mirror::Act(const std::string& id, bool focus) {
    const auto key = keyOfId_.find(id);
    if (key == keyOfId_.end()) return;
    const auto copy = copies_.find(key->second);
    if (copy == copies_.end()) return;
    // The page's focus stays with the canvas, where the keys go to Qt.
    if (focus) {
        val options = val::object();
        options.set("preventScroll", true);
        canvas_.call<void>("focus", options);
    }
    // Run from Qt's event loop, as any input is, once the page's event is over.
    QPointer<QObject> object = copy->second.object;
    std::vector<int> path = copy->second.path;
    QTimer::singleShot(0, qApp, [this, object, path, focus] {
        Copy where;
        where.object = object;
        where.path = path;
        QAccessibleInterface* iface = Resolve(where);
        if (!iface) return;
        QAccessibleActionInterface* actions = iface->actionInterface();
        if (!actions) return;
        const QStringList names = actions->actionNames();
        const QStringList wanted =
            focus ? QStringList{QAccessibleActionInterface::setFocusAction()}
                  : QStringList{QAccessibleActionInterface::pressAction(),
                                QAccessibleActionInterface::toggleAction(),
                                QAccessibleActionInterface::setFocusAction()};
        for (const QString& name : wanted) {
            if (names.contains(name)) {
                actions->doAction(name);
                return;
            }
        }
    });
}

}  // namespace

void MirrorAccessibility() {
    Mirror::Get().Start();
}
