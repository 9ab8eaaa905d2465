#pragma once

#include <optional>

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QWidget>

namespace km {

// The notification-area icon. It can stand in for the application window while that is minimised, or
// (SeparateIcon) be shown the whole time it is active. Where the desktop has no notification area it
// shows nothing and never hides the application window, so the window cannot get lost.
class TTrayIcon : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QIcon Icon READ Icon WRITE SetIcon)
    Q_PROPERTY(bool SeparateIcon READ SeparateIcon WRITE SetSeparateIcon)

public:
    static constexpr int kMaxTip = 63;

    // appWindow is the window whose minimise and restore the icon follows; it may be null.
    explicit TTrayIcon(QWidget* appWindow, QObject* parent = nullptr);
    // As above, with the desktop's support for such icons given instead of asked.
    TTrayIcon(QWidget* appWindow, bool shellSupported, QObject* parent);
    ~TTrayIcon() override;

    bool Active() const { return active_; }
    void SetActive(bool active);
    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    QIcon Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    bool SeparateIcon() const { return separateIcon_; }
    void SetSeparateIcon(bool separate);

    bool Minimized() const { return minimized_; }
    // Asked of the desktop at the first need, not at start: on X11 the question costs a D-Bus round trip
    // and a look for the tray's X selection, wasted while the icon stays off.
    bool ShellSupported();
    bool IconPresent() const { return present_; }
    // The tooltip shown with the icon; empty: none.
    QString Tip() const { return tip_; }
    // Made at its first use, with the icon and the tooltip.
    QSystemTrayIcon* SystemTrayIcon();

    void AddIcon();
    void RemoveIcon();
    void ModifyIcon();

    // What minimising and restoring the application do; the window's own minimise button ends here too.
    void MinimizeApplication();
    void RestoreApplication();

signals:
    void OnClick();
    void OnDblClick();
    void OnRightClick(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void OnMinimize();
    void OnRestore();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // shellSupported: nothing, to ask the desktop at the first need.
    TTrayIcon(QWidget* appWindow, std::optional<bool> shellSupported, QObject* parent);
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void ApplicationMinimized();
    void ApplicationRestored();
    static QString CutTip(const QString& text);

    QPointer<QWidget> appWindow_;
    QSystemTrayIcon* tray_ = nullptr; // child; null until first used
    QPointer<QMenu> popupMenu_;
    QIcon icon_;
    QString hint_;
    QString tip_;
    bool active_ = false;
    bool separateIcon_ = false;
    bool minimized_ = false;
    std::optional<bool> shellSupported_;
    bool present_ = false;
    bool ignoreStateChange_ = false;
};

} // namespace km
