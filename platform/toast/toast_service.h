#pragma once
// Toasts over the window: short messages in the top-right corner, in the root window's
// own content item so that a change of page does not take them away.

#include <toast/toast_model.h>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <qqmlregistration.h>

namespace norvik::toast {

class ToastService : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Toasts)
    QML_SINGLETON
    // Toasts on screen, oldest first; roles toastId, kind, title, toastColor, icon.
    Q_PROPERTY(norvik::toast::ToastModel *model READ model CONSTANT FINAL)
public:
    enum Kind { Success, Error, Info };
    Q_ENUM(Kind)

    static constexpr int kAutoCloseMs = 4000;

    static ToastService *instance();
    static ToastService *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] static QColor colorOf(Kind kind);
    [[nodiscard]] static QString iconOf(Kind kind); // a Material Icons code point

    // The window the toasts are drawn in; without one they are kept but not drawn.
    Q_INVOKABLE void setWindow(QQuickWindow *window);
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] QQuickItem *host() const { return m_host; }

    Q_INVOKABLE int show(norvik::toast::ToastService::Kind kind, const QString &title);
    Q_INVOKABLE void dismiss(int id);
    Q_INVOKABLE void dismissAll();

    [[nodiscard]] ToastModel *model() { return &m_model; }

private:
    explicit ToastService(QObject *parent = nullptr);
    void ensureHost();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_host;
    ToastModel m_model{this};
    int m_nextId = 1;
};

} // namespace norvik::toast
