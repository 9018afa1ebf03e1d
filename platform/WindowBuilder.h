#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

namespace platform {

// What sort of control a row of a control table makes. The generic kinds
// below are made by every factory; a program names its own kinds the same
// way (a constant with a unique name) and adds them to its factory.
struct ControlKind {
    const char *name;

    static const ControlKind Frame;         // QGroupBox, the caption as its title
    static const ControlKind Panel;         // raised QFrame
    static const ControlKind Label;         // QLabel with the caption
    static const ControlKind TextBox;       // QLineEdit, the caption as its text
    static const ControlKind MultiLineText; // QPlainTextEdit, the caption as its text
    static const ControlKind Button;        // QPushButton
    static const ControlKind Option;        // QRadioButton
    static const ControlKind CheckBox;      // QCheckBox
    static const ControlKind ListBox;       // QListWidget
    static const ControlKind TabControl;    // QTabWidget
    static const ControlKind TabPage;       // a page of its container, a TabControl; the caption is the tab's
    static const ControlKind Picture;       // QLabel that shows a pixmap
    static const ControlKind Toolbar;       // QToolBar
};

inline constexpr ControlKind ControlKind::Frame{"Frame"};
inline constexpr ControlKind ControlKind::Panel{"Panel"};
inline constexpr ControlKind ControlKind::Label{"Label"};
inline constexpr ControlKind ControlKind::TextBox{"TextBox"};
inline constexpr ControlKind ControlKind::MultiLineText{"MultiLineText"};
inline constexpr ControlKind ControlKind::Button{"Button"};
inline constexpr ControlKind ControlKind::Option{"Option"};
inline constexpr ControlKind ControlKind::CheckBox{"CheckBox"};
inline constexpr ControlKind ControlKind::ListBox{"ListBox"};
inline constexpr ControlKind ControlKind::TabControl{"TabControl"};
inline constexpr ControlKind ControlKind::TabPage{"TabPage"};
inline constexpr ControlKind ControlKind::Picture{"Picture"};
inline constexpr ControlKind ControlKind::Toolbar{"Toolbar"};

// One row of a window's control table: a control's name (its objectName),
// kind, container, place in twips relative to the container, and caption.
// Containers come before what they hold. A row without a container
// (nullptr or "") stands in the window's client area; a row without a
// caption has nullptr or "".
struct ControlRow {
    const char *name;
    ControlKind kind;
    const char *container;
    int left;
    int top;
    int width;
    int height;
    const char *caption;

    QString objectName() const { return QString::fromUtf8(name); }
    QString captionText() const { return QString::fromUtf8(caption); }
    bool inClientArea() const { return !container || !*container; }
    // The place in pixels.
    QRect rect() const;
};

// How the builder places a control of a kind.
enum class Placement {
    FromTable,      // position and size from the row
    SizedToContent, // position from the row, size from the control's size hint
    ByContainer,    // the container places it (a tab page)
};

// Makes the controls of each kind. A new factory makes the generic kinds;
// a program adds its own kinds (or replaces a generic one) with add().
class ControlFactory {
public:
    // Makes the control of `row` inside `container`, the caption applied.
    using Make = std::function<QWidget *(const ControlRow &row, QWidget *container)>;

    ControlFactory();

    void add(ControlKind kind, Make make, Placement placement = Placement::FromTable);
    bool makes(ControlKind kind) const { return m_makers.contains(QByteArray(kind.name)); }

    // The control of `row`; ends the program with a message for a kind
    // this factory does not make.
    QWidget *make(const ControlRow &row, QWidget *container, Placement *placement) const;

    // A factory of the generic kinds only.
    static const ControlFactory &generic();

private:
    struct Maker {
        Make make;
        Placement placement;
    };
    QHash<QByteArray, Maker> m_makers;
};

// Builds a window's controls from its control table and finds them again by
// name. Every look-up is checked: a name that is not in the table, or a
// control of another type than asked for, ends the program with a message
// that names both, so a mistake fails its test at once.
class WindowBuilder {
public:
    // `factory` must outlive the builder.
    explicit WindowBuilder(QWidget *clientArea, const ControlFactory &factory = ControlFactory::generic());

    QWidget *add(const ControlRow &row);
    template <typename Rows>
    void addAll(const Rows &rows)
    {
        for (const ControlRow &row : rows)
            add(row);
    }

    template <typename T = QWidget>
    T *control(const QString &name) const
    {
        QWidget *widget = m_controls.value(name);
        T *typed = qobject_cast<T *>(widget);
        if (!typed)
            failedLookUp(name, T::staticMetaObject.className(), widget);
        return typed;
    }
    bool contains(const QString &name) const { return m_controls.contains(name); }

    // Every control built, in table order.
    const QList<QWidget *> &controls() const { return m_order; }
    QWidget *clientArea() const { return m_clientArea; }

private:
    [[noreturn]] void failedLookUp(const QString &name, const char *wantedType, const QWidget *found) const;
    QString windowName() const;

    QWidget *m_clientArea;
    const ControlFactory &m_factory;
    QHash<QString, QWidget *> m_controls;
    QList<QWidget *> m_order;
};

} // namespace platform
