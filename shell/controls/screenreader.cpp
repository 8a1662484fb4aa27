#include "shell/controls/screenreader.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>

#include "shell/controls/application.h"
#include "shell/controls/textcontrols.h"

namespace {

// ---------------------------------------------------------------- what is registered

struct ValueEntry {
    QAccessible::Role role;
    std::function<QString()> text;
    std::optional<TReaderNumbers> numbers;
    QString announced;  // the value when it was last announced (or registered)
};

struct ReaderList;

// One widget's entry: each part is there when it was asked for.
struct Entry {
    QPointer<QWidget> widget;
    std::optional<ValueEntry> value;
    std::optional<QAccessible::Role> role;
    bool hidden = false;
    bool hiddenWhileHidden = false;
    // A notice is seen through an object of its own, a child of the label: Qt tells readers
    // of every label shown with its page, which would have them speak an empty verdict.
    QPointer<QObject> notice;
    ReaderList* list = nullptr;  // the list the widget is an item of
};

// The object a list of widgets is seen through: a child of the items' parent, so that it goes
// with the page.
struct ReaderList {
    QString name;
    std::vector<QPointer<QWidget>> items;
    std::function<bool(QWidget*)> shown;
    std::function<QWidget*()> chosen;
    QPointer<QObject> anchor;
    std::vector<QWidget*> announcedItems;  // the items shown when last announced
    QWidget* announcedChosen = nullptr;
    QPointer<QWidget> parent;
    bool read = false;  // a reader has asked for the list

    std::vector<QWidget*> ShownItems() const {
        std::vector<QWidget*> out;
        for (const QPointer<QWidget>& w : items)
            if (w && shown(w)) out.push_back(w);
        return out;
    }
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

std::vector<std::unique_ptr<ReaderList>>& Lists() {
    static std::vector<std::unique_ptr<ReaderList>> lists;
    return lists;
}

// The roles Qt gave the widgets whose interfaces are made again here (the parents of lists and
// hidden controls): what they keep.
struct QtRole {
    QPointer<QWidget> widget;
    QAccessible::Role role;
};
std::vector<QtRole>& QtRoles() {
    static std::vector<QtRole> roles;
    return roles;
}

QAccessible::Role QtRoleOf(const QWidget* w) {
    for (const QtRole& r : QtRoles())
        if (r.widget == w) return r.role;
    return QAccessible::Client;
}

Entry* EntryOf(const QObject* o) {
    for (Entry& e : Entries())
        if (e.widget == o) return &e;
    return nullptr;
}

Entry* NoticeOfAnchor(const QObject* o) {
    if (!o) return nullptr;
    for (Entry& e : Entries())
        if (e.notice == o) return &e;
    return nullptr;
}

ReaderList* ListOfAnchor(const QObject* o) {
    for (auto& l : Lists())
        if (l->anchor == o) return l.get();
    return nullptr;
}

bool HasListOrHiddenChild(const QWidget* w) {
    for (const Entry& e : Entries())
        if (e.widget && e.widget->parentWidget() == w && (e.hidden || e.list || e.notice))
            return true;
    return false;
}

// The name a widget is read by: the one given to it, else what it shows.
QString ShownName(QWidget* w) {
    if (!w->accessibleName().isEmpty()) return w->accessibleName();
    if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(w)) return group->title().remove(QLatin1Char('&'));
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().remove(QLatin1Char('&'));
    return QString();
}

// The children a reader sees of `w`, in the order Qt gives them: no window, no widget kept
// from readers, the items of a list replaced by the list at the place of its first item.
std::vector<QAccessibleInterface*> ReaderChildren(QWidget* w) {
    std::vector<QAccessibleInterface*> out;
    std::vector<const ReaderList*> placed;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || child->objectName() == QLatin1String("qt_rubberband"))
            continue;
        if (KeptFromScreenReaders(child)) continue;
        const Entry* e = EntryOf(child);
        if (e && e->notice) {
            if (QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(e->notice))
                out.push_back(notice);
            continue;
        }
        if (e && e->list) {
            if (std::find(placed.begin(), placed.end(), e->list) != placed.end()) continue;
            placed.push_back(e->list);
            if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(e->list->anchor))
                out.push_back(list);
            continue;
        }
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child))
            out.push_back(iface);
    }
    return out;
}

// ---------------------------------------------------------------- the interfaces

// A registered widget as screen readers see it.
class ReaderWidgetInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ReaderWidgetInterface(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

    const Entry* Registered() const { return EntryOf(widget()); }

    QAccessible::Role role() const override {
        const Entry* e = Registered();
        if (!e) return QAccessibleWidget::role();
        if (e->list) return QAccessible::ListItem;
        if (e->value) return e->value->role;
        if (e->role) return *e->role;
        return QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override {
        const Entry* e = Registered();
        if (t == QAccessible::Value) return e && e->value ? e->value->text() : QString();
        if (t == QAccessible::Name && !widget()->isWindow()) return ShownName(widget());
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const Entry* e = Registered();
        if (e && e->list) {
            s.selectable = true;
            s.selected = e->list->chosen() == widget();
            if (!e->list->shown(widget())) s.invisible = true;
        }
        return s;
    }

    QAccessibleInterface* parent() const override {
        const Entry* e = Registered();
        if (e && e->list) return QAccessible::queryAccessibleInterface(e->list->anchor);
        return QAccessibleWidget::parent();
    }

    int childCount() const override {
        return static_cast<int>(ReaderChildren(widget()).size());
    }
    QAccessibleInterface* child(int index) const override {
        const auto children = ReaderChildren(widget());
        return index >= 0 && index < static_cast<int>(children.size()) ? children[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto children = ReaderChildren(widget());
        const auto it = std::find(children.begin(), children.end(), child);
        return it == children.end() ? -1 : static_cast<int>(it - children.begin());
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) {
            const Entry* e = Registered();
            if (e && e->value && e->value->numbers && e->value->numbers->current()) {
                return static_cast<QAccessibleValueInterface*>(this);
            }
            return nullptr;
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override {
        const Entry* e = Registered();
        if (!e || !e->value || !e->value->numbers) return QVariant();
        const std::optional<double> v = e->value->numbers->current();
        return v ? QVariant(*v) : QVariant();
    }
    // The value is set by the control's own keys and pointer, which keep the scene in step.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Number(&TReaderNumbers::maximum); }
    QVariant minimumValue() const override { return Number(&TReaderNumbers::minimum); }
    QVariant minimumStepSize() const override { return Number(&TReaderNumbers::step); }

private:
    QVariant Number(double TReaderNumbers::*field) const {
        const Entry* e = Registered();
        if (!e || !e->value || !e->value->numbers) return QVariant();
        return QVariant((*e->value->numbers).*field);
    }
};

// A list of widgets, as one object of its own between the widgets and their parent.
class ReaderListInterface : public QAccessibleInterface {
public:
    explicit ReaderListInterface(QObject* anchor) : anchor_(anchor) {}

    const ReaderList* List() const { return ListOfAnchor(anchor_); }

    bool isValid() const override {
        const ReaderList* l = List();
        return l && l->parent;
    }
    QObject* object() const override { return anchor_; }
    QWindow* window() const override {
        const ReaderList* l = List();
        return l && l->parent ? l->parent->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        const ReaderList* l = List();
        return l ? QAccessible::queryAccessibleInterface(l->parent) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        const ReaderList* l = List();
        if (!l) return nullptr;
        const auto shown = l->ShownItems();
        return index >= 0 && index < static_cast<int>(shown.size())
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int childCount() const override {
        const ReaderList* l = List();
        return l ? static_cast<int>(l->ShownItems().size()) : 0;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const ReaderList* l = List();
        if (!l || !child) return -1;
        const auto shown = l->ShownItems();
        const auto it = std::find(shown.begin(), shown.end(), child->object());
        return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        const ReaderList* l = List();
        return l && t == QAccessible::Name ? l->name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QRect r;
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* c = child(i)) r |= c->rect();
        return r;
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const ReaderList* l = List();
        if (!l || !l->parent || !l->parent->isVisible()) s.invisible = true;
        return s;
    }

private:
    QPointer<QObject> anchor_;
};

// A notice: the text of its label, spoken as it is announced.
class ReaderNoticeInterface : public QAccessibleInterface {
public:
    explicit ReaderNoticeInterface(QObject* anchor) : anchor_(anchor) {}

    QWidget* Label() const {
        const Entry* e = NoticeOfAnchor(anchor_);
        return e ? e->widget.data() : nullptr;
    }
    bool isValid() const override { return Label() != nullptr; }
    QObject* object() const override { return anchor_; }
    QWindow* window() const override {
        QWidget* l = Label();
        return l ? l->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        QWidget* l = Label();
        return l ? QAccessible::queryAccessibleInterface(l->parentWidget()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        QWidget* l = Label();
        if (!l) return QString();
        // The words shown are the notice; a label's own name tells what it is.
        auto* label = qobject_cast<QLabel*>(l);
        if (t == QAccessible::Name) return label ? label->text() : ShownName(l);
        if (t == QAccessible::Description) return l->accessibleDescription();
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        QWidget* l = Label();
        if (!l) return QRect();
        // A label out of sight tells its size too: laid out to its caption first.
        if (auto* label = qobject_cast<TLabel*>(l)) label->LayOut();
        return QRect(l->mapToGlobal(QPoint(0, 0)), l->size());
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State s;
        QWidget* l = Label();
        if (!l || !l->isVisible() || text(QAccessible::Name).isEmpty()) s.invisible = true;
        return s;
    }

private:
    QPointer<QObject> anchor_;
};

QAccessibleInterface* ReaderFactory(const QString&, QObject* o) {
    if (ReaderList* l = ListOfAnchor(o)) {
        l->read = true;
        l->announcedItems = l->ShownItems();
        l->announcedChosen = l->chosen();
        return new ReaderListInterface(o);
    }
    if (NoticeOfAnchor(o)) return new ReaderNoticeInterface(o);
    if (!o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    // A control only kept from readers, or a notice's label, keeps Qt's own interface (a field's
    // text once it is shown); the others are seen as registered.
    const Entry* e = EntryOf(w);
    if ((e && (e->value || e->role || e->list)) || HasListOrHiddenChild(w))
        return new ReaderWidgetInterface(w, QtRoleOf(w));
    return nullptr;
}

// Keeps the role Qt gives `w` before anything registered here changes how it is made.
void KeepQtRole(QWidget* w) {
    if (!w) return;
    for (const QtRole& r : QtRoles())
        if (r.widget == w) return;
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(w);
        made && !dynamic_cast<ReaderWidgetInterface*>(made))
        QtRoles().push_back({w, made->role()});
}

// The entry of `w`, made when there is none; the factory is installed with the first.
Entry& Register(QWidget* w) {
    static const bool installed = [] {
        QAccessible::installFactory(ReaderFactory);
        WatchScreenReaderConnection();
        return true;
    }();
    (void)installed;
    std::erase_if(QtRoles(), [](const QtRole& r) { return !r.widget; });
    KeepQtRole(w);
    KeepQtRole(w->parentWidget());
    auto& entries = Entries();
    std::erase_if(entries, [](const Entry& e) { return !e.widget; });
    if (Entry* e = EntryOf(w)) return *e;
    entries.push_back(Entry{w, std::nullopt, std::nullopt, false, false, nullptr, nullptr});
    return entries.back();
}

// An interface made before the widget was registered (naming a widget makes one) is made again,
// now here; the same for its parent, whose children may have changed.
void Remake(QWidget* w) {
    for (QWidget* x : {w, w->parentWidget()}) {
        if (!x) continue;
        if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(x);
            made && !dynamic_cast<ReaderWidgetInterface*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void Raise(QAccessibleInterface* iface, QAccessible::Event type) {
    if (!iface) return;
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void SetAccessibleValue(QWidget* control, QAccessible::Role role, std::function<QString()> value,
                        std::optional<TReaderNumbers> numbers) {
    Entry& e = Register(control);
    const QString now = value();
    e.value = ValueEntry{role, std::move(value), std::move(numbers), now};
    Remake(control);
}

void SetAccessibleRole(QWidget* widget, QAccessible::Role role) {
    Register(widget).role = role;
    Remake(widget);
}

void HideFromScreenReaders(QWidget* widget, bool whileHidden) {
    Entry& e = Register(widget);
    e.hidden = true;
    e.hiddenWhileHidden = whileHidden;
    Remake(widget);
}

bool KeptFromScreenReaders(const QObject* object) {
    const Entry* e = EntryOf(object);
    return e && e->hidden && (!e->hiddenWhileHidden || !e->widget->isVisible());
}

void SetAccessibleList(const QString& name, std::vector<QWidget*> items,
                       std::function<bool(QWidget*)> shown, std::function<QWidget*()> chosen) {
    if (items.empty()) return;
    auto list = std::make_unique<ReaderList>();
    list->name = name;
    list->parent = items.front()->parentWidget();
    list->anchor = new QObject(list->parent);
    for (QWidget* w : items) list->items.emplace_back(w);
    list->shown = std::move(shown);
    list->chosen = std::move(chosen);
    ReaderList* l = list.get();
    std::erase_if(Lists(), [](const auto& x) { return !x->anchor; });
    Lists().push_back(std::move(list));
    for (QWidget* w : items) {
        Register(w).list = l;
        Remake(w);
    }
}

void SetAccessibleNotice(QWidget* label) {
    Entry& e = Register(label);
    if (!e.notice) e.notice = new QObject(label);
    Remake(label);
}

bool IsAccessibleNotice(const QWidget* label) {
    const Entry* e = EntryOf(label);
    return e && e->notice;
}

void AnnounceNotice(QWidget* label) {
    if (Application().Announce) Application().Announce(label, QAccessible::Alert);
}

void RaiseNotice(QWidget* label) {
    // A notice is spoken as it is shown: it is hidden and shown again, so that readers speak
    // the same text twice as well.
    const Entry* e = EntryOf(label);
    if (!e || !e->notice) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(e->notice);
    Raise(iface, QAccessible::ObjectHide);
    Raise(iface, QAccessible::ObjectShow);
    Raise(iface, QAccessible::Alert);
}

void AnnounceChangedValues() {
    std::erase_if(Entries(), [](const Entry& e) { return !e.widget; });
    std::erase_if(Lists(), [](const auto& l) { return !l->anchor; });
    // An announcement may run code that registers controls: walk a copy of the widgets.
    std::vector<QPointer<QWidget>> all;
    for (const Entry& e : Entries())
        if (e.value) all.push_back(e.widget);
    for (const QPointer<QWidget>& w : all) {
        Entry* e = w ? EntryOf(w) : nullptr;
        if (!e || !e->value) continue;
        const QString now = e->value->text();
        if (now == e->value->announced) continue;
        e->value->announced = now;
        // A control that has no value now says nothing.
        if (!now.isEmpty() && Application().Announce)
            Application().Announce(w, QAccessible::ValueChanged);
    }
    if (!Application().Announce) return;
    for (auto& l : Lists()) {
        // Telling which items show takes work: a list is followed once a reader has read it.
        if (!l->read) continue;
        const std::vector<QWidget*> shown = l->ShownItems();
        if (shown != l->announcedItems) {
            for (const QPointer<QWidget>& w : l->items) {
                if (!w) continue;
                const bool was = std::find(l->announcedItems.begin(), l->announcedItems.end(),
                                           w) != l->announcedItems.end();
                const bool is = std::find(shown.begin(), shown.end(), w) != shown.end();
                if (was != is)
                    Application().Announce(w, is ? QAccessible::ObjectShow : QAccessible::ObjectHide);
            }
            l->announcedItems = shown;
            Application().Announce(l->anchor, QAccessible::ObjectReorder);
        }
        QWidget* chosen = l->chosen();
        if (chosen != l->announcedChosen) {
            for (QWidget* w : {l->announcedChosen, chosen})
                if (w && std::find(l->items.begin(), l->items.end(), w) != l->items.end())
                    Application().Announce(w, QAccessible::Selection);
            l->announcedChosen = chosen;
        }
    }
}

std::vector<std::pair<QString, QString>> ScreenReaderAttributes(QAccessibleInterface* iface) {
    std::vector<std::pair<QString, QString>> out;
    if (!iface || !iface->isValid()) return out;
    if (NoticeOfAnchor(iface->object())) {
        out.emplace_back(QStringLiteral("live"), QStringLiteral("assertive"));
        out.emplace_back(QStringLiteral("container-live"), QStringLiteral("assertive"));
        out.emplace_back(QStringLiteral("atomic"), QStringLiteral("true"));
        return out;
    }
    const Entry* e = EntryOf(iface->object());
    if (!e) return out;
    if (e->value) {
        const QString text = e->value->text();
        if (!text.isEmpty()) out.emplace_back(QStringLiteral("valuetext"), text);
    }
    return out;
}
